// Application palettes and the dark application-wide style sheet (tool bars,
// docks, tabs, item views, fields, buttons, menus, bars and tooltips).
#include "app/theme/palettes.h"

#include "app/theme/station_finish.h"
#include "app/theme/style_builders.h"

#include <QColor>

namespace qd::app {
namespace {

QColor hex(const char* name)
{
    return QColor(QLatin1String(name));
}

// QColor::darker as Qt 6 computes it, on the 8-bit HSV value: Qt 5's
// 16-bit arithmetic rounds #242424 at factor 130 to #1c1c1c, not #1b1b1b.
QColor darker(const QColor& colour, int factor)
{
    int h = 0;
    int s = 0;
    int v = 0;
    int a = 0;
    colour.getHsv(&h, &s, &v, &a);
    return QColor::fromHsv(h, s, (v * 100) / factor, a).toRgb();
}

QString flat(const char* name)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %1)")
        .arg(hex(name).name());
}

} // namespace

QPalette darkPalette()
{
    QPalette p;
    p.setBrush(QPalette::Window, hex("#242424"));
    p.setBrush(QPalette::WindowText, hex("#e8e8e8"));
    p.setBrush(QPalette::Base, hex("#202020"));
    p.setBrush(QPalette::AlternateBase, hex("#2e2e2e"));
    p.setBrush(QPalette::ToolTipBase, hex("#2e2e2e"));
    p.setBrush(QPalette::ToolTipText, hex("#e8e8e8"));
    p.setBrush(QPalette::PlaceholderText, hex("#a0a0a0"));
    p.setBrush(QPalette::Text, hex("#e8e8e8"));
    p.setBrush(QPalette::Button, hex("#2e2e2e"));
    p.setBrush(QPalette::ButtonText, hex("#e8e8e8"));
    p.setBrush(QPalette::BrightText, QColor(Qt::white));
    p.setBrush(QPalette::Highlight, hex("#1f7f7c"));
    p.setBrush(QPalette::HighlightedText, QColor(Qt::white));
    p.setBrush(QPalette::Link, hex("#29aeaa"));
    p.setBrush(QPalette::Mid, hex("#333333"));
    p.setBrush(QPalette::Dark, darker(hex("#242424"), 130));
    const QColor disabledText = darker(hex("#a0a0a0"), 140);
    p.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return p;
}

QPalette lightPalette()
{
    QPalette p;
    p.setBrush(QPalette::Window, hex("#aab0b7"));
    p.setBrush(QPalette::WindowText, hex("#0b0d0f"));
    p.setBrush(QPalette::Base, hex("#bec3c9"));
    p.setBrush(QPalette::AlternateBase, hex("#b3b9bf"));
    p.setBrush(QPalette::ToolTipBase, hex("#bec3c9"));
    p.setBrush(QPalette::ToolTipText, hex("#0b0d0f"));
    p.setBrush(QPalette::PlaceholderText, hex("#22272c"));
    p.setBrush(QPalette::Text, hex("#0b0d0f"));
    p.setBrush(QPalette::Button, hex("#b0b6bc"));
    p.setBrush(QPalette::ButtonText, hex("#0b0d0f"));
    p.setBrush(QPalette::BrightText, QColor(Qt::white));
    p.setBrush(QPalette::Highlight, hex("#03332f"));
    p.setBrush(QPalette::HighlightedText, QColor(Qt::white));
    p.setBrush(QPalette::Link, hex("#03332f"));
    p.setBrush(QPalette::Mid, hex("#6c757f"));
    p.setBrush(QPalette::Dark, darker(hex("#6c757f"), 130));
    p.setBrush(QPalette::Light, QColor(Qt::white));
    const QColor disabledText = hex("#5c646c");
    p.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    p.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return p;
}

