// One look for station panels and settings windows without changes to their
// own code: grid-snapped layouts and uniform control heights.
#include "app/theme/station_finish.h"

#include "app/theme/style_builders.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QMainWindow>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QToolBar>
#include <QVariant>
#include <QWidget>

namespace qd::ui {
namespace {

const char* const kFinishedProperty = "qdAcabamento";
const char* const kStationFinishedProperty = "qdEstacaoAcabada";

void finishPanel(QWidget* panel)
{
    tidyLayouts(panel);
    if (auto* box = qobject_cast<QBoxLayout*>(panel->layout()))
        box->setSpacing(8);
}

// Re-tidies its panel whenever the panel is shown; owned by the panel.
class StationFinish : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched && event->type() == QEvent::Show && watched->isWidgetType())
            finishPanel(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

int snapMargin(int margin)
{
    if (margin < 2)
        return 0;
    if (margin <= 4)
        return 4;
    static const int grid[] = {4, 8, 12, 16, 24};
    int best = grid[0];
    long bestDistance = long(margin - best) * (margin - best);
    for (int value : grid) {
        const long distance = long(margin - value) * (margin - value);
        if (distance < bestDistance) {
            best = value;
            bestDistance = distance;
        }
    }
    return best;
}

int snapSpacing(int spacing)
{
    return spacing < 0 ? 8 : snapMargin(spacing);
}

void tidyLayout(QLayout* layout)
{
    if (!layout || qobject_cast<QStackedLayout*>(layout))
        return;
    QWidget* owner = layout->parentWidget();
    if (qobject_cast<QToolBar*>(owner) || qobject_cast<QStatusBar*>(owner) ||
        qobject_cast<QMainWindow*>(owner))
        return;

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    layout->getContentsMargins(&left, &top, &right, &bottom);
    const int l = snapMargin(left);
    const int t = snapMargin(top);
    const int r = snapMargin(right);
    const int b = snapMargin(bottom);
    if (l != left || t != top || r != right || b != bottom)
        layout->setContentsMargins(l, t, r, b);

    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->setHorizontalSpacing(snapSpacing(grid->horizontalSpacing()));
        grid->setVerticalSpacing(snapSpacing(grid->verticalSpacing()));
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        form->setHorizontalSpacing(snapSpacing(form->horizontalSpacing()));
        form->setVerticalSpacing(snapSpacing(form->verticalSpacing()));
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        box->setSpacing(snapSpacing(box->spacing()));
    }
}

void tidyLayouts(QWidget* widget)
{
    if (!widget)
        return;
    tidyLayout(widget->layout());
    const auto layouts = widget->findChildren<QLayout*>();
    for (QLayout* layout : layouts)
        tidyLayout(layout);
}

void installStationFinish(QWidget* panel)
{
    if (!panel)
        return;
    finishPanel(panel);
    if (!panel->property(kStationFinishedProperty).toBool()) {
        panel->setProperty(kStationFinishedProperty, true);
        panel->installEventFilter(new StationFinish(panel));
    }
    // Stations add controls after they are placed; tidy those too.
    QTimer::singleShot(0, panel, [panel] { finishPanel(panel); });
}

void markFinished(QWidget* widget)
{
    if (widget)
        widget->setProperty(kFinishedProperty, true);
}

QString prefixSelectors(const QString& selectors, const QString& prefix)
{
    QStringList parts = selectors.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (QString& part : parts)
        part = prefix + part.trimmed();
    return parts.join(QStringLiteral(", "));
}

QString stationFinishStyleSheet()
{
    const QString prefix = QStringLiteral("*[%1=\"true\"] ").arg(QString::fromLatin1(kFinishedProperty));
    auto rule = [&](const char* selectors, const QString& body) {
        return prefixSelectors(QString::fromLatin1(selectors), prefix) + body;
    };
    const QString height = px(26);
    const QString radius = px(6);
    const QString border = px(1);
    const QString line = rgbName(0x333333);

    QString sheet;
    sheet += rule("QPushButton",
                  QStringLiteral(" { min-height: %1; max-height: %1; padding: 0px %2; border-radius: "
                                 "%3; border: %4 solid %5; background: %6; color: %7; }")
                      .arg(height, px(16), radius, border, line, rgbName(0x2E2E2E), rgbName(0xE8E8E8)));
    sheet += rule(
        "QPushButton:hover",
        QStringLiteral(" { border-color: %1; background: %2; }").arg(rgbName(0x585858), rgbName(0x3A3A3A)));
    sheet += rule("QPushButton:default", QStringLiteral(" { background: %1; border-color: %2; color: %3; }")
                                             .arg(rgbName(0x7C7F1F), rgbName(0xAAAE29), rgbName(0xFFFFFF)));
    sheet +=
        rule("QPushButton:default:hover", QStringLiteral(" { border-color: %1; }").arg(rgbName(0xE8E8E8)));
    sheet += rule("QPushButton:disabled", QStringLiteral(" { background: %1; border-color: %2; color: %3; }")
                                              .arg(rgbName(0x171717), line, rgbName(0x707070)));
    sheet +=
        rule("QLineEdit, QComboBox, QAbstractSpinBox, QDateEdit",
             QStringLiteral(" { min-height: %1; max-height: %1; padding: 0px %2; border-radius: %3; border: "
                            "%4 solid %5; }")
                 .arg(height, px(8), radius, border, line));
    sheet += rule("QLineEdit:focus, QComboBox:focus, QAbstractSpinBox:focus",
                  QStringLiteral(" { border-color: %1; }").arg(rgbName(0xAAAE29)));
    sheet +=
        rule("QAbstractItemView QPushButton, QAbstractItemView QComboBox, QAbstractItemView QLineEdit, "
             "QAbstractItemView QAbstractSpinBox",
             QStringLiteral(" { min-height: 0px; max-height: 16777215px; padding: 0px %1; }").arg(px(4)));
    sheet += rule("QTabBar::tab", QStringLiteral(" { padding: %1 %2; }").arg(px(4), px(16)));
    sheet += rule("QHeaderView::section", QStringLiteral(" { padding: %1 %2; }").arg(px(4), px(8)));
    sheet += rule("QCheckBox, QRadioButton", QStringLiteral(" { spacing: %1; }").arg(px(8)));
    sheet += rule("QGroupBox", QStringLiteral(" { border: %1 solid %2; border-radius: %3; margin-top: %4; "
                                              "padding-top: %5; }")
                                   .arg(border, line, radius, px(12), px(8)));
    sheet +=
        rule("QGroupBox::title",
             QStringLiteral(" { subcontrol-origin: margin; left: %1; padding: 0px %2; }").arg(px(8), px(4)));
    return sheet;
}

} // namespace qd::ui
