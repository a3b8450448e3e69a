// Switching the whole interface between the dark and the light theme on real
// widgets: what turns light, what stays dark, and that dark comes back exactly.
#include "app/theme/light_colours.h"
#include "app/theme/palettes.h"
#include "app/theme/theme_mode.h"
#include "measure/rads/station/rads_window.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

using qd::app::ThemeMode;

const QString kOwnSheet = QStringLiteral("QLabel { color: #e8e8e8; background: #1e1e1e; }");
const QString kOwnLight = QStringLiteral("QLabel { color: #0b0d0f; background: #a8afb6; }");

class ThemeModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("OrvaneTeste"));
        QCoreApplication::setApplicationName(QStringLiteral("tema"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        QSettings().clear();
        savedPalette = QApplication::palette();
        savedSheet = qApp->styleSheet();
        QApplication::setPalette(qd::app::darkPalette());
        qApp->setStyleSheet(qd::app::applicationStyleSheet());
    }

    void TearDown() override
    {
        theme()->applyGlobalStyle(0, false);
        QApplication::setPalette(savedPalette);
        qApp->setStyleSheet(savedSheet);
        QSettings::setDefaultFormat(QSettings::NativeFormat);
    }

    static ThemeMode* theme() { return ThemeMode::instance(); }
    static QString stored() { return QSettings().value(QStringLiteral("aparencia/tema")).toString(); }

    QTemporaryDir dir;
    QPalette savedPalette;
    QString savedSheet;
};

// Records the values of ThemeMode::changed.
struct ChangeLog
{
    explicit ChangeLog(ThemeMode* theme)
    {
        connection =
            QObject::connect(theme, &ThemeMode::changed, [this](bool light) { values.push_back(light); });
    }
    ~ChangeLog() { QObject::disconnect(connection); }
    int count() const { return int(values.size()); }

    std::vector<bool> values;
    QMetaObject::Connection connection;
};

bool hasThemeProperties(const QWidget* w)
{
    for (const char* name :
         {"qdTemaFolhaEscura", "qdTemaFolhaClara", "qdTemaPaleta", "qdTemaFundo", "qdTemaMarca"}) {
        if (w->property(name).isValid())
            return true;
    }
    return false;
}

TEST_F(ThemeModeTest, SwitchesLightAndBackKeepingDarkFramesDark)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("texto"));
    label->setStyleSheet(kOwnSheet);
    auto* plain = new QLabel(QStringLiteral("sem folha"));
    auto* frame = new QWidget;
    frame->setProperty("qdSempreEscuro", true);
    frame->setStyleSheet(QStringLiteral("QWidget { background: #000000; }"));
    auto* inFrame = new QLabel(QStringLiteral("dentro"), frame);
    inFrame->setStyleSheet(kOwnSheet);
    auto* rads = new qd::app::RadsWindow;
    layout->addWidget(label);
    layout->addWidget(plain);
    layout->addWidget(frame);
    layout->addWidget(rads);
    window.show();

    ChangeLog spy(theme());
    theme()->applyGlobalStyle(1, true);

    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.values[0]);
    EXPECT_TRUE(qd::ui::isLightTheme());
    EXPECT_EQ(stored(), "claro");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).name(), "#aab0b7");
    EXPECT_EQ(qApp->styleSheet(), theme()->lightStyleSheet(qd::app::applicationStyleSheet()));

    // An ordinary widget shows the light rewrite of its own sheet.
    EXPECT_EQ(label->styleSheet(), kOwnLight);
    EXPECT_EQ(qd::ui::themedStyleSheet(label), kOwnSheet);
    EXPECT_FALSE(hasThemeProperties(plain));

    // Always-dark widgets get the dark frame sheet and the dark palette; what
    // is inside them follows the frame.
    EXPECT_TRUE(theme()->darkFrameSheet().startsWith("/* qd: quadro sempre escuro */\nQWidget { color: "
                                                     "#e8e8e8; } QWidget:disabled { color: #727272; }\n\n"));
    EXPECT_EQ(frame->styleSheet(), theme()->darkFrameSheet() + "QWidget { background: #000000; }");
    EXPECT_EQ(frame->palette().color(QPalette::Window).name(), "#242424");
    EXPECT_TRUE(frame->property("qdTemaPaleta").toBool());
    EXPECT_EQ(inFrame->styleSheet(), kOwnSheet);
    EXPECT_FALSE(hasThemeProperties(inFrame));
    EXPECT_TRUE(qd::ui::isAlwaysDark(rads));
    EXPECT_EQ(rads->styleSheet(), theme()->darkFrameSheet());
    EXPECT_EQ(rads->palette().color(QPalette::WindowText).name(), "#e8e8e8");

    theme()->applyGlobalStyle(0, true);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.values[1]);
    EXPECT_EQ(stored(), "escuro");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).name(), "#242424");
    EXPECT_EQ(qApp->styleSheet(), qd::app::applicationStyleSheet());
    EXPECT_EQ(label->styleSheet(), kOwnSheet);
    EXPECT_EQ(frame->styleSheet(), "QWidget { background: #000000; }");
    EXPECT_TRUE(rads->styleSheet().isEmpty());
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(plain), frame,
                       static_cast<QWidget*>(inFrame), static_cast<QWidget*>(rads)})
        EXPECT_FALSE(hasThemeProperties(w)) << w->metaObject()->className();
}

