// What the report checks read beside the text: DICOM texts cleaned, the RADS
// categories saved by the structured-report tools (generic forms, PI-RADS and
// coronary documents in a real data folder), and the sides recorded in the
// images, the saved BI-RADS form and the key images that go with the report.
#include "app/keyimages/key_image_set.h"
#include "app/report/check_sources.h"
#include "dicom/series_info.h"
#include "report/store/json_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace qd::app;

TEST(CheckSources, DicomTextsAndUidsForTheChecks)
{
    const std::pair<std::string, std::string> texts[] = {
        {"SILVA^JOAO^^", "SILVA JOAO"},
        {"  TC  DE  TORAX ", "TC  DE  TORAX"}, // inner runs stay
        {"   ", ""},
        {"\xC9RICA^LIMA", "\xC3\x89RICA LIMA"}, // Latin-1 read as such
        {"Jo\xC3\xA3o", "Jo\xC3\xA3o"},         // UTF-8 unchanged
        {"\xE2\x82", "\xC3\xA2\xC2\x82"},       // a cut sequence is not UTF-8
    };
    for (const auto& [in, out] : texts)
        EXPECT_EQ(cleanDicomText(in), out) << in;

    EXPECT_TRUE(isPlainUid(QStringLiteral("1.2.840.113619.2.55")));
    for (const char* bad : {"", "../../etc/passwd", "1.2/3", "1.2.3\n", "1.2.3 ", "abc"})
        EXPECT_FALSE(isPlainUid(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(isPlainUid(QString(65, QLatin1Char('1'))));
    EXPECT_TRUE(isPlainUid(QString(64, QLatin1Char('1'))));
}

TEST(CheckSources, RadsLabelsNameTheirSystem)
{
    const RadsSystem lung{"lung", "Lung-RADS", {}, {}};
    const std::pair<std::string, std::string> labels[] = {
        {"4A", "Lung-RADS 4A"}, {"LR-4", "LR-4"}, {"TR3", "TR3"}, {"CAD-RADS 2", "CAD-RADS 2"}, {"", ""}};
    for (const auto& [category, label] : labels)
        EXPECT_EQ(radsLabel(lung, category), label) << category;

    QJsonObject fields;
    fields.insert(QStringLiteral("tamanho"), QStringLiteral("12"));
    fields.insert(QStringLiteral("solido"), true);
    fields.insert(QStringLiteral("n"), 3);
    const auto map = radsFieldMap(fields);
    EXPECT_EQ(map.at("tamanho"), "12");
    EXPECT_EQ(map.at("solido"), "");
    EXPECT_EQ(map.at("n"), "");
}

class SavedRads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        reports_ = std::filesystem::u8path(dir_.filePath(QStringLiteral("Laudos ção")).toStdString());
        // A stand-in catalogue: the exam's and each finding's category are
        // read from a field, a hand-chosen category wins for a finding.
        const auto exam = [](const std::map<std::string, std::string>& e,
                             const std::vector<std::map<std::string, std::string>>&,
                             const std::vector<std::string>&) {
            const auto it = e.find("cat");
            return it == e.end() ? std::string() : it->second;
        };
        const auto finding = [](const std::map<std::string, std::string>&,
                                const std::map<std::string, std::string>& f, const std::string& manual) {
            if (!manual.empty())
                return manual;
            const auto it = f.find("cat");
            return it == f.end() ? std::string() : it->second;
        };
        for (const auto& [id, name] : {std::pair{"li", "LI-RADS"}, std::pair{"lung", "Lung-RADS"},
                                       std::pair{"cad", "CAD-RADS"}, std::pair{"bi", "BI-RADS"}})
            readers_.catalog.push_back({id, name, exam, finding});
        readers_.piradsCategories = [](const QString& path,
                                       const QString&) -> std::optional<std::vector<int>> {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return std::nullopt;
            std::vector<int> out;
            for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array())
                out.push_back(v.toInt());
            return out;
        };
        readers_.cadRadsText = [](const QString& path, const QString&) -> std::optional<std::string> {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return std::nullopt;
            const QByteArray text = f.readAll().trimmed();
            return text.isEmpty() ? std::string("CAD-RADS: sem categoria") : text.toStdString();
        };
    }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeForm(const std::string& folder, const QString& uid, const QJsonObject& form)
    {
        writeFile(QFile::decodeName(QByteArray::fromStdString((reports_ / "rads" / folder).native())) + "/" +
                      uid + ".json",
                  QJsonDocument(form).toJson());
    }
    static QJsonObject form(const char* system, const char* examCat, const QJsonArray& findings)
    {
        QJsonObject exam;
        if (examCat)
            exam.insert(QStringLiteral("cat"), QString::fromLatin1(examCat));
        return {{QStringLiteral("sistema"), QString::fromLatin1(system)},
                {QStringLiteral("exame"), exam},
                {QStringLiteral("lesoes"), findings}};
    }
    static QJsonObject finding(const char* cat, const char* manual = "")
    {
        QJsonObject fields;
        if (cat)
            fields.insert(QStringLiteral("cat"), QString::fromLatin1(cat));
        return {{QStringLiteral("campos"), fields}, {QStringLiteral("manual"), QString::fromLatin1(manual)}};
    }
    QString storeFile(const char* folder, const QString& uid)
    {
        return studyStoreFile(reports_ / folder, uid);
    }

    QTemporaryDir dir_;
    std::filesystem::path reports_;
    SavedRadsReaders readers_;
};

