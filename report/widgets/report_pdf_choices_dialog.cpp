// The PDF choices dialog.
#include "report/widgets/report_pdf_choices_dialog.h"

#include "report/pdf/report_pdf_branding.h"
#include "report/widgets/tool_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace qd::app {

// The dialog itself; a class of its own for its translation context.
class ReportPdfChoicesDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

namespace {

// Every image ever listed, in order of adding; rows keep their index here.
using ImagePool = std::vector<ReportPdfImage>;

void addImage(QListWidget* list, ImagePool& pool, const QString& caption, const QImage& image, bool ticked)
{
    if (image.isNull())
        return;
    for (const ReportPdfImage& kept : pool) {
        if (!kept.image.isNull() && kept.image.cacheKey() == image.cacheKey())
            return;
    }
    pool.push_back({caption, image});
    auto* item = new QListWidgetItem(
        QIcon(QPixmap::fromImage(image.scaled(144, 144, Qt::KeepAspectRatio, Qt::SmoothTransformation))),
        caption.isEmpty() ? ReportPdfChoicesDialog::tr("Imagem") : caption);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, static_cast<int>(pool.size() - 1));
    list->addItem(item);
}

QComboBox* axillaCombo(QWidget* parent, int index, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems({ReportPdfChoicesDialog::tr("não informado"), ReportPdfChoicesDialog::tr("ausente"),
                     ReportPdfChoicesDialog::tr("presente")});
    combo->setCurrentIndex(std::clamp(index, 0, 2));
    return combo;
}

} // namespace

