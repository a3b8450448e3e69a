// The physician's key-image marks, kept in "imagens-chave.txt" in the data
// folder (one line per mark: study UID, TAB, series UID, TAB, image key).
#pragma once

#include <QString>

#include <set>
#include <string>
#include <vector>

namespace qd::app {

struct KeyImageEntry
{
    std::string studyUid;
    std::string seriesKey;
    std::string imageKey;
};

class KeyImageSet
{
public:
    // Binds the set to the file and reads it; a missing file gives no marks.
    void load(const QString& path);
    // Marks the image, or unmarks it when marked; saves. True when now marked.
    bool add(const std::string& imageKey, const std::string& seriesKey, const std::string& studyUid);
    // Writes the whole file in one step; true on success.
    bool save() const;
    bool contains(const std::string& imageKey) const { return keys_.count(imageKey) > 0; }
    std::vector<std::string> keysOfStudy(const std::string& studyUid) const;
    std::vector<KeyImageEntry> entries() const { return entries_; }
    const QString& path() const { return path_; }

private:
    QString path_;
    std::vector<KeyImageEntry> entries_;
    std::set<std::string> keys_;
};

} // namespace qd::app
