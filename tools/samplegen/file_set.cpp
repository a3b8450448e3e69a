// DICOM file set: media file names and a DICOMDIR made by DCMTK.
#include "tools/samplegen/internal.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcddirif.h>
#include <dcmtk/dcmdata/dcdicdir.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dctk.h>

#include <cstdio>
#include <map>
#include <system_error>

namespace qd::tools::samplegen {

using namespace detail;

namespace {

std::string numbered(const char* prefix, int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%06d", prefix, n);
    return buf;
}

} // namespace

WriteResult writeFileSet(const std::vector<std::filesystem::path>& files, const std::filesystem::path& dir)
{
    WriteResult r;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        r.error = dir.string() + ": cannot create folder: " + ec.message();
        return r;
    }

    // Media file IDs: at most 8 upper-case characters per component.
    std::map<std::string, int> studies;
    std::map<std::string, std::pair<int, int>> series; // number, images so far
    std::vector<std::string> ids;
    for (const auto& source : files) {
        DcmFileFormat header;
        // Large values stay on disk; only the UIDs are needed.
        if (OFCondition c = header.loadFile(source.c_str(), EXS_Unknown, EGL_noChange, 256); c.bad()) {
            r.error = source.string() + ": cannot read: " + c.text();
            return r;
        }
        OFString studyUid, seriesUid;
        header.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, studyUid);
        header.getDataset()->findAndGetOFString(DCM_SeriesInstanceUID, seriesUid);
        const int st = studies.emplace(studyUid.c_str(), int(studies.size()) + 1).first->second;
        auto& se = series.emplace(seriesUid.c_str(), std::pair{int(series.size()) + 1, 0}).first->second;
        const std::string id = "DICOM/" + numbered("ST", st) + "/" + numbered("SE", se.first) + "/" +
                               numbered("IM", ++se.second);
        const auto target = dir / id;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (!ec)
            std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            r.error = target.string() + ": cannot copy: " + ec.message();
            return r;
        }
        ids.push_back(id);
        r.files.push_back(target);
    }

    const auto dicomdir = dir / "DICOMDIR";
    {
        DicomDirInterface ddi;
        ddi.disableBackupMode();
        OFCondition c =
            ddi.createNewDicomDir(DicomDirInterface::AP_GeneralPurpose, dicomdir.c_str(), "ORVANE");
        for (std::size_t i = 0; c.good() && i < ids.size(); ++i) {
            c = ddi.addDicomFile(ids[i].c_str(), dir.c_str());
            if (c.bad()) {
                r.error = ids[i] + ": cannot add to the DICOMDIR: " + c.text();
                return r;
            }
        }
        if (c.good())
            c = ddi.writeDicomDir();
        if (c.bad()) {
            r.error = dicomdir.string() + ": cannot write: " + c.text();
            return r;
        }
    }
    {
        // DCMTK gives the DICOMDIR a fresh random UID; a fixed one keeps the
        // file set byte-identical between runs. DcmDicomDir recomputes the
        // record offsets when it writes.
        DcmDicomDir dd(dicomdir.c_str());
        DcmMetaInfo* meta = dd.getDirFileFormat().getMetaInfo();
        std::string seed = "fileset";
        for (const auto& id : ids)
            seed += "/" + id;
        for (const auto& [uid, n] : series)
            seed += "/" + uid;
        if (!meta ||
            meta->putAndInsertString(DCM_MediaStorageSOPInstanceUID, uidFromSeed(seed).c_str()).bad()) {
            r.error = dicomdir.string() + ": cannot set its UID";
            return r;
        }
        if (OFCondition c = dd.write(); c.bad()) {
            r.error = dicomdir.string() + ": cannot write: " + c.text();
            return r;
        }
    }
    r.files.push_back(dicomdir);
    for (const auto& f : r.files)
        r.bytes += std::filesystem::file_size(f, ec);
    return r;
}

} // namespace qd::tools::samplegen
