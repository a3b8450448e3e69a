// Start-up card: icon, name, version, progress bar and the current stage.
#include "app/splash/startup_splash.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qd::app {

StartupSplash::StartupSplash(int stageCount, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), stageCount_(std::max(1, stageCount))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(440, 280);
    setWindowTitle(QStringLiteral("Orvane Pro"));
}

StartupSplash::~StartupSplash()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QString StartupSplash::stageText(int stage)
{
    switch (stage) {
    case PreparingDrawing:
        return tr("Preparando o desenho das imagens…");
    case OpeningWindow:
        return tr("Abrindo a janela…");
    default:
        return {};
    }
}

bool StartupSplash::anotherWindowVisible(const QWidget* ignore) const
{
    const auto tops = QApplication::topLevelWidgets();
    return std::any_of(tops.begin(), tops.end(), [&](QWidget* w) {
        if (w == this || w == ignore || !w->isVisible() || qobject_cast<QMainWindow*>(w))
            return false;
        const Qt::WindowType kind = w->windowType();
        return kind == Qt::Window || kind == Qt::Dialog || kind == Qt::Sheet || kind == Qt::Drawer ||
               kind == Qt::Tool;
    });
}

double StartupSplash::progress() const
{
    if (finishing_)
        return 1.0;
    return std::min(1.0, std::max(0, stagesShown_ - 1) / double(stageCount_));
}

void StartupSplash::repaintNow()
{
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void StartupSplash::present()
{
    if (placed_)
        return;
    placed_ = true;
    QScreen* screen = nullptr;
    const QByteArray saved = QSettings().value(QStringLiteral("window/geometry")).toByteArray();
    if (!saved.isEmpty()) {
        QWidget probe;
        if (probe.restoreGeometry(saved))
            screen = QGuiApplication::screenAt(probe.geometry().center());
    }
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - QPoint(220, 140));
    qApp->installEventFilter(this);
    if (!anotherWindowVisible())
        show();
    if (isVisible())
        repaintNow();
}

void StartupSplash::setStage(int stage)
{
    if (closed_)
        return;
    ++stagesShown_;
    stageText_ = stageText(stage);
    if (placed_ && isHidden() && !anotherWindowVisible())
        show();
    if (isVisible())
        repaintNow();
}

void StartupSplash::finish(QWidget* mainWindow)
{
    if (closed_)
        return;
    finishing_ = true;
    mainWindow_ = mainWindow;
    if (isVisible())
        repaintNow();
    if (mainWindow) {
        closeTimer_ = new QTimer(this);
        closeTimer_->setSingleShot(true);
        connect(closeTimer_, &QTimer::timeout, this, &StartupSplash::dismiss);
        closeTimer_->start(2000);
    } else {
        dismiss();
    }
}

void StartupSplash::dismiss()
{
    if (closed_)
        return;
    closed_ = true;
    qApp->removeEventFilter(this);
    hide();
    deleteLater();
}

bool StartupSplash::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (finishing_ && !closed_ && mainWindow_ && watched == mainWindow_ &&
        (type == QEvent::UpdateRequest || type == QEvent::Paint)) {
        QTimer::singleShot(0, this, &StartupSplash::dismiss);
    } else if ((type == QEvent::Show || type == QEvent::Hide) && !closed_ && placed_ && watched != this) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && isVisible() && anotherWindowVisible(type == QEvent::Hide ? w : nullptr))
            hide();
    }
    return QWidget::eventFilter(watched, event);
}

QPixmap StartupSplash::iconPixmap(qreal ratio)
{
    if (!icon_.isNull() && qFuzzyCompare(icon_.devicePixelRatio(), ratio))
        return icon_;
    const int size = int(std::lround(ratio * 112));
    const QImage img(size <= 512 ? QStringLiteral(":/marca/icone-512.png")
                                 : QStringLiteral(":/marca/icone-1024.png"));
    if (img.isNull())
        return icon_;
    icon_ = QPixmap::fromImage(img.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon_.setDevicePixelRatio(ratio);
    return icon_;
}

void StartupSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1));
    p.setBrush(QColor(0x17, 0x17, 0x17));
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 12, 12);

    const QPixmap icon = iconPixmap(devicePixelRatioF());
    if (!icon.isNull())
        p.drawPixmap(164, 36, icon);

    QFont name = font();
    name.setPixelSize(22);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0xe8, 0xe8, 0xe8));
    p.drawText(QRect(0, 156, 440, 32), Qt::AlignCenter, QStringLiteral("Orvane Pro"));

    QFont small = font();
    small.setPixelSize(11);
    small.setBold(false);
    p.setFont(small);
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    p.drawText(QRect(0, 188, 440, 18), Qt::AlignCenter, tr("versão %1").arg(QStringLiteral("1.1.18")));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawRoundedRect(QRectF(110, 226, 220, 3), 1.5, 1.5);
    const double f = progress();
    if (f > 0) {
        p.setBrush(QColor(0x29, 0xae, 0xaa));
        p.drawRoundedRect(QRectF(110, 226, std::max(3.0, f * 220), 3), 1.5, 1.5);
    }
    if (!stageText_.isEmpty()) {
        p.setPen(QColor(0xa0, 0xa0, 0xa0));
        const QString shown = p.fontMetrics().elidedText(stageText_, Qt::ElideRight, 400);
        p.drawText(QRect(0, 236, 440, 22), Qt::AlignCenter, shown);
    }
}

} // namespace qd::app
