// The DICOM tag browser driven offscreen on files written with DCMTK: where
// it starts, the filter over tag, name and value (sequence rows kept for a
// matching element), plain-text values and tooltips, the copy, stepping to
// another image, and a huge sequence summed up.
#include "app/tags/tag_browser_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using qd::app::TagBrowserDialog;

QString writeFile(const QTemporaryDir& dir, int n, int items = 1)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
    ds->putAndInsertString(DCM_SOPInstanceUID, ("1.2.3.4." + std::to_string(n)).c_str());
    ds->putAndInsertString(DCM_KVP, "120");
    ds->putAndInsertString(DCM_SliceThickness, "2.5");
    ds->putAndInsertString(DCM_InstanceNumber, std::to_string(n).c_str());
    // Markup and a long text: both must read as written.
    ds->putAndInsertString(DCM_StudyDescription, "<b>negrito</b> <img src=x>");
    ds->putAndInsertString(DCM_ImageComments, std::string(1000, 'c').c_str());
    // A private block: its creator and one element the dictionary does not know.
    ds->putAndInsertString(DcmTag(0x0009, 0x0010, EVR_LO), "ORVANE TESTE");
    ds->putAndInsertString(DcmTag(0x0009, 0x1001, EVR_LO), "privado");
    for (int i = 0; i < items; ++i) {
        auto* item = new DcmItem;
        item->putAndInsertString(DCM_CodeMeaning, i == 0 ? "Coxa" : "Outro");
        ds->insertSequenceItem(DCM_AnatomicRegionSequence, item);
    }
    const QString path = dir.filePath(QStringLiteral("%1.dcm").arg(n));
    EXPECT_TRUE(file.saveFile(path.toStdString().c_str(), EXS_LittleEndianExplicit).good());
    return path;
}

QStringList visibleTags(const TagBrowserDialog& d)
{
    QStringList out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (!item->isHidden())
            out << item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < d.tree()->topLevelItemCount(); ++i)
        walk(d.tree()->topLevelItem(i));
    return out;
}

QTreeWidgetItem* find(const TagBrowserDialog& d, const QString& tag)
{
    const auto items = d.tree()->findItems(tag, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return items.isEmpty() ? nullptr : items.first();
}

TEST(TagBrowser, StartImageFollowsTheIndexWithinTheSeries)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths << writeFile(dir, i + 1);
    const struct
    {
        int start;
        int shown;
    } cases[] = {{5, 6}, {20, 10}, {-1, 1}};
    for (const auto& c : cases) {
        TagBrowserDialog d(paths, c.start, nullptr);
        EXPECT_EQ(d.imageSpin()->value(), c.shown) << c.start;
        EXPECT_EQ(d.imageSpin()->suffix(), QStringLiteral(" de 10"));
        EXPECT_EQ(d.pathLabel()->text(), paths[c.shown - 1]);
    }
    TagBrowserDialog empty({}, 0, nullptr);
    EXPECT_EQ(empty.tree()->topLevelItemCount(), 0);
    EXPECT_EQ(empty.imageSpin()->suffix(), QStringLiteral(" de 0"));
    TagBrowserDialog unreadable({dir.filePath(QStringLiteral("nada.dcm"))}, 0, nullptr);
    EXPECT_EQ(unreadable.tree()->topLevelItemCount(), 0);
    EXPECT_EQ(unreadable.pathLabel()->text(), dir.filePath(QStringLiteral("nada.dcm")));
}

TEST(TagBrowser, FilterMatchesTagNameAndValueButNotTheVr)
{
    QTemporaryDir dir;
    TagBrowserDialog d({writeFile(dir, 1), writeFile(dir, 2)}, 0, nullptr);
    const struct
    {
        const char* filter;
        bool kvpShown;
        bool thicknessShown;
    } cases[] = {{"KVP", true, false},         {"kvp", true, false}, {"0018,0060", true, false},
                 {"(0018,0050)", false, true}, {"()", true, true},   {"DS", false, false}};
    for (const auto& c : cases) {
        d.filterEdit()->setText(QString::fromLatin1(c.filter));
        const QStringList shown = visibleTags(d);
        EXPECT_EQ(shown.contains(QStringLiteral("(0018,0060)")), c.kvpShown) << c.filter;
        EXPECT_EQ(shown.contains(QStringLiteral("(0018,0050)")), c.thicknessShown) << c.filter;
    }
    // A value inside a sequence item keeps its item and its sequence.
    d.filterEdit()->setText(QStringLiteral("Coxa"));
    EXPECT_EQ(visibleTags(d), (QStringList{QStringLiteral("(0008,2218)"), QStringLiteral("Item 1"),
                                           QStringLiteral("(0008,0104)")}));
    d.filterEdit()->setText(QStringLiteral("item"));
    EXPECT_TRUE(visibleTags(d).contains(QStringLiteral("Item 1")));
    // A matching sequence keeps its items, so it can still be opened on them.
    d.filterEdit()->setText(QStringLiteral("AnatomicRegion"));
    EXPECT_EQ(visibleTags(d), (QStringList{QStringLiteral("(0008,2218)"), QStringLiteral("Item 1"),
                                           QStringLiteral("(0008,0104)")}));
    // Tags unknown to the dictionary carry Portuguese names and can be found by them.
    d.filterEdit()->setText(QStringLiteral("privad"));
    EXPECT_EQ(visibleTags(d), QStringList{QStringLiteral("(0009,1001)")});
    ASSERT_NE(find(d, QStringLiteral("(0009,1001)")), nullptr);
    EXPECT_EQ(find(d, QStringLiteral("(0009,1001)"))->text(1), QStringLiteral("Tag privada"));
    // Another image: the filter stays and applies.
    d.filterEdit()->setText(QStringLiteral("KVP"));
    d.imageSpin()->setValue(2);
    EXPECT_EQ(d.pathLabel()->text().right(5), QStringLiteral("2.dcm"));
    EXPECT_EQ(visibleTags(d), QStringList{QStringLiteral("(0018,0060)")});
}

TEST(TagBrowser, ValuesStayPlainTextAndCopyGoesToTheClipboard)
{
    QTemporaryDir dir;
    TagBrowserDialog d({writeFile(dir, 1)}, 0, nullptr);
    QTreeWidgetItem* description = find(d, QStringLiteral("(0008,1030)"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->text(3), QStringLiteral("<b>negrito</b> <img src=x>"));
    // The tooltip shows the same characters, not bold text and an image.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(description->toolTip(3)).toPlainText(),
              QStringLiteral("<b>negrito</b> <img src=x>"));
    QTreeWidgetItem* comments = find(d, QStringLiteral("(0020,4000)"));
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(QTextDocumentFragment::fromHtml(comments->toolTip(3)).toPlainText().size(), 1000);

    QApplication::clipboard()->setText(QStringLiteral("antes"));
    d.copySelected();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
    find(d, QStringLiteral("(0018,0060)"))->setSelected(true);
    find(d, QStringLiteral("(0018,0050)"))->setSelected(true);
    d.copySelected();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("(0018,0060)\tKVP\tDS\t120")));
}

TEST(TagBrowser, HugeSequenceIsSummedUp)
{
    QTemporaryDir dir;
    TagBrowserDialog d({writeFile(dir, 1, 1500)}, 0, nullptr);
    QTreeWidgetItem* sequence = find(d, QStringLiteral("(0008,2218)"));
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->childCount(), 1001);
    EXPECT_EQ(sequence->child(1000)->text(3), QStringLiteral("mais 500 itens não listados"));
}

} // namespace