TEST_F(ThemeModeTest, ChoosingTheModeInForceStoresItButChangesNothing)
{
    ChangeLog spy(theme());
    theme()->applyGlobalStyle(0, true);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(stored(), "escuro");

    theme()->applyGlobalStyle(1, false);
    EXPECT_TRUE(stored().isEmpty() || stored() == "escuro");
    QLabel label;
    label.setStyleSheet(kOwnSheet);
    QSettings().setValue(QStringLiteral("aparencia/tema"), QStringLiteral("escuro"));
    theme()->applyGlobalStyle(1, true);
    EXPECT_EQ(stored(), "claro");
    EXPECT_EQ(spy.count(), 1);
    // Mode 2 also means dark.
    theme()->applyGlobalStyle(2, false);
    EXPECT_FALSE(qd::ui::isLightTheme());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(label.styleSheet(), kOwnSheet);
}

TEST_F(ThemeModeTest, StoredModeIsAppliedWithoutSaving)
{
    EXPECT_EQ(theme()->loadSetting(), 0); // missing key reads as dark
    QSettings().setValue(QStringLiteral("aparencia/tema"), QStringLiteral(" Claro\n"));
    EXPECT_EQ(theme()->loadSetting(), 1);
    theme()->applyStoredMode();
    EXPECT_TRUE(qd::ui::isLightTheme());
    EXPECT_EQ(stored(), " Claro\n");

    theme()->applyGlobalStyle(0, false);
    QSettings().setValue(QStringLiteral("aparencia/tema"), QStringLiteral("clara"));
    theme()->applyStoredMode();
    EXPECT_FALSE(qd::ui::isLightTheme());
}

