// Theme switching at run time. Widgets keep their dark sheets; the light ones
// are derived from them and remembered in dynamic properties so that the
// dark look comes back exactly.
#include "app/theme/theme_mode.h"

#include "app/theme/light_colours.h"
#include "app/theme/light_stylesheet.h"
#include "app/theme/palettes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace qd::ui {
namespace {

const char* const kDarkSheet = "qdTemaFolhaEscura";
const char* const kLightSheet = "qdTemaFolhaClara";
const char* const kOwnPalette = "qdTemaPaleta";
const char* const kOwnFill = "qdTemaFundo";
const char* const kBrandPicture = "qdTemaMarca";
const char* const kAlwaysDark = "qdSempreEscuro";
const char* const kStationPanel = "qdPainelEstacao";

// The dark palette compared against always-dark widgets, built once.
const QPalette& referenceDarkPalette()
{
    static const QPalette palette = qd::app::darkPalette();
    return palette;
}

bool paletteDiffers(const QPalette& a, const QPalette& b)
{
    static const QPalette::ColorRole roles[] = {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                                QPalette::Text,   QPalette::Button,     QPalette::ButtonText};
    for (QPalette::ColorRole role : roles) {
        if (a.color(role) != b.color(role))
            return true;
    }
    return false;
}

void removeProperty(QWidget* widget, const char* name)
{
    widget->setProperty(name, QVariant());
}

Rgb toRgb(const QColor& c)
{
    return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue())};
}

QColor toColor(Rgb rgb, int alpha)
{
    return QColor(rgb.r, rgb.g, rgb.b, alpha);
}

// The brand picture in near-black: the same shape, painted #0b0d0f.
QPixmap darkenedBrand(const QPixmap& own)
{
    // Painted in device pixels, so a high-density picture is covered whole.
    QPixmap source = own;
    source.setDevicePixelRatio(1.0);
    QPixmap result(own.size());
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.drawPixmap(0, 0, source);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(result.rect(), QColor(0x0b, 0x0d, 0x0f));
    }
    result.setDevicePixelRatio(own.devicePixelRatio());
    return result;
}

} // namespace

QString themedStyleSheet(const QWidget* widget)
{
    if (!widget)
        return QString();
    const QString current = widget->styleSheet();
    const QVariant lightValue = widget->property(kLightSheet);
    if (!lightValue.isValid())
        return current;
    const QString light = lightValue.toString();
    const QString dark = widget->property(kDarkSheet).toString();
    if (current == light)
        return dark;
    // Rules appended or put in front by other code since the light sheet was
    // set stay with the dark sheet.
    if (!light.isEmpty() && current.startsWith(light))
        return dark + current.mid(light.size());
    if (!light.isEmpty() && current.endsWith(light))
        return current.left(current.size() - light.size()) + dark;
    return current;
}

void setThemeSheets(QWidget* widget, const QString& dark, const QString& light)
{
    if (!widget)
        return;
    widget->setProperty(kDarkSheet, dark);
    widget->setProperty(kLightSheet, light);
    if (widget->styleSheet() != light)
        widget->setStyleSheet(light);
}

bool isAlwaysDark(const QObject* object)
{
    if (!object)
        return false;
    if (object->property(kAlwaysDark).toBool())
        return true;
    if (object->inherits("qd::app::PiradsWindow") || object->inherits("qd::app::RadsWindow") ||
        object->inherits("qd::app::CoronaryReportWindow"))
        return true;
    const QString name = object->objectName();
    if (name == QLatin1String("cineBar") || name == QLatin1String("studyBrowserTop") ||
        name == QLatin1String("mammoReport"))
        return true;
    if (object->inherits("QVTKOpenGLNativeWidget") || object->inherits("qd::view::SliceView") ||
        object->inherits("qd::view::VolumeView") || object->inherits("qd::view::CineView"))
        return true;
    const QObject* parent = object->parent();
    if (parent && parent->inherits("qd::view::ViewerGrid") && !object->property(kStationPanel).toBool())
        return true;
    // Context and pop-up menus of dark widgets stay dark.
    if (qobject_cast<const QMenu*>(object) && insideAlwaysDark(parent))
        return true;
    return false;
}

bool insideAlwaysDark(const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent()) {
        if (isAlwaysDark(o))
            return true;
    }
    return false;
}

