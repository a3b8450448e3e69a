// The DICOM tag browser dialog. Values are file content: they are shown as
// plain text everywhere (cells, tooltips, the path label), never as markup.
#include "app/tags/tag_browser_dialog.h"

#include "dicom/header/tag_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace qd::app {

namespace {

constexpr int kTooltipCharacters = 2000;

// A tooltip shows rich text whenever its text looks like markup; the value
// is escaped and wrapped so it always reads as typed in the file.
QString plainTooltip(const QString& value)
{
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
        .arg(value.left(kTooltipCharacters).toHtmlEscaped());
}

} // namespace

TagBrowserDialog::TagBrowserDialog(const QStringList& paths, int startIndex, QWidget* parent)
    : QDialog(parent), paths_(paths)
{
    setWindowTitle(tr("Tags DICOM"));
    resize(820, 640);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Imagem:"), this));
    imageSpin_ = new QSpinBox(this);
    const int n = static_cast<int>(paths_.size());
    imageSpin_->setRange(1, std::max(n, 1));
    imageSpin_->setSuffix(tr(" de %1").arg(n));
    row->addWidget(imageSpin_);
    filterEdit_ = new QLineEdit(this);
    filterEdit_->setPlaceholderText(tr("Buscar por tag, nome ou valor (ex.: 0018,0050, KVP, Manufacturer)"));
    filterEdit_->setClearButtonEnabled(true);
    row->addWidget(filterEdit_, 1);
    layout->addLayout(row);
    pathLabel_ = new QLabel(this);
    pathLabel_->setTextFormat(Qt::PlainText);
    pathLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pathLabel_->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 11px;"));
    layout->addWidget(pathLabel_);
    tree_ = new QTreeWidget(this);
    tree_->setColumnCount(4);
    tree_->setHeaderLabels({tr("Tag"), tr("Nome"), tr("VR"), tr("Valor")});
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setUniformRowHeights(true);
    tree_->setAlternatingRowColors(true);
    layout->addWidget(tree_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The desktop theme's icon for Close may be any picture (a pen on some):
    // the word says it.
    buttons->button(QDialogButtonBox::Close)->setIcon(QIcon());
    QPushButton* copy = buttons->addButton(tr("Copiar selecionadas"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(copy, &QPushButton::clicked, this, [this] { copySelected(); });
    auto* shortcut = new QShortcut(QKeySequence::Copy, tree_);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { copySelected(); });
    connect(filterEdit_, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(imageSpin_, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int v) { showImage(v - 1); });

    imageSpin_->setValue(startIndex < 0 ? 1 : std::min(startIndex + 1, imageSpin_->maximum()));
    showImage(imageSpin_->value() - 1);
}

void TagBrowserDialog::setAuditObject(const audit::Object& object)
{
    auditObject_ = object;
}

void TagBrowserDialog::showImage(int index)
{
    tree_->clear();
    if (index < 0 || index >= paths_.size())
        return;
    pathLabel_->setText(paths_[index]);
    const auto rows = qd::dicom::listFileElements(paths_[index].toStdString());
    QList<QTreeWidgetItem*> parents;
    for (const auto& r : rows) {
        const QString value = QString::fromStdString(r.value);
        auto* item =
            new QTreeWidgetItem(QStringList{QString::fromStdString(r.tag), QString::fromStdString(r.name),
                                            QString::fromStdString(r.vr), value});
        if (!value.isEmpty())
            item->setToolTip(3, plainTooltip(value));
        const int depth = r.depth;
        if (depth <= 0 || depth > parents.size())
            tree_->addTopLevelItem(item);
        else
            parents[depth - 1]->addChild(item);
        const int keep = std::max(depth, 0);
        while (parents.size() > keep)
            parents.removeLast();
        while (parents.size() < keep)
            parents.append(item);
        parents.append(item);
    }
    tree_->expandAll();
    for (int c = 0; c < 3; ++c)
        tree_->resizeColumnToContents(c);
    applyFilter();
}

void TagBrowserDialog::applyFilter()
{
    const QString needle = filterEdit_->text().trimmed();
    QString tagNeedle = needle;
    tagNeedle.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    // A row that matches shows its whole subtree: a matching sequence can
    // still be opened on its items.
    const std::function<bool(QTreeWidgetItem*, bool)> visit = [&](QTreeWidgetItem* item, bool underMatch) {
        const bool matches = needle.isEmpty() || underMatch ||
                             item->text(0).contains(tagNeedle, Qt::CaseInsensitive) ||
                             item->text(1).contains(needle, Qt::CaseInsensitive) ||
                             item->text(3).contains(needle, Qt::CaseInsensitive);
        bool childShown = false;
        for (int i = 0; i < item->childCount(); ++i)
            childShown = visit(item->child(i), matches) || childShown;
        const bool shown = matches || childShown;
        item->setHidden(!shown);
        return shown;
    };
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        visit(tree_->topLevelItem(i), false);
}

void TagBrowserDialog::copySelected()
{
    QStringList lines;
    for (QTreeWidgetItem* item : tree_->selectedItems())
        lines << QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(item->text(0), item->text(1), item->text(2), item->text(3));
    if (lines.isEmpty())
        return;
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    audit::record(QStringLiteral("copiar-tags"), auditObject_, tr("área de transferência"), true,
                  tr("%n linha(s) de tags DICOM", nullptr, static_cast<int>(lines.size())));
}

} // namespace qd::app
