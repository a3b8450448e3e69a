// The radiologist's road from the menus: a study opened, its report written
// from "Laudo do estudo aberto...", saved, reopened, its history shown and
// printed; one report window per study across windows; the critical mark of
// a saved report; unsaved text asked for when the window closes.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/report/report_room.h"
#include "db/critical_marks.h"
#include "db/study_database.h"
#include "report/editor/report_dialog.h"
#include "report/editor/report_editor.h"
#include "report/editor/report_history_panel.h"
#include "report/editor/report_services.h"
#include "report/store/report_files.h"
#include "tests/support/test_env.h"
#include "tools/samplegen/sample_generator.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;
namespace sg = qd::tools::samplegen;

void keys(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

class ReportRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
        saved_ = reportServices();
        sg::CtOptions o;
        o.columns = 64;
        o.rows = 64;
        o.slices = 8;
        o.seed = "laudo";
        const auto r =
            sg::writeCt(o, std::filesystem::u8path(dir_.filePath(QStringLiteral("ct")).toStdString()));
        ASSERT_TRUE(r.error.empty()) << r.error;
    }
    void TearDown() override
    {
        reportServices() = saved_;
        qunsetenv("QD_DATA_DIR");
    }
    void openStudy(MainWindow& window)
    {
        int calls = 0;
        window.openPaths(
            {dir_.filePath(QStringLiteral("ct"))}, [&](bool) { ++calls; }, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 30000));
        ASSERT_FALSE(window.activeStudyUid().isEmpty());
    }
    static QAction* entry(MainWindow& window, const char* name)
    {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }

    QTemporaryDir dir_;
    ReportServices saved_;
};

TEST_F(ReportRoad, WrittenSavedReopenedAndPrintedFromTheMenus)
{
    // Installed with the first room: the rest of this test answers the questions.
    ReportRoom::installServices();
    QList<ReportQuestion> questions;
    reportServices().ask = [&](QWidget*, const ReportQuestion& q) {
        questions << q;
        return q.defaultButton;
    };
    const QString pdfPath = dir_.filePath(QStringLiteral("laudo.pdf"));
    reportServices().savePath = [&](QWidget*, const QString&, const QString&, const QString&,
                                    const QString&) { return pdfPath; };

    MainWindow window;
    // No study: the entry says what to do.
    entry(window, "laudoEstudo")->trigger();
    EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("Abra um estudo para escrever o laudo."));
    EXPECT_FALSE(entry(window, "laudoEstudo")->property("qdIndisponivel").toBool());

    openStudy(window);
    const QString uid = window.activeStudyUid();
    entry(window, "laudoEstudo")->trigger();
    QPointer<ReportDialog> dialog = ReportRoom::openDialogFor(uid);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->context().patientName.isEmpty());
    dialog->focusBody();
    QTextCursor cursor = dialog->editor()->textCursor();
    QTextBlockFormat heading;
    heading.setHeadingLevel(3);
    cursor.insertBlock(heading);
    cursor.insertText(QStringLiteral("Achados:"));
    cursor.insertBlock(QTextBlockFormat());
    dialog->editor()->setTextCursor(cursor);
    keys(dialog->editor(), QStringLiteral("Pneumotórax volumoso à direita."));
    ASSERT_TRUE(dialog->physicianSave());
    // The saved report's critical finding is stored for the study.
    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
    EXPECT_EQ(qd::db::criticalFinding(db, uid.toStdString()).autoLevel, 3);
    EXPECT_EQ(qd::db::criticalFinding(db, uid.toStdString()).autoSource, "laudo");
    dialog->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000)); // deleted on close
    EXPECT_EQ(ReportRoom::openDialogFor(uid), nullptr);

    // Reopened from the menu, the text is back; the history lists its states.
    entry(window, "historicoLaudo")->trigger();
    dialog = ReportRoom::openDialogFor(uid);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->editor()->toPlainText().contains(QStringLiteral("Pneumotórax volumoso à direita.")));
    EXPECT_TRUE(dialog->history()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->history()->loading(); }, 5000));
    EXPECT_EQ(dialog->history()->entries().size(), 2u);

    // A second window asks for the same study's report: the open one comes up.
    MainWindow other;
    EXPECT_EQ(ReportRoom::of(&other)->openForStudy(uid), dialog.data());
    // So does a report link of the status line.
    window.handleStatusLink(QStringLiteral("laudo:qualquer"));
    EXPECT_EQ(ReportRoom::openDialogFor(uid), dialog.data());

    dialog->exportPdf();
    const QString text =
        qd::test::runProcess(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")}).out;
    EXPECT_TRUE(text.contains(QStringLiteral("volumoso"))) << text.toStdString();
    EXPECT_TRUE(questions.isEmpty()) << questions.value(0).text.toStdString();

    // Closing the main window with unsaved report text asks first; Cancel keeps both open.
    keys(dialog->editor(), QStringLiteral(" Mais."));
    reportServices().ask = [&](QWidget*, const ReportQuestion& q) {
        questions << q;
        return QMessageBox::Cancel;
    };
    window.show();
    EXPECT_FALSE(window.close());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].text, QStringLiteral("Salvar as alterações do laudo?"));
    EXPECT_TRUE(dialog);
    reportServices().ask = [](QWidget*, const ReportQuestion&) { return QMessageBox::Discard; };
}

} // namespace
