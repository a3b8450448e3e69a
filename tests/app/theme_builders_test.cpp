// Style-sheet builders, palettes and the dark application style sheet.
#include "app/theme/palettes.h"
#include "app/theme/style_builders.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace qd::ui;

TEST(ThemeBuilders, ValuesAndTones)
{
    EXPECT_EQ(px(26), "26px");
    EXPECT_EQ(px(-3), "-3px");
    EXPECT_EQ(rgbName(0x7C7F1F), "#1f7f7c");
    EXPECT_EQ(rgbName(0xFF40A8E0), "#e0a840"); // top byte ignored
    EXPECT_EQ(rgbColor(0xFF000000).alpha(), 255);
    EXPECT_EQ(flatGradient(0x2E2E2E),
              "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2e2e2e, stop:1 #2e2e2e)");

    const char* const tones[] = {"#e8e8e8", "#cccccc", "#a0a0a0", "#e0a840", "#f07a72",
                                 "#75d8af", "#8fd0ff", "#29aeaa", "#e8e8e8"};
    for (int tone = 0; tone <= 8; ++tone) {
        EXPECT_EQ(rgbName(toneRgb(tone)), tones[tone]) << tone;
        EXPECT_EQ(labelStyle(tone, 0, false), QStringLiteral("color: %1;").arg(tones[tone])) << tone;
    }
    EXPECT_EQ(labelStyle(-1, 0, false), "color: #e8e8e8;");
    EXPECT_EQ(labelStyle(7, 11, false), "color: #29aeaa; font-size: 11px;");
    EXPECT_EQ(labelStyle(1, -4, true), "color: #cccccc; font-weight: 600;");
    EXPECT_EQ(emphasisStyle(), "color: #cccccc; font-weight: 600;");
    EXPECT_EQ(errorBorderStyle(), "border: 1px solid #f07a72;");
}