void applyLightTheme(qd::app::ThemeMode* theme, QWidget* widget)
{
    if (!theme || !widget)
        return;
    const QString own = themedStyleSheet(widget);

    if (isAlwaysDark(widget)) {
        setThemeSheets(widget, own, theme->darkFrameSheet() + own);
        if (paletteDiffers(widget->palette(), referenceDarkPalette())) {
            widget->setPalette(qd::app::darkPalette());
            widget->setProperty(kOwnPalette, true);
        }
        return;
    }

    // Inside a dark frame the widget follows the frame's sheet.
    for (QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (isAlwaysDark(ancestor)) {
            restoreDarkTheme(widget);
            return;
        }
    }

    if (!own.isEmpty()) {
        setThemeSheets(widget, own, theme->lightStyleSheet(own));
    } else if (widget->property(kLightSheet).isValid()) {
        removeProperty(widget, kDarkSheet);
        removeProperty(widget, kLightSheet);
        if (!widget->styleSheet().isEmpty())
            widget->setStyleSheet(QString());
    }

    if (widget->property(kOwnPalette).toBool()) {
        widget->setPalette(QPalette());
        removeProperty(widget, kOwnPalette);
    }

    if (widget->property(kStationPanel).toBool() && !widget->autoFillBackground()) {
        widget->setAutoFillBackground(true);
        widget->setProperty(kOwnFill, true);
    }

    auto* label = qobject_cast<QLabel*>(widget);
    if (label && label->objectName() == QLatin1String("marcaPelmark") &&
        !label->property(kBrandPicture).isValid()) {
        const QPixmap own = label->pixmap(Qt::ReturnByValue);
        if (!own.isNull()) {
            label->setProperty(kBrandPicture, QVariant::fromValue(own));
            label->setPixmap(darkenedBrand(own));
        }
    }
}

void restoreDarkTheme(QWidget* widget)
{
    if (!widget)
        return;
    if (widget->property(kLightSheet).isValid()) {
        const QString dark = themedStyleSheet(widget);
        removeProperty(widget, kDarkSheet);
        removeProperty(widget, kLightSheet);
        if (widget->styleSheet() != dark)
            widget->setStyleSheet(dark);
    }
    if (widget->property(kOwnPalette).toBool()) {
        widget->setPalette(QPalette());
        removeProperty(widget, kOwnPalette);
    }
    if (widget->property(kOwnFill).toBool()) {
        widget->setAutoFillBackground(false);
        removeProperty(widget, kOwnFill);
    }
    const QVariant brand = widget->property(kBrandPicture);
    if (brand.isValid()) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setPixmap(brand.value<QPixmap>());
        removeProperty(widget, kBrandPicture);
    }
}

bool lightThemeActive()
{
    return isLightTheme();
}

QColor themeColor(const QColor& colour)
{
    if (!isLightTheme())
        return colour;
    return toColor(lightCounterpart(toRgb(colour)), colour.alpha());
}

QColor themeLineColor(const QColor& colour)
{
    if (!isLightTheme())
        return colour;
    return toColor(lightLineColor(toRgb(colour)), colour.alpha());
}

QColor contrastColor(const QColor& colour, const QColor& background)
{
    if (!isLightTheme())
        return colour;
    return toColor(lightTextColor(toRgb(colour), lightCounterpart(toRgb(background)), 4.5), colour.alpha());
}

QColor themeTextColor(const QObject* widget, const QColor& colour)
{
    if (!isLightTheme() || insideAlwaysDark(widget))
        return colour;
    return contrastColor(colour, QColor(0x20, 0x20, 0x20));
}

} // namespace qd::ui

namespace qd::app {
namespace {

const char* const kThemeKey = "aparencia/tema";
constexpr int kLightCacheLimit = 4000;

} // namespace

ThemeMode* ThemeMode::instance()
{
    static ThemeMode* const theme = new ThemeMode;
    return theme;
}

int ThemeMode::loadSetting() const
{
    const QString word = QSettings().value(QLatin1String(kThemeKey), QStringLiteral("escuro")).toString();
    return qd::ui::themeFromName(word.toStdString());
}

void ThemeMode::applyStoredMode()
{
    if (loadSetting() == 1)
        applyGlobalStyle(1, false);
}

void ThemeMode::applyGlobalStyle(int mode, bool save)
{
    const bool light = mode == 1;
    if (save)
        QSettings().setValue(QLatin1String(kThemeKey), QString::fromLatin1(qd::ui::themeName(mode)));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || light == qd::ui::isLightTheme())
        return;

