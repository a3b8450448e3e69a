// The series column: card texts and order, the study card and its escaped
// tooltip, the fold, exam-group order and the spine options dialog.
#include "app/mainwindow/main_window.h"
#include "app/series/series_card_delegate.h"
#include "app/series/series_items.h"
#include "app/series/series_thumb_list.h"
#include "app/series/spine_options_dialog.h"
#include "app/series/study_card.h"
#include "view/overlay/presentation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using qd::app::MainWindow;
using qd::dicom::SeriesInfo;
namespace role = qd::app::seriesrole;

SeriesInfo makeSeries(const std::string& study, const std::string& uid, const std::string& description,
                      int number, const std::string& modality = "CT", int images = 3)
{
    SeriesInfo s;
    s.studyUid = study;
    s.seriesUid = uid;
    s.description = description;
    s.seriesNumber = number;
    s.modality = modality;
    s.patientName = "SILVA^ANA";
    s.patientId = "123";
    s.studyDate = "20240301";
    s.studyDescription = "TC DE TORAX";
    for (int i = 0; i < images; ++i) {
        qd::dicom::ImageEntry e;
        e.path = "/nao/existe/" + uid + "-" + std::to_string(i) + ".dcm";
        e.instanceNumber = i + 1;
        s.images.push_back(e);
    }
    return s;
}

QStringList cardTitles(const MainWindow& window)
{
    QStringList titles;
    for (int row = 0; row < window.seriesThumbs()->count(); ++row)
        titles.append(window.seriesThumbs()->item(row)->data(role::kTitle).toString());
    return titles;
}

class SeriesColumn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
    }
    void TearDown() override
    {
        qd::view::setPresentationMode(false);
        qunsetenv("QD_DATA_DIR");
    }
    QTemporaryDir dir_;
};

TEST(SeriesCardTexts, TitleAndSecondLine)
{
    EXPECT_EQ(qd::app::seriesCardTitle(makeSeries("1", "a", "", 7)), QStringLiteral("Série 7"));
    EXPECT_EQ(qd::app::seriesCardSecondLine(makeSeries("1", "a", "", 7, "CT", 1)),
              QStringLiteral("CT · 1 imagem"));
    // 60 positions of 20 phases each, stored position by position.
    SeriesInfo mr = makeSeries("1", "m", "DWI", 4, "MR", 0);
    for (int p = 0; p < 60; ++p)
        for (int t = 0; t < 20; ++t) {
            qd::dicom::ImageEntry e;
            e.hasPosition = true;
            e.position = {0.0, 0.0, 3.0 * p};
            mr.images.push_back(e);
        }
    EXPECT_EQ(qd::app::seriesCardSecondLine(mr), QStringLiteral("MR · 1200 imagens · 4D 20 fases"));
    // Latin-1 bytes that are not UTF-8 still decode.
    EXPECT_EQ(qd::app::fromDicomText("CR\xC2NIO"), QStringLiteral("CRÂNIO"));
    EXPECT_EQ(qd::app::formatDicomDate(QStringLiteral("20240301")), QStringLiteral("01/03/2024"));
    EXPECT_EQ(qd::app::formatDicomDate(QStringLiteral("2024031")), QStringLiteral("2024031"));
}

