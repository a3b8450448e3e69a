// Anonymised copies after the basic confidentiality profile of DICOM PS3.15
// annex E, table E.1-1: what identifies a person, a place or a device goes;
// names and IDs are replaced, dates cut to the year, UIDs remapped.
#include "dicom/anonymize/anonymize.h"

#include "dicom/header/tag_text.h"
#include "dicom/uid/uid_generation.h"

#include <QRandomGenerator>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

namespace qd::dicom {

namespace {

// Attributes of table E.1-1 that go whatever the options say (action X, or
// Z/D where an empty value would only keep the place of the attribute).
const std::set<DcmTagKey> kRemoved = {
    {0x0008, 0x0080}, {0x0008, 0x0081}, {0x0008, 0x0082}, {0x0008, 0x0092}, {0x0008, 0x0094},
    {0x0008, 0x0096}, {0x0008, 0x009C}, {0x0008, 0x009D}, {0x0008, 0x0201}, {0x0008, 0x1010},
    {0x0008, 0x1040}, {0x0008, 0x1041}, {0x0008, 0x1048}, {0x0008, 0x1049}, {0x0008, 0x1050},
    {0x0008, 0x1052}, {0x0008, 0x1060}, {0x0008, 0x1062}, {0x0008, 0x1070}, {0x0008, 0x1072},
    {0x0008, 0x1080}, {0x0008, 0x1084}, {0x0008, 0x1120}, {0x0008, 0x2111}, {0x0008, 0x4000},
    {0x0010, 0x0021}, {0x0010, 0x0024}, {0x0010, 0x0032}, {0x0010, 0x0050}, {0x0010, 0x0101},
    {0x0010, 0x0102}, {0x0010, 0x1000}, {0x0010, 0x1001}, {0x0010, 0x1002}, {0x0010, 0x1005},
    {0x0010, 0x1040}, {0x0010, 0x1050}, {0x0010, 0x1060}, {0x0010, 0x1080}, {0x0010, 0x1081},
    {0x0010, 0x1090}, {0x0010, 0x1100}, {0x0010, 0x2000}, {0x0010, 0x2110}, {0x0010, 0x2150},
    {0x0010, 0x2152}, {0x0010, 0x2154}, {0x0010, 0x2155}, {0x0010, 0x2160}, {0x0010, 0x2180},
    {0x0010, 0x21A0}, {0x0010, 0x21B0}, {0x0010, 0x21C0}, {0x0010, 0x21D0}, {0x0010, 0x21F0},
    {0x0010, 0x2203}, {0x0010, 0x2297}, {0x0010, 0x2299}, {0x0010, 0x4000}, {0x0018, 0x1000},
    {0x0018, 0x1002}, {0x0018, 0x1004}, {0x0018, 0x1005}, {0x0018, 0x1007}, {0x0018, 0x1008},
    {0x0018, 0x1400}, {0x0018, 0x4000}, {0x0018, 0x700A}, {0x0020, 0x4000}, {0x0020, 0x9158},
    {0x0032, 0x0012}, {0x0032, 0x1020}, {0x0032, 0x1021}, {0x0032, 0x1030}, {0x0032, 0x1032},
    {0x0032, 0x1033}, {0x0032, 0x1070}, {0x0032, 0x4000}, {0x0038, 0x0004}, {0x0038, 0x0010},
    {0x0038, 0x0011}, {0x0038, 0x001E}, {0x0038, 0x0020}, {0x0038, 0x0021}, {0x0038, 0x0040},
    {0x0038, 0x0050}, {0x0038, 0x0060}, {0x0038, 0x0061}, {0x0038, 0x0062}, {0x0038, 0x0300},
    {0x0038, 0x0400}, {0x0038, 0x0500}, {0x0038, 0x4000}, {0x0040, 0x0001}, {0x0040, 0x0006},
    {0x0040, 0x000B}, {0x0040, 0x0010}, {0x0040, 0x0011}, {0x0040, 0x0012}, {0x0040, 0x0241},
    {0x0040, 0x0242}, {0x0040, 0x0243}, {0x0040, 0x0253}, {0x0040, 0x0275}, {0x0040, 0x0280},
    {0x0040, 0x0555}, {0x0040, 0x1001}, {0x0040, 0x1004}, {0x0040, 0x1005}, {0x0040, 0x1010},
    {0x0040, 0x1011}, {0x0040, 0x1101}, {0x0040, 0x1102}, {0x0040, 0x1103}, {0x0040, 0x1400},
    {0x0040, 0x2001}, {0x0040, 0x2008}, {0x0040, 0x2009}, {0x0040, 0x2010}, {0x0040, 0x2016},
    {0x0040, 0x2017}, {0x0040, 0x2400}, {0x0040, 0x3001}, {0x0040, 0xA027}, {0x0040, 0xA073},
    {0x0040, 0xA075}, {0x0040, 0xA078}, {0x0040, 0xA07A}, {0x0040, 0xA07C}, {0x0040, 0xA123},
    {0x0040, 0xA730}, {0x0070, 0x0084}, {0x0070, 0x0086}, {0x0400, 0x0100}, {0x0400, 0x0402},
    {0x0400, 0x0403}, {0x0400, 0x0404}, {0x0400, 0x0550}, {0x0400, 0x0561}, {0x4000, 0x0010},
    {0x4000, 0x4000}, {0xFFFA, 0xFFFA}, {0x0040, 0x0007}, {0x0018, 0x9424},
};
// Emptied: type 2 attributes of the common modules.
const std::set<DcmTagKey> kEmptied = {DCM_PatientBirthDate, DCM_ReferringPhysicianName, DCM_StudyID,
                                      DCM_AccessionNumber};
// Descriptions, kept only on request.
const std::set<DcmTagKey> kDescriptions = {DCM_StudyDescription, DCM_SeriesDescription, DCM_ProtocolName,
                                           DCM_RequestedProcedureDescription,
                                           DCM_PerformedProcedureStepDescription};
// Traits, kept only on request (sex is emptied, being type 2).
const std::set<DcmTagKey> kTraits = {DCM_PatientAge, DCM_PatientSize, DCM_PatientWeight};

bool isStandardUid(const std::string& uid)
{
    return uid.rfind("1.2.840.10008.", 0) == 0;
}

struct Run
{
    const AnonymizeOptions& options;
    std::string key;
};

std::string remapUidList(const Run& run, const std::string& value)
{
    std::string out;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t end = value.find('\\', start);
        const std::string one =
            value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!out.empty() || start > 0)
            out += '\\';
        out += one.empty() || isStandardUid(one) ? one : keyedUid(run.key, one);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::string yearOnly(const std::string& value)
{
    // Each value of a multi-valued date keeps its year.
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = value.find('\\', start);
        const std::string one =
            value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (start > 0)
            out += '\\';
        out += one.size() >= 4 ? one.substr(0, 4) + "0101" : std::string();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

void cleanItem(const Run& run, DcmItem* item, int depth)
{
    const AnonymizeOptions& o = run.options;
    for (long i = static_cast<long>(item->card()) - 1; i >= 0; --i) {
        DcmElement* e = item->getElement(static_cast<unsigned long>(i));
        if (!e)
            continue;
        const DcmTagKey tag = e->getTag();
        const Uint16 group = tag.getGroup();
        const DcmEVR vr = e->ident();
        const bool remove = tag.isPrivate() || (group & 0xFF00) == 0x5000 || (group & 0xFF00) == 0x6000 ||
                            group == 0x4008 || kRemoved.count(tag) > 0 ||
                            (!o.keepDescriptions && kDescriptions.count(tag)) ||
                            (!o.keepPatientTraits && kTraits.count(tag)) ||
                            (vr == EVR_PN && tag != DCM_PatientName) || depth > kMaxSequenceNesting;
        if (remove) {
            delete item->remove(e);
            continue;
        }
        if (tag == DCM_PatientName) {
            e->putString(o.patientName.c_str());
            continue;
        }
        if (tag == DCM_PatientID) {
            e->putString(o.patientId.c_str());
            continue;
        }
        if (kEmptied.count(tag) || (tag == DCM_PatientSex && !o.keepPatientTraits)) {
            e->putString("");
            continue;
        }
        if (vr == EVR_SQ) {
            auto* sequence = static_cast<DcmSequenceOfItems*>(e);
            for (unsigned long k = 0; k < sequence->card(); ++k)
                cleanItem(run, sequence->getItem(k), depth + 1);
            continue;
        }
        OFString value;
        if (vr == EVR_UI) {
            if (e->getOFStringArray(value).good())
                e->putString(remapUidList(run, value.c_str()).c_str());
            continue;
        }
        if (!o.keepDates && (vr == EVR_DA || vr == EVR_DT)) {
            if (e->getOFStringArray(value).good())
                e->putString(yearOnly(value.c_str()).c_str());
            continue;
        }
        if (!o.keepDates && vr == EVR_TM)
            e->putString("");
    }
}

std::string studyUidOf(const std::string& path)
{
    DcmFileFormat file;
    OFString uid;
    if (!loadFileHeader(file, path) || file.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, uid).bad())
        return {};
    return uid.c_str();
}

} // namespace

std::vector<std::string> anonymizeFiles(const std::vector<std::string>& files, const std::string& folder,
                                        const AnonymizeOptions& options, const AnonymizeProgress& progress,
                                        const std::atomic<bool>* cancel, std::string* error)
{
    std::vector<std::string> written;
    std::string firstError;
    const auto note = [&](const std::string& text) {
        if (firstError.empty())
            firstError = text;
    };
    Run run{options, options.uidKey};
    if (run.key.empty()) {
        quint32 words[8];
        QRandomGenerator::system()->fillRange(words, 8);
        run.key.assign(reinterpret_cast<const char*>(words), sizeof words);
    }
    const std::filesystem::path dir = std::filesystem::u8path(folder);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        if (error)
            *error = "não foi possível criar " + folder + ": " +
                     (ec ? ec.message() : std::string("não é uma pasta"));
        return written;
    }
    // The copies' studies; a folder holding DICOM files of any other study is
    // not ours to write into.
    std::set<std::string> ours;
    for (const std::string& f : files)
        if (const std::string uid = studyUidOf(f); !uid.empty())
            ours.insert(keyedUid(run.key, uid));
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const std::string uid = studyUidOf(entry.path().string());
        if (!uid.empty() && !ours.count(uid)) {
            if (error)
                *error = folder + ": a pasta já tem arquivos de outro estudo; escolha uma pasta vazia";
            return written;
        }
    }

    const int total = static_cast<int>(files.size());
    int done = 0;
    for (const std::string& source : files) {
        if (cancel && cancel->load())
            break;
        DcmFileFormat file;
        if (file.loadFile(std::filesystem::u8path(source).c_str()).bad()) {
            note(source + ": não foi possível ler o arquivo");
        } else {
            DcmDataset* ds = file.getDataset();
            const E_TransferSyntax xfer =
                ds->getOriginalXfer() == EXS_Unknown ? EXS_LittleEndianExplicit : ds->getOriginalXfer();
            cleanItem(run, ds, 0);
            ds->putAndInsertString(DCM_PatientIdentityRemoved, "YES");
            ds->putAndInsertString(DCM_DeidentificationMethod,
                                   "Orvane Pro: perfil basico de confidencialidade (PS3.15 E.1)");
            if (!options.keepDates)
                ds->putAndInsertString(DCM_LongitudinalTemporalInformationModified, "MODIFIED");
            OFString sop;
            ds->findAndGetOFString(DCM_SOPInstanceUID, sop);
            if (sop.empty()) {
                note(source + ": arquivo sem SOP Instance UID");
            } else {
                const std::filesystem::path target = dir / (std::string(sop.c_str()) + ".dcm");
                const std::filesystem::path temporary = dir / ("." + target.filename().string() + ".part");
                // A new meta header: the old one names the sending station.
                const bool saved = file.saveFile(temporary.c_str(), xfer, EET_ExplicitLength, EGL_recalcGL,
                                                 EPD_noChange, 0, 0, EWM_createNewMeta)
                                       .good();
                ec.clear();
                if (saved)
                    std::filesystem::rename(temporary, target, ec);
                if (!saved || ec) {
                    std::filesystem::remove(temporary, ec);
                    note(source + ": não foi possível gravar " + target.string());
                } else {
                    written.push_back(target.string());
                }
            }
        }
        ++done;
        if (progress)
            progress(done, total);
    }
    if (error)
        *error = firstError;
    return written;
}

} // namespace qd::dicom