TEST_F(SavedRads, FormsInCatalogueOrderThenPiradsThenCoronary)
{
    const QString uid = QStringLiteral("1.2.3.4");
    // written out of catalogue order; a BI-RADS form copied into "li" is foreign there
    writeForm("cad", uid, form("cad", "CAD-RADS 3", {}));
    writeForm("li", uid, form("bi", "4", {finding("4")}));
    writeForm("lung", uid,
              form("lung", "4A", {finding("4A"), finding(nullptr), finding("2", "3"), finding(nullptr, "")}));
    // an exam without a category adds nothing, whatever its findings say
    writeForm("bi", uid, form("bi", nullptr, {finding("5")}));
    writeFile(storeFile("pirads", uid), "[3, 0, 5]");
    writeFile(storeFile("coronarias", uid), "");

    const auto saved = savedRadsIn(reports_, uid, readers_);
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0].classificacao, "Lung-RADS 4A");
    EXPECT_EQ(saved[0].lesoes, (std::vector<std::string>{"Lung-RADS 4A", "Lung-RADS 3"}));
    EXPECT_EQ(saved[1].classificacao, "CAD-RADS 3");
    EXPECT_TRUE(saved[1].lesoes.empty());
    EXPECT_EQ(saved[2].classificacao, "PI-RADS 5");
    EXPECT_EQ(saved[2].lesoes, (std::vector<std::string>{"PI-RADS 3", "PI-RADS 5"}));
    EXPECT_EQ(saved[3].classificacao, "CAD-RADS: sem categoria");

    EXPECT_TRUE(savedRadsIn(reports_, QString(), readers_).empty());
}

TEST_F(SavedRads, UncategorisedPiradsAndUnreadableFilesAddNothing)
{
    const QString uid = QStringLiteral("1.2.3.5");
    writeFile(storeFile("pirads", uid), "[0, 0]");
    writeFile(QFile::decodeName(QByteArray::fromStdString((reports_ / "rads" / "li").native())) + "/" + uid +
                  ".json",
              "{ not json");
    EXPECT_TRUE(savedRadsIn(reports_, uid, readers_).empty());

    // A UID that is not plain never names a form file, even one that exists.
    const QString hostile = QStringLiteral("../li/1.2.3.6");
    writeForm("li", QStringLiteral("1.2.3.6"), form("li", "LR-4", {}));
    ASSERT_EQ(savedRadsIn(reports_, QStringLiteral("1.2.3.6"), readers_).size(), 1u);
    EXPECT_TRUE(savedRadsIn(reports_, hostile, readers_).empty());
}

