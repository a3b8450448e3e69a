// The report files of a study and their history.
#include "report/store/report_files.h"

#include "platform/atomic_file.h"
#include "report/text/versions.h"
#include "report/text/word_diff.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <system_error>

namespace qd::app {

namespace {

constexpr int kKindMedico = 0;
constexpr int kKindAuto = 1;
constexpr int kKindSovra = 2;
constexpr int kKindLote = 3;
constexpr int kKindAnterior = 6;

QString strippedColons(QString text)
{
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text = text.left(text.size() - 1).trimmed();
    return text;
}

bool isKeyImagesHeading(const QString& text)
{
    return strippedColons(text).compare(QStringLiteral("Imagens-chave"), Qt::CaseInsensitive) == 0;
}

QString versionNameFor(const QDateTime& when, int kind)
{
    const QDateTime local = when.toLocalTime();
    report::VersionStamp s;
    s.year = local.date().year();
    s.month = local.date().month();
    s.day = local.date().day();
    s.hour = local.time().hour();
    s.minute = local.time().minute();
    s.second = local.time().second();
    s.millisecond = local.time().msec();
    return QString::fromStdString(report::versionFileName(s, kind));
}

// The newest version's bytes, empty when there is none or it cannot be read.
QByteArray newestVersionBytes(const QString& versionsDir, int* newestKind)
{
    const std::vector<ReportVersion> versions = listReportVersions(versionsDir);
    if (versions.empty())
        return {};
    if (newestKind)
        *newestKind = versions.front().kind;
    const ReportFileRead r = readReportFile(versions.front().path);
    return r.state == ReportFileRead::Read ? r.bytes : QByteArray();
}

QString writeVersion(const QString& versionsDir, const QByteArray& content, int kind, const QDateTime& when,
                     bool evenWhenNewestEqual)
{
    if (content.isEmpty())
        return {};
    if (!QDir().mkpath(versionsDir))
        return {};
    int newestKind = -1;
    if (newestVersionBytes(versionsDir, &newestKind) == content && !evenWhenNewestEqual)
        return {};
    const QDateTime time = when.isValid() ? when : QDateTime::currentDateTime();
    const QString base = versionNameFor(time, kind);
    QString name = base;
    int n = 2;
    while (QFileInfo::exists(versionsDir + QLatin1Char('/') + name)) {
        if (n >= 1000)
            return {};
        name = base.left(base.size() - 5) + QStringLiteral("-%1.html").arg(n);
        ++n;
    }
    const QString path = versionsDir + QLatin1Char('/') + name;
    if (!platform::writeFileAtomically(path, content).ok)
        return {};
    return path;
}

int bodyWords(const QByteArray& html, const QString& examTitle)
{
    return reportWordCount(reportBodyTextFromHtml(QString::fromUtf8(html), examTitle));
}

} // namespace

QString reportKey(const QString& studyUid)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(studyUid.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QString pathText(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::filesystem::path pathFromText(const QString& text)
{
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

std::filesystem::path reportHtmlPath(const std::filesystem::path& folder, const QString& studyUid)
{
    return folder / (reportKey(studyUid).toStdString() + ".html");
}

void deleteReportFiles(const std::filesystem::path& folder, const QString& studyUid)
{
    if (studyUid.isEmpty())
        return;
    const std::string key = reportKey(studyUid).toStdString();
    std::error_code ec;
    for (const char* suffix : {".html", ".html.bak", ".bak", ".html.rascunho", ".html.sovra",
                               ".html.sovra.aprendido", ".html.medidas"})
        std::filesystem::remove(folder / (key + suffix), ec);
    // The versions and key images hold the patient's text and pictures too:
    // they go with the study.
    std::filesystem::remove_all(folder / (key + "_imagens"), ec);
    std::filesystem::remove_all(folder / (key + "_versoes"), ec);
}

ReportFileRead readReportFile(const QString& path, qint64 maxBytes)
{
    ReportFileRead r;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return r;
    r.state = ReportFileRead::Unreadable;
    if (!info.isFile())
        return r;
    r.size = info.size();
    r.modified = info.lastModified();
    if (maxBytes >= 0 && r.size > maxBytes)
        return r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return r;
    r.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return r;
    r.state = ReportFileRead::Read;
    return r;
}

QString reportVersionsDir(const QString& reportPath)
{
    QString base = reportPath;
    if (base.endsWith(QLatin1String(".html")))
        base.chop(5);
    return base + QStringLiteral("_versoes");
}

QString writeReportVersion(const QString& versionsDir, const QByteArray& content, int kind,
                           const QDateTime& when)
{
    return writeVersion(versionsDir, content, kind, when, false);
}

std::vector<ReportVersion> listReportVersions(const QString& versionsDir)
{
    std::vector<ReportVersion> out;
    const QDir dir(versionsDir);
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("*.html")}, QDir::Files | QDir::NoDotAndDotDot)) {
        report::VersionStamp s;
        report::VersionKind kind = report::Anterior;
        if (!report::parseVersionName(info.fileName().toStdString(), s, kind))
            continue;
        const QDateTime time(QDate(s.year, s.month, s.day),
                             QTime(s.hour, s.minute, std::min(s.second, 59), s.millisecond));
        if (!time.isValid())
            continue;
        out.push_back({info.filePath(), time, static_cast<int>(kind)});
    }
    // Versions of one millisecond carry "-N" before ".html": the larger N
    // was written later.
    const auto suffixNumber = [](const QString& path) {
        static const QRegularExpression n(QStringLiteral("-(\\d{1,3})\\.html$"));
        const QRegularExpressionMatch m = n.match(path);
        return m.hasMatch() ? m.captured(1).toInt() : 1;
    };
    std::sort(out.begin(), out.end(), [&](const ReportVersion& a, const ReportVersion& b) {
        if (a.time != b.time)
            return a.time > b.time;
        const int na = suffixNumber(a.path), nb = suffixNumber(b.path);
        if (na != nb)
            return na > nb;
        return a.path > b.path;
    });
    return out;
}

bool saveReportFile(const QString& reportPath, const QByteArray& html, int kind, const QDateTime& when,
                    const QString& examTitle)
{
    const QString versionsDir = reportVersionsDir(reportPath);
    const ReportFileRead old = readReportFile(reportPath);
    if (old.state == ReportFileRead::Unreadable)
        return false;
    if (old.state == ReportFileRead::Read && !old.bytes.isEmpty() && old.bytes != html) {
        writeReportVersion(versionsDir, old.bytes, kKindAnterior, old.modified);
        // The copy replaces the old one only once it is whole.
        platform::writeFileAtomically(reportPath + QStringLiteral(".bak"), old.bytes);
    }
    QDir().mkpath(QFileInfo(reportPath).absolutePath());
    if (!platform::writeFileAtomically(reportPath, html).ok)
        return false;
    // A physician's save is kept as the physician's version even when the
    // newest version (an assistant's save, say) holds the same text: the
    // history and the deadline count then see who signed it.
    bool physicianAgain = false;
    if (kind == kKindMedico || kind == kKindLote) {
        int newestKind = -1;
        const QByteArray newest = newestVersionBytes(versionsDir, &newestKind);
        physicianAgain = newest == html && newestKind == kKindSovra;
    }
    writeVersion(versionsDir, html, kind, when, physicianAgain);
    pruneReportVersions(versionsDir, when.isValid() ? when : QDateTime::currentDateTime(), examTitle);
    return true;
}

void pruneReportVersions(const QString& versionsDir, const QDateTime& now, const QString& examTitle)
{
    const std::vector<ReportVersion> versions = listReportVersions(versionsDir);
    const report::RetentionPolicy policy;
    if (versions.size() <= static_cast<std::size_t>(policy.keepNewest))
        return;
    const qint64 nowSecs = now.toSecsSinceEpoch();
    std::vector<report::VersionFile> infos;
    infos.reserve(versions.size());
    for (const ReportVersion& v : versions) {
        report::VersionFile info;
        info.name = QFileInfo(v.path).fileName().toStdString();
        info.time = v.time.toSecsSinceEpoch();
        if (nowSecs - info.time <= 86400) {
            const ReportFileRead r = readReportFile(v.path);
            info.words = r.state == ReportFileRead::Read ? bodyWords(r.bytes, examTitle) : 0;
        }
        infos.push_back(std::move(info));
    }
    for (const std::string& name : report::selectVersionsToPrune(infos, nowSecs, policy))
        QFile::remove(versionsDir + QLatin1Char('/') + QString::fromStdString(name));
}

bool archiveReportDraft(const QString& draftPath, const QString& newDraftHtml, qint64& lastArchiveMs,
                        const QDateTime& now, const QString& examTitle)
{
    const ReportFileRead old = readReportFile(draftPath);
    if (old.state != ReportFileRead::Read)
        return false;
    const QByteArray fresh = newDraftHtml.toUtf8();
    if (old.bytes.isEmpty() || old.bytes == fresh)
        return false;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    if (nowMs - lastArchiveMs < 120000 &&
        !report::isLargeShrink(bodyWords(old.bytes, examTitle), bodyWords(fresh, examTitle)))
        return false;
    QString reportPath = draftPath;
    if (reportPath.endsWith(QLatin1String(".rascunho")))
        reportPath.chop(9);
    const QString versionsDir = reportVersionsDir(reportPath);
    const QString written = writeReportVersion(versionsDir, old.bytes, kKindAuto, old.modified);
    lastArchiveMs = nowMs;
    if (!written.isEmpty())
        pruneReportVersions(versionsDir, now, examTitle);
    return true;
}

std::vector<ReportHistoryEntry> collectReportHistory(const QString& reportPath, const QString& examTitle)
{
    std::vector<ReportHistoryEntry> entries;
    const auto add = [&](const QString& path, const QDateTime& time, int kind, int source) {
        const ReportFileRead r = readReportFile(path);
        if (r.state != ReportFileRead::Read || r.bytes.isEmpty())
            return;
        ReportHistoryEntry e;
        e.path = path;
        e.time = time.isValid() ? time : r.modified;
        e.kind = kind;
        e.source = source;
        e.isCurrent = source == ReportHistoryEntry::ReportFile;
        const std::string body = reportBodyTextFromHtml(QString::fromUtf8(r.bytes), examTitle).toStdString();
        e.words = report::countWords(body);
        e.preview = QString::fromStdString(report::wordPreview(body, 12));
        e.sha1 = QCryptographicHash::hash(r.bytes, QCryptographicHash::Sha1);
        entries.push_back(std::move(e));
    };
    for (const ReportVersion& v : listReportVersions(reportVersionsDir(reportPath)))
        add(v.path, v.time, v.kind, ReportHistoryEntry::VersionFile);
    add(reportPath + QStringLiteral(".bak"), {}, kKindAnterior, ReportHistoryEntry::Backup);
    add(reportPath + QStringLiteral(".rascunho"), {}, kKindAuto, ReportHistoryEntry::Draft);
    add(reportPath, {}, kKindAnterior, ReportHistoryEntry::ReportFile);
    const auto newestFirst = [](const ReportHistoryEntry& a, const ReportHistoryEntry& b) {
        return a.time > b.time;
    };
    std::stable_sort(entries.begin(), entries.end(), newestFirst);
    std::vector<ReportHistoryEntry> merged;
    for (ReportHistoryEntry& q : entries) {
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const ReportHistoryEntry& e) { return e.sha1 == q.sha1; });
        if (same == merged.end()) {
            merged.push_back(std::move(q));
            continue;
        }
        ReportHistoryEntry& e = *same;
        e.isCurrent = e.isCurrent || q.isCurrent;
        const bool qIsVersion = q.source == ReportHistoryEntry::VersionFile;
        if ((e.source != ReportHistoryEntry::VersionFile || e.kind == kKindAnterior) && qIsVersion &&
            q.kind != kKindAnterior) {
            e.kind = q.kind;
            e.time = q.time;
            e.path = q.path;
            e.source = q.source;
        } else if (e.source != ReportHistoryEntry::VersionFile && qIsVersion) {
            e.path = q.path;
            e.source = q.source;
        }
    }
    std::stable_sort(merged.begin(), merged.end(), newestFirst);
    return merged;
}

