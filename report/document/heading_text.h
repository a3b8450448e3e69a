// Recognising section headings of a report ("ACHADOS:", "Impressão", "Findings")
// by their folded text.
#pragma once

#include <QString>

namespace qd::app {

// The text decomposed, without accents, "-" and "_" read as blanks, in lower
// case and with white space collapsed: "IMPRESSÃO  Diagnóstica" → "impressao diagnostica".
QString foldHeadingText(const QString& text);
// The trimmed text without trailing ":" or "：" (each removal trimmed again).
QString stripHeadingColon(const QString& text);
// Whether the text is one of the known report section headings (pt, en, es).
bool isReportSectionHeading(const QString& text);

} // namespace qd::app
