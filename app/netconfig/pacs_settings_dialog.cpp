// The network settings dialog (see pacs_settings_dialog.h).
#include "app/netconfig/pacs_settings_dialog.h"

#include "app/netconfig/web_endpoint_dialogs.h"
#include "app/pacs/web/dicom_web.h"
#include "app/pacs/web/wado_uri.h"
#include "app/theme/station_finish.h"
#include "net/association.h"
#include "net/send_syntax.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>

namespace qd::app {
namespace {

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

std::string utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

QString receiveLabel(const QString& key)
{
    if (key.isEmpty())
        return PacsSettingsDialog::tr("Igual ao DICOM");
    if (key == QLatin1String("explicit"))
        return PacsSettingsDialog::tr("Explicit Little Endian");
    if (key == QLatin1String("implicit"))
        return PacsSettingsDialog::tr("Implicit Little Endian");
    if (key == QLatin1String("jpegLossless"))
        return PacsSettingsDialog::tr("JPEG Lossless");
    if (key == QLatin1String("jpegLsLossless"))
        return PacsSettingsDialog::tr("JPEG-LS sem perdas");
    if (key == QLatin1String("jpeg2000Lossless"))
        return PacsSettingsDialog::tr("JPEG 2000 sem perdas");
    if (key == QLatin1String("jpeg2000"))
        return PacsSettingsDialog::tr("JPEG 2000");
    return key;
}

struct SendText
{
    const char* key;
    const char* item;
    const char* explanation;
};

// Item texts and explanations of the send syntaxes, by key.
const SendText kSendTexts[] = {
    {"implicit", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Implicit LE"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Sem compressão. Padrão do DICOM: todo PACS aceita.")},
    {"explicit", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Explicit LE"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog",
                       "Sem compressão, com o tipo de cada campo no arquivo.")},
    {"deflated", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Deflated LE"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog",
                       "Sem perda: o arquivo inteiro compactado (zip). Poucos PACS aceitam.")},
    {"jpegLosslessSV1", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "JPEG sem perda"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog",
                       "Sem perda. A compressão sem perda mais aceita pelos PACS.")},
    {"jpegLossless14", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "JPEG sem perda 14"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Sem perda (outro preditor do JPEG sem perda).")},
    {"jpegLsLossless", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "JPEG-LS sem perda"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Sem perda; arquivos menores que o JPEG sem perda.")},
    {"jpegLsNear", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "JPEG-LS com perda"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Perda pequena e limitada (até 2 níveis por pixel).")},
    {"jpeg2000Lossless", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "J2K sem perda"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Sem perda.")},
    {"jpeg2000", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "J2K com perda"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Com perda (cerca de 10:1).")},
    {"htj2kLossless", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "HTJ2K sem perda"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Alta velocidade (HTJ2K).")},
    {"htj2kRpcl", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "HTJ2K RPCL"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Alta velocidade (HTJ2K).")},
    {"htj2k", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "HTJ2K com perda"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Alta velocidade (HTJ2K).")},
    {"rle", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "RLE"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Sem perda; compressão simples, arquivos maiores.")},
    {"jpegBaseline", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "JPEG 8b c/ perda"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog",
                       "Com perda e 8 bits: TC e RM perdem faixa de densidades.")},
    {"jpegExtended", QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "JPEG 12b c/ perda"),
     QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Com perda, até 12 bits.")},
};

const SendText* sendTextOf(const std::string& key)
{
    for (const SendText& t : kSendTexts)
        if (key == t.key)
            return &t;
    return nullptr;
}

QString tr2(const char* text)
{
    return QCoreApplication::translate("qd::app::PacsSettingsDialog", text);
}

bool validHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    QHostAddress address;
    if (address.setAddress(host) && (address.protocol() == QAbstractSocket::IPv4Protocol ||
                                     address.protocol() == QAbstractSocket::IPv6Protocol))
        return true;
    static const QRegularExpression name(
        QStringLiteral("^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)(\\.[A-Za-z0-9]([A-Za-z0-"
                       "9-]{0,61}[A-Za-z0-9])?)*$"));
    return name.match(host).hasMatch();
}

void setSendTooltip(QComboBox* combo)
{
    combo->setToolTip(PacsSettingsDialog::tr("Sintaxe usada ao enviar a este servidor (C-STORE e STOW-RS).") +
                      QLatin1Char('\n') + combo->itemData(combo->currentIndex(), Qt::ToolTipRole).toString());
}

} // namespace

QString cleanAeTitle(const QString& text)
{
    QString t = text.trimmed().left(16);
    t.remove(QLatin1Char('\\'));
    QString out;
    for (const QChar c : std::as_const(t))
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            out.append(c);
    return out;
}

QString webButtonText(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString host = u.host(QUrl::FullyDecoded);
    if (url.trimmed().isEmpty() || host.isEmpty())
        return PacsSettingsDialog::tr("Configurar…");
    if (u.port() < 1)
        return host;
    return QStringLiteral("%1:%2").arg(host).arg(u.port());
}

PacsSettingsDialog::PacsSettingsDialog(const PacsConfig& config, QWidget* parent) : QDialog(parent)
{
    qd::ui::markFinished(this);
    setWindowTitle(tr("Configurar rede DICOM"));
    resize(1240, 460);
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    aeTitle_ = new QLineEdit(fromUtf8(config.aeTitle), this);
    aeTitle_->setMaxLength(16);
    aeTitle_->setObjectName(QStringLiteral("meuAe"));
    form->addRow(tr("Meu AE title:"), aeTitle_);
    port_ = new QSpinBox(this);
    port_->setRange(1, 65535);
    port_->setValue(config.port);
    port_->setObjectName(QStringLiteral("minhaPorta"));
    form->addRow(tr("Minha porta:"), port_);
    timeout_ = new QSpinBox(this);
    timeout_->setRange(2, 600);
    timeout_->setSuffix(QStringLiteral(" s"));
    timeout_->setValue(config.timeout);
    timeout_->setObjectName(QStringLiteral("tempoLimite"));
    form->addRow(tr("Tempo limite:"), timeout_);
    listen_ = new QCheckBox(
        tr("Receber imagens nesta porta (necessário para C-MOVE e envios de outras estações)"), this);
    listen_->setChecked(config.listen);
    listen_->setObjectName(QStringLiteral("receber"));
    form->addRow(QString(), listen_);
    onlyNodes_ =
        new QCheckBox(tr("Receber só dos servidores da lista (AE title e endereço conferidos)"), this);
    onlyNodes_->setObjectName(QStringLiteral("receberSoDaLista"));
    onlyNodes_->setToolTip(tr("Desmarcado, qualquer estação da rede pode mandar imagens para esta porta."));
    onlyNodes_->setChecked(config.receiveOnlyFromNodes);
    form->addRow(QString(), onlyNodes_);
    layout->addLayout(form);

    layout->addWidget(new QLabel(tr("Servidores (PACS e outras estações):"), this));
    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setObjectName(QStringLiteral("servidores"));
    table_->setHorizontalHeaderLabels({tr("Nome"), tr("AE title"), tr("Endereço"), tr("Porta"),
                                       tr("Baixar por"), tr("Sintaxe"), tr("Sintaxe de envio"),
                                       tr("DICOMweb (WADO)"), tr("Meu AE (opcional)")});
    table_->horizontalHeaderItem(Syntax)->setToolTip(tr("Sintaxe pedida ao baixar (C-GET e WADO-RS)."));
    table_->horizontalHeaderItem(SendSyntax)
        ->setToolTip(
            tr("Sintaxe usada ao enviar a este servidor: envio manual, encaminhamento automático e "
               "\"Salvar e enviar\".\nAutomática = como sempre: cada imagem vai como está guardada."));
    auto* header = table_->horizontalHeader();
    header->setSectionResizeMode(Name, QHeaderView::Stretch);
    header->setSectionResizeMode(Host, QHeaderView::Stretch);
    const std::pair<int, int> widths[] = {{AeTitle, 110},    {Port, 80}, {Method, 110}, {Syntax, 175},
                                          {SendSyntax, 150}, {Web, 210}, {LocalAe, 130}};
    for (const auto& [column, width] : widths) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        table_->setColumnWidth(column, width);
    }
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(table_, 1);
    for (const auto& node : config.nodes)
        addNodeRow(node);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("Adicionar"), this);
    add->setObjectName(QStringLiteral("adicionar"));
    auto* remove = new QPushButton(tr("Remover"), this);
    remove->setObjectName(QStringLiteral("remover"));
    test_ = new QPushButton(tr("Testar conexão"), this);
    test_->setObjectName(QStringLiteral("testarConexao"));
    test_->setToolTip(
        tr("C-ECHO nos servidores DIMSE; nos servidores WADO-RS, um QIDO-RS com o tempo de resposta."));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(test_);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &PacsSettingsDialog::addDefaultRow);
    connect(remove, &QPushButton::clicked, this, [this] {
        if (table_->currentRow() >= 0)
            table_->removeRow(table_->currentRow());
    });
    connect(test_, &QPushButton::clicked, this, &PacsSettingsDialog::testConnection);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &PacsSettingsDialog::onAccept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    qd::ui::tidyLayouts(this);
}

int PacsSettingsDialog::timeoutSeconds() const
{
    return timeout_->value();
}

void PacsSettingsDialog::setTimeoutSeconds(int seconds)
{
    timeout_->setValue(seconds);
}

QComboBox* PacsSettingsDialog::methodCombo(int row) const
{
    return qobject_cast<QComboBox*>(table_->cellWidget(row, Method));
}

QComboBox* PacsSettingsDialog::sendSyntaxCombo(int row) const
{
    return qobject_cast<QComboBox*>(table_->cellWidget(row, SendSyntax));
}

QPushButton* PacsSettingsDialog::webButton(int row) const
{
    return qobject_cast<QPushButton*>(table_->cellWidget(row, Web));
}

int PacsSettingsDialog::rowOfWebButton(const QWidget* button) const
{
    for (int row = 0; row < table_->rowCount(); ++row)
        if (table_->cellWidget(row, Web) == button)
            return row;
    return -1;
}

void PacsSettingsDialog::addNodeRow(const qd::net::Node& node)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, Name, new QTableWidgetItem(fromUtf8(node.name)));
    table_->setItem(row, AeTitle, new QTableWidgetItem(fromUtf8(node.aeTitle)));
    QString host = fromUtf8(node.host);
    if (node.useWado && !node.wadoUri && host.isEmpty())
        host = QUrl(fromUtf8(node.wadoUrl)).host(QUrl::FullyDecoded);
    table_->setItem(row, Host, new QTableWidgetItem(host));
    table_->setItem(row, LocalAe, new QTableWidgetItem(fromUtf8(node.localAeTitle)));

    auto* port = new QSpinBox(table_);
    port->setFrame(false);
    port->setRange(1, 65535);
    port->setValue(node.port);
    table_->setCellWidget(row, Port, port);

    auto* method = new QComboBox(table_);
    method->addItems({QStringLiteral("C-MOVE"), QStringLiteral("C-GET"), QStringLiteral("WADO-RS"),
                      QStringLiteral("WADO")});
    method->setCurrentIndex(node.useWado ? (node.wadoUri ? WadoUri : WadoRs) : (node.useGet ? Get : Move));
    method->setToolTip(tr(
        "C-MOVE: o PACS abre outra conexão para a minha porta (ele precisa conhecer meu AE).\nC-GET: as "
        "imagens "
        "vêm na mesma conexão, sem configurar nada no PACS.\nWADO-RS: busca (QIDO-RS) e download por "
        "HTTP(S), "
        "várias imagens ao mesmo tempo; usa a URL DICOMweb\nda coluna ao lado. AE title e porta DIMSE ficam "
        "opcionais.\nWADO: busca pela porta DICOM (AE, endereço e porta) e baixa\ncada imagem por HTTP na "
        "porta "
        "e no caminho do WADO (de fábrica 9090 e \"wado\")."));
    table_->setCellWidget(row, Method, method);

    auto* syntax = new QComboBox(table_);
    for (const auto& [key, label] : qd::net::transferSyntaxChoices()) {
        Q_UNUSED(label);
        syntax->addItem(receiveLabel(fromUtf8(key)), fromUtf8(key));
    }
    syntax->setCurrentIndex(std::max(0, syntax->findData(fromUtf8(node.transferSyntax))));
    syntax->setToolTip(
        tr("Como pedir as imagens no C-GET e no WADO-RS: como o PACS guarda (mais rápido), sem "
           "compressão ou numa\ncompressão preferida. No WADO-RS, se o servidor não tiver a sintaxe "
           "pedida, vem como ele guarda."));
    table_->setCellWidget(row, Syntax, syntax);

    auto* send = new QComboBox(table_);
    send->addItem(tr("Automática"), QString());
    send->setItemData(
        0,
        tr("Automática (como recebida; o PACS escolhe).\nCada imagem vai como está guardada. Se o PACS "
           "não aceitar uma compressão sem perda, ela vai sem compressão; imagem com perda vai só como "
           "está."),
        Qt::ToolTipRole);
    int widest = 0;
    const QFontMetrics metrics(send->font());
    for (const auto& row : qd::net::sendSyntaxes()) {
        const SendText* text = sendTextOf(row.key);
        const QString item = text ? tr2(text->item) : fromUtf8(row.key);
        QStringList tip;
        tip << fromUtf8(row.label) + (row.key == "implicit" ? tr(" (padrão DICOM)") : QString());
        if (text)
            tip << tr2(text->explanation);
        if (row.lossy)
            tip << tr("Pode perder detalhe; confira antes de laudar.");
        if (!row.encodable)
            tip << tr("Indisponível: este programa ainda não tem o codificador desta sintaxe.");
        tip << tr("UID: %1").arg(fromUtf8(row.uid));
        send->addItem(item, fromUtf8(row.key));
        const int index = send->count() - 1;
        send->setItemData(index, tip.join(QLatin1Char('\n')), Qt::ToolTipRole);
        if (!row.encodable)
            if (auto* model = qobject_cast<QStandardItemModel*>(send->model()))
                model->item(index)->setEnabled(false);
        widest = std::max(widest, metrics.horizontalAdvance(item));
    }
    send->view()->setMinimumWidth(widest + 24);
    const qd::net::SendSyntax* chosen = qd::net::findSendSyntax(node.sendSyntax);
    const QString selected = chosen && chosen->encodable ? fromUtf8(node.sendSyntax) : QString();
    send->setCurrentIndex(std::max(0, send->findData(selected)));
    send->setProperty("inicial", selected);
    setSendTooltip(send);
    connect(send, qOverload<int>(&QComboBox::currentIndexChanged), send, [send] { setSendTooltip(send); });
    table_->setCellWidget(row, SendSyntax, send);

    auto* web = new QPushButton(webButtonText(fromUtf8(node.wadoUrl)), table_);
    web->setFlat(true);
    web->setProperty("url", fromUtf8(node.wadoUrl));
    web->setProperty("auth", fromUtf8(node.wadoAuth));
    web->setProperty("parallel", node.wadoParallel);
    web->setToolTip(tr("URL DICOMweb (WADO-RS/QIDO-RS), autenticação e downloads em paralelo"));
    table_->setCellWidget(row, Web, web);

    QPointer<QPushButton> guardedWeb(web);
    connect(web, &QPushButton::clicked, this,
            [this, web, method] { openEndpointDialog(web, method->currentIndex() == WadoUri); });
    connect(method, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, guardedWeb](int index) {
        if (!guardedWeb)
            return;
        if (index == WadoUri)
            openEndpointDialog(guardedWeb, true);
        else if (index == WadoRs && guardedWeb->property("url").toString().trimmed().isEmpty())
            openEndpointDialog(guardedWeb, false);
    });
}

