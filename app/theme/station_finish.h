// Station finish: snaps layout margins and spacings to the station grid
// (0, 4, 8, 12, 16, 24 px) and supplies the style rules for windows marked
// as finished (qdAcabamento), which the application style sheet carries.
#pragma once

#include <QString>

class QLayout;
class QWidget;

namespace qd::ui {

// The grid value for a layout spacing; a negative (unset) spacing gives 8.
int snapSpacing(int spacing);
// The grid value for a layout margin.
int snapMargin(int margin);

// Snaps one layout's margins and spacings (tool bars, status bars, main
// windows and stacked layouts are left alone). Null is ignored.
void tidyLayout(QLayout* layout);
// Snaps the widget's layout and every layout below the widget.
void tidyLayouts(QWidget* widget);
// Station panels: tidies now, on the next turn of the event loop and each
// time the panel is shown.
void installStationFinish(QWidget* panel);
// Marks a window for the finish rules; call before adding its controls.
void markFinished(QWidget* widget);

QString stationFinishStyleSheet();
// Puts prefix in front of every selector of a comma-separated list.
QString prefixSelectors(const QString& selectors, const QString& prefix);

} // namespace qd::ui
