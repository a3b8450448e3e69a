// Overlay layout: catalogue, default layout, settings with deduplication and
// migrations, header tags, the process-wide tag-list generation and the tag
// cache.
#include "view/overlay/overlay_layout.h"
#include "view/overlay/tag_cache.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <gtest/gtest.h>

namespace {

using qd::view::OverlayLayout;

class OverlaySettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        QCoreApplication::setOrganizationName(QStringLiteral("QdTest"));
        QCoreApplication::setApplicationName(QStringLiteral("overlay"));
        QSettings().clear();
    }
    QTemporaryDir dir_;
};

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items)
        out.append(QString::fromUtf8(s));
    return out;
}

TEST(OverlayCatalog, HasSixtyTwoFieldsAndTheDefaultLayout)
{
    const auto& catalog = qd::view::overlayFieldCatalog();
    ASSERT_EQ(catalog.size(), 62u);
    EXPECT_EQ(catalog.front().key, QStringLiteral("PatientName"));
    EXPECT_EQ(catalog.back().key, QStringLiteral("TransducerData"));
    EXPECT_EQ(catalog.back().label, QStringLiteral("Transducer"));
    const auto* tr = qd::view::findOverlayField(QStringLiteral("TransferSyntaxUID"));
    ASSERT_NE(tr, nullptr);
    EXPECT_EQ(tr->group, QStringLiteral("Instância"));
    EXPECT_EQ(qd::view::findOverlayField(QStringLiteral("patientName")), nullptr);

    const OverlayLayout d = qd::view::defaultOverlayLayout();
    EXPECT_TRUE(d.visible);
    EXPECT_EQ(d.corners[0], list({"PatientName", "PatientBirthDate"}));
    EXPECT_EQ(d.corners[1], list({"InstitutionName", "StudyDateTime", "StudyDescription"}));
    EXPECT_EQ(d.corners[2], list({"SeriesDescription", "WindowLevel", "ZoomLevel", "TransferSyntaxUID"}));
    EXPECT_EQ(d.corners[3], list({"InstanceNumber", "AcquisitionDuration", "Manufacturer",
                                  "ManufacturerModelName", "MagneticFieldStrength", "ExamDuration"}));
}

TEST_F(OverlaySettings, NothingStoredGivesTheDefaultWhateverVisibleSays)
{
    QSettings().setValue(QStringLiteral("overlay/visivel"), false);
    EXPECT_EQ(qd::view::loadOverlaySettings(), qd::view::defaultOverlayLayout());
}

TEST_F(OverlaySettings, LoadingDropsBadKeysAndRepeatsAcrossCorners)
{
    QSettings s;
    s.setValue(QStringLiteral("overlay/ladosTrocados"), true);
    s.setValue(QStringLiteral("overlay/compressaoOferecida"), true);
    s.setValue(QStringLiteral("overlay/duracaoOferecida"), true);
    s.setValue(QStringLiteral("overlay/superiorEsquerdo"),
               list({"PatientName", "patientName", "(0008,80)", "0008,0080", "(0008,0080)"}));
    s.setValue(QStringLiteral("overlay/inferiorDireito"),
               list({"(0029,1010)", "PatientName", "(0008,0080)"}));
    s.sync();
    const OverlayLayout l = qd::view::loadOverlaySettings();
    EXPECT_EQ(l.corners[0], list({"PatientName", "(0008,0080)"}));
    EXPECT_TRUE(l.corners[1].isEmpty()); // missing corner key: empty
    EXPECT_TRUE(l.corners[2].isEmpty());
    EXPECT_EQ(l.corners[3], list({"(0029,1010)"}));
}

TEST_F(OverlaySettings, OlderLayoutsAreMigratedOnceAndSavingStopsIt)
{
    QSettings s;
    s.setValue(QStringLiteral("overlay/superiorEsquerdo"), list({"PatientName"}));
    s.setValue(QStringLiteral("overlay/superiorDireito"), list({"StudyDescription"}));
    s.setValue(QStringLiteral("overlay/inferiorEsquerdo"), list({"SeriesDescription"}));
    s.setValue(QStringLiteral("overlay/inferiorDireito"), list({"InstanceNumber"}));
    s.sync();
    OverlayLayout l = qd::view::loadOverlaySettings();
    EXPECT_EQ(l.corners[0], list({"StudyDescription"})); // sides exchanged
    EXPECT_EQ(l.corners[1], list({"PatientName"}));
    EXPECT_EQ(l.corners[2], list({"SeriesDescription", "TransferSyntaxUID"}));
    EXPECT_EQ(l.corners[3], list({"InstanceNumber", "ExamDuration"}));

    // The user removes the exam duration and saves: it never comes back.
    l.corners[3].removeAll(QStringLiteral("ExamDuration"));
    l.visible = false;
    qd::view::saveOverlaySettings(l);
    EXPECT_EQ(qd::view::loadOverlaySettings(), l);

    // Present but empty top-left list stays empty.
    QSettings().setValue(QStringLiteral("overlay/superiorEsquerdo"), QStringList());
    EXPECT_TRUE(qd::view::loadOverlaySettings().corners[0].isEmpty());
}