void PacsSettingsDialog::openEndpointDialog(QPushButton* button, bool wado)
{
    if (wado)
        editWadoSettings(this, button);
    else
        editDicomWebSettings(this, button);
}

void PacsSettingsDialog::addDefaultRow()
{
    qd::net::Node node;
    node.name = "PACS";
    node.aeTitle = "PACS";
    addNodeRow(node);
    const int row = table_->rowCount() - 1;
    table_->setCurrentCell(row, Name);
    table_->editItem(table_->item(row, Name));
}

qd::net::Node PacsSettingsDialog::nodeAt(int row) const
{
    qd::net::Node node;
    const auto text = [this, row](int column) {
        const QTableWidgetItem* item = table_->item(row, column);
        return item ? item->text() : QString();
    };
    node.name = utf8(text(Name).trimmed());
    node.host = utf8(text(Host).trimmed());
    node.aeTitle = utf8(cleanAeTitle(text(AeTitle)));
    node.localAeTitle = utf8(cleanAeTitle(text(LocalAe)));
    if (auto* port = qobject_cast<QSpinBox*>(table_->cellWidget(row, Port)))
        node.port = port->value();
    const int method = methodCombo(row) ? methodCombo(row)->currentIndex() : Move;
    node.useGet = method == Get;
    node.useWado = method == WadoRs || method == WadoUri;
    node.wadoUri = method == WadoUri;
    if (QPushButton* web = webButton(row)) {
        node.wadoUrl = utf8(web->property("url").toString().trimmed());
        node.wadoAuth = utf8(web->property("auth").toString());
        const int parallel = std::min(web->property("parallel").toInt(), 32);
        node.wadoParallel = parallel < 2 ? 1 : parallel;
    }
    if (auto* syntax = qobject_cast<QComboBox*>(table_->cellWidget(row, Syntax)))
        node.transferSyntax = utf8(syntax->currentData().toString());
    if (QComboBox* send = sendSyntaxCombo(row))
        node.sendSyntax = utf8(send->currentData().toString());
    if (method == WadoRs && node.host.empty())
        node.host = utf8(QUrl(fromUtf8(node.wadoUrl)).host(QUrl::FullyDecoded));
    if (node.name.empty())
        node.name = !node.aeTitle.empty() ? node.aeTitle : node.host;
    return node;
}

