// The reading queue's steps, its RIS check and what it hears of openings.
#include "app/readingqueue/reading_queue.h"

#include "app/database/database_panel.h"
#include "db/study_row.h"
#include "secure/session.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace qd::app {
namespace readingqueue {

int nextQueueIndex(const std::vector<std::string>& list, const std::string& anchor,
                   const std::string& current, const SkipTest& skip)
{
    std::size_t start = 0;
    const auto anchorAt = anchor.empty() ? list.end() : std::find(list.begin(), list.end(), anchor);
    if (anchorAt != list.end()) {
        start = std::size_t(anchorAt - list.begin()) + 1;
    } else if (!current.empty()) {
        const auto currentAt = std::find(list.begin(), list.end(), current);
        if (currentAt != list.end())
            start = std::size_t(currentAt - list.begin());
    }
    for (std::size_t i = start; i < list.size(); ++i) {
        const std::string& uid = list[i];
        if (uid.empty() || uid == anchor)
            continue;
        if (skip && skip(uid))
            continue;
        return int(i);
    }
    return -1;
}

int previousQueueIndex(const std::vector<std::string>& list, const std::string& anchor,
                       const std::string& current)
{
    int start = -1;
    const auto anchorAt = anchor.empty() ? list.end() : std::find(list.begin(), list.end(), anchor);
    if (anchorAt != list.end()) {
        if (anchorAt == list.begin())
            return -1;
        start = int(anchorAt - list.begin()) - 1;
    } else if (!list.empty() && !current.empty()) {
        const auto currentAt = std::find(list.begin(), list.end(), current);
        if (currentAt == list.end())
            return -1;
        start = int(currentAt - list.begin());
    } else {
        return -1;
    }
    for (int i = start; i >= 0; --i)
        if (!list[std::size_t(i)].empty() && list[std::size_t(i)] != anchor)
            return i;
    return -1;
}

void pushQueueHistory(History& history, const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty() || from == to)
        return;
    history.emplace_back(from, to);
    if (history.size() > std::size_t(kMaxHistory))
        history.erase(history.begin(), history.end() - kMaxHistory);
}

std::string popQueueHistory(History& history, const std::string& anchor,
                            const std::function<bool(const std::string&)>& accept)
{
    if (history.empty())
        return {};
    if (anchor.empty() || history.back().second != anchor) {
        history.clear();
        return {};
    }
    std::string candidate = history.back().first;
    history.pop_back();
    for (;;) {
        if (!accept || accept(candidate))
            return candidate;
        if (history.empty())
            return {};
        if (history.back().second != candidate) {
            history.clear();
            return {};
        }
        candidate = history.back().first;
        history.pop_back();
    }
}

int risVerdict(bool found, bool mayReport, const QString& reason)
{
    if (mayReport || !found)
        return Readable;
    if (reason == QLatin1String("outro_medico"))
        return OtherDoctor;
    if (reason == QLatin1String("liberado") || reason == QLatin1String("laudado"))
        return Reported;
    return Readable;
}

bool verdictSkips(int verdict)
{
    return verdict == Reported || verdict == OtherDoctor;
}

QString accessionOf(const std::vector<qd::db::StudyRow>& rows, const QString& studyUid)
{
    const std::string uid = studyUid.toStdString();
    for (const auto& row : rows)
        if (row.studyUid == uid)
            return QString::fromStdString(row.accession);
    return {};
}

} // namespace readingqueue

ReadingQueue::ReadingQueue(ReadingQueueHost& host, QObject* parent) : QObject(parent), host_(host)
{
    clock_.start();
}

ReadingQueue::~ReadingQueue() = default;

int ReadingQueue::verdictOf(const QString& studyUid) const
{
    const auto it = risVerdicts_.find(studyUid);
    if (it == risVerdicts_.end() || clock_.elapsed() - it->second.answeredAt > readingqueue::kVerdictFreshMs)
        return readingqueue::Unknown;
    return it->second.verdict;
}

bool ReadingQueue::skips(const std::string& studyUid) const
{
    DatabasePanel* panel = host_.databasePanel();
    if (panel && panel->hasReport(studyUid))
        return true;
    return readingqueue::verdictSkips(verdictOf(QString::fromStdString(studyUid)));
}

QString ReadingQueue::anchor() const
{
    return openingUid_.isEmpty() ? host_.studyOnScreen() : openingUid_;
}

void ReadingQueue::step(int direction)
{
    DatabasePanel* panel = host_.databasePanel();
    if (!panel)
        return;
    host_.clearPendingOpenLists();
    panel->flushPendingRefresh();
    ++generation_;
    askedInStep_.clear();
    const QString from = anchor();
    stepOrigin_ = from;
    if (direction >= 0) {
        advance(generation_, 0);
        return;
    }
    const std::set<std::string> known = panel->localStudyUids();
    const std::string back =
        readingqueue::popQueueHistory(history_, from.toStdString(), [&known](const std::string& uid) {
            return known.empty() || known.count(uid) > 0;
        });
    if (!back.empty()) {
        open(QString::fromStdString(back),
             QCoreApplication::translate("qd::app::ReadingQueue",
                                         "Fila de leitura: de volta ao exame lido antes."));
        return;
    }
    const std::vector<std::string> list = panel->visibleStudyUids();
    const int i =
        readingqueue::previousQueueIndex(list, from.toStdString(), panel->currentStudyUid().toStdString());
    if (i < 0) {
        const bool listed =
            !from.isEmpty() && std::find(list.begin(), list.end(), from.toStdString()) != list.end();
        host_.showStatus(
            listed ? QCoreApplication::translate("qd::app::ReadingQueue", "Este é o primeiro exame da lista.")
                   : QCoreApplication::translate("qd::app::ReadingQueue",
                                                 "Nada antes deste na lista, com o filtro de agora."));
        return;
    }
    open(QString::fromStdString(list[std::size_t(i)]),
         QCoreApplication::translate("qd::app::ReadingQueue", "Fila de leitura: exame %1 de %2 da lista.")
             .arg(i + 1)
             .arg(list.size()));
}

