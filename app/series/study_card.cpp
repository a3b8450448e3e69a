// Painting of the study card and the interface font it is drawn in.
#include "app/series/study_card.h"

#include "app/theme/theme_mode.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qd::app {

namespace {

QFont::Weight qtWeight(int weight)
{
    // CSS weights to Qt 5's scale.
    if (weight >= 800)
        return QFont::ExtraBold;
    if (weight >= 700)
        return QFont::Bold;
    if (weight >= 600)
        return QFont::DemiBold;
    if (weight >= 500)
        return QFont::Medium;
    if (weight >= 400)
        return QFont::Normal;
    if (weight >= 300)
        return QFont::Light;
    return QFont::Thin;
}

} // namespace

QString uiFontFamily()
{
    static const QString family = [] {
        for (const char* file : {"Inter-Regular.ttf", "Inter-Medium.ttf", "Inter-SemiBold.ttf"}) {
            const int id =
                QFontDatabase::addApplicationFont(QStringLiteral(":/fontes/") + QLatin1String(file));
            if (id < 0)
                continue;
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
        return QString();
    }();
    return family;
}

QFont uiFont(const QFont& base, int pixelSize, int weight)
{
    QFont font(base);
    const QString family = uiFontFamily();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(qtWeight(weight));
    return font;
}

void paintStudyCard(QPainter& painter, const QRectF& rect, const QFont& base, const QString& modalities,
                    const QString& imageCount, const QString& date, const QString& title, bool hovered,
                    bool expanded)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor accent = qd::ui::contrastColor(QColor(0x29, 0xAE, 0xAA), QColor(0x18, 0x19, 0x1A));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 30));
    painter.drawRoundedRect(QRectF(x, y + 2, w, h + 1), 12, 12);

    QLinearGradient body(QPointF(x, y), QPointF(x, y + h));
    if (hovered) {
        body.setColorAt(0, qd::ui::themeColor(QColor(36, 37, 38)));
        body.setColorAt(0.5, qd::ui::themeColor(QColor(0x1B, 0x1C, 0x1D)));
        body.setColorAt(1, qd::ui::themeColor(QColor(0x14, 0x15, 0x16)));
    } else {
        body.setColorAt(0, qd::ui::themeColor(QColor(32, 33, 34)));
        body.setColorAt(0.48, qd::ui::themeColor(QColor(0x18, 0x19, 0x1A)));
        body.setColorAt(1, qd::ui::themeColor(QColor(17, 18, 19)));
    }
    painter.setBrush(body);
    painter.drawRoundedRect(rect, 12, 12);

    painter.setPen(QPen(QColor(255, 255, 255, hovered ? 17 : 11), 1));
    painter.drawLine(QPointF(x + 10, y + 0.5), QPointF(x + w - 10, y + 0.5));

    const QRectF inner = rect.adjusted(8, 8, -8, -8);
    const qreal cy = inner.center().y();
    painter.save();
    painter.translate(x + w - 16, cy);
    painter.rotate(expanded ? 270 : 90);
    QPen chevron(qd::ui::contrastColor(QColor(0xFA, 0xFA, 0xFA), QColor(0x20, 0x20, 0x20)), 1.5);
    chevron.setCapStyle(Qt::RoundCap);
    chevron.setJoinStyle(Qt::RoundJoin);
    painter.setPen(chevron);
    painter.setBrush(Qt::NoBrush);
    const QPointF points[] = {{-4, -2}, {0, 2}, {4, -2}};
    painter.drawPolyline(points, 3);
    painter.restore();

    const qreal textWidth = w - 32;
    const QRectF line1(x + 8, cy - 16, textWidth, 16);
    const QRectF line2(x + 8, cy, textWidth, 16);

    const QFont dateFont = uiFont(base, 9, 400);
    const QFontMetricsF dateMetrics(dateFont);
    const qreal dw = std::min(0.62 * textWidth, dateMetrics.horizontalAdvance(date));
    painter.setFont(dateFont);
    painter.setPen(qd::ui::contrastColor(QColor(0xE8, 0xE8, 0xE8), QColor(0x20, 0x20, 0x20)));
    painter.drawText(QRectF(line1.right() - dw, line1.y(), dw, 16), Qt::AlignRight | Qt::AlignVCenter,
                     dateMetrics.elidedText(date, Qt::ElideRight, dw));

    QString left = (!modalities.isEmpty() && !imageCount.isEmpty())
                       ? modalities + QStringLiteral("  ") + imageCount
                       : (modalities.isEmpty() ? imageCount : modalities);
    const qreal available = std::max<qreal>(0, textWidth - dw - 6);
    const QFont leftFont = uiFont(base, 10, 400);
    const QFontMetricsF leftMetrics(leftFont);
    if (leftMetrics.horizontalAdvance(left) > available && !modalities.isEmpty())
        left = modalities;
    painter.setFont(leftFont);
    painter.setPen(accent);
    painter.drawText(QRectF(x + 8, cy - 16, available, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     leftMetrics.elidedText(left, Qt::ElideRight, available));

    QFont titleFont = uiFont(base, 11, 500);
    if (QFontMetricsF(titleFont).horizontalAdvance(title) > textWidth)
        titleFont = uiFont(base, 10, 500);
    painter.setFont(titleFont);
    painter.drawText(line2, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, textWidth));
    painter.restore();
}

StudyCardLabel::StudyCardLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("patientHeader"));
    setAttribute(Qt::WA_Hover, true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Recolher ou mostrar as séries do estudo"));
    hide();
}

void StudyCardLabel::setTexts(const QString& modalities, const QString& imageCount, const QString& date,
                              const QString& title)
{
    modalities_ = modalities;
    imageCount_ = imageCount;
    date_ = date;
    title_ = title;
    update();
}

void StudyCardLabel::setExpanded(bool expanded)
{
    expanded_ = expanded;
    update();
}

void StudyCardLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    expanded_ = !expanded_;
    update();
    if (onToggled)
        onToggled(expanded_);
}

void StudyCardLabel::enterEvent(QEvent* event)
{
    update();
    QLabel::enterEvent(event);
}

void StudyCardLabel::leaveEvent(QEvent* event)
{
    update();
    QLabel::leaveEvent(event);
}

void StudyCardLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), qd::ui::themeColor(QColor(0x20, 0x20, 0x20)));
    paintStudyCard(painter, QRectF(6, 6, width() - 12, height() - 10), font(), modalities_, imageCount_,
                   date_, title_, underMouse(), expanded_);
}

} // namespace qd::app
