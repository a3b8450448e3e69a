// Station finish: grid snapping of layouts and the rules for finished windows.
#include "app/theme/palettes.h"
#include "app/theme/station_finish.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace qd::ui;

QMargins margins(QLayout* layout)
{
    return layout->contentsMargins();
}

TEST(ThemeFinish, SnapsMarginsAndSpacingsToTheGrid)
{
    const std::pair<int, int> marginCases[] = {{-3, 0},  {1, 0},   {2, 4},   {3, 4},   {5, 4},
                                               {6, 4},   {7, 8},   {10, 8},  {11, 12}, {14, 12},
                                               {15, 16}, {20, 16}, {21, 24}, {100, 24}};
    for (auto [in, out] : marginCases)
        EXPECT_EQ(snapMargin(in), out) << in;
    const std::pair<int, int> spacingCases[] = {{-1, 8}, {6, 4}, {7, 8}, {14, 12}, {15, 16}, {0, 0}};
    for (auto [in, out] : spacingCases)
        EXPECT_EQ(snapSpacing(in), out) << in;

    QWidget w;
    auto* box = new QVBoxLayout(&w);
    box->setContentsMargins(1, 3, 5, 6);
    box->setSpacing(6);
    auto* nested = new QHBoxLayout;
    nested->setContentsMargins(7, 10, 11, 20);
    box->addLayout(nested);
    auto* child = new QWidget;
    auto* form = new QFormLayout(child);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(15);
    box->addWidget(child);
    auto* gridHolder = new QWidget;
    auto* grid = new QGridLayout(gridHolder);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(22);
    box->addWidget(gridHolder);
    auto* stackHolder = new QWidget;
    auto* stack = new QStackedLayout(stackHolder);
    stack->setContentsMargins(3, 3, 3, 3);
    box->addWidget(stackHolder);

    tidyLayouts(&w);
    EXPECT_EQ(margins(box), QMargins(0, 4, 4, 4));
    EXPECT_EQ(box->spacing(), 4);
    EXPECT_EQ(margins(nested), QMargins(8, 8, 12, 16));
    EXPECT_EQ(form->horizontalSpacing(), 12);
    EXPECT_EQ(form->verticalSpacing(), 16);
    EXPECT_EQ(grid->horizontalSpacing(), 4);
    EXPECT_EQ(grid->verticalSpacing(), 24);
    EXPECT_EQ(margins(stack), QMargins(3, 3, 3, 3));

    tidyLayout(nullptr);
    tidyLayouts(nullptr);
    installStationFinish(nullptr);
    markFinished(nullptr);
}

TEST(ThemeFinish, BarsAndMainWindowsKeepTheirLayouts)
{
    QToolBar bar;
    bar.layout()->setContentsMargins(3, 3, 3, 3);
    bar.layout()->setSpacing(3);
    tidyLayout(bar.layout());
    EXPECT_EQ(margins(bar.layout()), QMargins(3, 3, 3, 3));
    EXPECT_EQ(bar.layout()->spacing(), 3);

    QMainWindow window;
    const QMargins before = margins(window.layout());
    const int spacing = window.layout()->spacing();
    tidyLayouts(&window);
    EXPECT_EQ(margins(window.layout()), before);
    EXPECT_EQ(window.layout()->spacing(), spacing);
}

TEST(ThemeFinish, StationPanelGetsOneFilterAndRetidiesLaterAndOnShow)
{
    QWidget panel;
    auto* box = new QVBoxLayout(&panel);
    box->setSpacing(2);
    installStationFinish(&panel);
    EXPECT_EQ(box->spacing(), 8);
    EXPECT_TRUE(panel.property("qdEstacaoAcabada").toBool());
    installStationFinish(&panel);
    EXPECT_EQ(panel.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(),
              2); // layout + filter

    // Controls added after placement are tidied on the next turn of the loop.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(5, 5, 5, 5);
    box->addLayout(row);
    QCoreApplication::processEvents();
    EXPECT_EQ(margins(row), QMargins(4, 4, 4, 4));

    // And again when the panel is shown.
    auto* late = new QHBoxLayout;
    late->setSpacing(13);
    box->addLayout(late);
    panel.show();
    EXPECT_EQ(late->spacing(), 12);

    // A grid-layout panel gets snapped spacings but no spacing of 8.
    QWidget gridPanel;
    auto* grid = new QGridLayout(&gridPanel);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    installStationFinish(&gridPanel);
    EXPECT_EQ(grid->horizontalSpacing(), 4);
}

TEST(ThemeFinish, FinishRulesFixControlHeights)
{
    EXPECT_EQ(prefixSelectors("QLineEdit:focus, QComboBox:focus,QAbstractSpinBox:focus", "P "),
              "P QLineEdit:focus, P QComboBox:focus, P QAbstractSpinBox:focus");
    EXPECT_EQ(prefixSelectors("a,,b", "P "), "P a, P , P b");
    const QString sheet = stationFinishStyleSheet();
    EXPECT_TRUE(
        sheet.startsWith("*[qdAcabamento=\"true\"] QPushButton { min-height: 26px; max-height: 26px; "
                         "padding: 0px 16px; border-radius: 6px; border: 1px solid #333333; background: "
                         "#2e2e2e; color: #e8e8e8; }"));
    EXPECT_TRUE(
        sheet.contains("*[qdAcabamento=\"true\"] QPushButton:default:hover { border-color: #e8e8e8; }"));

    const QString saved = qApp->styleSheet();
    qApp->setStyleSheet(qd::app::applicationStyleSheet());
    {
        QWidget window;
        markFinished(&window);
        EXPECT_TRUE(window.property("qdAcabamento").toBool());
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("OK"));
        auto* field = new QLineEdit;
        auto* table = new QTableWidget(1, 1);
        auto* inTable = new QPushButton(QStringLiteral("x"));
        table->setCellWidget(0, 0, inTable);
        layout->addWidget(button);
        layout->addWidget(field);
        layout->addWidget(table);
        window.show();
        // 26 pixels inside the 1-pixel border, for buttons and fields alike.
        EXPECT_EQ(button->height(), 26 + 2);
        EXPECT_EQ(button->minimumHeight(), button->maximumHeight());
        EXPECT_EQ(field->maximumHeight(), 26 + 2);
        EXPECT_EQ(field->height(), 26 + 2);
        EXPECT_EQ(inTable->maximumHeight(), 16777215);

        QWidget plain;
        auto* plainButton = new QPushButton(QStringLiteral("OK"), &plain);
        plain.show();
        EXPECT_EQ(plainButton->maximumHeight(), QWIDGETSIZE_MAX);
    }
    qApp->setStyleSheet(saved);
}

} // namespace
