// Classification while a header is read: keep-together, laterality, view
// label, b-value and CT acquisition key.
#include "dicom/header/image_header.h"
#include "dicom/scan/classification.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace qd::dicom;

namespace {

ImageEntry classified(const std::string& modality, const std::function<void(DcmDataset&)>& fill,
                      E_TransferSyntax xfer = EXS_LittleEndianExplicit)
{
    QTemporaryDir dir;
    DcmFileFormat file;
    DcmDataset& ds = *file.getDataset();
    ds.putAndInsertString(DCM_SOPClassUID, UID_MRImageStorage);
    ds.putAndInsertString(DCM_SOPInstanceUID, "1.2.3.4");
    ds.putAndInsertString(DCM_SeriesInstanceUID, "1.2.3.5");
    ds.putAndInsertString(DCM_Modality, modality.c_str());
    const Uint16 pixels[1] = {0};
    ds.putAndInsertUint16Array(DCM_PixelData, pixels, 1);
    fill(ds);
    const std::string path = dir.filePath("f.dcm").toStdString();
    EXPECT_TRUE(file.saveFile(path.c_str(), xfer).good());
    auto s = readImageHeader(path);
    EXPECT_TRUE(s.has_value());
    return s ? s->images[0] : ImageEntry{};
}

void putRaw(DcmDataset& ds, Uint16 g, Uint16 e, DcmEVR vr, const std::string& bytes)
{
    auto* element = new DcmOtherByteOtherWord(DcmTag(g, e, vr));
    element->putUint8Array(reinterpret_cast<const Uint8*>(bytes.data()),
                           static_cast<unsigned long>(bytes.size()));
    ds.insert(element, true);
}

} // namespace

TEST(ScanClassification, NormalisationAndKeepTogetherPattern)
{
    EXPECT_EQ(normalizeTagText("PERFUS\xC3\x83O cerebral\\t1"), "PERFUSAO CEREBRAL T1");
    EXPECT_EQ(normalizeTagText("\xC3\xA8 \xC3\x9C"), "\xC3\xA8 \xC3\x9C"); // not in the table
    struct Case
    {
        const char* text;
        bool keep;
    } cases[] = {
        {" PERFUSAO CEREBRAL", true},  {" PERFUS\xC3O", false}, {" ORIGINAL PRIMARY LOCALIZER", true},
        {" SUBSTANCIA BRANCA", false}, {" T1 SUB", true},       {" DWI", false},
        {" TIME_SERIES", true},        {" PERFORMED", false}};
    for (const Case& c : cases)
        EXPECT_EQ(matchesKeepTogether(normalizeTagText(c.text)), c.keep) << c.text;

    EXPECT_TRUE(classified("MR", [](DcmDataset& ds) {
                    ds.putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY\\LOCALIZER");
                }).keepTogether);
    EXPECT_TRUE(classified("MR", [](DcmDataset& ds) {
                    ds.putAndInsertString(DCM_SeriesDescription, "perfus\xC3\xA3o cerebral");
                }).keepTogether);
}

