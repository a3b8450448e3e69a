// The PACS panel: construction, node selector, configuration, busy guard and
// the storage receiver. Search and results are in pacs_search.cpp, downloads
// in pacs_download.cpp.
#include "app/pacs/pacs_panel.h"

#include "app/log/program_log.h"
#include "app/netconfig/pacs_settings_dialog.h"
#include "app/pacs/pacs_panel_p.h"
#include "app/theme/station_finish.h"
#include "app/usererror/user_error.h"
#include "db/import/import_queue.h" // the file-list metatype
#include "net/received_journal.h"
#include "net/send_temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <thread>

namespace qd::app {
using namespace pacspanel;
namespace {

QPointer<PacsPanel>& primaryPanel()
{
    static QPointer<PacsPanel> panel;
    return panel;
}

const char* const kChosenNodeKey = "pacs/servidorEscolhido";

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

// The senders the receiver accepts: the configured DIMSE nodes, when the
// configuration asks for that; an empty list accepts any station.
qd::net::ListenerAccess accessOf(const PacsConfig& config)
{
    qd::net::ListenerAccess access;
    if (config.receiveOnlyFromNodes)
        for (const auto& node : config.nodes)
            if (!node.aeTitle.empty())
                access.peers.push_back({node.aeTitle, node.host});
    access.refused = [](const std::string& line) { logLine(QStringLiteral("PACS: ") + fromUtf8(line)); };
    return access;
}

} // namespace

PacsPanel::PacsPanel(std::filesystem::path incomingDir, QWidget* parent, bool primary)
    : QWidget(parent), isPrimary_(primary), incomingDir_(std::move(incomingDir))
{
    setObjectName(QStringLiteral("pacsPanel"));
    // Listeners may queue or record the signals' arguments.
    qRegisterMetaType<std::vector<std::filesystem::path>>();
    qRegisterMetaType<qd::net::Result>();
    networkConfig_ = loadPacsConfig();
    qd::net::createListener(receiver_);
    operationCancel_ = std::make_shared<std::atomic<bool>>(false);
    qd::ui::markFinished(this);

    if (isPrimary_) {
        primaryPanel() = this;
        // Stale send folders of earlier runs; the scan must not hold the window.
        std::thread([] { qd::net::purgeSendTempDirs(); }).detach();
        // Files acknowledged to a sender at an earlier run and never handed to
        // the import (the program stopped first) are imported once the owner
        // has connected the panel. They are read before the receiver starts,
        // so a file received meanwhile is announced once, with its batch.
        QTimer::singleShot(0, this,
                           [this, leftovers = qd::net::pendingReceivedFiles(incomingDir_)]() mutable {
                               importLeftovers(std::move(leftovers));
                           });
    }

    const QString warning = takePacsVaultWarning();
    if (!warning.isEmpty()) {
        QTimer::singleShot(0, this, [this, warning] {
            auto* box =
                new QMessageBox(QMessageBox::Warning, QStringLiteral("PACS"), warning, QMessageBox::Ok, this);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
    }

    buildWidgets();
    fillNodeSelector();
    connect(nodeSelector_, qOverload<int>(&QComboBox::activated), this, [this] { rememberNode(); });
    restartListener();
    qd::ui::tidyLayouts(this);
}

PacsPanel::~PacsPanel()
{
    if (operationCancel_)
        operationCancel_->store(true);
    qd::net::destroyListener(receiver_);
    retrieveQueue_.clear();
}

PacsPanel* PacsPanel::primary()
{
    if (isPrimary_)
        return this;
    if (PacsPanel* p = primaryPanel().data())
        return p;
    return this;
}

void PacsPanel::buildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* column = new SearchColumn(this);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);

    auto* nodeRow = new QHBoxLayout;
    detachButton_ = new QToolButton(column);
    detachButton_->setObjectName(QStringLiteral("destacarPacs"));
    detachButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    detachButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    detachButton_->setCursor(Qt::PointingHandCursor);
    setDetached(false);
    nodeRow->addWidget(detachButton_);
    nodeRow->addSpacing(10);
    nodeSelector_ = new QComboBox(column);
    nodeSelector_->setObjectName(QStringLiteral("servidorPacs"));
    nodeSelector_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    nodeRow->addWidget(nodeSelector_);
    auto* configureButton = new QToolButton(column);
    configureButton->setObjectName(QStringLiteral("configurarPacs"));
    configureButton->setText(tr("Configurar..."));
    configureButton->setToolTip(tr("Meu AE title, porta e lista de servidores"));
    nodeRow->addWidget(configureButton);
    nodeRow->addStretch(1);
    columnLayout->addLayout(nodeRow);

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    nameField_ = new QLineEdit(column);
    nameField_->setObjectName(QStringLiteral("pacsPaciente"));
    nameField_->setPlaceholderText(tr("começa com; aceita * e ?"));
    idField_ = new QLineEdit(column);
    idField_->setObjectName(QStringLiteral("pacsId"));
    accessionField_ = new QLineEdit(column);
    accessionField_->setObjectName(QStringLiteral("pacsAcesso"));
    form->addRow(tr("Paciente:"), nameField_);
    form->addRow(tr("ID:"), idField_);
    form->addRow(tr("Acesso:"), accessionField_);
    auto* dateRow = new QHBoxLayout;
    dateSelector_ = new QComboBox(column);
    dateSelector_->setObjectName(QStringLiteral("pacsData"));
    const QString dates[] = {tr("Qualquer data"),   tr("Hoje"),           tr("Ontem"),
                             tr("Últimos 3 dias"),  tr("Últimos 7 dias"), tr("Últimos 30 dias"),
                             tr("Últimos 365 dias")};
    for (int i = 0; i < 7; ++i)
        dateSelector_->addItem(dates[i], i);
    dateSelector_->setCurrentIndex(dateSelector_->findData(3));
    dateSelector_->setToolTip(
        tr("Período da data do exame na busca. \"Últimos 3 dias\" = hoje e os 2 dias "
           "anteriores (padrão ao abrir). A busca dos exames anteriores do paciente usa sempre "
           "\"Qualquer data\"."));
    modalitySelector_ = new QComboBox(column);
    modalitySelector_->setObjectName(QStringLiteral("pacsModalidade"));
    modalitySelector_->addItem(tr("Todas"));
    for (const char* m : {"CT", "MR", "CR", "DX", "US", "MG", "PT", "NM", "XA", "RF", "OT"})
        modalitySelector_->addItem(QLatin1String(m));
    dateRow->addWidget(dateSelector_);
    dateRow->addWidget(modalitySelector_);
    dateRow->addStretch(1);
    form->addRow(tr("Data:"), dateRow);
    columnLayout->addLayout(form);

    auto* actions = new QHBoxLayout;
    searchButton_ = new QPushButton(tr("Buscar"), column);
    searchButton_->setObjectName(QStringLiteral("pacsBuscar"));
    searchButton_->setDefault(true);
    downloadButton_ = new QPushButton(tr("Baixar"), column);
    downloadButton_->setObjectName(QStringLiteral("pacsBaixar"));
    downloadButton_->setEnabled(false);
    downloadButton_->setToolTip(
        tr("Baixa os exames selecionados (vários de uma vez: Ctrl/⌘ ou Shift + clique), sem abrir"));
    downloadOpenButton_ = new QPushButton(tr("Baixar e abrir"), column);
    downloadOpenButton_->setObjectName(QStringLiteral("pacsBaixarAbrir"));
    downloadOpenButton_->setEnabled(false);
    downloadOpenButton_->setToolTip(
        tr("Baixa os exames selecionados e abre o primeiro que chegar; os outros só "
           "baixam (o mesmo do duplo clique)"));
    actions->addWidget(searchButton_);
    actions->addWidget(downloadButton_);
    actions->addWidget(downloadOpenButton_);
    actions->addStretch(1);
    columnLayout->addLayout(actions);

    // The receiver's state, shown only while any station may send to it.
    receiverNotice_ = new QLabel(column);
    receiverNotice_->setObjectName(QStringLiteral("avisoReceptor"));
    receiverNotice_->setWordWrap(true);
    receiverNotice_->hide();
    columnLayout->addWidget(receiverNotice_);
    layout->addWidget(column, 0);

    results_ = new QTreeWidget(this);
    results_->setObjectName(QStringLiteral("pacsResultados"));
    results_->setColumnCount(8);
    results_->setHeaderLabels({tr("Paciente"), tr("ID"), tr("Data"), tr("Mod."), tr("Descrição"),
                               tr("Imagens"), tr("Acesso"), tr("Servidor")});
    results_->setRootIsDecorated(false);
    results_->setAlternatingRowColors(true);
    results_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    results_->setSortingEnabled(true);
    results_->sortByColumn(ColDate, Qt::DescendingOrder);
    results_->header()->setStretchLastSection(false);
    results_->header()->setSectionResizeMode(ColPatient, QHeaderView::Stretch);
    results_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(results_, 1);

    connect(detachButton_, &QToolButton::clicked, this, &PacsPanel::detachToggled);
    connect(configureButton, &QToolButton::clicked, this, &PacsPanel::configure);
    connect(searchButton_, &QPushButton::clicked, this, &PacsPanel::search);
    for (QLineEdit* field : {nameField_, idField_, accessionField_})
        connect(field, &QLineEdit::returnPressed, this, &PacsPanel::search);
    connect(downloadButton_, &QPushButton::clicked, this, [this] { downloadSelected(false); });
    connect(downloadOpenButton_, &QPushButton::clicked, this, [this] { downloadSelected(true); });
    connect(results_, &QTreeWidget::itemActivated, this, [this] { downloadSelected(true); });
    connect(results_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const bool any = !results_->selectedItems().isEmpty();
        downloadButton_->setEnabled(any);
        downloadOpenButton_->setEnabled(any);
    });
    connect(results_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        if (QMenu* menu = resultsMenu(point)) {
            menu->exec(results_->viewport()->mapToGlobal(point));
            menu->deleteLater();
        }
    });
}

