// Overlay field texts, presentation mode with its demo names, and the corner
// block texts with their state lines, exam duration and comparison badge.
#include "view/overlay/corner_text.h"
#include "view/overlay/field_text.h"
#include "view/overlay/number_text.h"
#include "view/overlay/presentation.h"

#include <QCoreApplication>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qd::view::OverlayFrameInfo;
using qd::view::TagMap;

QString field(const char* key, const TagMap& tags, const OverlayFrameInfo& info = {})
{
    return qd::view::overlayFieldText(QString::fromUtf8(key), tags, info);
}

struct SeparatorScope
{
    explicit SeparatorScope(const char* sep)
    {
        qApp->setProperty("qdSeparadorDecimal", QString::fromUtf8(sep));
    }
    ~SeparatorScope() { qApp->setProperty("qdSeparadorDecimal", QVariant()); }
};

struct PresentationScope
{
    PresentationScope() { qd::view::setPresentationMode(true); }
    ~PresentationScope() { qd::view::setPresentationMode(false); }
};

TEST(OverlayNumbers, DecimalSeparatorFollowsTheApplicationProperty)
{
    EXPECT_EQ(qd::view::formatNumber(2, 3.14159), QStringLiteral("3,14"));
    {
        SeparatorScope dot(".");
        EXPECT_EQ(qd::view::formatNumber(2, 3.14159), QStringLiteral("3.14"));
    }
    {
        SeparatorScope empty("");
        EXPECT_EQ(qd::view::formatNumber(1, 5.0), QStringLiteral("5,0"));
    }
}

