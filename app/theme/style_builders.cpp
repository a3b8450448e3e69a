// The dark style vocabulary: one palette of greys, one accent teal, seven
// text tones and one set of pixel sizes, written into style-sheet texts.
#include "app/theme/style_builders.h"

#include <QDockWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

namespace qd::ui {
namespace {

// The recurring colours of the dark sheets, packed 0x00BBGGRR.
constexpr unsigned kText = 0xE8E8E8;
constexpr unsigned kSecondary = 0xCCCCCC;
constexpr unsigned kMuted = 0xA0A0A0;
constexpr unsigned kDisabledText = 0x707070;
constexpr unsigned kField = 0x171717;
constexpr unsigned kList = 0x1E1E1E;
constexpr unsigned kBrowserBar = 0x202020;
constexpr unsigned kToolsBar = 0x242424;
constexpr unsigned kAccentBox = 0x262626;
constexpr unsigned kButton = 0x2E2E2E;
constexpr unsigned kBorder = 0x333333;
constexpr unsigned kHover = 0x3A3A3A;
constexpr unsigned kHoverBorder = 0x585858;
constexpr unsigned kAccent = 0x7C7F1F;       // #1f7f7c
constexpr unsigned kAccentBright = 0xAAAE29; // #29aeaa
constexpr unsigned kOnAccent = 0xFFFFFF;
constexpr unsigned kError = 0x727AF0; // #f07a72

constexpr int kRadius = 6;
constexpr int kControlHeight = 26;
constexpr int kBoldWeight = 600;

QString n(unsigned packed)
{
    return rgbName(packed);
}

const char* const kBarProperty = "qdBarra";

} // namespace

QString px(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

QString rgbName(unsigned packed)
{
    return rgbColor(packed).name();
}

QColor rgbColor(unsigned packed)
{
    return QColor(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

unsigned toneRgb(int tone)
{
    switch (tone) {
    case 1:
        return 0xCCCCCC;
    case 2:
        return 0xA0A0A0;
    case 3:
        return 0x40A8E0;
    case 4:
        return 0x727AF0;
    case 5:
        return 0xAFD875;
    case 6:
        return 0xFFD08F;
    case 7:
        return 0xAAAE29;
    default:
        return kText;
    }
}

QString flatGradient(unsigned packed)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %1)")
        .arg(rgbName(packed));
}

QString labelStyle(int tone, int sizePx, bool bold)
{
    static const char* const toneNames[] = {"#cccccc", "#a0a0a0", "#e0a840", "#f07a72",
                                            "#75d8af", "#8fd0ff", "#29aeaa"};
    const int index = tone - 1;
    const QString colour = (index >= 0 && index <= 6) ? QString::fromLatin1(toneNames[index]) : n(kText);
    QString style = QStringLiteral("color: %1;").arg(colour);
    if (sizePx > 0)
        style += QStringLiteral(" font-size: %1;").arg(px(sizePx));
    if (bold)
        style += QStringLiteral(" font-weight: %1;").arg(kBoldWeight);
    return style;
}

QString fontSizeStyle(int sizePx)
{
    return QStringLiteral("font-size: %1;").arg(px(sizePx));
}

QString textColorStyle()
{
    return QStringLiteral("color: %1;").arg(n(kText));
}

QString emphasisStyle()
{
    return QStringLiteral("color: %1; font-weight: %2;").arg(n(kSecondary)).arg(kBoldWeight);
}

QString errorBorderStyle()
{
    return QStringLiteral("border: 1px solid %1;").arg(n(kError));
}

void applyCaptionStyle(QWidget* widget, int tone)
{
    if (widget)
        widget->setStyleSheet(labelStyle(tone, 11, false));
}

void applySmallCaptionStyle(QWidget* widget, int tone)
{
    if (widget)
        widget->setStyleSheet(labelStyle(tone, 10, false));
}

void applyToneStyle(QWidget* widget, int tone)
{
    if (widget)
        widget->setStyleSheet(labelStyle(tone, 0, false));
}

void applyBoldLabelStyle(QWidget* widget)
{
    if (widget)
        widget->setStyleSheet(labelStyle(0, 0, true));
}

void applyEmphasisStyle(QWidget* widget)
{
    if (widget)
        widget->setStyleSheet(emphasisStyle());
}

void applyButtonStyle(QWidget* widget)
{
    if (widget)
        widget->setStyleSheet(buttonStyleSheet(0));
}

void applyFormStyle(QWidget* widget, int flags)
{
    if (widget)
        widget->setStyleSheet(formStyleSheet(flags));
}

void applyErrorBorder(QWidget* widget, bool on)
{
    if (widget)
        widget->setStyleSheet(on ? errorBorderStyle() : QString());
}

void configureSideDock(QDockWidget* dock)
{
    if (!dock)
        return;
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
}

QString buttonStyleSheet(int flags)
{
    const bool both = flags & AlsoToolButtons;
    const QString base = both ? QStringLiteral("QPushButton, QToolButton") : QStringLiteral("QPushButton");
    const QString hover =
        both ? QStringLiteral("QPushButton:hover, QToolButton:hover") : QStringLiteral("QPushButton:hover");
    const QString checked = both ? QStringLiteral("QPushButton:checked, QToolButton:checked")
                                 : QStringLiteral("QPushButton:checked");
    const QString disabled = both ? QStringLiteral("QPushButton:disabled, QToolButton:disabled")
                                  : QStringLiteral("QPushButton:disabled");
    const QString bold =
        (flags & BoldButtons) ? QStringLiteral(" font-weight: %1;").arg(kBoldWeight) : QString();

    QString sheet =
        base + QStringLiteral(" { color: %1; background: %2; border: %8 solid %9; border-radius: %3; "
                              "padding: %4 %5; font-size: %6;%7 }")
                   .arg(n(kText), n(kButton), px(kRadius), px(2), px(8), px(12), bold, px(1), n(kBorder));
    sheet += hover + QStringLiteral(" { background: %1; border-color: %2; }").arg(n(kHover), n(kHoverBorder));
    sheet += checked + QStringLiteral(" { background: %1; border-color: %2; color: %3; }")
                           .arg(n(kAccent), n(kAccentBright), n(kOnAccent));
    sheet += disabled + QStringLiteral(" { color: %1; }").arg(n(kDisabledText));
    sheet += disabled + QStringLiteral(" { background: %1; border-color: %2; }").arg(n(kField), n(kBorder));
    return sheet;
}

QString formStyleSheet(int flags)
{
    QString sheet = buttonStyleSheet(flags);
    if (flags & FormLabels)
        sheet += QStringLiteral("QLabel, QCheckBox { color: %1; }").arg(n(kSecondary));
    if (flags & FormFields) {
        sheet +=
            QStringLiteral("QListWidget, QPlainTextEdit, QComboBox, QDoubleSpinBox, QSpinBox, QLineEdit { "
                           "color: %1; background: %2; border: 1px solid %3; border-radius: %4; }")
                .arg(n(kText), n(kField), n(kBorder), px(kRadius));
    }
    return sheet;
}

QString compactButtonStyleSheet()
{
    return QStringLiteral(
               "QPushButton { color: %1; background: %2; border: %8 solid %9; border-radius: %3; "
               "padding: %4 %5; font-size: %6; } QPushButton:hover { background: %7; border-color: "
               "%10; }")
        .arg(n(kText), n(kButton), px(kRadius), px(2), px(8), px(11), n(kHover), px(1), n(kBorder))
        .arg(n(kHoverBorder));
}

QString listStyleSheet()
{
    return QStringLiteral(
               "QListWidget { background: %1; color: %2; border: 1px solid %3; border-radius: %4; }"
               "QListWidget::item { padding: %5 %6; }"
               "QListWidget::item:selected { background: %7; color: %8; }")
        .arg(n(kList), n(kText), n(kBorder), px(kRadius), px(3), px(2), n(kAccent), n(kOnAccent));
}

QString transparentScrollStyle()
{
    return QStringLiteral("QScrollArea { background: transparent; } QScrollArea > QWidget > QWidget { "
                          "background: transparent; }");
}

QString transparentFrameStyle()
{
    return QStringLiteral("QFrame { border: 1px solid transparent; }");
}

QString frameBorderStyle(unsigned packed)
{
    return QStringLiteral("QFrame { border: 1px solid %1; }").arg(rgbName(packed));
}

QString paneNoticeStyle()
{
    return QStringLiteral("QLabel { color: %1; border: none; padding: %2; }").arg(n(kMuted), px(12));
}

QString accentFrameStyle(const QString& objectName)
{
    return QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4; }"
                          "QLabel { color: %5; border: none; }")
        .arg(objectName, n(kAccentBox), n(kAccentBright), px(kRadius), n(kText));
}