TEST(ScanClassification, KeepTogetherWordsMatchLikeTheirPattern)
{
    // The words as one expression (whole words, optional parts, separators
    // inside "TIME SERIES"): the matcher must agree with it on every text.
    const std::regex pattern(
        R"(\b(PERF(USAO|USION)?|PERM|PWI|DCE|DSC|ASL|CBF|CBV|MTT|TMAX|TTP|DYN(AMICS?)?|DINAMIC[AO]S?|4D|TIME[\s_-]*SERIES|MULTI[\s_-]*PHASE|S?(SUB|SUBTR|SUBTRACAO|SUBTRACOES|SUBTRAID[AO]S?|SUBTRACT(ION|ED)?|DERIVAD[AO]S?|DERIVACAO|DERIVACOES|DERIVATIVES?|SCOUTS?|SCAUTS?|LOCALI[ZS]ERS?|TOPO(GRAM|GRAMA|GRAMAS)?|SURV(EY|IEWS?)?)|DSA|MASK)\b)");
    std::vector<std::string> texts = {"",
                                      "PERF",
                                      "PERFU",
                                      "XPERF",
                                      "PERF_",
                                      "_PERF",
                                      "T1 PERFUSION 2",
                                      "SSUB",
                                      "SSSUB",
                                      "S SUB",
                                      "SUBTRACTIONS",
                                      "TIME SERIES",
                                      "TIME - _ SERIES",
                                      "TIMESERIES",
                                      "TIME SERIESX",
                                      "MULTI\tPHASE",
                                      "MULTI.PHASE",
                                      "4D FLOW",
                                      "14D",
                                      "LOCALISERS",
                                      "\xC3\x89"
                                      "DYN",
                                      "DYN\xC3\x89",
                                      "SURVIEWS ",
                                      "TOPOGRAMAS-1",
                                      "AX T2 DWI"};
    // And a few thousand texts drawn from the letters that make the words.
    std::mt19937 random(7);
    const std::string alphabet = "SUBTIMERPHAFDYNC4 _-.\xC3";
    for (int i = 0; i < 4000; ++i) {
        std::string t;
        const int length = static_cast<int>(random() % 14);
        for (int k = 0; k < length; ++k)
            t += alphabet[random() % alphabet.size()];
        texts.push_back(t);
    }
    for (const std::string& t : texts)
        EXPECT_EQ(matchesKeepTogether(t), std::regex_search(t, pattern)) << "[" << t << "]";
}

TEST(ScanClassification, LateralityFromImageFramesAndSeries)
{
    EXPECT_EQ(lateralityCode(" L "), 'L');
    EXPECT_EQ(lateralityCode("LR"), '\0');
    EXPECT_EQ(
        classified("MG", [](DcmDataset& ds) { ds.putAndInsertString(DCM_ImageLaterality, " L"); }).laterality,
        'L');
    auto frames = [](const char* a, const char* b) {
        return [a, b](DcmDataset& ds) {
            ds.putAndInsertString(DCM_NumberOfFrames, "2");
            // Two frames of one pixel each.
            ds.putAndInsertUint16(DCM_Rows, 1);
            ds.putAndInsertUint16(DCM_Columns, 1);
            ds.putAndInsertUint16(DCM_BitsAllocated, 16);
            const Uint16 pixels[2] = {0, 0};
            ds.putAndInsertUint16Array(DCM_PixelData, pixels, 2);
            ds.putAndInsertString(DCM_Laterality, "R");
            const char* values[] = {a, b};
            for (int f = 0; f < 2; ++f) {
                DcmItem* frame = nullptr;
                DcmItem* anatomy = nullptr;
                ds.findOrCreateSequenceItem(DCM_PerFrameFunctionalGroupsSequence, frame, f);
                frame->findOrCreateSequenceItem(DCM_FrameAnatomySequence, anatomy, 0);
                anatomy->putAndInsertString(DCM_FrameLaterality, values[f]);
            }
        };
    };
    EXPECT_EQ(classified("MG", frames("L", "L")).laterality, 'L');
    EXPECT_EQ(classified("MG", frames("L", "R")).laterality, 'B');
    EXPECT_EQ(classified("MG", frames("U", "L")).laterality, '\0');
    EXPECT_EQ(classified("MG", [](DcmDataset& ds) { ds.putAndInsertString(DCM_Laterality, "R"); }).laterality,
              'R');
}

