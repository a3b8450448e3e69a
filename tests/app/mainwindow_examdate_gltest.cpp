// The exam-date labels of the panes: two studies of one patient side by side,
// the older one marked as the prior exam with its age; the overlay refresh and
// the preview images the preferences get from the open study.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/preferences/preferences_dialog.h"
#include "view/overlay/field_text.h"
#include "window_fixture.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

using qd::app::MainWindow;

TEST(ExamDateLabels, PriorExamMarkedBesideTheNewerOne)
{
    QTemporaryDir data;
    QTemporaryDir dir;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    const QString newer = dir.filePath(QStringLiteral("novo"));
    const QString older = dir.filePath(QStringLiteral("antigo"));
    qd::test::writePhantomCt(newer);
    qd::test::writePhantomCt(older);
    // The same patient, another study four years earlier.
    const QStringList files = QDir(older).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    QStringList args{QStringLiteral("-nb"), QStringLiteral("-gin"),
                     QStringLiteral("-m"),  QStringLiteral("StudyInstanceUID=2.25.301122334455667788"),
                     QStringLiteral("-m"),  QStringLiteral("SeriesInstanceUID=2.25.301122334455667789"),
                     QStringLiteral("-m"),  QStringLiteral("StudyDate=20200115")};
    for (const QString& f : files)
        args << QDir(older).filePath(f);
    ASSERT_EQ(QProcess::execute(QStringLiteral("dcmodify"), args), 0);

    MainWindow window;
    window.resize(1200, 800);
    window.show();
    qd::test::openInWindow(window, {newer, older});
    ASSERT_EQ(window.seriesList().size(), 2u);
    window.viewerGrid()->setGrid(1, 2);
    int loaded = 0;
    for (int i = 0; i < 2; ++i)
        window.loadSeries(
            i, [&](bool) { ++loaded; }, i);
    ASSERT_TRUE(qd::test::waitFor([&] { return loaded == 2; }));
    window.updateExamDateLabels();

    std::string olderUid;
    for (const auto& s : window.seriesList())
        if (s.studyDate == "20200115")
            olderUid = s.studyUid;
    ASSERT_FALSE(olderUid.empty());
    const QDate today = QDate::currentDate();
    for (int pane = 0; pane < 2; ++pane) {
        qd::view::SliceView* view = window.viewerGrid()->pane(pane);
        QLabel* label = view->examDateLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        const bool olderStudy = view->volume().studyUid == olderUid;
        if (olderStudy) {
            EXPECT_EQ(label->text(), QStringLiteral("EXAME ANTERIOR  %1")
                                         .arg(qd::view::patientAgeText(QDate(2020, 1, 15), today)));
            EXPECT_TRUE(label->property("qdAnterior").toBool());
        } else {
            EXPECT_EQ(label->text(), qd::view::patientAgeText(QDate(2024, 1, 15), today));
            EXPECT_FALSE(label->property("qdAnterior").toBool());
        }
        // Near the top of its pane (its spot beside the letters is checked
        // with the drawn texts elsewhere).
        EXPECT_LT(label->y(), view->height() / 4);
    }

    // The calcium score starts only on a pane whose modality is exactly "CT";
    // the panel itself is not in this build and says so.
    qd::view::SliceView* active = window.viewerGrid()->pane(0);
    window.viewerGrid()->setActivePane(0);
    for (const char* modality : {"CT", "ct", "CTA", "MR"}) {
        active->setModalityOverride(QString::fromLatin1(modality));
        window.statusLabel()->showPlain(QString());
        EXPECT_EQ(window.startCalciumScore(), nullptr);
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("escoreCalcioAviso"));
        const bool refused = box != nullptr;
        if (box) {
            box->setObjectName(QString());
            box->close();
        }
        EXPECT_EQ(refused, QLatin1String(modality) != QLatin1String("CT")) << modality;
        EXPECT_EQ(window.statusLabel()->text().contains(QStringLiteral("não está disponível")), !refused)
            << modality;
    }
    active->setModalityOverride(QStringLiteral("CT"));

    // A change of the overlay settings redraws the panes and their labels.
    qd::view::SliceView* first = window.viewerGrid()->pane(0);
    first->setExamDateLabel(QString(), false);
    window.refreshAllOverlays();
    EXPECT_TRUE(first->examDateLabel()->isVisible());

    // The preferences get the active pane's image on its acquisition plane,
    // then every image of its study; on another plane the middle image.
    window.viewerGrid()->setActivePane(0);
    const auto samplesNow = [&window] {
        window.openPreferences(false);
        auto* dialog = window.findChild<qd::app::PreferencesDialog*>(QStringLiteral("PreferencesDialog"));
        const QStringList paths = dialog ? dialog->samplePaths() : QStringList();
        if (dialog) {
            dialog->setObjectName(QString());
            dialog->close();
        }
        return paths;
    };
    const auto& paths = first->volume().slicePaths;
    first->setSlice(3);
    QStringList samples = samplesNow();
    ASSERT_EQ(samples.size(), 1 + static_cast<int>(paths.size()));
    EXPECT_EQ(samples.front(),
              QString::fromStdString(paths.at(static_cast<std::size_t>(first->sliceIndex()))));
    window.findChild<QAction*>(QStringLiteral("orientacao-0"))->trigger();
    ASSERT_NE(first->axis(), 2);
    samples = samplesNow();
    ASSERT_FALSE(samples.isEmpty());
    EXPECT_EQ(samples.front(), QString::fromStdString(paths.at(paths.size() / 2)));
    qunsetenv("QD_DATA_DIR");
}

} // namespace
