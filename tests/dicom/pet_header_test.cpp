// PET header values read from files, vendor private factors and the SUV
// quantities handed back.
#include "dicom/pet/pet_header.h"

#include <QFile>
#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace qd::dicom;

namespace {

void putRaw(DcmItem& item, Uint16 g, Uint16 e, DcmEVR vr, const std::string& value)
{
    DcmTag tag(g, e, vr);
    DcmElement* element = nullptr;
    switch (vr) {
    case EVR_LO:
        element = new DcmLongString(tag);
        break;
    case EVR_DT:
        element = new DcmDateTime(tag);
        break;
    case EVR_DS:
        element = new DcmDecimalString(tag);
        break;
    default:
        element = new DcmOtherByteOtherWord(tag);
        break;
    }
    if (vr == EVR_UN || vr == EVR_OB)
        ASSERT_TRUE(element
                        ->putUint8Array(reinterpret_cast<const Uint8*>(value.data()),
                                        static_cast<unsigned long>(value.size()))
                        .good());
    else
        ASSERT_TRUE(element->putString(value.c_str()).good());
    ASSERT_TRUE(item.insert(element, true).good());
}

std::string writePet(const QTemporaryDir& dir, const char* name, const std::function<void(DcmDataset&)>& fill)
{
    DcmFileFormat file;
    DcmDataset& ds = *file.getDataset();
    ds.putAndInsertString(DCM_SOPClassUID, UID_PositronEmissionTomographyImageStorage);
    ds.putAndInsertString(DCM_SOPInstanceUID, "1.2.3.4.5");
    ds.putAndInsertString(DCM_Modality, "PT");
    fill(ds);
    const std::string path = dir.filePath(name).toStdString();
    EXPECT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
    return path;
}

void fillUsual(DcmDataset& ds)
{
    ds.putAndInsertString(DCM_Units, "BQML");
    ds.putAndInsertString(DCM_DecayCorrection, "START");
    ds.putAndInsertString(DCM_CorrectedImage, "ATTN\\DECY");
    ds.putAndInsertString(DCM_PatientWeight, "70");
    ds.putAndInsertString(DCM_PatientSize, "1.75");
    ds.putAndInsertString(DCM_PatientSex, "M");
    ds.putAndInsertString(DCM_SeriesDate, "20240102");
    ds.putAndInsertString(DCM_SeriesTime, "100000");
    ds.putAndInsertString(DCM_ActualFrameDuration, "120000");
    DcmItem* item = nullptr;
    ds.findOrCreateSequenceItem(DCM_RadiopharmaceuticalInformationSequence, item, -2);
    item->putAndInsertString(DCM_RadionuclideTotalDose, "370000000");
    item->putAndInsertString(DCM_RadionuclideHalfLife, "6586.2");
    item->putAndInsertString(DCM_RadiopharmaceuticalStartTime, "090000");
}

} // namespace

TEST(PetHeader, UnreadableFile)
{
    QTemporaryDir dir;
    QFile text(dir.filePath("x.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a DICOM file at all");
    text.close();
    for (const std::string& path :
         {dir.filePath("x.txt").toStdString(), dir.filePath("none").toStdString()}) {
        const PetQuantities q = readPetHeader(path, {});
        EXPECT_EQ(q.error, "não deu para ler o cabeçalho do PET");
        EXPECT_EQ(q.suvFactor, 0.0);
        EXPECT_EQ(q.uptakeSeconds, -1.0);
        EXPECT_TRUE(q.notes.empty());
    }
}

TEST(PetHeader, ValuesAndSuv)
{
    QTemporaryDir dir;
    const std::string path = writePet(dir, "pet.dcm", fillUsual);
    bool ok = false;
    const PetHeader h = readPetHeaderValues(path, {{"20240102", "100000"}, {"20240102", "100100"}}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(h.units, "BQML");
    EXPECT_EQ(h.correctedImage, "ATTN\\DECY");
    EXPECT_DOUBLE_EQ(h.weightKg, 70);
    EXPECT_DOUBLE_EQ(h.heightM, 1.75);
    EXPECT_DOUBLE_EQ(h.injectedDose, 370e6);
    EXPECT_DOUBLE_EQ(h.halfLife, 6586.2);
    EXPECT_EQ(h.injectionTime, "090000");
    EXPECT_DOUBLE_EQ(h.frameDurationMs, 120000);
    EXPECT_EQ(h.acquisitions.size(), 2u);

    const PetQuantities q = readPetHeader(path, {{"20240102", "100000"}});
    EXPECT_TRUE(q.error.empty()) << q.error;
    const double decayed = 370e6 * std::exp(-std::log(2.0) * 3600 / 6586.2);
    EXPECT_NEAR(q.suvFactor, 70 * 1000 / decayed, 1e-12);
    EXPECT_DOUBLE_EQ(q.uptakeSeconds, 3600);
}

TEST(PetHeader, MissingValues)
{
    QTemporaryDir dir;
    const std::string path = writePet(dir, "bare.dcm", [](DcmDataset&) {});
    bool ok = false;
    const PetHeader h = readPetHeaderValues(path, {}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(h.acquisitions.size(), 1u);
    EXPECT_EQ(h.acquisitions[0], std::make_pair(std::string(), std::string()));
    EXPECT_EQ(h.injectedDose, 0.0);
    EXPECT_EQ(h.halfLife, 0.0);
    EXPECT_TRUE(h.injectionTime.empty());
    EXPECT_TRUE(h.injectionDateTime.empty());
    EXPECT_FALSE(readPetHeader(path, {}).error.empty());
}

TEST(PetHeader, PrivateCreators)
{
    QTemporaryDir dir;
    const std::string ge = writePet(dir, "ge.dcm", [](DcmDataset& ds) {
        putRaw(ds, 0x0009, 0x0010, EVR_LO, "GEMS_PETD_01");
        putRaw(ds, 0x0009, 0x100D, EVR_DT, "20240102095500");
    });
    const std::string geWrongSlot = writePet(dir, "ge11.dcm", [](DcmDataset& ds) {
        putRaw(ds, 0x0009, 0x0011, EVR_LO, "GEMS_PETD_01");
        putRaw(ds, 0x0009, 0x100D, EVR_DT, "20240102095500");
    });
    const std::string philips = writePet(dir, "ph.dcm", [](DcmDataset& ds) {
        putRaw(ds, 0x7053, 0x0010, EVR_LO, "Philips PET Private Group ");
        putRaw(ds, 0x7053, 0x1000, EVR_DS, "0.000812");
        putRaw(ds, 0x7053, 0x1009, EVR_UN, std::string("123.4\0", 6));
    });
    const std::string otherCase = writePet(dir, "case.dcm", [](DcmDataset& ds) {
        putRaw(ds, 0x7053, 0x0010, EVR_LO, "PHILIPS PET PRIVATE GROUP");
        putRaw(ds, 0x7053, 0x1000, EVR_DS, "0.5");
    });
    EXPECT_EQ(readPetHeaderValues(ge, {}).geScanDateTime, "20240102095500");
    EXPECT_TRUE(readPetHeaderValues(geWrongSlot, {}).geScanDateTime.empty());
    const PetHeader h = readPetHeaderValues(philips, {});
    EXPECT_DOUBLE_EQ(h.philipsSuvFactor, 0.000812);
    EXPECT_DOUBLE_EQ(h.philipsActivityFactor, 123.4);
    EXPECT_EQ(readPetHeaderValues(otherCase, {}).philipsSuvFactor, 0.0);
}
