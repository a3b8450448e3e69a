// The DICOMweb and WADO endpoint dialogs (see web_endpoint_dialogs.h).
#include "app/netconfig/web_endpoint_dialogs.h"

#include "app/netconfig/pacs_settings_dialog.h"
#include "app/pacs/web/dicom_web.h"
#include "app/pacs/web/web_endpoint.h"
#include "app/theme/station_finish.h"
#include "app/theme/style_builders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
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

int parallelOf(const QPushButton* button)
{
    const int value = std::min(button->property("parallel").toInt(), 32);
    return value < 2 ? 1 : value;
}

qd::net::Node rowNode(PacsSettingsDialog* dialog, QPushButton* button, int* rowOut)
{
    const int row = dialog->rowOfWebButton(button);
    if (rowOut)
        *rowOut = row;
    return row >= 0 ? dialog->nodeAt(row) : qd::net::Node{};
}

QSpinBox* parallelBox(QWidget* parent, QPushButton* button)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, 32);
    box->setValue(parallelOf(button));
    box->setToolTip(PacsSettingsDialog::tr(
        "Quantas imagens baixar ao mesmo tempo. Mais é mais rápido; se o PACS reclamar, diminua."));
    box->setObjectName(QStringLiteral("paralelos"));
    return box;
}

// Credentials over plain http to another computer travel readable: the user
// decides with the risk in front of them.
bool acceptPlainHttp(QWidget* parent, const QString& title, const QString& url, const QString& credential)
{
    const QString warning = plainHttpCredentialWarning(url, credential);
    if (warning.isEmpty())
        return true;
    return QMessageBox::warning(parent, title,
                                warning + QLatin1Char('\n') + PacsSettingsDialog::tr("Salvar assim?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

QString composeWebAuth(const QComboBox* kind, const QLineEdit* user, const QLineEdit* password,
                       const QLineEdit* token)
{
    if (kind->currentIndex() == 1 && !user->text().trimmed().isEmpty())
        return user->text().trimmed() + QLatin1Char(':') + password->text();
    if (kind->currentIndex() == 2 && !token->text().trimmed().isEmpty())
        return QStringLiteral("Bearer ") + token->text().trimmed();
    return {};
}

QString composeWadoUrl(const QLineEdit* path, const QCheckBox* https, const QString& host,
                       const QSpinBox* port)
{
    QString p = path->text().trimmed();
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    return QStringLiteral("%1://%2:%3/%4")
        .arg(https->isChecked() ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(port->value())
        .arg(p);
}

void updateWadoSummary(QLabel* summary, const QString& aeTitle, int dicomPort, const QString& wadoUrl)
{
    summary->setText(
        PacsSettingsDialog::tr(
            "A busca vai pela porta DICOM da linha (AE %1, porta %2) e cada imagem vem de %3. Senha "
            "guardada só neste computador.")
            .arg(aeTitle)
            .arg(dicomPort)
            .arg(wadoUrl));
}

void editDicomWebSettings(PacsSettingsDialog* dialog, QPushButton* button)
{
    int row = -1;
    const qd::net::Node node = rowNode(dialog, button, &row);

    QDialog box(dialog);
    qd::ui::markFinished(&box);
    box.setObjectName(QStringLiteral("dicomWebEndpoint"));
    box.setWindowTitle(PacsSettingsDialog::tr("DICOMweb (WADO-RS e QIDO-RS)"));
    box.resize(620, box.sizeHint().height());
    auto* layout = new QVBoxLayout(&box);
    auto* form = new QFormLayout;

    auto* url = new QLineEdit(button->property("url").toString(), &box);
    url->setObjectName(QStringLiteral("url"));
    url->setPlaceholderText(QStringLiteral("http://192.168.0.10:8042/dicom-web"));
    form->addRow(PacsSettingsDialog::tr("URL DICOMweb:"), url);

    auto* presets = new QHBoxLayout;
    presets->addWidget(new QLabel(PacsSettingsDialog::tr("Porta HTTP:"), &box));
    auto* port = new QSpinBox(&box);
    port->setObjectName(QStringLiteral("portaHttp"));
    port->setRange(1, 65535);
    port->setToolTip(PacsSettingsDialog::tr("Porta HTTP do servidor web do PACS (não é a porta DIMSE)"));
    const int urlPort = QUrl(url->text().trimmed(), QUrl::TolerantMode).port();
    port->setValue(urlPort >= 1 ? urlPort : 8042);
    presets->addWidget(port);
    const struct
    {
        const char* text;
        int kind;
        int port;
    } kPresets[] = {{"Orthanc", 0, 8042},
                    {"dcm4chee", 1, 8080},
                    {QT_TRANSLATE_NOOP("qd::app::PacsSettingsDialog", "Outro"), 2, 80}};
    for (const auto& preset : kPresets) {
        auto* b =
            new QPushButton(QCoreApplication::translate("qd::app::PacsSettingsDialog", preset.text), &box);
        b->setObjectName(QStringLiteral("preset%1").arg(preset.kind));
        presets->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, &box, [=] {
            if (port->value() == 8042 || port->value() == 8080 || port->value() == 80)
                port->setValue(preset.port);
            url->setText(
                dicomWebPresetUrl(preset.kind, fromUtf8(node.host), port->value(), fromUtf8(node.aeTitle)));
        });
    }
    presets->addStretch(1);
    form->addRow(PacsSettingsDialog::tr("Preencher pelo PACS:"), presets);

    auto* kind = new QComboBox(&box);
    kind->setObjectName(QStringLiteral("autenticacao"));
    kind->addItems({PacsSettingsDialog::tr("Nenhuma"), PacsSettingsDialog::tr("Usuário e senha"),
                    PacsSettingsDialog::tr("Token (Bearer)")});
    form->addRow(PacsSettingsDialog::tr("Autenticação:"), kind);
    auto* user = new QLineEdit(&box);
    user->setObjectName(QStringLiteral("usuario"));
    auto* password = new QLineEdit(&box);
    password->setObjectName(QStringLiteral("senha"));
    password->setEchoMode(QLineEdit::Password);
    auto* token = new QLineEdit(&box);
    token->setObjectName(QStringLiteral("token"));
    token->setEchoMode(QLineEdit::Password);
    form->addRow(PacsSettingsDialog::tr("Usuário:"), user);
    form->addRow(PacsSettingsDialog::tr("Senha:"), password);
    form->addRow(PacsSettingsDialog::tr("Token:"), token);
    auto* parallel = parallelBox(&box, button);
    form->addRow(PacsSettingsDialog::tr("Downloads em paralelo:"), parallel);

    const QString auth = button->property("auth").toString();
    if (auth.startsWith(QLatin1String("Bearer "))) {
        kind->setCurrentIndex(2);
        token->setText(auth.mid(7));
    } else if (!auth.isEmpty() && auth.contains(QLatin1Char(':'))) {
        kind->setCurrentIndex(1);
        const int colon = auth.indexOf(QLatin1Char(':'));
        user->setText(auth.left(colon));
        password->setText(auth.mid(colon + 1));
    } else if (!auth.isEmpty()) {
        kind->setCurrentIndex(2);
        token->setText(auth);
    }
    const auto showFields = [form, kind, user, password, token] {
        for (QWidget* w : {static_cast<QWidget*>(user), static_cast<QWidget*>(password)}) {
            w->setVisible(kind->currentIndex() == 1);
            if (QWidget* label = form->labelForField(w))
                label->setVisible(kind->currentIndex() == 1);
        }
        token->setVisible(kind->currentIndex() == 2);
        if (QWidget* label = form->labelForField(token))
            label->setVisible(kind->currentIndex() == 2);
    };
    showFields();
    QObject::connect(kind, qOverload<int>(&QComboBox::currentIndexChanged), &box, showFields);
    layout->addLayout(form);

    auto* note =
        new QLabel(PacsSettingsDialog::tr(
                       "Com \"Baixar por: WADO-RS\", a busca deste servidor vai por QIDO-RS e o download por "
                       "WADO-RS. A senha e o token ficam guardados só neste computador."),
                   &box);
    note->setWordWrap(true);
    qd::ui::applyCaptionStyle(note, 2);
    layout->addWidget(note);

    auto* bottom = new QHBoxLayout;
    auto* test = new QPushButton(PacsSettingsDialog::tr("Testar DICOMweb"), &box);
    test->setObjectName(QStringLiteral("testarDicomWeb"));
    bottom->addWidget(test);
    bottom->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, [&] {
        const QString bad = checkDicomWebUrl(url->text());
        if (!bad.isEmpty() && !url->text().trimmed().isEmpty()) {
            QMessageBox::warning(&box, box.windowTitle(), bad);
            return;
        }
        if (!acceptPlainHttp(&box, box.windowTitle(), url->text(),
                             composeWebAuth(kind, user, password, token)))
            return;
        box.accept();
    });
    QObject::connect(test, &QPushButton::clicked, &box, [&, dialog] {
        qd::net::Node probe = node;
        probe.wadoUrl = url->text().trimmed().toUtf8().toStdString();
        probe.wadoAuth = composeWebAuth(kind, user, password, token).toUtf8().toStdString();
        const QString bad = checkDicomWebUrl(url->text());
        if (!bad.isEmpty()) {
            QMessageBox::warning(&box, box.windowTitle(), bad);
            return;
        }
        test->setEnabled(false);
        test->setText(PacsSettingsDialog::tr("Testando..."));
        const int timeout = std::min(dialog->timeoutSeconds(), 15);
        QPointer<QDialog> guardedBox(&box);
        QPointer<QPushButton> guardedTest(test);
        const QString title = box.windowTitle();
        std::thread([probe, timeout, guardedBox, guardedTest, title] {
            const qd::net::Result result = testDicomWeb(probe, timeout);
            QMetaObject::invokeMethod(
                qApp,
                [guardedBox, guardedTest, title, result] {
                    if (guardedTest) {
                        guardedTest->setEnabled(true);
                        guardedTest->setText(PacsSettingsDialog::tr("Testar DICOMweb"));
                    }
                    if (!guardedBox)
                        return;
                    const QString message = fromUtf8(result.message);
                    if (result.ok)
                        QMessageBox::information(guardedBox, title, message);
                    else
                        QMessageBox::warning(guardedBox, title, message);
                },
                Qt::QueuedConnection);
        }).detach();
    });

    qd::ui::tidyLayouts(&box);
    if (box.exec() != QDialog::Accepted)
        return;
    const QString address = url->text().trimmed();
    button->setProperty("url", address);
    button->setProperty("auth", composeWebAuth(kind, user, password, token));
    button->setProperty("parallel", parallel->value());
    button->setText(webButtonText(url->text()));
    if (row >= 0 && !address.isEmpty())
        if (QComboBox* method = dialog->methodCombo(row))
            method->setCurrentIndex(PacsSettingsDialog::WadoRs);
}

void editWadoSettings(PacsSettingsDialog* dialog, QPushButton* button)
{
    const qd::net::Node node = rowNode(dialog, button, nullptr);
    QUrl address(button->property("url").toString().trimmed(), QUrl::TolerantMode);
    if (address.host().isEmpty())
        address = QUrl(dicomWebPresetUrl(3, fromUtf8(node.host), 9090, QString()), QUrl::TolerantMode);

    QDialog box(dialog);
    qd::ui::markFinished(&box);
    box.setObjectName(QStringLiteral("wadoEndpoint"));
    box.setWindowTitle(QStringLiteral("WADO"));
    box.resize(460, box.sizeHint().height());
    auto* layout = new QVBoxLayout(&box);
    auto* form = new QFormLayout;

    QString pathText = address.path(QUrl::FullyDecoded).mid(1);
    if (pathText.isEmpty())
        pathText = QStringLiteral("wado");
    auto* path = new QLineEdit(pathText, &box);
    path->setObjectName(QStringLiteral("caminho"));
    form->addRow(PacsSettingsDialog::tr("Caminho do WADO:"), path);
    auto* port = new QSpinBox(&box);
    port->setObjectName(QStringLiteral("portaWado"));
    port->setRange(1, 65535);
    port->setValue(address.port() >= 1 ? address.port() : 9090);
    form->addRow(PacsSettingsDialog::tr("Porta do WADO:"), port);
    auto* https = new QCheckBox(QStringLiteral("HTTPS"), &box);
    https->setObjectName(QStringLiteral("https"));
    https->setChecked(address.scheme().toLower() == QLatin1String("https"));
    form->addRow(PacsSettingsDialog::tr("Criptografia:"), https);
    auto* user = new QLineEdit(&box);
    user->setObjectName(QStringLiteral("usuario"));
    auto* password = new QLineEdit(&box);
    password->setObjectName(QStringLiteral("senha"));
    password->setEchoMode(QLineEdit::Password);
    const QString auth = button->property("auth").toString();
    if (auth.contains(QLatin1Char(':'))) {
        const int colon = auth.indexOf(QLatin1Char(':'));
        user->setText(auth.left(colon));
        password->setText(auth.mid(colon + 1));
    }
    form->addRow(PacsSettingsDialog::tr("Usuário HTTP:"), user);
    form->addRow(PacsSettingsDialog::tr("Senha HTTP:"), password);
    auto* parallel = parallelBox(&box, button);
    form->addRow(PacsSettingsDialog::tr("Downloads em paralelo:"), parallel);
    layout->addLayout(form);

    const QString host = !node.host.empty() ? fromUtf8(node.host) : address.host(QUrl::FullyDecoded);
    auto* summary = new QLabel(&box);
    summary->setObjectName(QStringLiteral("resumo"));
    summary->setWordWrap(true);
    qd::ui::applyCaptionStyle(summary, 2);
    layout->addWidget(summary);
    const auto refresh = [=] {
        updateWadoSummary(summary, fromUtf8(node.aeTitle), node.port,
                          composeWadoUrl(path, https, host, port));
    };
    refresh();
    QObject::connect(path, &QLineEdit::textChanged, &box, refresh);
    QObject::connect(port, qOverload<int>(&QSpinBox::valueChanged), &box, refresh);
    QObject::connect(https, &QCheckBox::toggled, &box, refresh);

    const auto credential = [user, password] {
        return user->text().trimmed().isEmpty()
                   ? QString()
                   : user->text().trimmed() + QLatin1Char(':') + password->text();
    };
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, [&] {
        if (acceptPlainHttp(&box, box.windowTitle(), composeWadoUrl(path, https, host, port), credential()))
            box.accept();
    });
    qd::ui::tidyLayouts(&box);
    if (box.exec() != QDialog::Accepted)
        return;
    const QString url = composeWadoUrl(path, https, host, port);
    button->setProperty("url", url);
    button->setProperty("auth", credential());
    button->setProperty("parallel", parallel->value());
    button->setText(webButtonText(url));
}

} // namespace qd::app
