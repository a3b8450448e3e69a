// Texts and fonts shared by the study preview's painted pieces: decimal
// numbers with the user's separator, the preview font and DICOM text cleaning.
#pragma once

#include <QFont>
#include <QString>

#include <string>

class QWidget;

namespace qd::app {

// Fixed-point text with `decimals` decimals whose point is the first
// character of the application property "qdSeparadorDecimal" ("," when unset).
QString decimalText(double value, int decimals);

// The preview family, settled once per process: the first of the bundled
// Inter faces that registers, else empty (the widget's own family stays).
QString previewFontFamily();
// The widget's font in the preview family at a whole pixel size and weight.
QFont previewFont(const QWidget* widget, int weight, double pixelSize);

// The report checks' cleaning ("^" to a space, outer spaces off, Latin-1
// read when the text is not UTF-8), as a QString for the preview's texts.
std::string cleanDicomText(const std::string& text);
QString cleanDicomQString(const std::string& text);

} // namespace qd::app