QMenu* PacsPanel::resultsMenu(const QPoint& viewportPoint)
{
    if (QTreeWidgetItem* item = results_->itemAt(viewportPoint); item && !item->isSelected()) {
        results_->clearSelection();
        item->setSelected(true);
    }
    const int count = results_->selectedItems().size();
    if (count == 0)
        return nullptr;
    auto* menu = new QMenu(this);
    QAction* download = menu->addAction(count == 1 ? tr("Baixar") : tr("Baixar os %1 exames").arg(count));
    QAction* open = menu->addAction(count == 1 ? tr("Baixar e abrir")
                                               : tr("Baixar os %1 exames e abrir o primeiro").arg(count));
    connect(download, &QAction::triggered, this, [this] { downloadSelected(false); });
    connect(open, &QAction::triggered, this, [this] { downloadSelected(true); });
    return menu;
}

void PacsPanel::setDetached(bool floating)
{
    if (!detachButton_)
        return;
    if (floating) {
        detachButton_->setText(tr("Voltar ao lado"));
        detachButton_->setToolTip(tr("Encaixa a busca no PACS de novo ao lado da lista de estudos"));
    } else {
        detachButton_->setText(tr("Abrir em nova janela"));
        detachButton_->setToolTip(
            tr("Abre a busca no PACS numa janela própria (dá para levar a outro monitor); ela "
               "continua aberta ao abrir e fechar exames"));
    }
}