PacsConfig PacsSettingsDialog::config() const
{
    PacsConfig config;
    config.listen = true;
    const QString ae = cleanAeTitle(aeTitle_->text());
    config.aeTitle = ae.isEmpty() ? std::string("ORVANE") : utf8(ae);
    config.port = port_->value();
    config.timeout = timeout_->value();
    config.listen = listen_->isChecked();
    config.receiveOnlyFromNodes = onlyNodes_->isChecked();
    for (int row = 0; row < table_->rowCount(); ++row) {
        qd::net::Node node = nodeAt(row);
        const bool wadoRs = node.useWado && !node.wadoUri;
        if (!wadoRs && (node.aeTitle.empty() || node.host.empty()))
            continue;
        if (wadoRs && node.wadoUrl.empty())
            continue;
        if (node.wadoUri && node.wadoUrl.empty())
            node.wadoUrl = utf8(dicomWebPresetUrl(3, fromUtf8(node.host), 9090, QString()));
        config.nodes.push_back(std::move(node));
    }
    return config;
}

bool PacsSettingsDialog::validateRows()
{
    const QString aeFault = tr("preencha o AE title do servidor (até 16 caracteres, sem barra invertida).");
    for (int row = 0; row < table_->rowCount(); ++row) {
        const qd::net::Node node = nodeAt(row);
        const QString label = node.name.empty() ? tr("linha %1").arg(row + 1) : fromUtf8(node.name);
        const int method = methodCombo(row) ? methodCombo(row)->currentIndex() : Move;
        QString fault;
        const auto addressAndPort = [&] {
            if (!validHost(fromUtf8(node.host)))
                fault = tr(
                    "endereço inválido: use o IP (ex.: 192.168.0.10) ou o nome da máquina, sem http:// nem "
                    "porta.");
            else if (node.port < 1 || node.port > 65535)
                fault = tr("porta inválida (1 a 65535; a padrão do DICOM é 104 ou 11112).");
        };
        if (method == WadoRs) {
            fault = checkDicomWebUrl(fromUtf8(node.wadoUrl));
        } else {
            if (method == WadoUri && !node.wadoUrl.empty())
                fault = checkDicomWebUrl(fromUtf8(node.wadoUrl));
            if (fault.isEmpty() && !(node.aeTitle.empty() && node.host.empty())) {
                if (node.aeTitle.empty())
                    fault = aeFault;
                else
                    addressAndPort();
            }
        }
        if (!fault.isEmpty()) {
            table_->selectRow(row);
            QMessageBox::warning(this, windowTitle(), QStringLiteral("%1: %2").arg(label, fault));
            return false;
        }
    }
    return true;
}

