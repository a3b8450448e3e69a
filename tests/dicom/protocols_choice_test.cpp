// Mammography detection, protocol choice and frame assignment over study
// series lists built in the test (and one CR header written with DCMTK).
#include "dicom/protocols/mammography.h"
#include "dicom/protocols/protocol_choice.h"

#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <gtest/gtest.h>

namespace {

using namespace qd::dicom;

SeriesInfo series(const std::string& modality, const std::string& description, int images = 3,
                  const std::string& study = "1.2.3")
{
    SeriesInfo s;
    s.studyUid = study;
    s.modality = modality;
    s.description = description;
    s.images.resize(static_cast<std::size_t>(images));
    return s;
}

SeriesInfo view(const std::string& modality, const std::string& label, const std::string& orientation = "")
{
    SeriesInfo s = series(modality, "", 1);
    s.images[0].viewLabel = label;
    s.images[0].patientOrientation = orientation;
    return s;
}

HangingProtocol protocol(const std::string& name, const std::string& modality, const std::string& studyWords,
                         int rows, int cols, std::vector<std::string> terms)
{
    HangingProtocol p;
    p.name = name;
    p.modality = modality;
    p.studyWords = studyWords;
    p.rows = rows;
    p.cols = cols;
    p.frameTerms = std::move(terms);
    return p;
}

std::string writeCrHeader(const QTemporaryDir& dir, const char* name, const char* bodyPart,
                          const char* protocolName)
{
    DcmFileFormat file;
    DcmDataset* d = file.getDataset();
    d->putAndInsertString(DCM_SOPClassUID, UID_ComputedRadiographyImageStorage);
    d->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1125.9.1");
    d->putAndInsertString(DCM_Modality, "CR");
    d->putAndInsertString(DCM_BodyPartExamined, bodyPart);
    d->putAndInsertString(DCM_ProtocolName, protocolName);
    const std::string path = dir.filePath(name).toStdString();
    EXPECT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
    return path;
}

TEST(ProtocolsChoice, BreastWordsAndCrDxMammography)
{
    EXPECT_TRUE(isBreastText("Mamografia bilateral"));
    EXPECT_FALSE(isBreastText("ARTERIA MAMARIA INTERNA"));
    EXPECT_FALSE(isBreastText("Tórax PA"));
    EXPECT_TRUE(isBreastTexts({"MAMA", "X"}));
    EXPECT_FALSE(isBreastTexts({"MAMA", "TORAX"}));

    auto study = std::vector<SeriesInfo>{series("CR", "MAMOGRAFIA BILATERAL")};
    EXPECT_TRUE(isCrDxMammography(study, "", ""));
    EXPECT_EQ(protocolModality("CR", study, "", ""), "MG");
    EXPECT_EQ(protocolModality("CT", study, "", ""), "CT");
    EXPECT_EQ(studyModalities(study, "", ""), std::vector<std::string>{"MG"});

    EXPECT_FALSE(isCrDxMammography({series("CR", "ARTERIA MAMARIA INTERNA", 0)}, "", ""));
    auto mama = series("CR", "", 0);
    mama.studyDescription = "MAMA";
    EXPECT_TRUE(isCrDxMammography({mama}, "", ""));
    mama.studyDescription = "MAMA TORAX";
    EXPECT_FALSE(isCrDxMammography({mama}, "", ""));
    auto lateral = view("CR", "R ML");
    lateral.studyDescription = "MAMA TORAX";
    EXPECT_TRUE(isCrDxMammography({lateral}, "", ""));
    EXPECT_TRUE(isCrDxMammography({view("CR", "R CC"), view("CR", "L MLO")}, "", ""));
    EXPECT_FALSE(isCrDxMammography({series("MG", "MAMOGRAFIA")}, "", "")); // no CR or DX
    EXPECT_FALSE(
        isCrDxMammography({series("CR", "MAMOGRAFIA", 1, "other"), series("CR", "TORAX")}, "1.2.3", ""));

    EXPECT_EQ(modalitiesWithMg("CR\\DX", "MAMOGRAFIA", false), "CR\\DX\\MG");
    EXPECT_EQ(modalitiesWithMg("CR\\MG", "MAMOGRAFIA", false), "CR\\MG");
    EXPECT_EQ(modalitiesWithMg("CR", "", true), "CR\\MG");
    EXPECT_EQ(modalitiesWithMg("CR", "TORAX", true), "CR");
    EXPECT_TRUE(sameModality("MG", " dx "));
    EXPECT_FALSE(sameModality("CR", "DX"));
}

TEST(ProtocolsChoice, HeaderWordsDecideWhenNamesDoNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string breast = writeCrHeader(dir, "mama.dcm", "BREAST", "MAMO");
    const std::string chest = writeCrHeader(dir, "torax.dcm", "CHEST", "PA");
    EXPECT_EQ(headerRegionText(breast), "BREAST MAMO");
    auto cr = series("CR", "", 1);
    cr.images[0].path = breast;
    EXPECT_TRUE(isCrDxMammography({cr}, "", ""));
    cr.images[0].path = chest;
    EXPECT_FALSE(isCrDxMammography({cr}, "", ""));
    // An MG series never supplies the header file.
    auto mg = series("MG", "", 1);
    mg.images[0].path = breast;
    auto dx = series("DX", "", 1);
    dx.images[0].path = chest;
    EXPECT_FALSE(studyLooksLikeMammography({mg, dx}, "", ""));
    // A missing or damaged file says nothing and is not cached.
    const std::string late = dir.filePath("late.dcm").toStdString();
    EXPECT_EQ(headerRegionText(late), "");
    writeCrHeader(dir, "late.dcm", "BREAST", "");
    EXPECT_EQ(headerRegionText(late), "BREAST ");
    EXPECT_EQ(headerRegionText(""), "");
}

TEST(ProtocolsChoice, PlanesProtocolOnAnMrStudy)
{
    const auto builtins = builtinHangingProtocols();
    const std::vector<SeriesInfo> study{series("MR", "SAG T2"), series("MR", "COR T1"),
                                        series("MR", "AX FLAIR")};
    EXPECT_EQ(pickHangingProtocol(builtins, study), 0);
    EXPECT_EQ(assignHangingProtocol(builtins[0], study), (std::vector<std::int32_t>{0, 1, 2, -1}));
    const HangingLayout layout = hangingLayoutForStudy(builtins, study, 3, 4);
    EXPECT_EQ(layout.protocol, 0);
    EXPECT_EQ(layout.rows, 2);
    EXPECT_EQ(layout.cols, 2);
    EXPECT_EQ(layout.paneSeries, (std::vector<std::int32_t>{0, 1, 2, -1}));
    const HangingLayout small = hangingLayoutForStudy(builtins, study, 1, 1);
    EXPECT_EQ(small.paneSeries, std::vector<std::int32_t>{0});
    EXPECT_EQ(pickHangingProtocol({}, study), -1);
    EXPECT_EQ(pickHangingProtocol(builtins, {}), -1);
    EXPECT_EQ(hangingLayoutForStudy(builtins, {series("CT", "AX")}, 3, 4).protocol, -1);
}

TEST(ProtocolsChoice, ScoresFiltersAndTies)
{
    std::vector<SeriesInfo> study{series("MR", "SAG T2"), series("MR", "AX T1")};
    study[0].studyDescription = "RM do Abdômen total";
    const auto any = protocol("Qualquer", "", "", 1, 2, {"", ""});
    const auto mr = protocol("RM", "MR", "", 1, 2, {"", ""});
    const auto mrAgain = protocol("RM 2", "MR", "", 1, 2, {"", ""});
    const auto abdomen = protocol("Abdome", "MR", "ABDOME", 1, 2, {"", ""});
    const auto abdTotal = protocol("Abd", "MR", "ABD TOTAL", 1, 2, {"", ""});
    const auto region = protocol("Região", "MR", "@rm:abdome", 1, 2, {"", ""});
    auto disabled = abdomen;
    disabled.enabled = false;
    EXPECT_EQ(pickHangingProtocol({any, mr}, study), 1);
    EXPECT_EQ(pickHangingProtocol({mr, mrAgain}, study), 0);
    EXPECT_EQ(pickHangingProtocol({mr, abdomen}, study), 1);
    EXPECT_EQ(pickHangingProtocol({mr, abdTotal}, study), 0);
    EXPECT_EQ(pickHangingProtocol({region}, study), 0);
    EXPECT_EQ(pickHangingProtocol({disabled}, study), -1);
    EXPECT_EQ(pickHangingProtocol({protocol("B", "MR | CT", "", 1, 2, {"", ""})}, study), -1);
    EXPECT_EQ(pickHangingProtocol({protocol("C", "ct|mr", "", 1, 2, {"", ""})}, study), 0);
    // The extra study text and the header words take part.
    EXPECT_EQ(pickHangingProtocol({protocol("J", "", "JOELHO", 1, 1, {""})}, study, "Joelho D"), 0);
    EXPECT_EQ(pickHangingProtocol({protocol("J", "", "@rm:joelho", 1, 1, {""})}, study, "", "KNEE"), 0);
    // A 2 × 2 protocol needs two filled frames; a 1 × 1 one its single frame.
    const std::vector<SeriesInfo> one{series("MR", "SAG T2")};
    EXPECT_EQ(pickHangingProtocol({protocol("Q", "MR", "", 2, 2, {"", "", "", ""})}, one), -1);
    EXPECT_EQ(pickHangingProtocol({protocol("U", "MR", "", 1, 1, {"AX"})}, one), -1);
    EXPECT_EQ(pickHangingProtocol({protocol("U", "MR", "", 1, 1, {"SAG"})}, one), 0);
}

TEST(ProtocolsChoice, MammographyProtocolOnCrViews)
{
    std::vector<SeriesInfo> study{view("CR", "L CC", "P\\L"), view("CR", "R CC", "A\\R"), view("CR", "R MLO"),
                                  view("CR", "L MLO")};
    study[0].description = "L CC";
    study[1].description = "R CC";
    study[2].description = "R MLO";
    study[3].description = "L MLO";
    const auto builtins = builtinHangingProtocols();
    // "CR|DX" scores 3, "MG" through the CR/DX mammography 2 + 1 + 1 = 4.
    EXPECT_EQ(pickHangingProtocol(builtins, study), 2);
    const HangingLayout layout = hangingLayoutForStudy(builtins, study, 3, 4);
    EXPECT_EQ(layout.paneSeries, (std::vector<std::int32_t>{1, 0, 2, 3}));
    EXPECT_EQ(layout.paneMirrored, (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(mammoNeedsMirror(view("MG", "R CC", "A\\R")));
    EXPECT_FALSE(mammoNeedsMirror(view("MG", "R CC", "P\\L")));
    EXPECT_FALSE(mammoNeedsMirror(view("MG", "", "A")));
    EXPECT_FALSE(mammoNeedsMirror(series("MG", "", 0)));
}

TEST(ProtocolsChoice, FrameAssignmentPasses)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> descriptions;
        std::vector<std::string> terms;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {"word alternatives carry no preference", {"STIR", "T2 SAG"}, {"T2 SAG|STIR", ""}, {0, 1}},
        {"@rcc| falls back to the next series", {"L CC", "X"}, {"@rcc|", "@rcc"}, {0, -1}},
        {"plain @rcc stays empty", {"L CC"}, {"@rcc"}, {-1}},
        {"word frames before wildcards", {"A", "SAG T1"}, {"", "SAG"}, {0, 1}},
        {"ready frames take the first choice of every frame first",
         {"AX T2", "AX T2 FS"},
         {"@rm:ax t2 fs|@rm:ax t2", "@rm:ax t2|@rm:ax t2 fs"},
         {1, 0}},
        {"ready frames ignore word alternatives", {"SAG T1"}, {"@rm:ax t2|SAG"}, {-1}},
        {"pre-contrast never taken for post",
         {"AX T1 PRÉ-CONTRASTE", "AX T1 PÓS-CONTRASTE"},
         {"@pos", "@sem"},
         {1, 0}},
        {"CT rules", {"SCOUT", "AX PULMAO", "AX MEDIASTINO"}, {"@tc:ax mole", "@tc:ax pulmao"}, {2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<SeriesInfo> study;
        for (const std::string& d : c.descriptions)
            study.push_back(series("MR", d));
        const int cols = static_cast<int>(c.terms.size());
        EXPECT_EQ(assignHangingProtocol(protocol("P", "", "", 1, cols, c.terms), study), c.expected)
            << c.what;
    }
}

TEST(ProtocolsChoice, ClosedEmptyAndAvoidedSeries)
{
    std::vector<SeriesInfo> study{series("MR", "Localizer"), series("MR", "AX T2"), series("MR", "SAG T1", 0),
                                  series("MR", "COR T1")};
    auto p = protocol("P", "MR", "", 1, 4, {"", "", "", ""});
    p.closedSeries = {"LOCALIZER"};
    EXPECT_EQ(assignHangingProtocol(p, study), (std::vector<std::int32_t>{1, 3, -1, -1}));
    EXPECT_TRUE(isClosedSeries(p, study[0]));
    EXPECT_FALSE(isClosedSeries(p, study[1]));
    EXPECT_FALSE(isClosedSeries(p, series("MR", " - ")));

    const HangingScreen words{1, 2, {"T1", "T1"}};
    EXPECT_EQ(assignScreen(p, words, study, {3, 99, -1}), (std::vector<std::int32_t>{3, -1}));
    const HangingScreen wild{1, 2, {"", ""}};
    EXPECT_EQ(assignScreen(p, wild, study, {1, 3}), (std::vector<std::int32_t>{-1, -1}));
    HangingScreen big{9, 9, {}};
    EXPECT_EQ(assignScreen(p, big, study, {}).size(), 12u);
}

TEST(ProtocolsChoice, AuxiliaryAndReadyTerms)
{
    auto loc = series("MR", "AX T2");
    loc.imageType = "ORIGINAL\\PRIMARY\\LOCALIZER";
    EXPECT_TRUE(isAuxiliarySeries(loc));
    EXPECT_TRUE(isAuxiliarySeries(series("SR", "Dose")));
    EXPECT_TRUE(isAuxiliarySeries(series("CT", "Topogram 0.6 T20f")));
    EXPECT_TRUE(isAuxiliarySeries(series("MR", "3 PLANE LOC")));
    EXPECT_FALSE(isAuxiliarySeries(series("MR", "AX T2")));
    auto p = protocol("P", "MR", "", 1, 1, {"SAG"});
    EXPECT_FALSE(protocolUsesReadyTerms(p));
    p.screens = {HangingScreen{1, 1, {"x|@TC:ax"}}};
    EXPECT_TRUE(protocolUsesReadyTerms(p));
    EXPECT_TRUE(modalityFilterHasMg("cr|mg"));
    EXPECT_FALSE(modalityFilterHasMg("CR| MG"));
}

} // namespace
