// The stored presentation (anonymous) mode: read once at start, written by
// the mode switch. An older store kept it under another key; that value is
// read once and moved over.
#pragma once

namespace qd::app {

inline constexpr char kPresentationKey[] = "apresentacao/modo";
inline constexpr char kOldPresentationKey[] = "apresentacao/ativo";

// The stored mode (false when none is stored). A value found only under the
// old key is moved to the new one and the old key removed.
bool readPresentationSetting();
void writePresentationSetting(bool on);

} // namespace qd::app