TEST(ThemeBuilders, ApplyFunctionsReplaceTheSheetAndIgnoreNull)
{
    QLabel label;
    label.setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    applyBoldLabelStyle(&label);
    EXPECT_EQ(label.styleSheet(), "color: #e8e8e8; font-weight: 600;");
    applyCaptionStyle(&label, 2);
    EXPECT_EQ(label.styleSheet(), "color: #a0a0a0; font-size: 11px;");
    applySmallCaptionStyle(&label, 3);
    EXPECT_EQ(label.styleSheet(), "color: #e0a840; font-size: 10px;");
    applyErrorBorder(&label, true);
    EXPECT_EQ(label.styleSheet(), "border: 1px solid #f07a72;");
    applyErrorBorder(&label, false);
    EXPECT_TRUE(label.styleSheet().isEmpty());

    applyCaptionStyle(nullptr, 1);
    applyFormStyle(nullptr, 5);
    configureSideDock(nullptr);
    markToolbarButtons(nullptr);

    QDockWidget dock;
    configureSideDock(&dock);
    EXPECT_EQ(dock.allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(dock.features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
}

TEST(ThemeBuilders, ButtonAndFormSheets)
{
    EXPECT_EQ(
        buttonStyleSheet(0),
        "QPushButton { color: #e8e8e8; background: #2e2e2e; border: 1px solid #333333; border-radius: 6px; "
        "padding: 2px 8px; font-size: 12px; }"
        "QPushButton:hover { background: #3a3a3a; border-color: #585858; }"
        "QPushButton:checked { background: #1f7f7c; border-color: #29aeaa; color: #ffffff; }"
        "QPushButton:disabled { color: #707070; }"
        "QPushButton:disabled { background: #171717; border-color: #333333; }");
    const QString both = buttonStyleSheet(2 | 8);
    EXPECT_TRUE(both.startsWith("QPushButton, QToolButton { "));
    EXPECT_TRUE(both.contains("font-size: 12px; font-weight: 600; }QPushButton:hover, QToolButton:hover {"));
    EXPECT_EQ(both.count("QToolButton"), 5);

    EXPECT_EQ(formStyleSheet(0), buttonStyleSheet(0));
    const QString labelRule = "QLabel, QCheckBox { color: #cccccc; }";
    const QString fieldRule =
        "QListWidget, QPlainTextEdit, QComboBox, QDoubleSpinBox, QSpinBox, QLineEdit { color: "
        "#e8e8e8; background: #171717; border: 1px solid #333333; border-radius: 6px; }";
    EXPECT_EQ(formStyleSheet(5), buttonStyleSheet(5) + labelRule + fieldRule);
}

TEST(ThemeBuilders, TemplatesAreFilledCompletely)
{
    EXPECT_EQ(sectionTitleStyle("QLabel#t", 0), "QLabel#t { color: #e8e8e8; font-weight: 600; }");
    EXPECT_EQ(sectionTitleStyle("QLabel#t", 8),
              "QLabel#t { color: #e8e8e8; font-weight: 600; margin-top: 8px; }");
    EXPECT_EQ(accentTintStyle("QFrame"), "QFrame { background: rgba(41,174,170,0.08); border: 1px solid "
                                         "rgba(41,174,170,0.35); border-radius: 6px; padding: 6px; }");
    EXPECT_EQ(
        compactButtonStyleSheet(),
        "QPushButton { color: #e8e8e8; background: #2e2e2e; border: 1px solid #333333; border-radius: 6px; "
        "padding: 2px 8px; font-size: 11px; } QPushButton:hover { background: #3a3a3a; border-color: "
        "#585858; }");
    EXPECT_TRUE(paneHeaderStyleSheet().contains("qproperty-iconSize: 14px 14px; }"));

    const QString browser = studyBrowserTopStyleSheet(QString());
    EXPECT_TRUE(browser.contains(
        "QWidget#studyBrowserTop QToolButton { color: #e8e8e8; border: none; padding: 0;  }"));
    EXPECT_TRUE(browser.contains("font-weight: 600;  }"));
    EXPECT_TRUE(
        browser.contains("QToolButton[papel=\"mini\"]:checked { background: qlineargradient(x1:0, y1:0, "
                         "x2:0, y2:1, stop:0 #1f7f7c, stop:1 #1f7f7c); border-color: #29aeaa; color: "
                         "#ffffff; }"));
    EXPECT_EQ(studyBrowserTopStyleSheet("Inter").count("font-family: 'Inter';"), 2);

    const QRegularExpression leftover(QStringLiteral("%\\d"));
    for (const QString& sheet :
         {compactButtonStyleSheet(), listStyleSheet(), paneHeaderStyleSheet(), toolsBarStyleSheet(),
          toolsBarInnerStyleSheet(), toolbarFieldStyleSheet(), toolbarIconButtonStyleSheet("b"),
          statusButtonStyleSheet(), browser, toolbarButtonStyleSheet(), accentFrameStyle("f"),
          namedFrameBorderStyle("f"), paneNoticeStyle(), frameBorderStyle(0x333333)})
        EXPECT_FALSE(sheet.contains(leftover)) << sheet.toStdString();
}

TEST(ThemeBuilders, MarkToolbarButtonsTagsOnlyTheBarsOwnButtons)
{
    QToolBar bar;
    auto* icon = new QToolButton(&bar);
    icon->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto* text = new QToolButton(&bar);
    text->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* holder = new QWidget(&bar);
    auto* nested = new QToolButton(holder);
    bar.addWidget(holder);
    bar.setStyleSheet(toolbarButtonStyleSheet());
    bar.show();

    markToolbarButtons(&bar);
    EXPECT_EQ(icon->property("qdBarra").toString(), "icone");
    EXPECT_EQ(text->property("qdBarra").toString(), "texto");
    EXPECT_FALSE(nested->property("qdBarra").isValid());
    // A polished button is re-polished, so the fixed-size rules apply at once
    // (26px of content; Qt adds the border around it).
    EXPECT_EQ(icon->minimumHeight(), icon->maximumHeight());
    EXPECT_EQ(icon->maximumWidth(), icon->maximumHeight());
    EXPECT_GE(icon->maximumHeight(), 26);
    EXPECT_LE(icon->maximumHeight(), 30);
    EXPECT_EQ(text->maximumHeight(), icon->maximumHeight());
    EXPECT_EQ(text->maximumWidth(), QWIDGETSIZE_MAX);

    text->setToolButtonStyle(Qt::ToolButtonIconOnly);
    markToolbarButtons(&bar);
    EXPECT_EQ(text->property("qdBarra").toString(), "icone");
    EXPECT_EQ(text->maximumWidth(), icon->maximumWidth());
}

TEST(ThemePalettes, DarkAndLightPalettes)
{
    const QPalette dark = qd::app::darkPalette();
    EXPECT_EQ(dark.color(QPalette::Window).name(), "#242424");
    EXPECT_EQ(dark.color(QPalette::Dark).name(), "#1b1b1b");
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        EXPECT_EQ(dark.color(QPalette::Disabled, role).name(), "#727272");
        EXPECT_EQ(dark.color(QPalette::Active, role).name(), "#e8e8e8");
        EXPECT_EQ(dark.color(QPalette::Inactive, role).name(), "#e8e8e8");
    }
    EXPECT_EQ(dark.color(QPalette::Highlight).name(), "#1f7f7c");
    EXPECT_EQ(dark.color(QPalette::PlaceholderText).name(), "#a0a0a0");

    const QPalette light = qd::app::lightPalette();
    EXPECT_EQ(light.color(QPalette::Window).name(), "#aab0b7");
    EXPECT_EQ(light.color(QPalette::Light).name(), "#ffffff");
    EXPECT_EQ(light.color(QPalette::Disabled, QPalette::Text).name(), "#5c646c");
    EXPECT_EQ(light.color(QPalette::Highlight).name(), "#03332f");
}

TEST(ThemePalettes, ApplicationStyleSheet)
{
    const QString sheet = qd::app::applicationStyleSheet();
    EXPECT_TRUE(
        sheet.startsWith("\nQMainWindow::separator { background: #333333; width: 1px; height: 1px; }\n"));
    EXPECT_TRUE(
        sheet.contains("QToolBar QToolButton { color: #e8e8e8; border: 1px solid #333333; border-radius: "
                       "6px; padding: 1px; min-width: 22px; min-height: 22px;\n  background: "
                       "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2e2e2e, stop:1 #2e2e2e); }\n"));
    EXPECT_TRUE(
        sheet.contains("QToolBar QToolButton:checked, QToolBar QToolButton:pressed { color: #ffffff; "
                       "border-color: #29aeaa; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 "
                       "#1f7f7c, stop:1 #1f7f7c); }\n"));
    EXPECT_TRUE(sheet.contains("QToolBar QToolButton[popupMode=\"1\"] { padding-right: 16px; }\n"));
    EXPECT_TRUE(sheet.contains("\nQPushButton:hover { border-color: #585858; background: #3a3a3a; }\n"));
    EXPECT_TRUE(sheet.contains("\nQMenu::item:disabled { color: #707070; }\n"));
    EXPECT_TRUE(
        sheet.contains("\nQLabel#patientHeader { background: #202020; padding: 8px 8px; border-bottom: 1px "
                       "solid #333333; }\n"));
    EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("%\\d"))));
    // The tool-bar button rules and the finish rules close the sheet.
    EXPECT_TRUE(sheet.contains("\n" + toolbarButtonStyleSheet()));
    EXPECT_TRUE(sheet.endsWith("{ subcontrol-origin: margin; left: 8px; padding: 0px 4px; }"));
}

} // namespace
