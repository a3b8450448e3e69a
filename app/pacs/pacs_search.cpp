// The PACS panel's study search (one node or all, one background job each)
// and its result list.
#include "app/database/study_list_text.h"
#include "app/pacs/pacs_panel.h"
#include "app/pacs/pacs_panel_p.h"
#include "app/pacs/pacs_query.h"
#include "app/pacs/web/dicom_web.h"
#include "app/usererror/user_error.h"
#include "net/query.h"
#include "view/overlay/presentation.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtConcurrent>

#include <set>

namespace qd::app {
using namespace pacspanel;
namespace {

// A result row: dates sort by date and time, image counts as numbers.
class StudyItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

struct FindResult
{
    qd::net::Result result;
    std::vector<qd::net::RemoteStudy> studies;
};

struct AllResult
{
    qd::net::Result result;
    std::vector<PacsPanel::FoundStudy> rows;
    QString summary;
    QString failures;
};

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

FindResult searchNode(const qd::net::LocalAe& local, const qd::net::Node& node,
                      const qd::net::StudyQuery& query)
{
    FindResult out;
    if (node.useWado && !node.wadoUri)
        out.result = qidoSearchStudies(node, query, out.studies, local.timeout);
    else
        out.result = qd::net::findStudies(local, node, query, out.studies);
    return out;
}

// The friendly text of a failed search; the raw text goes to the log.
QString failureText(const QString& raw)
{
    const int kind = usererror::kindFromText(raw, 0);
    return usererror::logAndText(usererror::describe(kind, raw));
}

bool StudyItem::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* tree = treeWidget();
    if (!tree)
        return QTreeWidgetItem::operator<(other);
    const int column = tree->sortColumn();
    if (column == ColImages)
        return data(ColImages, Qt::DisplayRole).toInt() < other.data(ColImages, Qt::DisplayRole).toInt();
    if (column == ColDate)
        return data(ColDate, Qt::UserRole).toString() < other.data(ColDate, Qt::UserRole).toString();
    return QTreeWidgetItem::operator<(other);
}

} // namespace

pacspanel::SearchColumn::SearchColumn(QWidget* parent) : QWidget(parent)
{
    applyWidth();
}

void pacspanel::SearchColumn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        applyWidth();
    QWidget::changeEvent(event);
}

void pacspanel::SearchColumn::applyWidth()
{
    setMaximumWidth(std::max(600, 30 * QFontMetrics(font()).height()));
}

qd::net::StudyQuery PacsPanel::queryFromForm() const
{
    qd::net::StudyQuery query;
    query.patientName = pacsNamePattern(nameField_->text());
    query.patientId = idField_->text().trimmed().toUtf8().toStdString();
    query.accessionNumber = accessionField_->text().trimmed().toUtf8().toStdString();
    const auto [from, to] = searchDateRange(dateSelector_->currentData().toInt(), QDate::currentDate());
    query.dateFrom = from.toStdString();
    query.dateTo = to.toStdString();
    if (modalitySelector_->currentIndex() > 0)
        query.modalities = modalitySelector_->currentText().toUtf8().toStdString();
    return query;
}

void PacsPanel::search()
{
    const int n = int(networkConfig_.nodes.size());
    const int i = nodeSelector_->currentIndex();
    if (n >= 2 && i == n) {
        searchAll(queryFromForm());
        return;
    }
    if (i < 0 || n == 0 || i >= n) {
        configure();
        return;
    }
    searchOn(networkConfig_.nodes[std::size_t(i)], queryFromForm());
}

void PacsPanel::searchPriors(const QString& patientId)
{
    nameField_->clear();
    accessionField_->clear();
    idField_->setText(patientId);
    dateSelector_->setCurrentIndex(dateSelector_->findData(0));
    modalitySelector_->setCurrentIndex(0);
    search();
}

void PacsPanel::searchOn(const qd::net::Node& node, const qd::net::StudyQuery& query)
{
    if (!beginNetworkOperation(tr("Buscando em %1...").arg(fromUtf8(node.name))))
        return;
    int position = int(networkConfig_.nodes.size());
    for (std::size_t k = 0; k < networkConfig_.nodes.size(); ++k) {
        const auto& n = networkConfig_.nodes[k];
        if (n.name == node.name && n.aeTitle == node.aeTitle && n.host == node.host) {
            position = int(k);
            break;
        }
    }
    auto* watcher = new QFutureWatcher<FindResult>(this);
    connect(watcher, &QFutureWatcher<FindResult>::finished, this, [this, watcher, position] {
        const FindResult found = watcher->result();
        watcher->deleteLater();
        endNetworkOperation();
        finishSearchOne(found.result, found.studies, position);
    });
    const qd::net::LocalAe local = networkConfig_.local();
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         [local, node, query] { return searchNode(local, node, query); }));
}

void PacsPanel::finishSearchOne(const qd::net::Result& result,
                                const std::vector<qd::net::RemoteStudy>& studies, int nodeIndex)
{
    std::vector<FoundStudy> rows;
    rows.reserve(studies.size());
    for (const auto& s : studies)
        rows.push_back(FoundStudy{nodeIndex, s});
    showStudies(rows);
    const QString text = result.ok ? fromUtf8(result.message) : failureText(fromUtf8(result.message));
    emit finished(text);
    emit searchFinished(result, studies);
    emit answered(result.ok);
}

