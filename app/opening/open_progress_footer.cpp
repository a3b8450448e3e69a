// The open-progress footer, its elided label and its progress line.
#include "app/opening/open_progress_footer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace qd::app {
namespace {

class ElideLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        return {std::min(fontMetrics().horizontalAdvance(text()) + 4, 420), fontMetrics().height()};
    }
    QSize minimumSizeHint() const override
    {
        return {std::min(fontMetrics().horizontalAdvance(text()) + 4, 80), fontMetrics().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
};

const QColor kLineColour(31, 158, 158);

} // namespace

QString openProgressText(const OpenProgressCounts& c)
{
    const QLocale locale;
    const auto n = [&locale](std::uint64_t v) { return locale.toString(static_cast<qulonglong>(v)); };
    if (c.phase == 3 && c.series > 0) {
        const std::uint64_t current = std::min(c.series, c.seriesDone + 1);
        if (c.imagesTotal > 0)
            return OpenProgressFooter::tr("Carregando série %1 de %2 · %3 de %4 imagens")
                .arg(n(current), n(c.series), n(c.imagesDone), n(c.imagesTotal));
        return OpenProgressFooter::tr("Carregando série %1 de %2").arg(n(current), n(c.series));
    }
    if (c.phase == 2 && c.filesTotal > 0)
        return OpenProgressFooter::tr("Lendo o exame · %1 de %2 arquivos")
            .arg(n(c.filesRead), n(c.filesTotal));
    return OpenProgressFooter::tr("Abrindo o exame");
}

OpenProgressLine::OpenProgressLine(QWidget* host) : QWidget(host), host_(host)
{
    setObjectName(QStringLiteral("progressoAbrirLinha"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &OpenProgressLine::tick);
    if (host_) {
        host_->installEventFilter(this);
        followHost();
    }
    hide();
}

void OpenProgressLine::followHost()
{
    if (!host_)
        return;
    setGeometry(0, 0, host_->width(), 2);
    raise();
}

void OpenProgressLine::setValue(double fraction)
{
    double v = fraction;
    if (std::isnan(v) || v < 0)
        v = -1.0;
    else if (v > 1)
        v = 1.0;
    if (v != value_ || std::isnan(value_)) {
        value_ = v;
        if (isVisible()) {
            if (value_ < 0)
                timer_.start();
            else
                timer_.stop();
        }
    }
    update();
}

int OpenProgressLine::segmentLength() const
{
    return std::max(40, width() / 5);
}

int OpenProgressLine::segmentX() const
{
    const double p = phase_ <= 1.0 ? phase_ : 2.0 - phase_;
    return static_cast<int>(std::lround((width() - segmentLength()) * p));
}

void OpenProgressLine::tick()
{
    phase_ = std::fmod(phase_ + 0.02, 2.0);
    update();
}

bool OpenProgressLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        followHost();
    return QWidget::eventFilter(watched, event);
}

void OpenProgressLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    QColor track = kLineColour;
    track.setAlpha(55);
    p.fillRect(0, 0, w, h, track);
    if (value_ >= 0) {
        const int filled = static_cast<int>(std::lround(value_ * w));
        if (filled > 0)
            p.fillRect(0, 0, filled, h, kLineColour);
    } else {
        p.fillRect(segmentX(), 0, segmentLength(), h, kLineColour);
    }
}

void OpenProgressLine::showEvent(QShowEvent* event)
{
    followHost();
    if (value_ < 0)
        timer_.start();
    QWidget::showEvent(event);
}

void OpenProgressLine::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

OpenProgressFooter::OpenProgressFooter(QWidget* statusBar) : QWidget(statusBar)
{
    setObjectName(QStringLiteral("progressoAbrirExame"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(2);

    label_ = new ElideLabel(this);
    label_->setObjectName(QStringLiteral("progressoAbrirTexto"));
    label_->setWordWrap(false);
    label_->setTextFormat(Qt::PlainText);
    label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label_->setStyleSheet(QStringLiteral("QLabel#progressoAbrirTexto { font-size: 11px; }"));
    label_->setToolTip(
        tr("Conta as séries que estão indo para os quadros desta janela e as imagens delas. Cada "
           "série aparece assim que fica pronta; pode continuar usando o programa."));
    layout->addWidget(label_, 1);

    const int side = std::max(12, label_->fontMetrics().height());
    stop_ = new QToolButton(this);
    stop_->setObjectName(QStringLiteral("progressoAbrirParar"));
    stop_->setText(QStringLiteral("\u00D7"));
    stop_->setAutoRaise(true);
    stop_->setFocusPolicy(Qt::NoFocus);
    stop_->setCursor(Qt::PointingHandCursor);
    stop_->setFixedSize(side, side);
    stop_->setStyleSheet(
        QStringLiteral("QToolButton#progressoAbrirParar { padding: 0; margin: 0; font-size: 11px; }"));
    stop_->setToolTip(tr("Parar de carregar as séries que faltam (as que já apareceram ficam)"));
    stop_->hide();
    layout->addWidget(stop_, 0, Qt::AlignVCenter);
    connect(stop_, &QToolButton::clicked, this, [this] {
        if (onStop)
            onStop();
    });

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMaximumHeight(side);
    line_ = new OpenProgressLine(statusBar);
    hide();
}

OpenProgressFooter::~OpenProgressFooter()
{
    if (line_)
        line_->deleteLater();
}

void OpenProgressFooter::showProgress(const QString& text, bool stopVisible, double fraction)
{
    if (label_->text() != text) {
        label_->setText(text);
        label_->updateGeometry();
        updateGeometry();
    }
    stop_->setVisible(stopVisible);
    if (line_) {
        line_->setValue(fraction);
        line_->show();
        line_->raise();
    }
    show();
}

void OpenProgressFooter::hideProgress()
{
    if (line_)
        line_->hide();
    stop_->hide();
    hide();
}

} // namespace qd::app
