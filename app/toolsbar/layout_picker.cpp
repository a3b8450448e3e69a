// The layout popup of the tools bar.
#include "app/toolsbar/layout_picker.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

namespace qd::app {

LayoutPicker::LayoutPicker(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("layoutPicker"));
    setProperty("qdSempreEscuro", true);
    setStyleSheet(QStringLiteral(
        "QFrame#layoutPicker { background: #1c1c1c; border: 1px solid #29aeaa; border-radius: 6px; }"
        "QFrame#layoutPicker QLabel { color: #a0a0a0; font-size: 11px; }"
        "QFrame#layoutPicker QToolButton { background: #2e2e2e; color: #e8e8e8; border: 1px solid #3a3a3a; "
        "border-radius: 3px; }"
        "QFrame#layoutPicker QToolButton:checked { background: #1f7f7c; border-color: #29aeaa; }"
        "QFrame#layoutPicker QToolButton:hover { border-color: #29aeaa; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    column->addWidget(new QLabel(tr("Quadros"), this));
    cells_ = new QGridLayout;
    cells_->setSpacing(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            auto* cell = new QToolButton(this);
            cell->setObjectName(QStringLiteral("%1x%2").arg(r + 1).arg(c + 1));
            cell->setFixedSize(22, 18);
            cell->setCheckable(true);
            cell->setToolTip(QStringLiteral("%1 × %2").arg(r + 1).arg(c + 1));
            connect(cell, &QToolButton::clicked, this, [this, r, c] {
                hide();
                if (onGrid)
                    onGrid(r + 1, c + 1);
            });
            cells_->addWidget(cell, r, c);
        }
    column->addLayout(cells_);
    column->addWidget(new QLabel(tr("Assimétricos"), this));
    presets_ = new QGridLayout;
    presets_->setSpacing(3);
    column->addLayout(presets_);
    auto* protocols = new QPushButton(tr("Protocolos de exibição..."), this);
    protocols->setObjectName(QStringLiteral("editarProtocolos"));
    protocols->setFlat(true);
    connect(protocols, &QPushButton::clicked, this, [this] {
        hide();
        if (onEditProtocols)
            onEditProtocols();
    });
    column->addWidget(protocols);
}

void LayoutPicker::setPresets(const QStringList& names, const QStringList& descriptions)
{
    while (QLayoutItem* item = presets_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i);
        auto* tile = new QToolButton(this);
        tile->setObjectName(QStringLiteral("preset-") + name);
        tile->setText(name);
        tile->setCheckable(true);
        tile->setToolTip(descriptions.value(i));
        tile->setMinimumWidth(40);
        connect(tile, &QToolButton::clicked, this, [this, name] {
            hide();
            if (onPreset)
                onPreset(name);
        });
        presets_->addWidget(tile, i / 4, i % 4);
    }
}

void LayoutPicker::mark()
{
    for (QToolButton* b : findChildren<QToolButton*>())
        b->setChecked(b->objectName() == current_ || b->objectName() == QStringLiteral("preset-") + current_);
}

void LayoutPicker::popup(const QPoint& globalPosition, const QString& current)
{
    current_ = current;
    mark();
    adjustSize();
    move(globalPosition);
    show();
}

} // namespace qd::app
