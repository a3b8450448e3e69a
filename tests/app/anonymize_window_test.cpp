// Anonymising a study of the local database from the window, offscreen: the
// dialog's defaults and answer, the patient ID it offers, the remap key kept
// in the data folder, and the whole run into the database with its audit
// record (the copies' contents are checked with dcmdump in the DICOM tests).
#include "app/anonymize/anonymize_dialog.h"
#include "app/audit/audit.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "db/study_database.h"
#include "dicom/uid/uid_generation.h"
#include "tests/support/app_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace qd::app;
using qd::test::waitFor;

class AnonymizeWindow : public qd::test::AppFixture
{};

TEST_F(AnonymizeWindow, DialogDefaultsAndAnswer)
{
    AnonymizeDialog d(QStringLiteral("ANON-0A1B2C3D4E"), nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Anonimizar estudo"));
    EXPECT_EQ(d.nameEdit()->text(), QStringLiteral("ANONIMO"));
    EXPECT_EQ(d.idEdit()->text(), QStringLiteral("ANON-0A1B2C3D4E"));
    EXPECT_FALSE(d.datesBox()->isChecked());
    EXPECT_FALSE(d.descriptionsBox()->isChecked()); // descriptions may name people
    EXPECT_TRUE(d.traitsBox()->isChecked());
    EXPECT_TRUE(d.toDatabase());
    d.nameEdit()->setText(QStringLiteral("  CASO 7 "));
    d.idEdit()->setText(QStringLiteral(" X1 "));
    const auto o = d.options();
    EXPECT_EQ(o.patientName, "CASO 7");
    EXPECT_EQ(o.patientId, "X1");
    EXPECT_FALSE(o.keepDates);
    EXPECT_FALSE(o.keepDescriptions);
    EXPECT_TRUE(o.keepPatientTraits);
    EXPECT_TRUE(o.uidKey.empty());
}

TEST_F(AnonymizeWindow, PatientIdsAreOwnPerPatientAndKeyed)
{
    const QString folder = dir_.filePath(QStringLiteral("dados"));
    const QByteArray key = anonymizationKey(folder);
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(anonymizationKey(folder), key); // kept, not made anew
    EXPECT_EQ(QFileInfo(QDir(folder).filePath(QStringLiteral("chave-anonimizacao"))).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther),
              0);
    const QString a = anonymousPatientId(key, QStringLiteral("123"));
    EXPECT_EQ(a, anonymousPatientId(key, QStringLiteral(" 123 ")));
    EXPECT_NE(a, anonymousPatientId(key, QStringLiteral("124")));
    EXPECT_NE(a, anonymousPatientId(QByteArray(32, 'x'), QStringLiteral("123")));
    EXPECT_TRUE(a.startsWith(QStringLiteral("ANON-")));
    EXPECT_EQ(a.size(), 15);
    EXPECT_NE(a, QStringLiteral("ANON0001"));
}

TEST_F(AnonymizeWindow, StudyOfTheDatabaseIsCopiedAnonymisedAndImported)
{
    qd::tools::samplegen::CtOptions o;
    o.columns = 16;
    o.rows = 16;
    o.slices = 4;
    o.seed = "anon-janela";
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const auto written = writeCtInto(QStringLiteral("ct"), o);
    std::setlocale(LC_NUMERIC, previous.c_str());
    DcmFileFormat first;
    ASSERT_TRUE(first.loadFile(written.files.at(0).c_str()).good());
    OFString studyUid;
    first.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, studyUid);
    const QString study = QString::fromLatin1(studyUid.c_str());

    std::vector<audit::Event> events;
    audit::setObserver([&](const audit::Event& e) { events.push_back(e); });
    MainWindow window;
    window.anonymizeStudy(QString());
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("Selecione um estudo")));
    window.importFolder(dir_.filePath(QStringLiteral("ct")));
    ASSERT_TRUE(waitFor([&] { return window.studySeriesFromDatabase(study).size() == 1; }, 30000));

    // The dialog is answered as it opens.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<AnonymizeDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            EXPECT_TRUE(d->idEdit()->text().startsWith(QStringLiteral("ANON-")));
            d->accept();
        }
    });
    answer.start();
    window.anonymizeStudy(study);

    const QByteArray key = anonymizationKey(QString::fromStdString(qd::db::dataFolder().string()));
    const QString copyStudy =
        QString::fromStdString(qd::dicom::keyedUid(key.toStdString(), study.toStdString()));
    ASSERT_TRUE(waitFor([&] { return window.studySeriesFromDatabase(copyStudy).size() == 1; }, 30000));
    const auto copy = window.studySeriesFromDatabase(copyStudy).front();
    EXPECT_EQ(copy.patientName, "ANONIMO");
    EXPECT_TRUE(QString::fromStdString(copy.patientId).startsWith(QStringLiteral("ANON-")));
    EXPECT_EQ(copy.images.size(), 4u);
    const QString folder = QString::fromStdString(
        (qd::db::dataFolder() / "Biblioteca" / "Anonimizados" / copyStudy.toStdString()).string());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
    // The original is untouched.
    EXPECT_NE(window.studySeriesFromDatabase(study).front().patientName, "ANONIMO");
    ASSERT_FALSE(events.empty());
    const auto it = std::find_if(events.begin(), events.end(), [](const audit::Event& e) {
        return e.action == QStringLiteral("anonimizar");
    });
    ASSERT_NE(it, events.end());
    EXPECT_TRUE(it->success);
    EXPECT_EQ(it->object.studyUid, study);
    EXPECT_EQ(it->detail, QStringLiteral("4 imagem(ns) anonimizada(s)"));
    audit::setObserver(nullptr);
}

} // namespace