void PacsPanel::fillNodeSelector()
{
    QString wanted = nodeSelector_->currentText();
    if (nodeSelector_->count() == 0)
        wanted = QSettings().value(QLatin1String(kChosenNodeKey)).toString();
    nodeSelector_->clear();
    const auto& nodes = networkConfig_.nodes;
    for (const auto& node : nodes)
        nodeSelector_->addItem(fromUtf8(node.name));
    if (nodes.empty())
        nodeSelector_->addItem(tr("Nenhum servidor configurado"));
    if (nodes.size() > 1)
        nodeSelector_->addItem(tr("Todos os servidores"));
    const int index = nodeSelector_->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    nodeSelector_->setCurrentIndex(index >= 0 ? index : 0);
    nodeSelector_->setEnabled(!nodes.empty());
    searchButton_->setEnabled(!nodes.empty());
}

void PacsPanel::rememberNode()
{
    if (nodeSelector_->isEnabled())
        QSettings().setValue(QLatin1String(kChosenNodeKey), nodeSelector_->currentText());
}

void PacsPanel::configure()
{
    const QString warning = takePacsVaultWarning();
    if (!warning.isEmpty())
        QMessageBox::warning(this, QStringLiteral("PACS"), warning);
    PacsSettingsDialog dialog(networkConfig_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string oldAe = networkConfig_.aeTitle;
    const int oldPort = networkConfig_.port;
    const bool oldListen = networkConfig_.listen;
    const bool oldOnlyNodes = networkConfig_.receiveOnlyFromNodes;
    const auto oldAccess = accessOf(networkConfig_).peers;
    networkConfig_ = dialog.config();
    if (!savePacsConfig(networkConfig_))
        QMessageBox::warning(
            this, QStringLiteral("PACS"),
            tr("Não consegui guardar a senha no cofre do sistema; ela vale só até fechar o programa."));
    fillNodeSelector();
    const auto newAccess = accessOf(networkConfig_).peers;
    const bool sameAccess =
        oldOnlyNodes == networkConfig_.receiveOnlyFromNodes && oldAccess.size() == newAccess.size() &&
        std::equal(oldAccess.begin(), oldAccess.end(), newAccess.begin(),
                   [](const auto& a, const auto& b) { return a.aeTitle == b.aeTitle && a.host == b.host; });
    // A new time-out alone does not restart a running receiver; a changed
    // list of allowed senders does, so that it applies at once.
    if (oldListen != networkConfig_.listen || oldPort != networkConfig_.port ||
        oldAe != networkConfig_.aeTitle || !sameAccess || !isReceiverRunning())
        restartListener();
}

bool PacsPanel::beginNetworkOperation(const QString& text)
{
    if (networkBusy_) {
        emit finished(tr("Aguarde: há uma operação de rede em andamento."));
        return false;
    }
    networkBusy_ = true;
    operationCancel_ = std::make_shared<std::atomic<bool>>(false);
    emit busy(text);
    return true;
}

void PacsPanel::endNetworkOperation()
{
    networkBusy_ = false;
    QTimer::singleShot(0, this, &PacsPanel::startNextQueued);
}

// ---- storage receiver

bool PacsPanel::isReceiverRunning() const
{
    return qd::net::isListenerRunning(receiver_);
}

bool PacsPanel::receiverOpenToAll() const
{
    return isReceiverRunning() && qd::net::listenerAcceptsAnyPeer(receiver_);
}

void PacsPanel::restartListener()
{
    qd::net::stopListener(receiver_);
    if (networkConfig_.listen && isPrimary_) {
        QPointer<PacsPanel> self(this);
        auto batch = [self](std::vector<std::filesystem::path> files) {
            // Runs on the receiver's thread: hand the batch to the GUI thread.
            QMetaObject::invokeMethod(
                qApp,
                [self, files = std::move(files)]() mutable {
                    if (self)
                        self->postReceivedBatch(std::move(files));
                },
                Qt::QueuedConnection);
        };
        std::string error;
        if (!qd::net::startListener(receiver_, networkConfig_.local(), incomingDir_, batch, &error,
                                    accessOf(networkConfig_))) {
            const QString detail = fromUtf8(error);
            QTimer::singleShot(0, this, [this, detail] { emit finished(usererror::report(5, detail, -1)); });
        }
    }
    showReceiverNotice();
}

void PacsPanel::showReceiverNotice()
{
    const bool open = receiverOpenToAll();
    receiverNotice_->setVisible(open);
    if (open)
        receiverNotice_->setText(
            tr("O receptor aceita imagens de qualquer estação: nenhuma origem autorizada está "
               "cadastrada.") +
            QLatin1Char(' ') +
            tr("Para aceitar só os servidores da lista, marque \"Receber só dos servidores da "
               "lista\" em Configurar..."));
}

void PacsPanel::postReceivedBatch(std::vector<std::filesystem::path> files)
{
    if (files.empty())
        return;
    const QString label = tr("Importando %1 imagem(ns) recebida(s)...").arg(files.size());
    emit filesReceived(files, label, QStringLiteral("receiver"));
}

void PacsPanel::importLeftovers(std::vector<std::filesystem::path> files)
{
    if (files.empty())
        return;
    logLine(QStringLiteral("PACS: %1 imagem(ns) recebida(s) antes de fechar o programa vão para o banco")
                .arg(files.size()));
    postReceivedBatch(std::move(files));
}

} // namespace qd::app