QString versionKindText(int kind)
{
    // The labels of report::versionKinds(), listed for the translators.
    static const char* const labels[] = {
        QT_TRANSLATE_NOOP("ReportVersions", "Médico"),
        QT_TRANSLATE_NOOP("ReportVersions", "Salvamento automático (não salvo)"),
        QT_TRANSLATE_NOOP("ReportVersions", "Sovra"),
        QT_TRANSLATE_NOOP("ReportVersions", "Médico (rascunho do lote)"),
        QT_TRANSLATE_NOOP("ReportVersions", "Antes de restaurar"),
        QT_TRANSLATE_NOOP("ReportVersions", "Laudo novo"),
        QT_TRANSLATE_NOOP("ReportVersions", "Versão anterior"),
    };
    const int k = kind >= 0 && kind <= 6 ? kind : kKindAnterior;
    return QCoreApplication::translate("ReportVersions", labels[k]);
}

QString historyEntryLabel(const ReportHistoryEntry& entry)
{
    switch (entry.source) {
    case ReportHistoryEntry::ReportFile:
        return QCoreApplication::translate("ReportVersions", "Laudo salvo");
    case ReportHistoryEntry::Draft:
        return versionKindText(kKindAuto);
    case ReportHistoryEntry::Backup:
        return QCoreApplication::translate("ReportVersions", "Cópia de segurança (.bak)");
    default:
        return versionKindText(entry.kind);
    }
}

