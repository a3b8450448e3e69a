// Learning at report save and the writing preferences of report requests.
#include "report/learn/learning_at_save.h"

#include "platform/atomic_file.h"
#include "report/store/json_store.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qd::app {

namespace {

struct PreferencesCache
{
    QString path;
    QDateTime modified;
    qint64 size = -1;
    std::vector<LearnedItem> items;
};

PreferencesCache& preferencesCache()
{
    static PreferencesCache cache;
    return cache;
}

std::vector<std::string> utf8Lines(const QStringList& lines)
{
    std::vector<std::string> out;
    for (const QString& l : lines)
        out.push_back(l.toStdString());
    return out;
}

} // namespace

QStringList identifyingTerms(const QString& patientName, const QString& patientId, const QString& birthDate,
                             const QString& accessionNumber, const QString& institution,
                             const QStringList& otherNames)
{
    QStringList terms;
    const auto add = [&](const QString& t) {
        const QString s = t.trimmed();
        if (!s.isEmpty() && !terms.contains(s))
            terms << s;
    };
    for (const QString& name : QStringList{patientName} + otherNames)
        for (const QString& part :
             name.split(QRegularExpression(QStringLiteral("[\\s\\^,]+")), Qt::SkipEmptyParts))
            if (part.size() > 2)
                add(part);
    if (patientId.trimmed().size() > 2)
        add(patientId);
    if (accessionNumber.trimmed().size() > 2)
        add(accessionNumber);
    if (institution.trimmed().size() > 3)
        add(institution);
    QDate date = QDate::fromString(birthDate.trimmed(), QStringLiteral("yyyyMMdd"));
    if (!date.isValid())
        date = QDate::fromString(birthDate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (date.isValid()) {
        add(date.toString(QStringLiteral("yyyyMMdd")));
        add(date.toString(QStringLiteral("dd/MM/yyyy")));
        add(date.toString(QStringLiteral("d/M/yyyy")));
    }
    return terms;
}

QString cleanLearnedPhrase(const QString& text, const QStringList& terms, const IdentifierScrubber& scrub)
{
    const QString scrubbed = scrub(text, terms).simplified();
    return QString::fromStdString(maskNumbers(scrubbed.toStdString())).trimmed();
}

int learnFromEditedDraft(const std::filesystem::path& storeFolder, const QString& profile, bool enabled,
                         const QStringList& draftLines, const QStringList& finalLines,
                         const QString& modality, const QString& examDescription, const QStringList& terms,
                         const IdentifierScrubber& scrub, std::set<std::string>* learnedIds, QString* error)
{
    if (!enabled || draftLines.isEmpty() || !scrub)
        return 0;
    std::vector<RewritePair> pairs = alignRewrites(utf8Lines(draftLines), utf8Lines(finalLines));
    if (pairs.empty())
        return 0;
    for (RewritePair& p : pairs) {
        p.draft = cleanLearnedPhrase(QString::fromStdString(p.draft), terms, scrub).toStdString();
        p.final = cleanLearnedPhrase(QString::fromStdString(p.final), terms, scrub).toStdString();
    }
    const LearnedStore store(storeFolder, profile);
    std::optional<std::vector<LearnedItem>> items = store.load(error);
    if (!items)
        return 0;
    const int count =
        learnCorrections(*items, pairs, modality.toStdString(), examRegion(examDescription.toStdString()),
                         utcTimestamp().toStdString(), learnedIds);
    if (count > 0 && !store.save(*items, error))
        return 0;
    return count;
}

QString learnedWritingPreferences(const std::filesystem::path& storeFolder, const QString& profile,
                                  bool enabled, const QString& modality, const QString& examDescription)
{
    if (!enabled)
        return {};
    const LearnedStore store(storeFolder, profile);
    const QString path = store.filePath();
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    PreferencesCache& cache = preferencesCache();
    if (cache.path != path || cache.modified != info.lastModified() || cache.size != info.size()) {
        cache.path = path;
        cache.modified = info.lastModified();
        cache.size = info.size();
        cache.items.clear();
        if (std::optional<std::vector<LearnedItem>> loaded = store.load())
            cache.items = std::move(*loaded);
    }
    const std::vector<LearnedItem> chosen = selectPreferences(
        cache.items, modality.toStdString(), examRegion(examDescription.toStdString()), 8, 1200);
    return QString::fromStdString(preferencesBlock(chosen));
}

int learnAtReportSave(LearningAtSave& in, const IdentifierScrubber& scrub,
                      const std::function<void(const QString&)>& log)
{
    if (!learnCorrectionsEnabled())
        return 0;
    const QString copyPath = in.reportPath + QStringLiteral(".sovra");
    if (in.draftLines.isEmpty()) {
        const QFileInfo info(copyPath);
        QFile file(copyPath);
        if (info.isFile() && info.size() <= 524287 && file.open(QIODevice::ReadOnly))
            in.draftLines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (in.draftLines.isEmpty())
            return 0;
    }
    const QString markerPath = learnedMarkerPath(copyPath);
    const LearnedMarker marker = readLearnedMarker(markerPath);
    if (!marker.hash.isEmpty() && marker.hash == reportTextHash(in.finalLines))
        return 0;
    std::set<std::string> local;
    std::set<std::string>* ids = in.learnedIds ? in.learnedIds : &local;
    ids->insert(marker.ids.begin(), marker.ids.end());
    QString error;
    int count = 0;
    try {
        count = learnFromEditedDraft(in.storeFolder, in.profile, true, in.draftLines, in.finalLines,
                                     in.modality, in.examDescription, in.terms, scrub, ids, &error);
        if (!error.isEmpty()) {
            if (log)
                log(QStringLiteral("Sovra aprende: %1").arg(error));
            return 0;
        }
        if (!writeLearnedMarker(markerPath, in.finalLines, *ids) && log)
            log(QStringLiteral("Sovra aprende: não consegui gravar a marca do que já foi aprendido."));
    } catch (...) {
        if (log)
            log(QStringLiteral(
                "Sovra aprende: falha ao guardar as correções; o laudo foi salvo normalmente."));
        return 0;
    }
    return count;
}

void keepAssistantDraftCopy(const QString& reportPath, const QStringList& draftLines, bool enabled)
{
    const QString copyPath = reportPath + QStringLiteral(".sovra");
    QFile::remove(learnedMarkerPath(copyPath));
    if (!enabled) {
        QFile::remove(copyPath);
        return;
    }
    QDir().mkpath(QFileInfo(reportPath).absolutePath());
    platform::writeFileAtomically(copyPath, draftLines.join(QLatin1Char('\n')).toUtf8());
}

} // namespace qd::app
