// Anonymised copies of DICOM files after the basic confidentiality profile
// (DICOM PS3.15 annex E): identifying attributes and private tags removed,
// names and IDs replaced, UIDs remapped under a secret key.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace qd::dicom {

struct AnonymizeOptions
{
    std::string patientName; // written as PatientName
    std::string patientId;   // written as PatientID
    bool keepDates = false;  // false: each date keeps its year only (YYYY0101)
    // Study and series descriptions, protocol and procedure descriptions.
    bool keepDescriptions = false;
    // PatientSex, PatientAge, PatientSize and PatientWeight.
    bool keepPatientTraits = false;
    // Secret key of the UID remap (keyedUid); empty: a random key for this
    // run alone, so the copies' UIDs cannot be tied back to the originals.
    std::string uidKey;
};

using AnonymizeProgress = std::function<void(int done, int total)>;

// Writes an anonymised copy of every file into `folder` (created when
// missing), each named after its new SOP Instance UID with ".dcm", in the
// source's transfer syntax. A folder that already holds DICOM files of
// another study is refused ("a pasta já tem arquivos de outro estudo;
// escolha uma pasta vazia") and nothing is written. Stops taking files when
// `cancel` is set. Returns the files written, in input order; the first
// failure goes into `error` as "<source>: <reason>" (or the folder's reason)
// and the run goes on with the other files.
std::vector<std::string> anonymizeFiles(const std::vector<std::string>& files, const std::string& folder,
                                        const AnonymizeOptions& options, const AnonymizeProgress& progress,
                                        const std::atomic<bool>* cancel, std::string* error);

} // namespace qd::dicom