TEST_F(ThemeModeTest, WidgetsFollowTheThemeAfterTheSwitch)
{
    theme()->applyGlobalStyle(1, false);

    // A widget created while light is converted when it is polished.
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* label = new QLabel(QStringLiteral("novo"));
    label->setStyleSheet(kOwnSheet);
    layout->addWidget(label);
    panel.show();
    EXPECT_EQ(label->styleSheet(), kOwnLight);

    // Rules appended through themedStyleSheet are converted with the rest.
    label->setStyleSheet(qd::ui::themedStyleSheet(label) + "QLabel:disabled { color: #707070; }");
    EXPECT_EQ(qd::ui::themedStyleSheet(label), kOwnSheet + "QLabel:disabled { color: #707070; }");
    EXPECT_EQ(label->styleSheet(), kOwnLight + "QLabel:disabled { color: #5c646c; }");

    // A sheet replaced by other code counts as the new dark sheet.
    label->setStyleSheet(QStringLiteral("QLabel { color: #cccccc; }"));
    EXPECT_EQ(label->styleSheet(), "QLabel { color: #16191c; }");

    // Moved into an always-dark frame, it gets its own dark sheet back.
    QWidget frame;
    frame.setObjectName(QStringLiteral("cineBar"));
    auto* button = new QToolButton(&frame);
    label->setParent(&frame);
    EXPECT_EQ(label->styleSheet(), "QLabel { color: #cccccc; }");
    EXPECT_FALSE(hasThemeProperties(label));

    // Menus of dark widgets stay dark; elsewhere they turn light.
    QMenu darkMenu(button);
    QMenu lightMenu(&panel);
    EXPECT_TRUE(qd::ui::isAlwaysDark(&darkMenu));
    EXPECT_FALSE(qd::ui::isAlwaysDark(&lightMenu));
    darkMenu.ensurePolished();
    lightMenu.ensurePolished();
    EXPECT_EQ(darkMenu.styleSheet(), theme()->darkFrameSheet());
    EXPECT_TRUE(lightMenu.styleSheet().isEmpty());

    theme()->applyGlobalStyle(0, false);
    EXPECT_EQ(label->styleSheet(), "QLabel { color: #cccccc; }");
    EXPECT_TRUE(darkMenu.styleSheet().isEmpty());
}

TEST_F(ThemeModeTest, ViewerGridFramesStayDarkAndStationPanelsTurnLight)
{
    qd::view::ViewerGrid grid;
    auto* station = new QWidget(&grid);
    station->setProperty("qdPainelEstacao", true);
    auto* frame = new QWidget(&grid);
    EXPECT_TRUE(qd::ui::isAlwaysDark(grid.pane(0)));
    EXPECT_FALSE(qd::ui::isAlwaysDark(station));
    EXPECT_TRUE(qd::ui::isAlwaysDark(frame));

    QWidget inSlice(grid.pane(0));
    inSlice.setStyleSheet(kOwnSheet);
    theme()->applyGlobalStyle(1, false);
    EXPECT_TRUE(station->autoFillBackground());
    EXPECT_TRUE(station->property("qdTemaFundo").toBool());
    EXPECT_EQ(frame->styleSheet(), theme()->darkFrameSheet());
    EXPECT_EQ(inSlice.styleSheet(), kOwnSheet);
    EXPECT_FALSE(hasThemeProperties(&inSlice));

    theme()->applyGlobalStyle(0, false);
    EXPECT_FALSE(station->autoFillBackground());
    EXPECT_FALSE(hasThemeProperties(station));
}

TEST_F(ThemeModeTest, BrandPictureIsRecolouredAndRestored)
{
    QPixmap own(8, 4);
    own.fill(Qt::transparent);
    {
        QPainter painter(&own);
        painter.fillRect(0, 0, 4, 4, QColor(200, 30, 30));
    }
    QLabel brand;
    brand.setObjectName(QStringLiteral("marcaPelmark"));
    brand.setPixmap(own);

    auto pixel = [&](int x) { return brand.pixmap(Qt::ReturnByValue).toImage().pixelColor(x, 1); };
    for (int round = 0; round < 2; ++round) {
        theme()->applyGlobalStyle(1, false);
        EXPECT_EQ(pixel(1).name(), "#0b0d0f");
        EXPECT_EQ(pixel(6).alpha(), 0);
        EXPECT_EQ(brand.property("qdTemaMarca").value<QPixmap>().toImage().pixelColor(1, 1),
                  QColor(200, 30, 30));
        theme()->applyGlobalStyle(0, false);
        EXPECT_EQ(pixel(1), QColor(200, 30, 30));
        EXPECT_FALSE(brand.property("qdTemaMarca").isValid());
    }

    QLabel empty;
    empty.setObjectName(QStringLiteral("marcaPelmark"));
    theme()->applyGlobalStyle(1, false);
    EXPECT_FALSE(empty.property("qdTemaMarca").isValid());
}

