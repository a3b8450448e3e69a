// The layout snapshot of a study (grid, reconstruction mode, frames with
// slice, window and zoom) and its per-study store in the settings, read
// strictly: a stored text that does not parse is ignored whole.
#pragma once

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qd::app::session {

struct Frame
{
    QString series; // series instance UID; empty for an empty frame
    int slice = 0;
    double windowWidth = 0.0;
    double windowCenter = 0.0;
    std::optional<double> zoom; // fitting scale ÷ parallel scale
    std::optional<std::array<double, 3>> centre;
};

struct Layout
{
    int rows = 1;
    int columns = 1;
    QString reconstruction; // "", "mpr", "mpr3d", "3d", "cine"
    QString asymmetric;
    int active = 0;
    std::vector<Frame> frames;
    QString study; // the study instance UID it was saved for
};

QJsonObject toJson(const Layout& layout);
// Nothing when a field has the wrong type or a value is not finite.
std::optional<Layout> fromJson(const QJsonObject& object);

// Snapshots kept at most; the oldest saved ones go first.
constexpr int kMaxStoredWorkspaces = 300;

// Under the settings group "workspace/estudos/" + key.
void saveStudyWorkspace(const QString& key, const Layout& layout);
// Nothing for a missing key or a stored text that does not parse (logged).
std::optional<Layout> loadStudyWorkspace(const QString& key);

// The key of a window's snapshot: the study UID, and for a monitor window
// "#tela-" and the screen name with every character that is not a letter or
// a digit turned into "_".
QString workspaceKey(const QString& studyUid, bool monitorWindow, const QString& screenName);

} // namespace qd::app::session