std::optional<ReportPdfChoices> askReportPdfChoices(QWidget* parent, const ReportPdfChoices& current,
                                                    const std::function<QImage()>& grabFrame,
                                                    const std::vector<ReportPdfImage>& offered,
                                                    MammoBreastStatus* breast)
{
    ReportPdfChoicesDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("qdGerarPdf"));
    dialog.setWindowTitle(ReportPdfChoicesDialog::tr("Gerar PDF"));
    placeToolWindow(&dialog, parent, QSize(440, 560), QStringLiteral("gerar-pdf"), QSize(360, 420));
    auto pool = std::make_shared<ImagePool>();

    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(ReportPdfChoicesDialog::tr("Imagens no PDF (opcional)"), &dialog);
    QFont bold = heading->font();
    bold.setWeight(QFont::Bold);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("qdPdfImagens"));
    list->setIconSize(QSize(72, 72));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list, 1);
    for (const ReportPdfImage& i : current.images)
        addImage(list, *pool, i.caption, i.image, true);
    for (const ReportPdfImage& i : offered)
        addImage(list, *pool, i.caption, i.image, false);

    auto* row = new QHBoxLayout;
    auto* grab = new QPushButton(ReportPdfChoicesDialog::tr("Adicionar quadro atual"), &dialog);
    auto* fromFile = new QPushButton(ReportPdfChoicesDialog::tr("Adicionar arquivo de imagem…"), &dialog);
    auto* remove = new QPushButton(ReportPdfChoicesDialog::tr("Remover"), &dialog);
    grab->setObjectName(QStringLiteral("qdPdfQuadroAtual"));
    fromFile->setObjectName(QStringLiteral("qdPdfArquivo"));
    remove->setObjectName(QStringLiteral("qdPdfRemover"));
    grab->setVisible(static_cast<bool>(grabFrame));
    row->addWidget(grab);
    row->addWidget(fromFile);
    row->addStretch(1);
    row->addWidget(remove);
    layout->addLayout(row);

    auto* includeName = new QCheckBox(
        ReportPdfChoicesDialog::tr("Incluir nome do paciente (nos dados de identificação)"), &dialog);
    includeName->setObjectName(QStringLiteral("qdPdfNomePaciente"));
    includeName->setChecked(current.includePatientName);
    layout->addWidget(includeName);

    const ReportPdfBranding branding = loadReportPdfHeader();
    auto* form = new QFormLayout;
    auto* physician = new QLineEdit(branding.physician, &dialog);
    auto* crm = new QLineEdit(branding.crm, &dialog);
    auto* rqe = new QLineEdit(branding.rqe, &dialog);
    physician->setObjectName(QStringLiteral("qdPdfMedico"));
    crm->setObjectName(QStringLiteral("qdPdfCrm"));
    rqe->setObjectName(QStringLiteral("qdPdfRqe"));
    crm->setPlaceholderText(QStringLiteral("CRM-SP 123456"));
    form->addRow(ReportPdfChoicesDialog::tr("Médico"), physician);
    form->addRow(QStringLiteral("CRM"), crm);
    form->addRow(QStringLiteral("RQE"), rqe);
    layout->addLayout(form);

    QCheckBox* mastectomyRight = nullptr;
    QCheckBox* mastectomyLeft = nullptr;
    QComboBox* axillaRight = nullptr;
    QComboBox* axillaLeft = nullptr;
    if (breast) {
        auto* breastForm = new QFormLayout;
        auto* sides = new QHBoxLayout;
        mastectomyRight =
            new QCheckBox(ReportPdfChoicesDialog::tr("Mastectomia %1").arg(QStringLiteral("D")), &dialog);
        mastectomyLeft =
            new QCheckBox(ReportPdfChoicesDialog::tr("Mastectomia %1").arg(QStringLiteral("E")), &dialog);
        mastectomyRight->setObjectName(QStringLiteral("qdPdfMastectomiaD"));
        mastectomyLeft->setObjectName(QStringLiteral("qdPdfMastectomiaE"));
        mastectomyRight->setChecked(breast->mastectomyRight);
        mastectomyLeft->setChecked(breast->mastectomyLeft);
        sides->addWidget(mastectomyRight);
        sides->addWidget(mastectomyLeft);
        sides->addStretch(1);
        breastForm->addRow(ReportPdfChoicesDialog::tr("Mamas"), sides);
        axillaRight = axillaCombo(&dialog, breast->axillaRight, "qdPdfAxilaD");
        axillaLeft = axillaCombo(&dialog, breast->axillaLeft, "qdPdfAxilaE");
        breastForm->addRow(ReportPdfChoicesDialog::tr("Linfonodomegalia axilar D"), axillaRight);
        breastForm->addRow(ReportPdfChoicesDialog::tr("Linfonodomegalia axilar E"), axillaLeft);
        layout->addLayout(breastForm);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(ReportPdfChoicesDialog::tr("Cancelar"), &dialog);
    auto* make = new QPushButton(ReportPdfChoicesDialog::tr("Gerar PDF"), &dialog);
    make->setObjectName(QStringLiteral("qdPdfGerar"));
    make->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(make);
    layout->addLayout(buttons);

    QObject::connect(grab, &QPushButton::clicked, &dialog, [&dialog, list, pool, grabFrame] {
        const QImage frame = grabFrame ? grabFrame() : QImage();
        if (frame.isNull()) {
            QMessageBox::information(&dialog, dialog.windowTitle(),
                                     ReportPdfChoicesDialog::tr("O quadro ativo não mostra este exame."));
            return;
        }
        addImage(list, *pool, ReportPdfChoicesDialog::tr("Quadro atual"), frame, true);
    });
    QObject::connect(fromFile, &QPushButton::clicked, &dialog, [&dialog, list, pool] {
        const QString path = QFileDialog::getOpenFileName(
            &dialog, ReportPdfChoicesDialog::tr("Imagem para o PDF"), QString(),
            ReportPdfChoicesDialog::tr("Imagens (*.png *.jpg *.jpeg *.bmp *.tif *.tiff)"));
        if (path.isEmpty())
            return;
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull()) {
            QMessageBox::warning(&dialog, dialog.windowTitle(),
                                 ReportPdfChoicesDialog::tr("Não foi possível abrir essa imagem."));
            return;
        }
        addImage(list, *pool, QFileInfo(path).completeBaseName(), image, true);
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [list] {
        if (list->currentRow() >= 0)
            delete list->takeItem(list->currentRow());
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(make, &QPushButton::clicked, &dialog, &QDialog::accept);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    ReportPdfChoices choices = current;
    choices.includePatientName = includeName->isChecked();
    choices.images.clear();
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        const int index = item->data(Qt::UserRole).toInt();
        if (item->checkState() == Qt::Checked && index >= 0 && index < static_cast<int>(pool->size()))
            choices.images.append(pool->at(static_cast<std::size_t>(index)));
    }
    saveReportPdfPatientName(choices);
    if (breast) {
        breast->mastectomyRight = mastectomyRight->isChecked();
        breast->mastectomyLeft = mastectomyLeft->isChecked();
        breast->axillaRight = std::clamp(axillaRight->currentIndex(), 0, 2);
        breast->axillaLeft = std::clamp(axillaLeft->currentIndex(), 0, 2);
    }
    ReportPdfBranding saved = loadReportPdfHeader();
    saved.physician = physician->text().trimmed();
    saved.crm = crm->text().trimmed();
    saved.rqe = rqe->text().trimmed();
    saveReportPdfBranding(saved);
    return choices;
}

} // namespace qd::app

#include "report_pdf_choices_dialog.moc"