TEST(SeriesCardTexts, MarkedDescriptions)
{
    const struct
    {
        const char* text;
        bool marked;
    } cases[] = {{"*Pós", true}, {"   *Pré", true}, {"Axial *", false}, {"", false}, {"   ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(qd::app::isMarkedDescription(QString::fromUtf8(c.text)), c.marked) << c.text;
}

TEST_F(SeriesColumn, CardsSortMarkedFirstThenByNumberInEitherDirection)
{
    MainWindow window;
    window.installStudySeries({makeSeries("1.1", "a", "Axial", 3), makeSeries("1.1", "b", "  *Pós", 5),
                               makeSeries("1.1", "c", "*Pré", 2), makeSeries("1.1", "d", "", 12),
                               makeSeries("1.1", "e", "Coronal", 3), makeSeries("9.9", "p", "Anterior", 1)});
    const struct
    {
        bool ascending;
        QStringList titles;
    } cases[] = {
        // The other exam's card stays after the open exam's run, under its
        // own exam row; equal numbers keep their order.
        // Descriptions are shown trimmed.
        {true, {"*Pré", "*Pós", "Axial", "Coronal", "Série 12", "TC DE TORAX", "Anterior"}},
        {false, {"*Pós", "*Pré", "Série 12", "Axial", "Coronal", "TC DE TORAX", "Anterior"}},
        {true, {"*Pré", "*Pós", "Axial", "Coronal", "Série 12", "TC DE TORAX", "Anterior"}},
    };
    for (const auto& c : cases) {
        window.sortSeriesCards(c.ascending);
        EXPECT_EQ(cardTitles(window), c.titles) << c.ascending;
    }
    // Every card still names its own series.
    for (int row = 0; row < window.seriesThumbs()->count(); ++row) {
        const int index = window.seriesThumbs()->item(row)->data(role::kIndex).toInt();
        EXPECT_EQ(window.seriesItemFor(index), window.seriesThumbs()->item(row));
    }
    EXPECT_EQ(window.seriesItemFor(99), nullptr);
}

TEST_F(SeriesColumn, StudyCardCountsTheOpenStudyOnlyAndEscapesItsTooltip)
{
    std::vector<SeriesInfo> list{
        makeSeries("1.1", "a", "A", 1, "CT", 4), makeSeries("1.1", "b", "B", 2, "CT", 2),
        makeSeries("1.1", "c", "C", 3, "MR", 5), makeSeries("1.1", "d", "D", 4, "", 1),
        makeSeries("2.2", "x", "X", 1, "US", 50)};
    list[0].patientName = "<b>&";
    list[0].patientId = "<i>7</i>";
    list[0].studyDescription = "TC <script>";
    const auto card = qd::app::studyCardContent(list, false);
    EXPECT_EQ(card.modalities, QStringLiteral("CT/MR"));
    EXPECT_EQ(card.imageCount, QStringLiteral("12"));
    EXPECT_EQ(card.date, QStringLiteral("01/03/2024"));
    EXPECT_EQ(card.title, QStringLiteral("TC <script>")); // painted, never read as markup
    EXPECT_EQ(card.tooltip, QStringLiteral("<qt>&lt;b&gt;&amp;<br>ID &lt;i&gt;7&lt;/i&gt; · 01/03/2024 · "
                                           "TC &lt;script&gt;</qt>"));
    EXPECT_TRUE(qd::app::studyCardContent(list, true).tooltip.isEmpty());

    MainWindow window;
    window.installStudySeries(list);
    EXPECT_EQ(window.studyCard()->toolTip(), card.tooltip);
    EXPECT_FALSE(window.studyCard()->isHidden());
    // A series card's tooltip escapes its description too.
    std::vector<SeriesInfo> other{makeSeries("3.3", "z", "<b>&", 1)};
    window.installStudySeries(other);
    EXPECT_EQ(window.seriesThumbs()->item(0)->toolTip(),
              QStringLiteral("<qt>&lt;b&gt;&amp;<br>CT · 3 imagens</qt>"));
}

TEST_F(SeriesColumn, FoldHidesOnlyTheOpenStudysCardsAndANewStudyUnfolds)
{
    MainWindow window;
    const std::vector<SeriesInfo> first{makeSeries("1.1", "a", "A", 1), makeSeries("1.1", "b", "B", 2),
                                        makeSeries("9.9", "p", "P", 1)};
    window.installStudySeries(first);
    auto* list = window.seriesThumbs();
    auto* prior = list->item(2);
    prior->setData(role::kIndex, role::kOpenExamRow); // stands for the open exam's header row
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window.studyCard(), &press);
    EXPECT_FALSE(window.studyCard()->expanded());
    EXPECT_TRUE(list->item(0)->isHidden());
    EXPECT_TRUE(list->item(1)->isHidden());
    EXPECT_FALSE(prior->isHidden());
    EXPECT_EQ(prior->data(role::kExpanded).toBool(), false);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window.studyCard(), &right);
    EXPECT_FALSE(window.studyCard()->expanded());

    // The same study refreshed stays folded; another study unfolds.
    window.refreshStudyCard();
    EXPECT_FALSE(window.studyCard()->expanded());
    window.installStudySeries({makeSeries("5.5", "q", "Q", 1)});
    EXPECT_TRUE(window.studyCard()->expanded());
    EXPECT_FALSE(window.seriesThumbs()->item(0)->isHidden());
}

