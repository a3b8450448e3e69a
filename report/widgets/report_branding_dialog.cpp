// The report PDF branding dialog.
#include "report/widgets/report_branding_dialog.h"

#include "report/pdf/report_pdf_branding.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qd::app {

ReportBrandingDialog::ReportBrandingDialog(QWidget* parent)
    : QDialog(parent), clinic_(new QLineEdit(this)), address_(new QLineEdit(this)),
      logoPath_(new QLineEdit(this)), physician_(new QLineEdit(this)), crm_(new QLineEdit(this)),
      rqe_(new QLineEdit(this)), footer_(new QLineEdit(this)),
      signatureLine_(new QCheckBox(tr("Linha de assinatura no fim do laudo"), this)),
      preview_(new QLabel(this))
{
    setWindowTitle(tr("Modelo dos laudos em PDF"));
    resize(640, 520);
    const ReportPdfBranding b = loadReportPdfHeader();

    clinic_->setObjectName(QStringLiteral("qdMarcaClinica"));
    address_->setObjectName(QStringLiteral("qdMarcaEndereco"));
    logoPath_->setObjectName(QStringLiteral("qdMarcaLogo"));
    physician_->setObjectName(QStringLiteral("qdMarcaMedico"));
    crm_->setObjectName(QStringLiteral("qdMarcaCrm"));
    rqe_->setObjectName(QStringLiteral("qdMarcaRqe"));
    footer_->setObjectName(QStringLiteral("qdMarcaRodape"));
    signatureLine_->setObjectName(QStringLiteral("qdMarcaAssinatura"));
    preview_->setObjectName(QStringLiteral("qdMarcaPrevia"));

    clinic_->setText(b.clinic);
    address_->setText(b.address);
    address_->setPlaceholderText(tr("endereço · telefone"));
    logoPath_->setText(b.logoPath);
    physician_->setText(b.physician);
    crm_->setText(b.crm);
    crm_->setPlaceholderText(QStringLiteral("CRM-UF 000000"));
    rqe_->setText(b.rqe);
    rqe_->setPlaceholderText(QStringLiteral("0000"));
    footer_->setText(b.footer);
    footer_->setPlaceholderText(tr("site, e-mail ou outra linha no rodapé"));
    signatureLine_->setChecked(b.signatureLine);

    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(tr("Logo e dados da clínica no alto, assinatura do médico no fim e o rodapé, iguais "
                      "em todos os laudos em PDF das ferramentas (laudo estruturado)."),
                   this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    form->addRow(tr("Clínica"), clinic_);
    form->addRow(tr("Endereço"), address_);
    auto* logoRow = new QHBoxLayout;
    auto* choose = new QPushButton(tr("Escolher..."), this);
    auto* clear = new QPushButton(tr("Tirar"), this);
    choose->setObjectName(QStringLiteral("qdMarcaEscolher"));
    clear->setObjectName(QStringLiteral("qdMarcaTirar"));
    logoRow->addWidget(logoPath_, 1);
    logoRow->addWidget(choose);
    logoRow->addWidget(clear);
    form->addRow(tr("Logo"), logoRow);
    form->addRow(tr("Médico"), physician_);
    form->addRow(QStringLiteral("CRM"), crm_);
    form->addRow(QStringLiteral("RQE"), rqe_);
    form->addRow(tr("Rodapé"), footer_);
    form->addRow(QString(), signatureLine_);
    layout->addLayout(form);

    layout->addWidget(new QLabel(tr("Como fica o alto da página:"), this));
    preview_->setStyleSheet(QStringLiteral("background: white; border: 1px solid #d1d5db; padding: 12px;"));
    preview_->setMinimumHeight(120);
    layout->addWidget(preview_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancelar"), this);
    auto* saveButton = new QPushButton(tr("Salvar"), this);
    saveButton->setObjectName(QStringLiteral("qdMarcaSalvar"));
    saveButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);

    for (QLineEdit* e : {clinic_, address_, logoPath_, physician_, crm_, rqe_, footer_})
        connect(e, &QLineEdit::textChanged, this, [this] { updatePreview(); });
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Logo da clínica"), logoPath_->text(),
                                                          tr("Imagens (*.png *.jpg *.jpeg *.svg *.bmp)"));
        if (!path.isEmpty())
            logoPath_->setText(path);
    });
    connect(clear, &QPushButton::clicked, logoPath_, &QLineEdit::clear);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    updatePreview();
}

void ReportBrandingDialog::updatePreview()
{
    ReportPdfBranding b;
    b.clinic = clinic_->text().trimmed();
    b.address = address_->text().trimmed();
    b.logoPath = logoPath_->text().trimmed();

    QImage image(560, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    int x = 0;
    if (const QImage logo = loadReportPdfLogo(b, 64); !logo.isNull()) {
        p.drawImage(QPoint(0, 8), logo);
        x = logo.width() + 14;
    }
    QFont clinicFont = font();
    clinicFont.setPixelSize(18);
    clinicFont.setWeight(QFont::Bold);
    p.setFont(clinicFont);
    p.setPen(QColor(0x11, 0x18, 0x27));
    p.drawText(QRect(QPoint(x, 14), QPoint(559, 39)), Qt::AlignLeft | Qt::AlignVCenter,
               b.clinic.isEmpty() ? tr("(nome da clínica)") : b.clinic);
    if (!b.address.isEmpty()) {
        QFont addressFont = font();
        addressFont.setPixelSize(12);
        addressFont.setWeight(QFont::Normal);
        p.setFont(addressFont);
        p.setPen(QColor(0x4b, 0x55, 0x63));
        p.drawText(QRect(QPoint(x, 42), QPoint(559, 61)), Qt::AlignLeft | Qt::AlignVCenter, b.address);
    }
    p.setPen(QColor(0xd1, 0xd5, 0xdb));
    p.drawLine(QPoint(0, 84), QPoint(560, 84));
    p.end();
    preview_->setPixmap(QPixmap::fromImage(image));
}

void ReportBrandingDialog::save()
{
    ReportPdfBranding b;
    b.clinic = clinic_->text().trimmed();
    b.address = address_->text().trimmed();
    b.logoPath = logoPath_->text().trimmed();
    b.physician = physician_->text().trimmed();
    b.crm = crm_->text().trimmed();
    b.rqe = rqe_->text().trimmed();
    b.footer = footer_->text().trimmed();
    b.signatureLine = signatureLine_->isChecked();
    saveReportPdfBranding(b);
    accept();
}

} // namespace qd::app