TEST_F(ThemeModeTest, LightSheetCacheEmptiesPastItsBound)
{
    const QString first = QStringLiteral("QLabel { color: #e8e8e8; } /* 0 */");
    EXPECT_EQ(theme()->lightStyleSheet(first), "QLabel { color: #0b0d0f; } /* 0 */");
    for (int i = 1; theme()->cachedSheetCount() < 4001; ++i)
        theme()->lightStyleSheet(QStringLiteral("QLabel { color: #e8e8e8; } /* %1 */").arg(i));
    EXPECT_EQ(theme()->cachedSheetCount(), 4001);
    theme()->lightStyleSheet(first);
    EXPECT_EQ(theme()->cachedSheetCount(), 4001);
    EXPECT_EQ(theme()->lightStyleSheet(QStringLiteral("QLabel { color: #cccccc; } /* novo */")),
              "QLabel { color: #16191c; } /* novo */");
    EXPECT_EQ(theme()->cachedSheetCount(), 1);
}

TEST_F(ThemeModeTest, LightThemeActionSwitchesAndFollowsTheTheme)
{
    QWidget window;
    QMenu menu(&window);
    theme()->addLightThemeAction(&window, nullptr);
    theme()->addLightThemeAction(&window, &menu);
    ASSERT_EQ(menu.actions().size(), 1);
    QAction* action = menu.actions().first();
    EXPECT_EQ(action->objectName(), "temaClaro");
    EXPECT_EQ(action->text(), "Tema claro");
    EXPECT_TRUE(action->isCheckable());
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(action->property("qdBuscaPrincipal").toStringList(),
              (QStringList{"tema", "tema claro", "tema escuro", "modo claro", "modo escuro", "modo branco",
                           "aparencia", "fundo claro", "dark"}));

    action->setChecked(true);
    EXPECT_TRUE(qd::ui::isLightTheme());
    EXPECT_EQ(stored(), "claro");

    // A switch from elsewhere (preferences, assistant) moves the check mark.
    theme()->applyGlobalStyle(0, true);
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(action->signalsBlocked());
    EXPECT_EQ(stored(), "escuro");
}

TEST_F(ThemeModeTest, PaintingColoursFollowTheTheme)
{
    const QColor fill(0x1e, 0x1e, 0x1e, 128);
    const QColor line(0x33, 0x33, 0x33);
    const QColor text(0xe8, 0xe8, 0xe8, 200);
    QWidget frame;
    frame.setProperty("qdSempreEscuro", true);
    QWidget inside(&frame);

    EXPECT_FALSE(qd::ui::lightThemeActive());
    EXPECT_EQ(qd::ui::themeColor(fill), fill);
    EXPECT_EQ(qd::ui::themeLineColor(line), line);
    EXPECT_EQ(qd::ui::themeTextColor(nullptr, text), text);

    theme()->applyGlobalStyle(1, false);
    EXPECT_TRUE(qd::ui::lightThemeActive());
    EXPECT_EQ(qd::ui::themeColor(fill), QColor(0xa8, 0xaf, 0xb6, 128));
    EXPECT_EQ(qd::ui::themeLineColor(line), QColor(0x6c, 0x75, 0x7f));
    EXPECT_EQ(qd::ui::themeTextColor(nullptr, text), QColor(0x0b, 0x0d, 0x0f, 200));
    EXPECT_EQ(qd::ui::themeTextColor(&inside, text), text);
    EXPECT_EQ(qd::ui::contrastColor(QColor(0xdd, 0xdd, 0xdd), QColor(0x3a, 0x3a, 0x3a)),
              QColor(0x31, 0x35, 0x39));
}

} // namespace
