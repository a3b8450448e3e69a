// Combo box sized to its current item (study-list filters).
#include "app/database/fit_to_current_combo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace qd::app {

FitToCurrentCombo::FitToCurrentCombo(QWidget* parent, int maxChars) : QComboBox(parent), maxChars_(maxChars)
{
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { updateGeometry(); });
}

FitToCurrentCombo::~FitToCurrentCombo() = default;

QSize FitToCurrentCombo::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QString text = currentText();
    int width = std::max(metrics.boundingRect(text).width(), metrics.horizontalAdvance(text));
    if (maxChars_ > 0)
        width = std::min(width, maxChars_ * metrics.horizontalAdvance(QLatin1Char('x')));
    const int height = QComboBox::sizeHint().height();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize size = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, height), this);
    return {size.width(), height};
}

QSize FitToCurrentCombo::minimumSizeHint() const
{
    return sizeHint();
}

void FitToCurrentCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QString full = option.currentText;
    option.currentText = fontMetrics().elidedText(full, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);

    if (maxChars_ > 0) {
        if (toolTip() != shownToolTip_)
            baseToolTip_ = toolTip();
        const QString wanted = option.currentText != full ? full : baseToolTip_;
        shownToolTip_ = wanted;
        if (toolTip() != wanted)
            setToolTip(wanted);
    }
}

void FitToCurrentCombo::showPopup()
{
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 32);
    QComboBox::showPopup();
}

} // namespace qd::app