TEST(ScanClassification, ViewLabelOfProjectionImages)
{
    const ImageEntry mg = classified("MG", [](DcmDataset& ds) {
        ds.putAndInsertString(DCM_ImageLaterality, "L");
        ds.putAndInsertString(DCM_ViewPosition, "CC");
        ds.putAndInsertString(DCM_PatientOrientation, "A\\R");
    });
    EXPECT_EQ(mg.viewLabel, "L CC");
    EXPECT_EQ(mg.patientOrientation, "A");
    EXPECT_EQ(classified("MG",
                         [](DcmDataset& ds) {
                             ds.putAndInsertString(DCM_ImageLaterality, "B");
                             ds.putAndInsertString(DCM_ViewPosition, "CC");
                         })
                  .viewLabel,
              "CC");
    EXPECT_EQ(
        classified("CT", [](DcmDataset& ds) { ds.putAndInsertString(DCM_ViewPosition, "PA"); }).viewLabel,
        "");
}

TEST(ScanClassification, DiffusionBValueSources)
{
    EXPECT_EQ(
        classified("MR", [](DcmDataset& ds) { ds.putAndInsertFloat64(DCM_DiffusionBValue, 800); }).bValue,
        800);
    EXPECT_EQ(
        classified("MR", [](DcmDataset& ds) { putRaw(ds, 0x0043, 0x1039, EVR_UN, "1000000500\\8\\0\\0"); })
            .bValue,
        500);
    float raw = 1000.0f;
    std::string bytes(reinterpret_cast<const char*>(&raw), 4); // host is little endian
    EXPECT_EQ(classified("MR", [&](DcmDataset& ds) { putRaw(ds, 0x2001, 0x1003, EVR_UN, bytes); }).bValue,
              1000);
    EXPECT_EQ(
        classified("MR", [](DcmDataset& ds) { putRaw(ds, 0x0019, 0x100C, EVR_UN, std::string("750 ", 4)); })
            .bValue,
        750);
    // The Frame Acquisition DateTime is a date, never a b-value.
    EXPECT_EQ(classified("MR",
                         [](DcmDataset& ds) {
                             ds.putAndInsertString(DCM_FrameAcquisitionDateTime, "20200101120000");
                         })
                  .bValue,
              -1);
    EXPECT_EQ(
        classified("CT", [](DcmDataset& ds) { ds.putAndInsertFloat64(DCM_DiffusionBValue, 800); }).bValue,
        -1);
}

TEST(ScanClassification, CtAcquisitionKeyAndPlaneClass)
{
    const ImageEntry axial = classified("CT", [](DcmDataset& ds) {
        ds.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
        ds.putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY\\AXIAL");
        ds.putAndInsertString(DCM_ConvolutionKernel, "b30f");
        ds.putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
    });
    EXPECT_EQ(axial.acquisitionKey, std::string(UID_CTImageStorage) + "|ORIGINAL PRIMARY AXIAL||B30F||AXIAL");
    // Largest normal component 0.79: oblique.
    const double c = 0.79;
    const double s = std::sqrt(1 - c * c);
    const std::string tilted = "1\\0\\0\\0\\" + std::to_string(c) + "\\" + std::to_string(-s);
    const ImageEntry oblique = classified(
        "CT", [&](DcmDataset& ds) { ds.putAndInsertString(DCM_ImageOrientationPatient, tilted.c_str()); });
    EXPECT_EQ(oblique.acquisitionKey.substr(oblique.acquisitionKey.rfind('|') + 1), "OBLIQUE");
    const ImageEntry projection = classified("CT", [&](DcmDataset& ds) {
        ds.putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY\\PROJECTION");
        ds.putAndInsertString(DCM_ImageOrientationPatient, tilted.c_str());
    });
    EXPECT_EQ(projection.acquisitionKey.substr(projection.acquisitionKey.rfind('|') + 1), "PROJECTION");
    const ImageEntry unknown = classified("CT", [](DcmDataset&) {});
    EXPECT_EQ(unknown.acquisitionKey.substr(unknown.acquisitionKey.rfind('|') + 1), "UNKNOWN");
    EXPECT_EQ(classified("MR", [](DcmDataset&) {}).acquisitionKey, "");
}
