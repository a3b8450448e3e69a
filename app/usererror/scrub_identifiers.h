// Removing what could identify a patient from free text before it leaves the
// exam (teaching cases, second opinions, error details for the log).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qd::app::usererror {

// Lower case without accents ("^" becomes a blank); sourceMap, when given,
// receives for each folded character the position of its source character.
QString foldText(const QString& text, QList<int>* sourceMap = nullptr);

// Occurrences (start, end exclusive) of a folded term in a folded text that
// do not run into a neighbouring letter or digit run.
QList<QPair<int, int>> findTerm(const QString& foldedText, const QString& foldedTerm);

// The text without header and signature lines, given terms, e-mail
// addresses, CPF and CRM numbers, phones, long digit runs ("[removido]") and
// dates ("[data]"), trimmed. Placeholders "@@ipN@@" pass through untouched.
QString scrubIdentifiers(const QString& text, const QStringList& extraTerms);

} // namespace qd::app::usererror
