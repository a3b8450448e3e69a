// The key-image marks and their file.
#include "app/keyimages/key_image_set.h"

#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qd::app {

void KeyImageSet::load(const QString& path)
{
    path_ = path;
    entries_.clear();
    keys_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int first = line.indexOf('\t');
        const int second = first < 0 ? -1 : line.indexOf('\t', first + 1);
        if (second < 0 || second + 1 >= line.size())
            continue;
        KeyImageEntry e{line.left(first).toStdString(), line.mid(first + 1, second - first - 1).toStdString(),
                        line.mid(second + 1).toStdString()};
        if (keys_.insert(e.imageKey).second)
            entries_.push_back(std::move(e));
    }
}

bool KeyImageSet::add(const std::string& imageKey, const std::string& seriesKey, const std::string& studyUid)
{
    if (imageKey.empty())
        return false;
    bool marked = false;
    if (keys_.insert(imageKey).second) {
        entries_.push_back({studyUid, seriesKey, imageKey});
        marked = true;
    } else {
        keys_.erase(imageKey);
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [&](const KeyImageEntry& e) { return e.imageKey == imageKey; }),
                       entries_.end());
    }
    // A failed write keeps the marks of this run; the next change writes again.
    save();
    return marked;
}

bool KeyImageSet::save() const
{
    if (path_.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QByteArray bytes;
    for (const KeyImageEntry& e : entries_)
        bytes += QByteArray::fromStdString(e.studyUid + '\t' + e.seriesKey + '\t' + e.imageKey + '\n');
    return platform::writeFileAtomically(path_, bytes).ok;
}

std::vector<std::string> KeyImageSet::keysOfStudy(const std::string& studyUid) const
{
    std::vector<std::string> keys;
    for (const KeyImageEntry& e : entries_)
        if (e.studyUid == studyUid)
            keys.push_back(e.imageKey);
    return keys;
}

} // namespace qd::app