QString namedFrameBorderStyle(const QString& objectName)
{
    return QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: %3; }")
        .arg(objectName, n(kBorder), px(kRadius));
}

QString sectionTitleStyle(const QString& selector, int marginTop)
{
    const QString margin = marginTop > 0 ? QStringLiteral(" margin-top: %1;").arg(px(marginTop)) : QString();
    return QStringLiteral("%1 { color: %2; font-weight: %3;%4 }")
        .arg(selector, n(kText), QString::number(kBoldWeight), margin);
}

QString accentTintStyle(const QString& selector)
{
    const QString channels = QStringLiteral("%1,%2,%3").arg(41).arg(174).arg(170);
    return QStringLiteral(
               "%1 { background: rgba(%2,0.08); border: 1px solid rgba(%2,0.35); border-radius: %3; "
               "padding: %4; }")
        .arg(selector, channels, px(kRadius), px(6));
}

QString paneHeaderStyleSheet()
{
    return QStringLiteral(
               "qd--view--PaneHeader { background: %1; border: none; }"
               "QLabel { color: %2; font-size: %3; font-weight: %4; border: none; }"
               "QToolButton { color: %2; font-size: %3; border: 1px solid transparent; border-radius: %5; "
               "padding: 0 %6; qproperty-iconSize: %10 %10; }"
               "QToolButton:hover { background: %7; }"
               "QToolButton:checked { background: %8; color: %9; }")
        .arg(n(kList), n(kSecondary), px(11), QString::number(kBoldWeight), px(4), px(6), n(kButton),
             n(kAccent), n(kOnAccent))
        .arg(px(14));
}

