// The PACS panel's sends: the choice of the destination node and one
// background C-STORE job per send, audited. (Failed sends are reported; the
// pending-send queue that retries them is not part of this panel yet.)
#include "app/audit/audit.h"
#include "app/pacs/pacs_panel.h"
#include "net/store.h"

#include <QApplication>
#include <QComboBox>
#include <QFutureWatcher>
#include <QInputDialog>
#include <QThreadPool>
#include <QtConcurrent>

namespace qd::app {
namespace {

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

} // namespace

void PacsPanel::chooseNodeAndSend(const std::vector<std::filesystem::path>& files, const QString& label,
                                  int nodeIndex)
{
    if (files.empty())
        return;
    if (networkConfig_.nodes.empty())
        configure();
    const auto& nodes = networkConfig_.nodes;
    if (nodes.empty())
        return;
    std::size_t chosen = 0;
    if (nodeIndex >= 0) {
        chosen = std::min(std::size_t(nodeIndex), nodes.size() - 1);
    } else if (nodes.size() > 1) {
        QStringList names;
        for (const auto& node : nodes)
            names << fromUtf8(node.name);
        const int selected = nodeSelector_->currentIndex();
        bool ok = false;
        const QString name =
            QInputDialog::getItem(this, tr("Enviar para PACS"), tr("Enviar %1 para:").arg(label), names,
                                  selected >= 0 && selected < names.size() ? selected : 0, false, &ok);
        if (!ok)
            return;
        chosen = std::size_t(std::max(0, int(names.indexOf(name))));
    }
    sendNow(nodes[chosen], files, label);
}

void PacsPanel::sendNow(const qd::net::Node& node, const std::vector<std::filesystem::path>& files,
                        const QString& label)
{
    Q_UNUSED(label);
    if (files.empty())
        return;
    if (node.aeTitle.empty() || node.host.empty()) {
        // A node reached only by DICOMweb takes files by STOW-RS, which this
        // panel does not send yet.
        emit finished(tr("%1 só recebe por DICOMweb (STOW-RS), que esta versão ainda não envia.")
                          .arg(fromUtf8(node.name)));
        return;
    }
    if (!beginNetworkOperation(
            tr("Enviando %1 arquivo(s) para %2...").arg(files.size()).arg(fromUtf8(node.name))))
        return;
    const qd::net::LocalAe local = networkConfig_.local();
    const auto cancel = operationCancel_;
    const QPointer<PacsPanel> self(this);
    auto* watcher = new QFutureWatcher<qd::net::Result>(this);
    connect(watcher, &QFutureWatcher<qd::net::Result>::finished, this, [this, watcher, cancel, node, files] {
        const qd::net::Result result = watcher->result();
        watcher->deleteLater();
        endNetworkOperation();
        const bool cancelled = cancel->load();
        audit::record(QStringLiteral("enviar-pacs"),
                      audit::Object{{}, {}, {}, {}, QString::fromStdString(files.front().string())},
                      QStringLiteral("PACS %1 (%2@%3:%4)")
                          .arg(fromUtf8(node.name), fromUtf8(node.aeTitle), fromUtf8(node.host))
                          .arg(node.port),
                      result.ok && !cancelled,
                      QStringLiteral("%1 arquivo(s)").arg(files.size()) +
                          (cancelled ? QStringLiteral(", cancelado") : QString()));
        if (!cancelled)
            emit answered(result.ok);
        emit finished(fromUtf8(result.message));
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [local, node, files, cancel, self] {
        const auto progress = [self](std::uint64_t done, std::uint64_t total) {
            QMetaObject::invokeMethod(
                qApp,
                [self, done, total] {
                    if (self)
                        emit self->progress(int(done), int(total));
                },
                Qt::QueuedConnection);
        };
        return qd::net::storeFiles(local, node, files, progress, cancel.get(), nullptr, nullptr);
    }));
}

} // namespace qd::app