void PacsSettingsDialog::onAccept()
{
    if (!validateRows())
        return;
    QStringList lossy;
    for (int row = 0; row < table_->rowCount(); ++row) {
        QComboBox* send = sendSyntaxCombo(row);
        if (!send)
            continue;
        const QString key = send->currentData().toString();
        const qd::net::SendSyntax* syntax = qd::net::findSendSyntax(utf8(key));
        if (syntax && syntax->lossy && key != send->property("inicial").toString())
            lossy << QStringLiteral("%1 (%2)").arg(fromUtf8(nodeAt(row).name), fromUtf8(syntax->label));
    }
    if (!lossy.isEmpty() &&
        QMessageBox::warning(
            this, windowTitle(),
            tr("Envio com perda para: %1.\nPode perder detalhe; confira antes de laudar. Salvar "
               "assim?")
                .arg(lossy.join(QStringLiteral(", "))),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QDialog::accept();
}

void PacsSettingsDialog::testConnection()
{
    const int row = table_->currentRow();
    if (row < 0) {
        QMessageBox::information(this, windowTitle(),
                                 tr("Selecione um servidor com AE title e endereço preenchidos."));
        return;
    }
    const qd::net::Node node = nodeAt(row);
    const int method = methodCombo(row) ? methodCombo(row)->currentIndex() : Move;
    if (method == WadoRs || method == WadoUri) {
        const QString bad = checkDicomWebUrl(fromUtf8(node.wadoUrl));
        if (!bad.isEmpty()) {
            QMessageBox::information(this, windowTitle(), bad);
            return;
        }
    }
    if (method != WadoRs && (node.aeTitle.empty() || node.host.empty())) {
        QMessageBox::information(this, windowTitle(), tr("Preencha AE title e endereço deste servidor."));
        return;
    }
    const PacsConfig current = config();
    qd::net::LocalAe local = current.local();
    local.timeout = std::min(timeout_->value(), 10);
    test_->setEnabled(false);
    test_->setText(tr("Testando %1...").arg(fromUtf8(node.name)));

    QPointer<PacsSettingsDialog> self(this);
    std::thread([self, local, node, method] {
        qd::net::Result result;
        if (method == WadoRs)
            result = testDicomWeb(node, local.timeout);
        else if (method == WadoUri)
            result = testWadoUri(local, node, local.timeout);
        else
            result = qd::net::echo(local, node);
        QMetaObject::invokeMethod(
            qApp,
            [self, node, result] {
                if (!self)
                    return;
                self->test_->setEnabled(true);
                self->test_->setText(tr("Testar conexão"));
                if (result.ok)
                    QMessageBox::information(
                        self, self->windowTitle(),
                        tr("%1 respondeu: %2").arg(fromUtf8(node.name), fromUtf8(result.message)));
                else
                    QMessageBox::warning(self, self->windowTitle(), fromUtf8(result.message));
            },
            Qt::QueuedConnection);
    }).detach();
}

} // namespace qd::app