QString reportBodyText(const QTextDocument* document, const QString& examTitle)
{
    if (!document)
        return {};
    const QString title = examTitle.trimmed();
    QTextBlock start;
    bool titleFound = false;
    if (!title.isEmpty()) {
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            if (b.text().trimmed().compare(title, Qt::CaseInsensitive) == 0) {
                start = b;
                titleFound = true;
                break;
            }
        }
    }
    if (!titleFound) {
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
                start = b.next();
                break;
            }
        }
        if (!start.isValid())
            start = document->begin();
    }
    QStringList lines;
    bool inKeyImages = false;
    for (QTextBlock b = start; b.isValid(); b = b.next()) {
        QString text = b.text();
        text.remove(QChar(0xFFFC));
        text = text.trimmed();
        if (b.blockFormat().headingLevel() >= 2) {
            if (isKeyImagesHeading(text)) {
                inKeyImages = true;
                continue;
            }
            inKeyImages = false;
        }
        if (inKeyImages || text.isEmpty())
            continue;
        lines << text;
    }
    return lines.join(QLatin1Char('\n'));
}

QString reportBodyTextFromHtml(const QString& html, const QString& examTitle)
{
    QTextDocument document;
    document.setHtml(html);
    return reportBodyText(&document, examTitle);
}

int reportWordCount(const QString& text)
{
    return report::countWords(text.toStdString());
}

} // namespace qd::app