QString toolsBarStyleSheet()
{
    return QStringLiteral("QToolBar#toolsBar { background: %1; padding: %2 %3; margin: 0px; border: none; "
                          "spacing: %2; }")
        .arg(n(kToolsBar), px(4), px(8));
}

QString toolsBarInnerStyleSheet()
{
    return QStringLiteral("QToolBar#toolsBarInner { background: transparent; border: none; padding: %1 0px; "
                          "spacing: %1; }QToolBar#toolsBarInner::separator { width: 1px; margin: %2 2px; }")
        .arg(px(4), px(8));
}

QString toolbarFieldStyleSheet()
{
    return QStringLiteral(
               "QLineEdit { background: %1; color: %2; border: %3 solid %4; border-radius: %5; "
               "padding: 0px %6; min-height: %7; max-height: %7; font-size: %8; margin-right: %6; } "
               "QLineEdit:focus { border-color: %9; }")
        .arg(n(kField), n(kText), px(1), n(kBorder), px(kRadius), px(4), px(kControlHeight), px(11),
             n(kAccentBright));
}

QString toolbarIconButtonStyleSheet(const QString& objectName)
{
    return QStringLiteral("QToolButton#%1 { border: %2 solid transparent; background: transparent; "
                          "border-radius: %3; padding: 0px; min-width: %4; max-width: %4; min-height: %4; "
                          "max-height: %4; }QToolButton#%1:hover { background: %5; border-color: %6; }")
        .arg(objectName, px(1), px(kRadius), px(kControlHeight), n(kButton), n(kBorder));
}

QString statusButtonStyleSheet()
{
    return QStringLiteral(
               "QToolButton { color: %1; font-size: %2; padding: 0px %3; border: none; background: "
               "transparent; }QToolButton:hover { color: %4; background: %5; border-radius: %6; }")
        .arg(n(kSecondary), px(11), px(4), n(kText), n(kButton), px(kRadius));
}

QString studyBrowserTopStyleSheet(const QString& fontFamily)
{
    const QString fontRule =
        fontFamily.isEmpty() ? QString() : QStringLiteral("font-family: '%1';").arg(fontFamily);
    return QStringLiteral(
               "QWidget#studyBrowserTop { background: %1; }"
               "QWidget#studyBrowserTop QToolButton { color: %2; border: none; padding: 0; %3 }"
               "QToolButton[papel=\"nav\"], QToolButton[papel=\"mini\"], QToolButton[papel=\"buscar\"] { "
               "border-radius: %4; color: %2; background: %5; border: %6 solid %7; }"
               "QToolButton[papel=\"buscar\"] { padding: 0 %8; }"
               "QToolButton[papel=\"nav\"]:hover, QToolButton[papel=\"mini\"]:hover, "
               "QToolButton[papel=\"buscar\"]:hover { background: %9; color: %10; }"
               "QToolButton[papel=\"nav\"]:disabled { background: %5; color: %11; }"
               "QToolButton[papel=\"mini\"]:checked { background: %12; border-color: %13; color: %10; }"
               "QFrame#browserPill { border-radius: %4; background: %14; border: %6 solid %7; }"
               "QLabel#buscarTexto { background: transparent; border: none; color: %2; font-size: %15; "
               "font-weight: %16; %3 }")
        .arg(n(kBrowserBar), n(kText), fontRule, px(kRadius), flatGradient(kButton), px(1), n(kBorder), px(8),
             flatGradient(kHover))
        .arg(n(kOnAccent), n(kDisabledText), flatGradient(kAccent), n(kAccentBright), n(kField), px(10),
             QString::number(kBoldWeight));
}

QString toolbarButtonStyleSheet()
{
    const QString prop = QString::fromLatin1(kBarProperty);
    QString sheet =
        QStringLiteral("QToolButton[%1=\"icone\"] { min-width: %2; max-width: %2; min-height: %2; "
                       "max-height: %2; padding: 0px; }")
            .arg(prop, px(kControlHeight));
    sheet += QStringLiteral("QToolButton[%1=\"texto\"] { min-height: %2; max-height: %2; padding: 0px %3; }")
                 .arg(prop, px(kControlHeight), px(8));
    sheet += QStringLiteral("QToolBar#toolsBarInner QToolButton[popupMode=\"1\"] { padding-right: %1; }")
                 .arg(px(16));
    return sheet;
}

void markToolbarButtons(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    const auto buttons = toolBar->findChildren<QToolButton*>();
    for (QToolButton* button : buttons) {
        if (button->parent() != toolBar)
            continue;
        const QString wanted = button->toolButtonStyle() == Qt::ToolButtonIconOnly ? QStringLiteral("icone")
                                                                                   : QStringLiteral("texto");
        if (button->property(kBarProperty).toString() == wanted)
            continue;
        button->setProperty(kBarProperty, wanted);
        if (button->testAttribute(Qt::WA_WState_Polished)) {
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
    }
}

} // namespace qd::ui
