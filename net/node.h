// One remote DICOM node: PACS, modality, worklist provider or printer.
#pragma once

#include <string>

namespace qd::net {

struct Node
{
    std::string name;    // shown to the user
    std::string aeTitle; // called AE title
    std::string host;    // host name or IP address
    int port = 104;      // 1 to 65535
    bool useGet = false; // retrieve by C-GET instead of C-MOVE
    // Preferred transfer syntax of C-GET and WADO-RS: a key of
    // transferSyntaxChoices() (empty: as the archive holds it).
    std::string transferSyntax;
    std::string localAeTitle; // calling AE toward this node; empty: the local AE title
    bool useWado = false;     // retrieve by DICOMweb
    bool wadoUri = false;     // WADO-URI instead of WADO-RS
    std::string wadoUrl;      // DICOMweb base address
    std::string wadoAuth;     // DICOMweb credentials (kept in the vault by the configuration)
    int wadoParallel = 16;    // parallel DICOMweb downloads, 1 to 32
    // Send syntax: a key of sendSyntaxes(); empty sends files as stored.
    std::string sendSyntax;
};

} // namespace qd::net
