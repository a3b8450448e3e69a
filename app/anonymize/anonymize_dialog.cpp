// The anonymise dialog, the patient ID it offers and the remap key.
#include "app/anonymize/anonymize_dialog.h"

#include "platform/atomic_file.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace qd::app {

AnonymizeDialog::AnonymizeDialog(const QString& patientId, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Anonimizar estudo"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(QStringLiteral("ANONIMO"), this);
    id_ = new QLineEdit(patientId, this);
    form->addRow(tr("Nome do paciente:"), name_);
    form->addRow(tr("ID do paciente:"), id_);
    layout->addLayout(form);
    dates_ = new QCheckBox(tr("Manter as datas (sem isso, ficam só com o ano)"), this);
    // Descriptions often name the patient or the clinic: kept only on request.
    descriptions_ = new QCheckBox(tr("Manter descrições do estudo e das séries"), this);
    traits_ = new QCheckBox(tr("Manter sexo e idade"), this);
    traits_->setChecked(true);
    layout->addWidget(dates_);
    layout->addWidget(descriptions_);
    layout->addWidget(traits_);
    auto* note =
        new QLabel(tr("Nomes de médicos e da instituição, endereços, números de acesso e tags privadas são "
                      "sempre removidos; os UIDs são trocados."),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);
    database_ = new QRadioButton(tr("Adicionar ao banco como novo estudo"), this);
    folder_ = new QRadioButton(tr("Gravar numa pasta..."), this);
    database_->setChecked(true);
    layout->addWidget(database_);
    layout->addWidget(folder_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

qd::dicom::AnonymizeOptions AnonymizeDialog::options() const
{
    qd::dicom::AnonymizeOptions o;
    o.patientName = name_->text().trimmed().toStdString();
    o.patientId = id_->text().trimmed().toStdString();
    o.keepDates = dates_->isChecked();
    o.keepDescriptions = descriptions_->isChecked();
    o.keepPatientTraits = traits_->isChecked();
    return o;
}

bool AnonymizeDialog::toDatabase() const
{
    return database_->isChecked();
}

QByteArray anonymizationKey(const QString& dataFolder)
{
    const QString path = QDir(dataFolder).filePath(QStringLiteral("chave-anonimizacao"));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.read(64);
        if (key.size() == 32)
            return key;
    }
    QByteArray key(32, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), 8);
    QDir().mkpath(dataFolder);
    if (!qd::platform::writeFileAtomically(path, key, 0600).ok)
        return {};
    return key;
}

QString anonymousPatientId(const QByteArray& key, const QString& originalId)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(
        QByteArray("paciente|") + originalId.trimmed().toUtf8(),
        key.isEmpty() ? QByteArray::number(QRandomGenerator::system()->generate64()) : key,
        QCryptographicHash::Sha256);
    return QStringLiteral("ANON-") + QString::fromLatin1(mac.toHex().left(10)).toUpper();
}

} // namespace qd::app
