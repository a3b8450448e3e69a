// Small real CT files for the database tests, written with DCMTK: each call
// makes one series of tiny images with distinct SOP instance UIDs.
#pragma once

#include <QByteArray>
#include <QFile>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qd::dbtest {

struct FixtureSeries
{
    std::string studyUid;
    std::string seriesUid;
    std::string patientName = "SILVA^JOAO";
    std::string patientId = "P1";
    std::string studyDate = "20240515";
    std::string studyTime = "103000";
    std::string description = "TC CRANIO";
    std::string modality = "CT";
    int seriesNumber = 1;
    int images = 3;
    int size = 16;          // rows and columns
    bool withSopUid = true; // false: no SOP instance UID at all
    std::string sopPrefix;  // empty: study UID + ".9." + series number
};

// Writes the series into folder as IM0001.dcm ...; returns the files.
inline std::vector<std::filesystem::path> writeSeries(const std::filesystem::path& folder,
                                                      const FixtureSeries& s)
{
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> files;
    const std::string sopBase =
        s.sopPrefix.empty() ? s.studyUid + ".9." + std::to_string(s.seriesNumber) : s.sopPrefix;
    for (int k = 0; k < s.images; ++k) {
        DcmFileFormat file;
        DcmDataset* ds = file.getDataset();
        ds->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
        if (s.withSopUid)
            ds->putAndInsertString(DCM_SOPInstanceUID, (sopBase + "." + std::to_string(k + 1)).c_str());
        ds->putAndInsertString(DCM_StudyInstanceUID, s.studyUid.c_str());
        ds->putAndInsertString(DCM_SeriesInstanceUID, s.seriesUid.c_str());
        ds->putAndInsertString(DCM_Modality, s.modality.c_str());
        ds->putAndInsertString(DCM_PatientName, s.patientName.c_str());
        ds->putAndInsertString(DCM_PatientID, s.patientId.c_str());
        ds->putAndInsertString(DCM_StudyDate, s.studyDate.c_str());
        ds->putAndInsertString(DCM_StudyTime, s.studyTime.c_str());
        ds->putAndInsertString(DCM_StudyDescription, s.description.c_str());
        ds->putAndInsertString(DCM_SeriesDescription, "AXIAL");
        ds->putAndInsertString(DCM_SeriesNumber, std::to_string(s.seriesNumber).c_str());
        ds->putAndInsertString(DCM_InstanceNumber, std::to_string(k + 1).c_str());
        ds->putAndInsertString(DCM_ImagePositionPatient, ("0\\0\\" + std::to_string(k * 2.5)).c_str());
        ds->putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
        ds->putAndInsertString(DCM_PixelSpacing, "0.5\\0.5");
        ds->putAndInsertString(DCM_SliceThickness, "2.5");
        ds->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(s.size));
        ds->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(s.size));
        ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        ds->putAndInsertUint16(DCM_BitsAllocated, 16);
        ds->putAndInsertUint16(DCM_BitsStored, 12);
        ds->putAndInsertUint16(DCM_HighBit, 11);
        ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
        std::vector<Uint16> pixels(static_cast<std::size_t>(s.size * s.size));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<Uint16>((i * 7 + static_cast<std::size_t>(k) * 13) % 4096);
        ds->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
        char name[32];
        std::snprintf(name, sizeof name, "IM%04d.dcm", k + 1);
        const auto path = folder / name;
        file.saveFile(path.c_str(), EXS_LittleEndianExplicit);
        files.push_back(path);
    }
    return files;
}

inline QByteArray fileBytes(const std::filesystem::path& path)
{
    QFile f(QString::fromStdString(path.native()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace qd::dbtest