QString applicationStyleSheet()
{
    const QString line = hex("#333333").name();
    const QString bar = hex("#202020").name();
    const QString raised = hex("#2e2e2e").name();
    const QString text = hex("#e8e8e8").name();
    const QString muted = hex("#a0a0a0").name();
    const QString disabled = hex("#707070").name();
    const QString accent = hex("#29aeaa").name();
    const QString accentDark = hex("#1f7f7c").name();
    const QString white = hex("#ffffff").name();
    const QString radius = qd::ui::px(6);

    // Tool bars and main-window separators.
    QString sheet =
        QStringLiteral(
            "\nQMainWindow::separator { background: %1; width: 1px; height: 1px; }\n"
            "QToolBar { background: %2; border: none; padding: 6px 4px; spacing: 1px; }\n"
            "QToolBar::separator { background: %1; width: 1px; margin: %3 %4; }\n"
            "QToolBar QToolButton { color: %5; border: 1px solid %1; border-radius: %6; padding: 1px; "
            "min-width: 22px; min-height: 22px;\n  background: %7; }\n"
            "QToolBar QToolButton:hover { background: %8; border-color: %9; }\n")
            .arg(line, bar, qd::ui::px(8), qd::ui::px(4), text, radius, flat("#2e2e2e"), flat("#3a3a3a"),
                 hex("#585858").name());

    // Tool-bar button states and their menus.
    sheet += QStringLiteral(
                 "QToolBar QToolButton:checked, QToolBar QToolButton:pressed { color: %1; border-color: "
                 "%2; background: %3; }\n"
                 "QToolBar QToolButton:disabled { background: %4; color: %5; }\n"
                 "QToolBar QToolButton::menu-indicator { image: none; width: 0; }\n"
                 "QToolBar QToolButton[popupMode=\"1\"] { padding-right: 16px; }\n"
                 "QToolBar QToolButton::menu-button { border: none; width: 14px; }\n"
                 "QToolBar QToolButton::menu-arrow { image: url(:/icones-lt/chevron-down); width: "
                 "10px; height: 10px; }\n")
                 .arg(white, accent, flat("#1f7f7c"), flat("#171717"), disabled);

    // Tool buttons everywhere and dock titles (custom title bars are named
    // "qdDockTitle").
    sheet +=
        QStringLiteral("QToolButton { color: %1; border: 1px solid transparent; border-radius: %2; padding: "
                       "3px 6px; }\n"
                       "QToolButton:hover { background: %3; }\n"
                       "QToolButton:checked { background: rgba(41,174,170,0.22); border-color: %4; color: "
                       "white; }\n"
                       "QToolButton:pressed { background: %5; }\n"
                       "QDockWidget { color: %6; font-weight: 600; }\n"
                       "QDockWidget::title { background: %7; padding: %8 %9; border-bottom: 1px solid %5; }\n"
                       "QWidget#qdDockTitle { background: %7; border-bottom: 1px solid %5; color: %6; }\n")
            .arg(text, radius, raised, accent, line, muted, bar, qd::ui::px(4), qd::ui::px(8));

    // Tabs, headers, item views, inputs and push buttons.
    sheet +=
        QStringLiteral("QTabBar::tab { background: %1; color: %2; padding: 6px 14px; border: none; "
                       "border-bottom: 2px solid transparent; }\n"
                       "QTabBar::tab:selected { color: %3; border-bottom-color: %4; }\n"
                       "QHeaderView::section { background: %1; color: %2; border: none; border-bottom: 1px "
                       "solid %5; padding: 4px 6px; }\n"
                       "QTreeView, QListView, QTableView { border: none; outline: 0; }\n"
                       "QTreeView::item, QTableView::item { padding: 3px 2px; }\n"
                       "QTreeView::item:hover, QListView::item:hover { background: %6; }\n"
                       "QLineEdit, QSpinBox, QComboBox { background: %6; border: 1px solid %5; "
                       "border-radius: %7; padding: 4px 8px; selection-background-color: %8; }\n"
                       "QLineEdit:focus, QSpinBox:focus, QComboBox:focus { border-color: %4; }\n"
                       "QPushButton { background: %6; border: 1px solid %5; border-radius: %7; padding: 5px "
                       "14px; }\n"
                       "QPushButton:hover { border-color: %10; background: %11; }\n"
                       "QPushButton:default { background: %8; border-color: %4; color: %9; }\n")
            .arg(bar, muted, text, accent, line, raised, radius, accentDark, white)
            .arg(hex("#585858").name(), hex("#3a3a3a").name());

    // Menu bar and menus.
    sheet +=
        QStringLiteral("QMenuBar { background: %1; }\n"
                       "QMenuBar::item { padding: %2 %3; }\n"
                       "QMenuBar::item:selected { background: %4; border-radius: %5; }\n"
                       "QMenu { background: %1; border: 1px solid %6; padding: %2; }\n"
                       "QMenu::item { padding: %2 %7; border-radius: %5; }\n"
                       "QMenu::item:selected { background: %8; color: %9; }\n"
                       "QMenu::item:disabled { color: %10; }\n"
                       "QMenu::separator { height: 1px; background: %6; margin: %2 %3; }\n")
            .arg(bar, qd::ui::px(4), qd::ui::px(8), raised, radius, line, qd::ui::px(24), accentDark, white)
            .arg(disabled);

    // Status bar, progress and scroll bars, tooltips and the patient header.
    sheet +=
        QStringLiteral(
            "QStatusBar { background: %1; color: %2; border-top: 1px solid %3; }\n"
            "QStatusBar::item { border: none; }\n"
            "QProgressBar { background: %4; border: none; border-radius: 4px; height: 8px; "
            "text-align: center; color: transparent; }\n"
            "QProgressBar::chunk { background: %5; border-radius: 4px; }\n"
            "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }\n"
            "QScrollBar::handle:vertical { background: %3; border-radius: 5px; min-height: 30px; }\n"
            "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }\n"
            "QScrollBar::handle:horizontal { background: %3; border-radius: 5px; min-width: 30px; "
            "}\n"
            "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
            "QToolTip { background: %6; color: %7; border: 1px solid %3; padding: %8 %9; }\n"
            "QLabel#patientHeader { background: %1; padding: %9 %9; border-bottom: 1px solid %3; }\n")
            .arg(bar, muted, line, raised, accent, hex("#0f0f0f").name(), text, qd::ui::px(4), qd::ui::px(8));

    sheet += qd::ui::toolbarButtonStyleSheet();
    sheet += qd::ui::stationFinishStyleSheet();
    return sheet;
}

} // namespace qd::app
