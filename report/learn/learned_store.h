// The learned writing corrections on disk: one JSON file per profile under
// "Laudos/modelos/aprendidas", the profile id that keeps physicians sharing a
// computer apart, the on/off setting, and the marker beside a report's draft
// copy that remembers what was already learned from it.
#pragma once

#include "report/learn/rewrites.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qd::app {

bool learnCorrectionsEnabled();
std::filesystem::path learnedStoreDir(const std::filesystem::path& base);
// "local" for a blank identity, else "u-" and 24 hex digits of a SHA-256.
QString learnedProfileIdFor(const QString& identity);
QString learnedProfileText(const QString& profileId);

class LearnedStore
{
public:
    LearnedStore(std::filesystem::path folder, const QString& profile);

    QString filePath() const;
    const QString& profile() const { return profile_; }
    std::optional<std::vector<LearnedItem>> load(QString* error = nullptr) const;
    bool save(const std::vector<LearnedItem>& items, QString* error = nullptr, bool dropBackup = false) const;
    bool removeAll(QString* error = nullptr) const;

private:
    std::filesystem::path folder_;
    QString profile_;
};

QJsonObject learnedFileJson(const std::vector<LearnedItem>& items, const QString& profile, int revision,
                            const QString& updatedAt);
std::optional<std::vector<LearnedItem>> parseLearnedFile(const QJsonObject& object, const QString& profile,
                                                         QString* error);

struct LearnedMarker
{
    QString hash;
    std::set<std::string> ids;
};

QString learnedMarkerPath(const QString& draftCopyPath);
// SHA-256 (64 lower-case hex digits) of the lines joined by line feeds.
QString reportTextHash(const QStringList& lines);
LearnedMarker readLearnedMarker(const QString& path);
bool writeLearnedMarker(const QString& path, const QStringList& finalLines, const std::set<std::string>& ids);

} // namespace qd::app