TEST(OverlayTags, LayoutKeysMapToSortedKeywords)
{
    EXPECT_TRUE(qd::view::overlayLayoutTags(list({"ZoomLevel", "WindowLevel"})).empty());
    EXPECT_EQ(
        qd::view::overlayLayoutTags(list({"StudyDateTime"})),
        (std::vector<std::string>{"AcquisitionTime", "SeriesDate", "SeriesTime", "StudyDate", "StudyTime"}));
    EXPECT_EQ(qd::view::overlayLayoutTags(list({"ExamDuration", "StudyInstanceUID"})),
              (std::vector<std::string>{"StudyInstanceUID"}));
    EXPECT_EQ(qd::view::overlayLayoutTags(list({"PatientBirthDate", "(0029,1010)"})),
              (std::vector<std::string>{"(0029,1010)", "PatientAge", "PatientBirthDate"}));
}

TEST(OverlayTags, GenerationMovesOnlyWhenTheTagListChanges)
{
    OverlayLayout base = qd::view::defaultOverlayLayout();
    qd::view::setProcessOverlayLayout(base);
    const auto g0 = qd::view::overlayTagListGeneration();

    OverlayLayout reordered = base;
    std::reverse(reordered.corners[3].begin(), reordered.corners[3].end());
    EXPECT_FALSE(qd::view::setProcessOverlayLayout(reordered));
    EXPECT_EQ(qd::view::overlayTagListGeneration(), g0);
    EXPECT_EQ(qd::view::processOverlayLayout(), reordered);

    OverlayLayout custom = base;
    custom.corners[0].append(QStringLiteral("(0029,1010)"));
    custom.visible = false;
    EXPECT_TRUE(qd::view::setProcessOverlayLayout(custom));
    EXPECT_EQ(qd::view::overlayTagListGeneration(), g0 + 1);
    EXPECT_FALSE(qd::view::processOverlayVisible());
    const auto tags = qd::view::processOverlayTagList();
    EXPECT_TRUE(std::binary_search(tags->begin(), tags->end(), std::string("(0029,1010)")));
    EXPECT_TRUE(std::binary_search(tags->begin(), tags->end(), std::string("KVP"))); // every catalogue tag
    qd::view::setProcessOverlayLayout(base);
}

TEST(OverlayTags, OutwardOrderIsNearestFirst)
{
    const std::vector<std::string> files{"0", "1", "2", "3", "4"};
    std::vector<std::string> out;
    qd::view::outwardOrder(files, 7, out);
    EXPECT_EQ(out, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    out.clear();
    qd::view::outwardOrder(files, 2, out);
    EXPECT_EQ(out, (std::vector<std::string>{"2", "3", "1", "4", "0"}));
    out.clear();
    qd::view::outwardOrder({}, 0, out);
    EXPECT_TRUE(out.empty());
}

TEST(OverlayTags, StaleCacheIsCancelledAndReplaced)
{
    qd::view::setProcessOverlayLayout(qd::view::defaultOverlayLayout());
    std::shared_ptr<qd::view::HeaderTagCache> cache;
    // An unreadable file gives an empty map, cached like any other.
    const auto first = qd::view::tagsForFile(cache, "/nonexistent/file.dcm");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->empty());
    const auto held = cache;
    EXPECT_EQ(qd::view::tagsForFile(cache, "/nonexistent/file.dcm"), first);
    EXPECT_EQ(cache, held);

    OverlayLayout custom = qd::view::defaultOverlayLayout();
    custom.corners[1].append(QStringLiteral("(0029,1010)"));
    qd::view::setProcessOverlayLayout(custom);
    qd::view::tagsForFile(cache, "/nonexistent/file.dcm");
    EXPECT_NE(cache, held);
    EXPECT_TRUE(held->cancelled());
    EXPECT_EQ(cache->generation(), qd::view::overlayTagListGeneration());
    qd::view::setProcessOverlayLayout(qd::view::defaultOverlayLayout());
}

TEST(OverlayTags, RealFileIsReadOnceAndCached)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = (dir.path() + QStringLiteral("/a.dcm")).toStdString();
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, "1.2.840.10008.5.1.4.1.1.2");
    ds->putAndInsertString(DCM_SOPInstanceUID, "1.2.3.4");
    ds->putAndInsertString(DCM_PatientName, "SILVA^JOAO");
    ds->putAndInsertString(DCM_InstanceNumber, "57");
    ds->putAndInsertString(DCM_KVP, "120");
    ASSERT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());

    qd::view::setProcessOverlayLayout(qd::view::defaultOverlayLayout());
    std::shared_ptr<qd::view::HeaderTagCache> cache;
    const auto tags = qd::view::tagsForFile(cache, path);
    EXPECT_EQ(tags->at("PatientName"), "SILVA^JOAO");
    EXPECT_EQ(tags->at("KVP"), "120");
    EXPECT_EQ(tags->at("TransferSyntaxUID"), "1.2.840.10008.1.2.1");
    // Removing the file does not matter any more: the cache answers.
    QFile::remove(QString::fromStdString(path));
    EXPECT_EQ(qd::view::tagsForFile(cache, path), tags);
}

} // namespace