    if (light) {
        qd::ui::setLightTheme(1);
        if (!filterInstalled_) {
            qApp->installEventFilter(this);
            filterInstalled_ = true;
        }
        const QString darkSheet = applicationStyleSheet();
        const QPalette dark = darkPalette();
        darkFrameSheet_ = QStringLiteral("/* qd: quadro sempre escuro */\n") +
                          QStringLiteral("QWidget { color: %1; } QWidget:disabled { color: %2; }\n")
                              .arg(dark.color(QPalette::WindowText).name(),
                                   dark.color(QPalette::Disabled, QPalette::WindowText).name()) +
                          darkSheet + QLatin1Char('\n');
        QApplication::setPalette(lightPalette());
        qApp->setStyleSheet(lightStyleSheet(darkSheet));
        const auto widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets)
            qd::ui::applyLightTheme(this, widget);
    } else {
        qd::ui::setLightTheme(0);
        if (filterInstalled_) {
            qApp->removeEventFilter(this);
            filterInstalled_ = false;
        }
        const auto widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets)
            qd::ui::restoreDarkTheme(widget);
        QApplication::setPalette(darkPalette());
        qApp->setStyleSheet(applicationStyleSheet());
    }
    emit changed(light);
}

QString ThemeMode::lightStyleSheet(const QString& dark)
{
    const auto found = lightCache_.constFind(dark);
    if (found != lightCache_.constEnd())
        return found.value();
    const QString light = QString::fromStdString(qd::ui::lightenStyleSheet(dark.toStdString()));
    // Emptied at once rather than trimmed: sheets are few and mostly repeat.
    if (lightCache_.size() > kLightCacheLimit)
        lightCache_.clear();
    lightCache_.insert(dark, light);
    return light;
}

void ThemeMode::applyLightToTree(QWidget* widget)
{
    if (!widget)
        return;
    qd::ui::applyLightTheme(this, widget);
    const auto children = widget->findChildren<QWidget*>();
    for (QWidget* child : children)
        qd::ui::applyLightTheme(this, child);
}

bool ThemeMode::eventFilter(QObject* watched, QEvent* event)
{
    if (!qd::ui::isLightTheme() || !watched || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ParentChange:
        applyLightToTree(widget);
        break;
    case QEvent::Polish:
    case QEvent::StyleChange:
        qd::ui::applyLightTheme(this, widget);
        break;
    default:
        break;
    }
    return false;
}

void ThemeMode::addLightThemeAction(QObject* mainWindow, QWidget* menu)
{
    if (!menu)
        return;
    auto* action = new QAction(QCoreApplication::translate("qd::app::MainWindow", "Tema claro"), menu);
    action->setObjectName(QStringLiteral("temaClaro"));
    action->setCheckable(true);
    action->setChecked(qd::ui::isLightTheme());
    action->setToolTip(QCoreApplication::translate(
        "qd::app::MainWindow",
        "Barras, painéis, lista de exames, Preferências e laudo em fundo claro. Os quadros das imagens, as "
        "miniaturas e os textos sobre a imagem ficam como estão, no preto. Troca na hora; o escuro é o "
        "padrão. Também em Preferências › Telas e Janelas."));
    action->setProperty("qdBuscaPrincipal",
                        QStringList{QStringLiteral("tema"), QStringLiteral("tema claro"),
                                    QStringLiteral("tema escuro"), QStringLiteral("modo claro"),
                                    QStringLiteral("modo escuro"), QStringLiteral("modo branco"),
                                    QStringLiteral("aparencia"), QStringLiteral("fundo claro"),
                                    QStringLiteral("dark")});
    menu->addAction(action);

    QObject* context0 = mainWindow ? mainWindow : menu;
    connect(action, &QAction::toggled, context0,
            [](bool checked) { ThemeMode::instance()->applyGlobalStyle(checked ? 1 : 0, true); });

    QPointer<QAction> guarded(action);
    QPointer<QObject> window(mainWindow);
    connect(this, &ThemeMode::changed, context0, [guarded, window](bool light) {
        if (guarded) {
            const bool wasBlocked = guarded->blockSignals(true);
            guarded->setChecked(light);
            guarded->blockSignals(wasBlocked);
        }
        if (!window)
            return;
        const auto views = window->findChildren<QAbstractItemView*>();
        for (QAbstractItemView* view : views)
            view->viewport()->update();
        if (window->isWidgetType())
            static_cast<QWidget*>(window.data())->update();
    });
}

} // namespace qd::app