qd::dicom::SeriesInfo series(const std::string& study, const std::string& modality,
                             const std::string& description, std::vector<std::pair<std::string, char>> images,
                             const std::string& type = "")
{
    qd::dicom::SeriesInfo s;
    s.studyUid = study;
    s.modality = modality;
    s.description = description;
    s.studyDescription = "MAMOGRAFIA^BILATERAL ";
    s.imageType = type;
    for (const auto& [sop, side] : images) {
        qd::dicom::ImageEntry e;
        e.sopInstanceUid = sop;
        e.laterality = side;
        s.images.push_back(e);
    }
    return s;
}

TEST_F(SavedRads, SidesOfImagesFormAndKeyImages)
{
    const std::string uid = "1.2.9";
    const std::vector<qd::dicom::SeriesInfo> open = {
        series(uid, "MG", "LOCALIZER", {{"loc1", 'L'}}, "ORIGINAL\\PRIMARY\\LOCALIZER"),
        series(uid, "MG", "", {}),
        series(uid, "MG", "CC^MLO", {{"a", 'R'}, {"b", 'L'}, {"c", '\0'}}),
        series("other", "MG", "X", {{"z", 'R'}}),
    };
    std::vector<KeyImageEntry> keys = {{uid, "s", "b#2"}, {uid, "s", "loc1"}, {"other", "s", "z"},
                                       {uid, "s", "c"},   {uid, "s", "gone"}, {uid, "s", "a"}};

    // Without a BI-RADS form the key images are not looked at.
    qd::report::lateralidade::Exame exam = lateralityIn(open, reports_, uid, keys, 3);
    EXPECT_EQ(exam.estudo, "MAMOGRAFIA BILATERAL");
    ASSERT_EQ(exam.series.size(), 1u); // localizer and imageless series left out
    EXPECT_EQ(exam.series[0].descricao, "CC MLO");
    EXPECT_EQ(exam.series[0].lados, (std::vector<char>{'R', 'L', '\0'}));
    EXPECT_TRUE(exam.ladosBirads.empty());
    EXPECT_TRUE(exam.ladosChave.empty());

    QJsonArray findings;
    for (const char* side : std::initializer_list<const char*>{"D", "d", nullptr}) {
        QJsonObject fields;
        if (side)
            fields.insert(QStringLiteral("lado"), QString::fromLatin1(side));
        findings.append(QJsonObject{{QStringLiteral("campos"), fields}});
    }
    writeForm("bi", QString::fromStdString(uid),
              {{QStringLiteral("sistema"), QStringLiteral("bi")}, {QStringLiteral("lesoes"), findings}});
    exam = lateralityIn(open, reports_, uid, keys, 3);
    EXPECT_EQ(exam.ladosBirads, (std::vector<char>{'D', '\0', '\0'}));
    // the first three key images of the study, the localizer's included, "#frame" cut
    EXPECT_EQ(exam.ladosChave, (std::vector<char>{'L', 'L', '\0'}));
    exam = lateralityIn(open, reports_, uid, keys, 0); // 0 counts as 3
    EXPECT_EQ(exam.ladosChave.size(), 3u);
    exam = lateralityIn(open, reports_, uid, keys, 20); // at most 12, here all five
    EXPECT_EQ(exam.ladosChave, (std::vector<char>{'L', 'L', '\0', '\0', 'R'}));
    // without the data folder the form is not read
    EXPECT_TRUE(lateralityIn(open, std::nullopt, uid, keys, 3).ladosBirads.empty());

    const auto none = lateralityIn(open, reports_, "", keys, 3);
    EXPECT_TRUE(none.estudo.empty() && none.series.empty() && none.ladosBirads.empty() &&
                none.ladosChave.empty());
}

} // namespace
