// Spine labelling options dialog.
#include "app/series/spine_options_dialog.h"

#include "view/measure/spine_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>

namespace qd::app {

namespace {

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::MainWindow)
};

} // namespace

QDialog* makeSpineLabelingDialog(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("rotulagemColuna"));
    dialog->setWindowTitle(Tr::tr("Rotulagem da coluna"));
    auto* form = new QFormLayout(dialog);

    auto* region = new QComboBox(dialog);
    region->setObjectName(QStringLiteral("regiao"));
    region->addItems(
        {Tr::tr("Cervical (C2–C7)"), Tr::tr("Torácica (T1–T12)"), Tr::tr("Lombar (L1–L5 e S1)")});
    region->setCurrentIndex(qd::view::spineRegion());
    form->addRow(Tr::tr("Região:"), region);

    auto* automatic = new QRadioButton(Tr::tr("Automático: arraste do primeiro ao último nível"), dialog);
    automatic->setObjectName(QStringLiteral("automatico"));
    auto* manual = new QRadioButton(Tr::tr("Manual: um clique em cada nível, na ordem"), dialog);
    manual->setObjectName(QStringLiteral("manual"));
    auto* group = new QButtonGroup(dialog);
    group->addButton(automatic);
    group->addButton(manual);
    (qd::view::spineManualPlacement() ? manual : automatic)->setChecked(true);
    form->addRow(Tr::tr("Posicionamento:"), automatic);
    form->addRow(QString(), manual);

    auto* hint =
        new QLabel(Tr::tr("Faça no sagital ou coronal; nos cortes axiais o nível aparece no canto da imagem. "
                          "Depois, arraste cada ponto para ajustar."),
                   dialog);
    hint->setWordWrap(true);
    form->addRow(hint);

    auto* onOpen =
        new QCheckBox(Tr::tr("Marcar os níveis sozinho ao abrir o sagital de um exame de coluna"), dialog);
    onOpen->setObjectName(QStringLiteral("autoAoAbrir"));
    onOpen->setChecked(qd::view::spineAutoOnOpen());
    form->addRow(onOpen);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(dialog, &QDialog::accepted, dialog, [region, manual, onOpen] {
        qd::view::setSpineLabeling(std::clamp(region->currentIndex(), 0, 2), manual->isChecked());
        qd::view::setSpineAutoOnOpen(onOpen->isChecked());
    });
    return dialog;
}

void showSpineLabelingOptions(QWidget* parent)
{
    // Guarded: the parent may close while the dialog runs and take it along.
    QPointer<QDialog> dialog = makeSpineLabelingDialog(parent);
    dialog->exec();
    delete dialog.data();
}

} // namespace qd::app
