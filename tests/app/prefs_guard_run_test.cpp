// The guard's start-up run on real settings files: restoring an emptied
// store, holding back, arrays, the notice and the whole installation.
#include "app/prefsguard/prefs_guard.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <gtest/gtest.h>

// Readable failure messages for Qt texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace pg = qd::app::prefsguard;

namespace {

const QString kMark = QStringLiteral("preferencias/marca");

QString backupPath(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("dados/preferencias-salvas.dat"));
}

QString dataFolder(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("dados"));
}

// The 40-entry copy of a store: the mark, PACS and Sovra keys, automatic
// reporting on, and optionally one key of another group.
QVariantMap fortyEntryCopy(bool withOtherGroup)
{
    QVariantMap map;
    map.insert(kMark, QStringLiteral("1f0e4c1a-8d2b-4b5e-9c3d-7a6b5c4d3e2f"));
    map.insert(QStringLiteral("sovra/auto/ligado"), true);
    map.insert(QStringLiteral("sovra/auto/desde"), QStringLiteral("2020-01-01 00:00:00"));
    if (withOtherGroup)
        map.insert(QStringLiteral("visualizador/cine"), 12);
    for (int i = 0; map.size() < 40; ++i)
        map.insert(QStringLiteral("pacs/no%1/porta").arg(i, 2, 10, QLatin1Char('0')), 104 + i);
    return map;
}

TEST(PrefsGuardRun, FirstStartMarksTheStoreAndWritesABackup)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("loja.conf")), QSettings::IniFormat);
    store.setValue(QStringLiteral("aparencia/tema"), QStringLiteral("escuro"));

    const pg::Outcome outcome = pg::run(store, dataFolder(dir), {});
    EXPECT_FALSE(outcome.restored);
    EXPECT_FALSE(outcome.heldBack);
    EXPECT_TRUE(outcome.backupWritten);
    const QString mark = store.value(kMark).toString();
    EXPECT_EQ(mark.size(), 36);
    EXPECT_FALSE(QUuid::fromString(mark).isNull());

    const auto backup = pg::readBackup(backupPath(dir));
    ASSERT_TRUE(backup.has_value());
    EXPECT_EQ(backup->value(QStringLiteral("aparencia/tema")).toString(), QStringLiteral("escuro"));
    EXPECT_EQ(backup->value(kMark).toString(), mark);

    // A marked store keeps its mark; the backup follows its current values.
    store.setValue(QStringLiteral("aparencia/tema"), QStringLiteral("claro"));
    const pg::Outcome again = pg::run(store, dataFolder(dir), {});
    EXPECT_TRUE(again.backupWritten);
    EXPECT_EQ(store.value(kMark).toString(), mark);
    EXPECT_EQ(pg::readBackup(backupPath(dir))->value(QStringLiteral("aparencia/tema")).toString(),
              QStringLiteral("claro"));
}

