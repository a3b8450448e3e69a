// The interface set-up as main runs it: Portuguese buttons, Fusion style,
// dark palette and sheet, and the stored light theme applied last.
#include "app/idioma/idioma.h"
#include "app/setup_interface.h"
#include "app/theme/light_colours.h"
#include "app/theme/palettes.h"
#include "app/theme/theme_mode.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class SetupInterface : public ::testing::Test
{
protected:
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
            QSettings::setPath(format, QSettings::UserScope, sandbox());
        QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
        QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro Interface"));
        QSettings store;
        store.clear();
        qputenv("QD_PREFS_GUARDA", "0");
        qputenv("QD_IDIOMA", "pt");
        translatorsBefore = qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly);
        styleName = QApplication::style()->objectName();
        palette = QApplication::palette();
        sheet = qApp->styleSheet();
    }

    void TearDown() override
    {
        qd::app::ThemeMode::instance()->applyGlobalStyle(0, false);
        for (QTranslator* t : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!translatorsBefore.contains(t))
                delete t;
        }
        qApp->setStyleSheet(sheet);
        QApplication::setStyle(QStyleFactory::create(styleName));
        QApplication::setPalette(palette);
        qunsetenv("QD_PREFS_GUARDA");
        qunsetenv("QD_IDIOMA");
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);
    }

    QString organization;
    QString application;
    QList<QTranslator*> translatorsBefore;
    QString styleName;
    QPalette palette;
    QString sheet;
};

TEST_F(SetupInterface, DarkFusionWithPortugueseButtons)
{
    qd::app::setupInterface(qApp);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              qd::app::darkPalette().color(QPalette::Window));
    EXPECT_EQ(qApp->styleSheet(), qd::app::applicationStyleSheet());
    // The sheet wraps the style; without it the Fusion style shows through.
    qApp->setStyleSheet(QString());
    EXPECT_EQ(QApplication::style()->objectName().toLower(), QStringLiteral("fusion"));
    EXPECT_FALSE(qd::ui::isLightTheme());
    EXPECT_EQ(qd::app::idioma::currentLanguage(), QStringLiteral("pt"));
    EXPECT_EQ(qApp->property("qdSeparadorDecimal").toString(), QStringLiteral(","));

    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Salvar"));
}

TEST_F(SetupInterface, StoredLightThemeComesLast)
{
    {
        QSettings store;
        store.setValue(QStringLiteral("aparencia/tema"), QString::fromLatin1(qd::ui::themeName(1)));
    }
    qd::app::setupInterface(qApp);
    EXPECT_TRUE(qd::ui::isLightTheme());
    EXPECT_NE(QApplication::palette().color(QPalette::Window),
              qd::app::darkPalette().color(QPalette::Window));
}

} // namespace