TEST(SeriesColumnRules, ExamGroupOrder)
{
    const QStringList keys{QStringLiteral("20240301101500"), QString(), QStringLiteral("20231201080000"),
                           QStringLiteral("20231201080000")};
    EXPECT_EQ(qd::app::examGroupOrder(keys), (std::vector<int>{0, 2, 3, 1}));
}

TEST(SeriesColumnRules, DelegateSizes)
{
    qd::app::SeriesThumbList list;
    qd::app::SeriesCardDelegate delegate;
    list.addItem(QStringLiteral("s"));
    list.item(0)->setData(role::kIndex, 0);
    list.addItem(QStringLiteral("h"));
    list.item(1)->setData(role::kIndex, role::kLocalPriorRow);
    QStyleOptionViewItem option;
    option.widget = &list;
    const QModelIndex series = list.model()->index(0, 0);
    const QModelIndex study = list.model()->index(1, 0);
    list.setListMode(false);
    EXPECT_EQ(delegate.sizeHint(option, series), QSize(124, 106));
    EXPECT_EQ(delegate.sizeHint(option, study), QSize(124, 60));
    option.rect = QRect(0, 0, 200, 10);
    list.setListMode(true);
    EXPECT_EQ(delegate.sizeHint(option, series), QSize(200, 44));
    EXPECT_EQ(delegate.sizeHint(option, study), QSize(200, 60));
}

TEST_F(SeriesColumn, SpineDialogWritesOnlyOnOk)
{
    const struct
    {
        int stored;
        int shown;
    } regions[] = {{7, 2}, {-1, 0}, {1, 1}};
    for (const auto& r : regions) {
        QSettings().setValue(QStringLiteral("coluna/regiao"), r.stored);
        std::unique_ptr<QDialog> dialog(qd::app::makeSpineLabelingDialog(nullptr));
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("regiao"))->currentIndex(), r.shown);
    }

    QSettings settings;
    settings.setValue(QStringLiteral("coluna/regiao"), 1);
    settings.setValue(QStringLiteral("coluna/manual"), false);
    settings.setValue(QStringLiteral("coluna/autoAoAbrir"), false);
    const auto change = [](QDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("regiao"))->setCurrentIndex(0);
        d.findChild<QRadioButton*>(QStringLiteral("manual"))->setChecked(true);
        d.findChild<QCheckBox*>(QStringLiteral("autoAoAbrir"))->setChecked(true);
    };
    {
        std::unique_ptr<QDialog> dialog(qd::app::makeSpineLabelingDialog(nullptr));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rotulagem da coluna"));
        EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("automatico"))->isChecked());
        change(*dialog);
        dialog->reject();
    }
    EXPECT_EQ(QSettings().value(QStringLiteral("coluna/regiao")).toInt(), 1);
    EXPECT_FALSE(QSettings().value(QStringLiteral("coluna/manual")).toBool());
    EXPECT_FALSE(QSettings().value(QStringLiteral("coluna/autoAoAbrir")).toBool());
    {
        std::unique_ptr<QDialog> dialog(qd::app::makeSpineLabelingDialog(nullptr));
        change(*dialog);
        dialog->accept();
    }
    EXPECT_EQ(QSettings().value(QStringLiteral("coluna/regiao")).toInt(), 0);
    EXPECT_TRUE(QSettings().value(QStringLiteral("coluna/manual")).toBool());
    EXPECT_TRUE(QSettings().value(QStringLiteral("coluna/autoAoAbrir")).toBool());
}

TEST_F(SeriesColumn, ListModeButtonWritesTheSetting)
{
    MainWindow window;
    auto* list = qobject_cast<qd::app::SeriesThumbList*>(window.seriesThumbs());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->listMode());
    auto* button = window.findChild<QToolButton*>(QStringLiteral("seriesLista"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(list->listMode());
    EXPECT_TRUE(QSettings().value(QStringLiteral("series/lista")).toBool());
    window.findChild<QToolButton*>(QStringLiteral("seriesMiniaturas"))->click();
    EXPECT_FALSE(list->listMode());
    EXPECT_FALSE(QSettings().value(QStringLiteral("series/lista")).toBool());
}

} // namespace