void PacsPanel::searchAll(const qd::net::StudyQuery& query)
{
    const std::vector<qd::net::Node> nodes = networkConfig_.nodes;
    if (nodes.empty())
        return;
    if (!beginNetworkOperation(tr("Buscando em %1 servidores...").arg(nodes.size())))
        return;
    auto* watcher = new QFutureWatcher<AllResult>(this);
    connect(watcher, &QFutureWatcher<AllResult>::finished, this, [this, watcher] {
        const AllResult all = watcher->result();
        watcher->deleteLater();
        endNetworkOperation();
        showStudies(all.rows);
        QString text;
        if (all.failures.isEmpty())
            text = fromUtf8(all.result.message);
        else if (all.result.ok)
            text = QStringLiteral("%1. %2").arg(all.summary, usererror::report(2, all.failures, -1));
        else
            text = failureText(all.failures);
        std::vector<qd::net::RemoteStudy> studies;
        studies.reserve(all.rows.size());
        for (const auto& row : all.rows)
            studies.push_back(row.study);
        emit finished(text);
        emit searchFinished(all.result, studies);
        emit answered(all.result.ok);
    });
    const qd::net::LocalAe local = networkConfig_.local();
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [local, nodes, query] {
        // One node after the other: a slow or dead node costs its time-out
        // once, and the first node that lists a study owns its row.
        AllResult all;
        std::set<std::string> taken;
        int answeredNodes = 0;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const FindResult found = searchNode(local, nodes[k], query);
            if (found.result.ok) {
                ++answeredNodes;
                for (const auto& study : found.studies)
                    if (taken.insert(study.studyInstanceUid).second)
                        all.rows.push_back(FoundStudy{int(k), study});
            } else {
                if (!all.failures.isEmpty())
                    all.failures += QStringLiteral("; ");
                all.failures +=
                    fromUtf8(nodes[k].name) + QStringLiteral(": ") + fromUtf8(found.result.message);
            }
        }
        all.summary =
            PacsPanel::tr("%1 estudo(s) em %2 servidor(es)").arg(all.rows.size()).arg(answeredNodes);
        QString message = all.summary;
        if (!all.failures.isEmpty())
            message += PacsPanel::tr(" (falharam: %1)").arg(all.failures);
        all.result.ok = answeredNodes > 0;
        all.result.message = message.toUtf8().toStdString();
        return all;
    }));
}

void PacsPanel::showStudies(const std::vector<FoundStudy>& studies)
{
    results_->setSortingEnabled(false);
    results_->clear();
    studiesByUid_.clear();
    const int nodeCount = int(networkConfig_.nodes.size());
    for (const FoundStudy& found : studies) {
        const qd::net::RemoteStudy& s = found.study;
        auto* item = new StudyItem(results_);
        const bool hidden = qd::view::presentationMode();
        const QString uid = fromUtf8(s.studyInstanceUid);
        item->setText(ColPatient, hidden ? qd::view::demoPatientName(fromUtf8(s.patientName))
                                         : dicomDisplayText(s.patientName));
        item->setData(ColPatient, Qt::UserRole, uid);
        item->setText(ColId, hidden ? QString() : fromUtf8(s.patientId));
        const QString date = fromUtf8(s.studyDate);
        item->setText(ColDate,
                      s.studyDate.size() == 8
                          ? QStringLiteral("%1/%2/%3").arg(date.mid(6, 2), date.mid(4, 2), date.left(4))
                          : date);
        item->setData(ColDate, Qt::UserRole, date + fromUtf8(s.studyTime));
        item->setText(ColModality,
                      fromUtf8(s.modalitiesInStudy).replace(QLatin1Char('\\'), QLatin1Char('/')));
        item->setText(ColDescription, dicomDisplayText(s.studyDescription));
        if (s.imageCount > 0)
            item->setData(ColImages, Qt::DisplayRole, int(s.imageCount));
        item->setText(ColAccession, fromUtf8(s.accessionNumber));
        const bool known = found.nodeIndex >= 0 && found.nodeIndex < nodeCount;
        item->setText(ColServer,
                      known ? fromUtf8(networkConfig_.nodes[std::size_t(found.nodeIndex)].name) : QString());
        item->setData(ColServer, Qt::UserRole, found.nodeIndex);
        studiesByUid_.insert(uid, found);
    }
    results_->setSortingEnabled(true);
    for (int column = ColId; column <= ColServer; ++column)
        results_->resizeColumnToContents(column);
}

QString PacsPanel::currentStudyUid() const
{
    const QTreeWidgetItem* item = results_->currentItem();
    if (!item || item->isHidden())
        return {};
    return item->data(ColPatient, Qt::UserRole).toString();
}

std::vector<PacsPanel::FoundStudy> PacsPanel::visibleStudies() const
{
    std::vector<FoundStudy> out;
    for (int i = 0; i < results_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = results_->topLevelItem(i);
        if (item->isHidden())
            continue;
        const auto it = studiesByUid_.constFind(item->data(ColPatient, Qt::UserRole).toString());
        if (it != studiesByUid_.constEnd())
            out.push_back(*it);
    }
    return out;
}

} // namespace qd::app