TEST(OverlayText, SmallTextHelpers)
{
    using namespace qd::view;
    struct Case
    {
        QString got;
        const char* want;
    };
    const Case cases[] = {
        {dicomDateText(QStringLiteral("20240315")), "15/03/2024"},
        {dicomDateText(QStringLiteral("20241315")), ""},
        {dicomTimeText(QStringLiteral("1230")), "12:30:00"},
        {dicomTimeText(QStringLiteral("101530.25")), "10:15:30"},
        {dicomTimeText(QStringLiteral("123")), ""},
        // Ages carry the unit of the interface language: anos, meses,
        // semanas, dias in Portuguese.
        {dicomAgeText(QStringLiteral("045Y")), "45a"},
        {dicomAgeText(QStringLiteral("006M")), "6m"},
        {dicomAgeText(QStringLiteral("003W")), "3s"},
        {dicomAgeText(QStringLiteral("010D")), "10d"},
        {dicomAgeText(QStringLiteral("12")), "12a"},
        {dicomAgeText(QStringLiteral("abcY")), ""},
        {personNameText(QStringLiteral("SILVA^JOAO^^  =ideographic")), "SILVA JOAO"},
        {decimalValueText(QStringLiteral("0.5\\0.5")), "0,50 \\ 0,50"},
        {decimalValueText(QStringLiteral("5.000000")), "5"},
        {decimalValueText(QStringLiteral("x\\\\2.25")), "x \\  \\ 2,25"},
        {transferSyntaxName(QStringLiteral(" 1.2.840.10008.1.2.4.90 ")), "JPEG 2000 Lossless"},
        {transferSyntaxName(QStringLiteral("1.2.3")), "1.2.3"},
        {transferSyntaxName(QStringLiteral("  ")), ""},
        {patientAgeText(QDate(2026, 1, 1), QDate(2026, 1, 2)), "1 dia"},
        {patientAgeText(QDate(2026, 1, 1), QDate(2026, 1, 1)), "0 dias"},
        {patientAgeText(QDate(2026, 1, 1), QDate(2026, 2, 1)), "1 mês"},
        {patientAgeText(QDate(2026, 1, 1), QDate(2027, 3, 1)), "1 ano e 2 meses"},
        {patientAgeText(QDate(2026, 1, 1), QDate(2028, 1, 1)), "2 anos"},
        {patientAgeText(QDate(2026, 1, 2), QDate(2026, 1, 1)), ""},
        {shortAgeText(QDate(2026, 1, 31), QDate(2026, 3, 30)), "1m"},
        {shortAgeText(QDate(2026, 1, 31), QDate(2026, 2, 20)), "20d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.want));
}

TEST(OverlayText, FieldLinesFromTheTagMap)
{
    OverlayFrameInfo info;
    info.windowWidth = 399.5;
    info.windowLevel = 40.4;
    info.sliceIndex = 9;
    info.sliceCount = 120;
    info.nativePlane = true;
    info.referenceDate = QDate(2026, 12, 16);

    EXPECT_EQ(field("WindowLevel", {}, info), QStringLiteral("W: 400 L: 40"));
    EXPECT_EQ(field("ZoomLevel", {}, info), QString());
    info.zoom = 1.5;
    EXPECT_EQ(field("ZoomLevel", {}, info), QStringLiteral("Zoom: 1,50x"));

    EXPECT_EQ(field("StudyDateTime", {{"StudyDate", "20240315"}, {"AcquisitionTime", "0930"}}),
              QStringLiteral("15/03/2024 09:30:00"));
    EXPECT_EQ(field("StudyDateTime", {}), QString());

    EXPECT_EQ(field("InstanceNumber", {{"InstanceNumber", "57"}}, info), QStringLiteral("I: 57 (10/120)"));
    OverlayFrameInfo reformat = info;
    reformat.nativePlane = false;
    EXPECT_EQ(field("InstanceNumber", {{"InstanceNumber", "57"}}, reformat), QStringLiteral("10/120"));

    EXPECT_EQ(field("PatientBirthDate", {{"PatientBirthDate", "19800101"}, {"PatientAge", "045Y"}}, info),
              QStringLiteral("01/01/1980 (45a, 46a)"));
    EXPECT_EQ(field("PatientBirthDate", {{"PatientBirthDate", "19800101"}}, info),
              QStringLiteral("01/01/1980 (46a)"));
    EXPECT_EQ(field("PatientBirthDate", {{"PatientBirthDate", "19801301"}}, info), QString());

    // "null" and "undefined" are absent; the same words in capitals are not.
    EXPECT_EQ(field("StudyDescription", {{"StudyDescription", "undefined"}}), QString());
    EXPECT_EQ(field("StudyDescription", {{"StudyDescription", "null  "}}), QString());
    EXPECT_EQ(field("StudyDescription", {{"StudyDescription", "NULL"}}), QStringLiteral("NULL"));

    struct Case
    {
        const char* key;
        const char* value;
        const char* want;
    };
    const Case cases[] = {
        {"SliceThickness", "5.000000", "Slice Thickness: 5"},
        {"PixelSpacing", "0.5\\0.5", "Pixel Spacing: 0,50 \\ 0,50"},
        {"KVP", "120", "KVP: 120"},
        {"ImageType", "DERIVED\\SECONDARY\\AXIAL", "Image Type: DERIVED \\ SECONDARY \\ AXIAL"},
        {"AcquisitionDuration", "323.4", "00:05:23"},
        {"AcquisitionDuration", "3723", "01:02:03"},
        {"AcquisitionDuration", "abc", "abc"}, // not a made-up 00:00:00
        {"MagneticFieldStrength", "1.5", "1,50T"},
        {"MagneticFieldStrength", "3", "3T"},
        {"TransferSyntaxUID", "1.2.840.10008.1.2.4.90 ", "JPEG 2000 Lossless"},
        {"PatientName", "Silva^João", "SILVA JOÃO"},
        {"ReferringPhysicianName", "Souza^Ana", "Ref.: Souza Ana"},
        {"ContentTime", "101530", "Content Time: 10:15:30"},
        {"EchoTime", "4.2", "TE: 4,20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field(c.key, {{c.key, c.value}}), QString::fromUtf8(c.want)) << c.key << " " << c.value;
    EXPECT_EQ(field("PatientSex", {{"PatientSex", std::string("F \0", 3)}}), QStringLiteral("Sex: F"));
}

TEST(OverlayText, CustomTagLines)
{
    const TagMap tags{{"(0008,0080)", "  Hospital   Central  "}, {"(0029,1010)", "x"}};
    EXPECT_EQ(field("(0008,0080)", tags), QStringLiteral("InstitutionName: Hospital Central"));
    EXPECT_EQ(field("(0029,1010)", tags), QStringLiteral("(0029,1010): x")); // private: no dictionary name
    EXPECT_EQ(field("(0010,0010)", tags), QString());
    PresentationScope on;
    EXPECT_EQ(field("(0008,0080)", tags), QString());
}

TEST(Presentation, DemoNamesAreStable)
{
    using qd::view::demoPatientName;
    EXPECT_FALSE(qd::view::presentationMode());
    for (const char* n : {"abc", "ABC", "a b c"})
        EXPECT_EQ(demoPatientName(QString::fromUtf8(n)), QStringLiteral("PACIENTE DEMO 91"));
    for (const char* n : {"JOÃO^SILVA", "JOAO SILVA", "Joao Silva"})
        EXPECT_EQ(demoPatientName(QString::fromUtf8(n)), QStringLiteral("PACIENTE DEMO 20"));
    EXPECT_EQ(demoPatientName(QString()), QStringLiteral("PACIENTE DEMO 26"));
    EXPECT_EQ(demoPatientName(QStringLiteral("AEIOU")), QStringLiteral("PACIENTE DEMO 26"));
    // Every number has two digits.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(demoPatientName(QStringLiteral("P%1").arg(i)).size(),
                  QStringLiteral("PACIENTE DEMO 00").size());
    EXPECT_EQ(qd::view::demoInstitutionName(), QStringLiteral("CLÍNICA DEMONSTRAÇÃO"));
    EXPECT_TRUE(qd::view::isPatientIdentityTag(QStringLiteral("PatientID")));
    EXPECT_FALSE(qd::view::isPatientIdentityTag(QStringLiteral("patientid")));
    EXPECT_TRUE(qd::view::isInstitutionIdentityTag(QStringLiteral("StationName")));
}

TEST(Presentation, IdentityFieldsAreReplacedOrHidden)
{
    const TagMap tags{{"PatientName", "Silva^Joao"},
                      {"InstitutionName", "Hospital"},
                      {"PatientSex", "M"},
                      {"PatientAge", "045Y"},
                      {"PatientBirthDate", "19800101"},
                      {"AccessionNumber", "A1"},
                      {"ReferringPhysicianName", "X^Y"},
                      {"StationName", "CT1"}};
    PresentationScope on;
    EXPECT_EQ(field("PatientName", tags), qd::view::demoPatientName(QStringLiteral("Silva^Joao")));
    EXPECT_EQ(field("PatientName", {}), QString());
    EXPECT_EQ(field("InstitutionName", tags), QStringLiteral("CLÍNICA DEMONSTRAÇÃO"));
    EXPECT_EQ(field("PatientSex", tags), QStringLiteral("Sex: M"));
    EXPECT_EQ(field("PatientAge", tags), QStringLiteral("Age: 045Y"));
    for (const char* hidden :
         {"PatientBirthDate", "AccessionNumber", "ReferringPhysicianName", "StationName"})
        EXPECT_EQ(field(hidden, tags), QString()) << hidden;
}

qd::view::OverlayLayout layoutOf(std::initializer_list<std::initializer_list<const char*>> corners)
{
    qd::view::OverlayLayout l;
    int i = 0;
    for (const auto& c : corners) {
        for (const char* k : c)
            l.corners[i].append(QString::fromUtf8(k));
        ++i;
    }
    return l;
}

TEST(CornerText, StateLinesAndSlicePosition)
{
    const auto layout =
        layoutOf({{"PatientName"}, {"StudyDescription"}, {"SeriesDescription"}, {"Manufacturer"}});
    const TagMap tags{{"PatientName", "A^B"},
                      {"StudyDescription", "TC"},
                      {"SeriesDescription", "AX"},
                      {"Manufacturer", "ACME"}};
    qd::view::CornerTextInput in;
    in.layout = &layout;
    in.tags = &tags;
    in.axis = 0; // sagittal reformat of 5 mm slices with 0.7 mm pixels
    in.slice = 4;
    in.sliceCount = 512;
    in.spacing = {0.7, 0.7, 5.0};
    in.slabMode = 1;
    in.slabThickness = 20.0;
    in.phase = 1;
    in.phaseCount = 2;
    in.seriesDescription = "Coluna · ComposeZ RX (junção estimada — validar)";
    auto out = qd::view::cornerTexts(in);
    EXPECT_EQ(out.blocks[0], QStringList{QStringLiteral("A B")});
    EXPECT_EQ(out.blocks[1], (QStringList{QStringLiteral("TC"), QStringLiteral("Cortes de 5,0 mm")}));
    EXPECT_EQ(out.blocks[2], (QStringList{QStringLiteral("Junção estimada — validar"),
                                          QStringLiteral("MIP 20 mm"), QStringLiteral("Fase 2 / 2"),
                                          QStringLiteral("AX"), QStringLiteral("Imagem 5 / 512")}));
    EXPECT_EQ(out.blocks[3], QStringList{QStringLiteral("ACME")});

    in.spacing = {0.7, 0.7, 2.0}; // ratio below 4: no thick-slice line
    in.axis = 2;
    in.slabMode = 0;
    in.keyImage = true;
    in.oblique = false;
    out = qd::view::cornerTexts(in);
    EXPECT_EQ(out.blocks[1], (QStringList{QStringLiteral("TC"), QStringLiteral("Imagem-chave")}));

    // Hidden layout: only state lines, the slice position still shown.
    auto hidden = layout;
    hidden.visible = false;
    in.layout = &hidden;
    out = qd::view::cornerTexts(in);
    EXPECT_TRUE(out.blocks[0].isEmpty());
    EXPECT_EQ(out.blocks[2].last(), QStringLiteral("Imagem 5 / 512"));
}

TEST(CornerText, FusionAndRegistrationLines)
{
    qd::view::FusionLineInput f;
    f.shown = true;
    f.name = QStringLiteral("PET");
    f.suvFactor = 0.004;
    f.low = 0;
    f.high = 2500;
    f.opacity = 0.5;
    EXPECT_EQ(qd::view::fusionLayerLine(f), QStringLiteral("Fusão: PET  SUV 0,0–10,0  50%"));
    f.suvFactor = 0;
    f.windowingFront = true;
    f.name = QStringLiteral("Subtração T1");
    EXPECT_EQ(qd::view::fusionLayerLine(f),
              QStringLiteral("Subtração T1   0–2500  50%  · janelando a frente"));

    std::array<double, 16> m{1, 0, 0, 1.25, 0, 1, 0, -2, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(qd::view::registrationLine(m), QStringLiteral("Registro ajustado: 1,3, -2,0, 0,0 mm"));
    const double c = std::cos(M_PI / 18), s = std::sin(M_PI / 18); // 10°
    std::array<double, 16> r{c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(qd::view::registrationLine(r), QStringLiteral("Registro ajustado: 0,0, 0,0, 0,0 mm, 10,0°"));
    EXPECT_EQ(qd::view::registrationLine({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), QString());
}

TEST(CornerText, InstanceNumberPositionCountsPhases)
{
    const auto layout = layoutOf({{}, {}, {}, {"InstanceNumber"}});
    qd::view::CornerTextInput in;
    in.layout = &layout;
    in.frame.sliceIndex = 1 * 40 + 2;
    in.frame.sliceCount = 2 * 40;
    const auto out = qd::view::cornerTexts(in);
    EXPECT_EQ(out.blocks[3], QStringList{QStringLiteral("43/80")});
    EXPECT_TRUE(out.blocks[2].isEmpty()); // InstanceNumber in list 3: no "Imagem" line
}

TEST(CornerText, BadgeSplitAndExamDurationLine)
{
    qd::view::setExamDurationSource(
        {[](const std::string& uid, bool suffix) {
             return uid.empty()
                        ? QString()
                        : (suffix ? QStringLiteral("Exame 23min10s · aquisição 14min02s · parado 9min")
                                  : QStringLiteral("Exame 23min10s · aquisição 14min02s"));
         },
         [](const std::string& uid) { return uid == "1.2.3"; }});
    const auto layout = layoutOf({{"PatientName"},
                                  {"InstitutionName", "StudyDateTime", "StudyDescription"},
                                  {},
                                  {"Manufacturer", "ExamDuration"}});
    const TagMap tags{{"PatientName", "A"},       {"InstitutionName", "H"}, {"StudyDate", "20240315"},
                      {"StudyDescription", "TC"}, {"Manufacturer", "ACME"}, {"StudyInstanceUID", "1.2.3"}};
    qd::view::CornerTextInput in;
    in.layout = &layout;
    in.tags = &tags;
    in.oblique = true;
    in.badgeText = QStringLiteral("Mais recente");
    auto out = qd::view::cornerTexts(in);
    EXPECT_TRUE(out.badgeVisible);
    EXPECT_TRUE(out.badgeOnRight);
    EXPECT_EQ(out.blocks[1], (QStringList{QStringLiteral("H"), QStringLiteral("15/03/2024")}));
    EXPECT_EQ(out.detached, (QStringList{QStringLiteral("TC"), QStringLiteral("Oblíquo")}));
    EXPECT_EQ(out.blocks[3], QStringList{QStringLiteral("ACME")});
    EXPECT_EQ(out.durationLine, QStringLiteral("Exame 23min10s · aquisição 14min02s · parado 9min"));
    EXPECT_EQ(out.durationShortLine, QStringLiteral("Exame 23min10s · aquisição 14min02s"));
    EXPECT_EQ(out.durationStudyUid, "1.2.3");
    EXPECT_TRUE(out.durationAmber);

    // Not last in list 3: an ordinary line, never marked; no date: no badge.
    const auto other = layoutOf({{}, {"StudyDescription"}, {}, {"ExamDuration", "Manufacturer"}});
    in.layout = &other;
    out = qd::view::cornerTexts(in);
    EXPECT_FALSE(out.badgeVisible);
    EXPECT_TRUE(out.durationLine.isEmpty());
    EXPECT_FALSE(out.durationAmber);
    EXPECT_EQ(out.blocks[3].size(), 2);
    qd::view::setExamDurationSource({});
}

} // namespace