void ReadingQueue::advance(int generation, int attempt)
{
    DatabasePanel* panel = host_.databasePanel();
    if (generation != generation_ || !panel)
        return;
    const std::vector<std::string> list = panel->visibleStudyUids();
    const QString from = anchor();
    if (from != stepOrigin_)
        return;
    const int i =
        readingqueue::nextQueueIndex(list, from.toStdString(), panel->currentStudyUid().toStdString(),
                                     [this](const std::string& uid) { return skips(uid); });
    if (i < 0) {
        host_.showStatus(QCoreApplication::translate("qd::app::ReadingQueue",
                                                     "Fim da lista: nenhum exame sem laudo depois deste."));
        return;
    }
    const QString uid = QString::fromStdString(list[std::size_t(i)]);
    const bool answered = verdictOf(uid) != readingqueue::Unknown;
    const bool signedIn = qd::secure::Session::instance()->state() == qd::secure::Session::Active;
    if (answered || !signedIn || attempt > 5 || clock_.elapsed() < risPausedUntil_ ||
        askedInStep_.count(uid)) {
        readingqueue::pushQueueHistory(history_, from.toStdString(), uid.toStdString());
        open(uid,
             QCoreApplication::translate("qd::app::ReadingQueue", "Fila de leitura: exame %1 de %2 da lista.")
                 .arg(i + 1)
                 .arg(list.size()));
        return;
    }
    askedInStep_.insert(uid);
    host_.showStatus(QCoreApplication::translate("qd::app::ReadingQueue", "Conferindo no RIS..."));
    QPointer<ReadingQueue> self(this);
    askRis(uid, readingqueue::accessionOf(panel->visibleStudies(), uid), [self, generation, attempt] {
        if (self)
            self->advance(generation, attempt + 1);
    });
}

void ReadingQueue::askRis(const QString& studyUid, const QString& accession, std::function<void()> done)
{
    auto answered = std::make_shared<bool>(false);
    risAskingUid_ = studyUid;
    QJsonObject body{{QStringLiteral("study_uid"), studyUid}};
    if (!accession.isEmpty())
        body.insert(QStringLiteral("accession"), accession);
    QPointer<ReadingQueue> self(this);
    qd::secure::Session::instance()->callApi(
        qd::secure::serviceConfig().risStatusPath, body, this,
        [self, studyUid, answered, done](int status, const QJsonObject& reply, const QString&) {
            if (!self)
                return;
            if (self->risAskingUid_ == studyUid)
                self->risAskingUid_.clear();
            const qint64 now = self->clock_.elapsed();
            if (status == 200) {
                self->risVerdicts_[studyUid] = {
                    readingqueue::risVerdict(reply.value(QStringLiteral("encontrado")).toBool(),
                                             reply.value(QStringLiteral("pode_laudar")).toBool(),
                                             reply.value(QStringLiteral("motivo")).toString()),
                    now};
            } else if (status == 404 && reply.contains(QStringLiteral("erro"))) {
                self->risPausedUntil_ = now + 120000;
            } else if (status == 403 || status == 404) {
                self->risPausedUntil_ = now + 1800000;
                qInfo("Fila de leitura: o RIS não confere a situação dos exames agora (HTTP %d); a fila "
                      "segue só com o "
                      "que está neste computador.",
                      status);
            } else {
                self->risPausedUntil_ = now + 120000;
            }
            if (!*answered) {
                *answered = true;
                if (done)
                    done();
            }
        });
    if (done)
        QTimer::singleShot(risWaitMs, Qt::CoarseTimer, this, [answered, done] {
            if (*answered)
                return;
            *answered = true;
            done();
        });
}

void ReadingQueue::open(const QString& studyUid, const QString& statusText)
{
    if (studyUid.isEmpty())
        return;
    previousOnScreen_ = host_.studyOnScreen();
    openingUid_ = studyUid;
    openRequestedAt_ = clock_.elapsed();
    host_.showStatus(statusText);
    openingByQueue_ = true;
    host_.openStudyQuick(studyUid);
    openingByQueue_ = false;
}

void ReadingQueue::studyOpened(const QString& studyUid, bool starting)
{
    if (openingByQueue_)
        return;
    if (!starting && studyUid == openingUid_)
        return;
    ++generation_;
    openingUid_.clear();
    previousOnScreen_.clear();
}

void ReadingQueue::openFailed(const QString& studyUid)
{
    if (studyUid != openingUid_)
        return;
    openingUid_.clear();
    previousOnScreen_.clear();
    if (!history_.empty() && history_.back().second == studyUid.toStdString())
        history_.pop_back();
}

} // namespace qd::app
