// How an item of the tools bar is named in the saved arrangement (its key),
// the earlier menu texts that still name today's commands, and the ordering
// of a bar by a list of keys.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QAction;
class QObject;

namespace qd::app {

namespace menulayout {
// Drops "&", trims and translates a menu text in the menu-layout context.
QString translateMenuText(const QString& text);
} // namespace menulayout

namespace toolsbar {

// The key of a bar item: empty for separators and internal items; the stored
// key of a button without command; else the command's text without "&".
QString barItemKey(QAction* item);
// A stored or looked-up text in today's words: an earlier menu text becomes
// the current one, then "&" goes, it is trimmed and translated.
QString canonicalActionText(const QString& text);
// A text without "&" and without the count " (n)" some entries carry.
QString withoutCount(const QString& text);
// The first action under `root` whose text, without "&" and counts, is the
// canonical form of `text`; logs a warning (unless `warn` is false) and
// gives null when none.
QAction* findActionByText(QObject* root, const QString& text, bool warn = true);
// The first plain command under `root` (no widget action, separator or
// submenu entry) whose text without "&" is the canonical form of `text`.
QAction* findPlainActionByText(QObject* root, const QString& text);
// The short label of a text button: before the first "(", then before the
// first " — ", without "..." and trimmed.
QString shortButtonText(const QString& text);

// The order of items (by their keys, empty for items without key) after
// ordering by `wanted` (canonical keys): the listed items first in list
// order, every other item right after the item that precedes it on the bar.
// Returns indices into `itemKeys`.
std::vector<int> orderByKeys(const QStringList& itemKeys, const QStringList& wanted);

} // namespace toolsbar
} // namespace qd::app