TEST(PrefsGuardRun, EmptiedStoreIsRestoredFromTheCopy)
{
    for (const bool otherGroup : {false, true}) {
        QTemporaryDir dir;
        const QVariantMap copy = fortyEntryCopy(otherGroup);
        ASSERT_TRUE(pg::writeBackup(backupPath(dir), copy));
        QSettings store(dir.filePath(QStringLiteral("loja.conf")), QSettings::IniFormat);

        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const pg::Outcome outcome = pg::run(store, dataFolder(dir), {});
        EXPECT_TRUE(outcome.restored);
        EXPECT_EQ(outcome.restoredCount, 39);
        EXPECT_FALSE(outcome.heldBack);
        EXPECT_TRUE(outcome.autoReportFromNow);
        EXPECT_TRUE(outcome.backupWritten);
        EXPECT_EQ(store.value(kMark).toString(), copy.value(kMark).toString());
        EXPECT_EQ(store.value(QStringLiteral("pacs/no00/porta")).toInt(), 104);

        // Automatic reporting restored from a copy applies from now on only.
        const QDateTime since =
            QDateTime::fromString(store.value(QStringLiteral("sovra/auto/desde")).toString(),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(since.isValid());
        EXPECT_GE(QDateTime(since.date(), since.time(), Qt::UTC), before.addSecs(-1));

        if (otherGroup) {
            EXPECT_EQ(outcome.groups, (QStringList{"pacs", "sovra", "visualizador"}));
            EXPECT_EQ(pg::summaryText(outcome),
                      QStringLiteral("Preferências devolvidas: PACS, Sovra, outras"));
        } else {
            EXPECT_EQ(outcome.groups, (QStringList{"pacs", "sovra"}));
            EXPECT_EQ(pg::summaryText(outcome), QStringLiteral("Preferências devolvidas: PACS, Sovra"));
        }
        EXPECT_EQ(
            pg::noticeText(outcome),
            QStringLiteral("Ao abrir, as preferências estavam vazias (atualização ou troca de lugar). "
                           "Voltaram as da cópia guardada neste computador, sem senhas. O laudo automático "
                           "do Sovra vale só para exames que chegarem a partir de agora. Clique para "
                           "fechar este aviso."));
    }
}

TEST(PrefsGuardRun, StoreWithTheUsersOwnSettingsIsHeldBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(pg::writeBackup(backupPath(dir), fortyEntryCopy(false)));
    QSettings store(dir.filePath(QStringLiteral("loja.conf")), QSettings::IniFormat);
    store.setValue(QStringLiteral("aparencia/tema"), QStringLiteral("claro"));

    const pg::Outcome outcome = pg::run(store, dataFolder(dir), {});
    EXPECT_TRUE(outcome.heldBack);
    EXPECT_FALSE(outcome.restored);
    EXPECT_FALSE(outcome.backupWritten);
    EXPECT_FALSE(store.contains(QStringLiteral("pacs/no00/porta")));
    EXPECT_FALSE(store.value(kMark).toString().isEmpty()); // marked anyway
    EXPECT_EQ(pg::readBackup(backupPath(dir))->size(), 40);

    // The quit of the same run writes the user's settings; the larger old copy
    // survives as the previous backup and wins at the next emptied start.
    ASSERT_TRUE(pg::saveAtQuit(store, dataFolder(dir)));
    EXPECT_EQ(pg::readBackup(backupPath(dir))->size(), 2);
    EXPECT_EQ(pg::readBackup(dir.filePath(QStringLiteral("dados/preferencias-salvas-anterior.dat")))->size(),
              40);

    QSettings emptied(dir.filePath(QStringLiteral("vazia.conf")), QSettings::IniFormat);
    const pg::Outcome next = pg::run(emptied, dataFolder(dir), {});
    EXPECT_EQ(next.restoredCount, 39);
    EXPECT_FALSE(emptied.contains(QStringLiteral("aparencia/tema")));
}

TEST(PrefsGuardRun, InheritedKeysDoNotHoldBackAndMayBeOverwritten)
{
    QTemporaryDir dir;
    QVariantMap copy{{kMark, QStringLiteral("m")}, {QStringLiteral("pacs/aet"), QStringLiteral("NOVO")}};
    ASSERT_TRUE(pg::writeBackup(backupPath(dir), copy));
    QSettings store(dir.filePath(QStringLiteral("loja.conf")), QSettings::IniFormat);
    store.setValue(QStringLiteral("pacs/aet"), QStringLiteral("ANTIGO"));

    const pg::Outcome outcome = pg::run(store, dataFolder(dir), {QStringLiteral("pacs/aet")});
    EXPECT_FALSE(outcome.heldBack);
    EXPECT_EQ(outcome.restoredCount, 1);
    EXPECT_EQ(store.value(QStringLiteral("pacs/aet")).toString(), QStringLiteral("NOVO"));
}

TEST(PrefsGuardRun, RestoredArrayReplacesLeftoverElements)
{
    QTemporaryDir dir;
    QVariantMap copy{{kMark, QStringLiteral("m")},
                     {QStringLiteral("pacs/nos/size"), 1},
                     {QStringLiteral("pacs/nos/1/nome"), QStringLiteral("A")}};
    ASSERT_TRUE(pg::writeBackup(backupPath(dir), copy));
    QSettings store(dir.filePath(QStringLiteral("loja.conf")), QSettings::IniFormat);
    QSet<QString> inherited;
    for (int i = 1; i <= 3; ++i) {
        const QString key = QStringLiteral("pacs/nos/%1/nome").arg(i);
        store.setValue(key, QStringLiteral("velho%1").arg(i));
        inherited.insert(key);
    }
    store.setValue(QStringLiteral("pacs/nos/size"), 3);
    inherited.insert(QStringLiteral("pacs/nos/size"));

    pg::run(store, dataFolder(dir), inherited);
    EXPECT_EQ(store.value(QStringLiteral("pacs/nos/size")).toInt(), 1);
    EXPECT_EQ(store.value(QStringLiteral("pacs/nos/1/nome")).toString(), QStringLiteral("A"));
    EXPECT_FALSE(store.contains(QStringLiteral("pacs/nos/2/nome")));
    EXPECT_FALSE(store.contains(QStringLiteral("pacs/nos/3/nome")));
}

TEST(PrefsGuardRun, CopyWithoutMarkOrWithSecretsRestoresNoSecret)
{
    QTemporaryDir dir;
    ASSERT_TRUE(pg::writeBackup(backupPath(dir), {{QStringLiteral("pacs/aet"), QStringLiteral("X")}}));
    QSettings store(dir.filePath(QStringLiteral("loja.conf")), QSettings::IniFormat);
    pg::Outcome outcome = pg::run(store, dataFolder(dir), {});
    EXPECT_FALSE(outcome.restored);
    EXPECT_FALSE(store.contains(QStringLiteral("pacs/aet")));
    EXPECT_FALSE(store.value(kMark).toString().isEmpty());

    // A copy that somehow holds credentials never writes them into the store.
    QTemporaryDir other;
    ASSERT_TRUE(
        pg::writeBackup(backupPath(other), {{kMark, QStringLiteral("m")},
                                            {QStringLiteral("pacs/senha"), QStringLiteral("x")},
                                            {QStringLiteral("ris/url"), QStringLiteral("https://a:b@c/")},
                                            {QStringLiteral("pacs/aet"), QStringLiteral("X")}}));
    QSettings empty(other.filePath(QStringLiteral("loja.conf")), QSettings::IniFormat);
    outcome = pg::run(empty, dataFolder(other), {});
    EXPECT_EQ(outcome.restoredCount, 1);
    EXPECT_FALSE(empty.contains(QStringLiteral("pacs/senha")));
    EXPECT_FALSE(empty.contains(QStringLiteral("ris/url")));
}

TEST(PrefsGuardNotice, WaitsForTheWindowAndClosesOnClick)
{
    pg::Outcome outcome;
    outcome.restored = true;
    outcome.restoredCount = 3;
    outcome.groups =
        QStringList{QStringLiteral("aparencia"), QStringLiteral("pacs"), QStringLiteral("visualizador")};

    QObject owner;
    QMainWindow window;
    bool ready = false;
    int asked = 0;
    pg::showNoticeWhenReady(&owner, outcome, [&]() -> QMainWindow* {
        ++asked;
        return ready ? &window : nullptr;
    });

    // Asked while there is no window: nothing is shown, the wait goes on.
    ASSERT_TRUE(qd::test::waitFor([&] { return asked >= 1; }, 10000));
    EXPECT_EQ(window.findChild<QToolButton*>(QStringLiteral("prefsDevolvidas")), nullptr);
    ready = true;
    window.show();
    // A message already on the status bar (the software-drawing warning lasts
    // 20 s) must not keep the notice out of sight.
    window.statusBar()->showMessage(QStringLiteral("Desenhando pelo processador"), 20000);
    const auto notice = [&] {
        return window.statusBar()->findChild<QToolButton*>(QStringLiteral("prefsDevolvidas"));
    };
    ASSERT_TRUE(qd::test::waitFor([&] { return notice() != nullptr; }, 10000));

    QPointer<QToolButton> button = notice();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Preferências devolvidas: PACS, outras"));
    EXPECT_EQ(button->toolTip(), pg::noticeText(outcome));
    EXPECT_EQ(button->statusTip(), pg::noticeText(outcome));
    EXPECT_TRUE(button->autoRaise());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Desenhando pelo processador"));
    EXPECT_FALSE(pg::noticeText(outcome).contains(QStringLiteral("Sovra")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.findChildren<QTimer*>().isEmpty()); // the wait has ended

    button->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(button);
}

// The whole installation on the application's own store. Settings and data
// live in a private folder kept for the whole test program, so tests that run
// later never write into a removed folder.
class PrefsGuardInstall : public ::testing::Test
{
protected:
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }
    static void capture(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (text.startsWith(QStringLiteral("Preferências")))
            messages() << text;
    }
    static QString sandbox()
    {
        static QTemporaryDir dir;
        return dir.path();
    }

    void SetUp() override
    {
        organization = QCoreApplication::organizationName();
        application = QCoreApplication::applicationName();
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, sandbox() + QStringLiteral("/config"));
        qputenv("XDG_DATA_HOME", (sandbox() + QStringLiteral("/data")).toLocal8Bit());
        qunsetenv("QD_DATA_DIR");
        qunsetenv("QD_PREFS_GUARDA");
        QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
        QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro"));
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        ASSERT_TRUE(folder.startsWith(sandbox()));
        QDir(folder).removeRecursively();
        QSettings store;
        store.clear();
        store.sync();
        timersBefore = qApp->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        messages().clear();
        previousHandler = qInstallMessageHandler(&PrefsGuardInstall::capture);
    }

    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        // The notice would wait for a main window for the rest of the run.
        for (QTimer* t : qApp->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!timersBefore.contains(t))
                delete t;
        }
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);
        qunsetenv("QD_DATA_DIR");
        qunsetenv("QD_PREFS_GUARDA");
    }

    QString organization;
    QString application;
    QString folder;
    QList<QTimer*> timersBefore;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(PrefsGuardInstall, SwitchedOffTouchesNothing)
{
    for (const auto& [name, value] :
         {std::pair{"QD_DATA_DIR", "/tmp/qualquer"}, std::pair{"QD_PREFS_GUARDA", "0"}}) {
        qputenv(name, value);
        ASSERT_TRUE(
            pg::writeBackup(folder + QStringLiteral("/preferencias-salvas.dat"), fortyEntryCopy(false)));
        pg::install(qApp);
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brennic"),
                        QStringLiteral("Orvane Pro"));
        EXPECT_TRUE(store.allKeys().isEmpty()) << name;
        EXPECT_TRUE(messages().isEmpty()) << name;
        qunsetenv(name);
    }
}

