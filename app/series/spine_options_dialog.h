// The small dialog of the spine labelling options (region, placement and the
// automatic labelling when a spine exam's sagittal opens).
#pragma once

class QDialog;
class QWidget;

namespace qd::app {

// The dialog, filled from the settings; accepting it writes them, rejecting
// writes nothing. The caller runs and deletes it.
QDialog* makeSpineLabelingDialog(QWidget* parent);
// Runs that dialog modally.
void showSpineLabelingOptions(QWidget* parent);

} // namespace qd::app
