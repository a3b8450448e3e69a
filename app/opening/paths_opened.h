// The completion that adds opened paths to the local study database once the
// study is on screen: folders and DICOMDIR folders by folder, loose files as
// one "manual" import, archives left to their own opening.
#pragma once

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace qd::app {

class DatabasePanel;

// Copies share one flag, so the import happens at most once per opening
// however often the completion is called; the caller's `done` is always
// called with the outcome. A study list gone meanwhile (its window closed) or
// a failed opening imports nothing.
struct PathsOpened
{
    PathsOpened(DatabasePanel* panel, QStringList paths, std::function<void(bool)> done);
    void operator()(bool ok) const;

    QPointer<DatabasePanel> panel;
    QStringList paths;
    std::shared_ptr<bool> once;
    std::function<void(bool)> done;
};

} // namespace qd::app