TEST_F(PrefsGuardInstall, EmptiedStoreIsRestoredAndLogged)
{
    ASSERT_TRUE(pg::writeBackup(folder + QStringLiteral("/preferencias-salvas.dat"), fortyEntryCopy(true)));
    pg::install(qApp);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brennic"),
                    QStringLiteral("Orvane Pro"));
    EXPECT_EQ(store.value(QStringLiteral("pacs/no00/porta")).toInt(), 104);
    ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
    EXPECT_EQ(
        messages().first(),
        QStringLiteral("Preferências: o lugar delas estava vazio; 39 chave(s) devolvidas da cópia guardada "
                       "(grupos: pacs, sovra, visualizador); laudo automático vale a partir de agora. Ver "
                       "docs/configuracoes-na-atualizacao.md."));
}

TEST_F(PrefsGuardInstall, HeldBackStartIsLoggedTwice)
{
    ASSERT_TRUE(pg::writeBackup(folder + QStringLiteral("/preferencias-salvas.dat"), fortyEntryCopy(false)));
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brennic"),
                        QStringLiteral("Orvane Pro"));
        store.setValue(QStringLiteral("aparencia/tema"), QStringLiteral("claro"));
    }
    pg::install(qApp);
    EXPECT_EQ(messages(),
              (QStringList{
                  "Preferências: sem a marca, mas o lugar já tem preferências; nada devolvido (não mistura)",
                  "Preferências: não foi possível gravar a cópia de segurança das preferências"}));
}

} // namespace
