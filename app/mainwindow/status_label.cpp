// The station status line and its floating card: forms, placement, hiding,
// mirroring another window's task, message history and pane pills.
#include "app/mainwindow/status_label.h"

#include "app/status/messages_window.h"
#include "app/status/pane_pills.h"
#include "app/theme/theme_mode.h"

#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qd::app {
namespace {

// Every card of the process, in creation order (GUI thread only).
QList<StatusCard*>& allCards()
{
    static QList<StatusCard*> cards;
    return cards;
}

// The line is always rich text: an escaped plain text ("a &amp; b") holds no
// tag, yet its entities still have to be read back.
QString plainTextOf(const QString& text)
{
    if (!Qt::mightBeRichText(text) && !text.contains(QLatin1Char('&')))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

const char* const kCardSheet = R"(
QFrame#statusCard { background: rgba(15, 15, 15, 235); border: 1px solid rgba(41, 174, 170, 97); border-radius: 7px; }
QFrame#statusCard[fino="true"] { background: transparent; border: none; }
QLabel#statusTitle { color: rgba(255, 255, 255, 235); font-size: 12px; background: transparent; border: none; }
QLabel#statusPercent { color: rgba(255, 255, 255, 245); font-size: 12px; font-weight: 600; background: transparent; border: none; }
QToolButton#statusButton { border: none; background: transparent; min-width: 18px; max-width: 18px; min-height: 18px; max-height: 18px; font-size: 13px; color: rgba(255, 255, 255, 190); }
QToolButton#statusButton:hover { color: white; background: rgba(255, 255, 255, 30); border-radius: 4px; }
QProgressBar#statusBar { min-height: 5px; max-height: 5px; background: rgba(16, 44, 60, 250); border: none; border-radius: 2px; }
QProgressBar#statusBar::chunk { background: #29AEAA; border-radius: 2px; }
QFrame#statusCard[fino="true"] QProgressBar#statusBar { min-height: 3px; max-height: 3px; border-radius: 1px; }
QFrame#statusCard[fino="true"] QProgressBar#statusBar::chunk { border-radius: 1px; }
QFrame#statusCard[fino="true"] QToolButton#cancelarTarefa { min-width: 16px; max-width: 16px; min-height: 16px; max-height: 16px; padding: 0; font-size: 12px; color: rgba(255, 255, 255, 190); }
)";

const char* const kPillSheet = R"(
QToolButton#statusPill { background: rgba(15, 15, 15, 170); color: rgba(255, 255, 255, 170); font-size: 10px; border: 1px solid rgba(41, 174, 170, 70); border-radius: 8px; padding: 0 7px; }
QToolButton#statusPill:hover { background: rgba(15, 15, 15, 235); color: white; border: 1px solid rgba(41, 174, 170, 160); }
QToolButton#statusPill[novo="true"] { color: white; border: 1px solid rgba(41, 174, 170, 230); }
)";

QToolButton* makeButton(QWidget* parent, const QString& text, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("statusButton"));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// ---- status label

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("statusTitle"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setOpenExternalLinks(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusLabel::write(const QString& text, bool asNote, bool asCaption)
{
    if (held)
        return;
    note = asNote;
    caption = asCaption;
    setText(text);
    if (onChange)
        onChange();
}

// ---- status card

const QString& StatusCard::placeholderCaption()
{
    static const QString text = tr("Importando estudo para a biblioteca local...");
    return text;
}

StatusCard::StatusCard(QWidget* parent, QWidget* host) : QFrame(parent), host_(host)
{
    setObjectName(QStringLiteral("statusCard"));
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("fino", false);
    setStyleSheet(QString::fromUtf8(kCardSheet));

    title_ = new StatusLabel(this);
    percent_ = new QLabel(this);
    percent_->setObjectName(QStringLiteral("statusPercent"));
    percent_->hide();
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("statusBar"));
    bar_->setTextVisible(false);
    bar_->hide();
    mirrorTitle_ = new QLabel(this);
    mirrorTitle_->setObjectName(QStringLiteral("statusTitle"));
    mirrorTitle_->setWordWrap(true);
    mirrorTitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    mirrorTitle_->hide();
    mirrorBar_ = new QProgressBar(this);
    mirrorBar_->setObjectName(QStringLiteral("statusBar"));
    mirrorBar_->setTextVisible(false);
    mirrorBar_->hide();
    minimizeButton_ = makeButton(this, QStringLiteral("–"), tr("Minimizar"));
    closeButton_ = makeButton(this, QStringLiteral("×"), tr("Fechar"));
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, &QWidget::hide);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    top->addWidget(title_, 1);
    top->addWidget(mirrorTitle_, 1);
    top->addWidget(percent_, 0, Qt::AlignTop);
    top->addWidget(minimizeButton_, 0, Qt::AlignTop);
    top->addWidget(closeButton_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 6, 7);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(bar_);
    layout->addWidget(mirrorBar_);

    connect(closeButton_, &QToolButton::clicked, this, [this] {
        dismissed_ = !bar_->isHidden() || isMirroring();
        hideTimer_->stop();
        hide();
    });
    connect(minimizeButton_, &QToolButton::clicked, this, [this] {
        if (bar_->isHidden() && !isMirroring()) {
            hideTimer_->stop();
            hide();
            return;
        }
        setMinimized(!minimized_);
        refresh();
    });
    connect(title_, &QLabel::linkHovered, this, [this](const QString& link) { hoveredLink_ = link; });
    connect(bar_, &QProgressBar::valueChanged, this, [this] { refresh(); });
    title_->onChange = [this] { refresh(); };

    title_->installEventFilter(this);
    bar_->installEventFilter(this);
    if (host_)
        host_->installEventFilter(this);
    hide();
    allCards().append(this);
}

StatusCard::~StatusCard()
{
    allCards().removeAll(this);
    const QList<StatusCard*> cards = allCards();
    for (StatusCard* card : cards)
        if (card->mirrorSource_.data() == this)
            card->stopMirror();
    title_->onChange = nullptr;
}

QList<QToolButton*> StatusCard::pills() const
{
    QList<QToolButton*> out;
    for (const Pill& p : pills_)
        out.append(p.button);
    return out;
}

int StatusCard::percentOf(const QProgressBar* shown) const
{
    const double span = double(shown->maximum()) - shown->minimum();
    if (span <= 0)
        return 0;
    const double p = (double(shown->value()) - shown->minimum()) * 100.0 / span;
    return std::clamp(static_cast<int>(p), 0, 100);
}

void StatusCard::keepShown()
{
    if (isHidden() || !bar_->isHidden() || isMirroring())
        return;
    hideTimer_->stop();
}

void StatusCard::refresh()
{
    if (inRefresh_)
        return;
    struct Guard
    {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(inRefresh_);

    // 1. Busy here, or mirroring the task of another window.
    const bool ownBusy = !bar_->isHidden();
    bool busy = false;
    bool mirroring = false;
    if (ownBusy) {
        if (mirrorSource_) {
            mirrorSource_.clear();
            dismissed_ = false;
            mirrorTitle_->hide();
            mirrorBar_->hide();
        }
        busy = true;
    } else if (mirrorSource_ && !mirrorSource_->bar_->isHidden()) {
        mirrorBar_->setRange(mirrorSource_->bar_->minimum(), mirrorSource_->bar_->maximum());
        mirrorBar_->setValue(mirrorSource_->bar_->value());
        mirrorTitle_->setText(mirrorSource_->title_->text());
        busy = mirroring = true;
    } else if (mirrorSource_) {
        inRefresh_ = false;
        stopMirror();
        return;
    }
    QLabel* shownTitle = mirroring ? mirrorTitle_ : title_;
    const StatusLabel* titleSource = mirroring ? mirrorSource_->title_ : title_;
    QProgressBar* shownBar = mirroring ? mirrorBar_ : bar_;

    // 2. A task starts minimised and ends in the normal form.
    if (busy != busyShown_) {
        busyShown_ = busy;
        lastBusyTitle_.clear();
        setMinimized(busy);
    }
    // 3.
    const bool blank = titleSource->caption || titleSource->text().trimmed().isEmpty();
    // 4. A real message during a task opens the card.
    if (busy) {
        if (shownTitle->text() != lastBusyTitle_) {
            lastBusyTitle_ = shownTitle->text();
            if (blank) {
                if (!mirroring)
                    taskCaption_ = title_->text();
            } else {
                setMinimized(false);
            }
        }
        const bool showPercent = !minimized_ && shownBar->maximum() > shownBar->minimum();
        if (showPercent)
            percent_->setText(QStringLiteral("%1%").arg(percentOf(shownBar)));
        percent_->setVisible(showPercent);
    } else {
        percent_->hide();
    }
    // 5. History, and the placeholder of a task without a title.
    if (!mirroring && !title_->text().trimmed().isEmpty())
        recordTitle(title_->text());
    if (ownBusy && title_->text().trimmed().isEmpty()) {
        title_->setText(placeholderCaption());
        title_->caption = true;
        // Left alone, the placeholder is the task's own caption and goes
        // with the task.
        taskCaption_ = placeholderCaption();
    }
    if (mirroring && mirrorTitle_->text().trimmed().isEmpty())
        mirrorTitle_->setText(placeholderCaption());
    // 6. Something to show; a finished task's leftover caption is nothing.
    bool something = !title_->text().trimmed().isEmpty();
    if (!busy) {
        if (something && title_->caption && title_->text() == taskCaption_)
            something = false;
        else
            taskCaption_.clear();
    }
    // 7.
    title_->setVisible(!minimized_ && !mirroring);
    mirrorTitle_->setVisible(mirroring && !minimized_);
    mirrorBar_->setVisible(mirroring);
    // 8.
    if (!mirroring)
        tellOtherCards(ownBusy);
    // 9.
    if (busy) {
        hideTimer_->stop();
        if (dismissed_)
            return;
    } else if (!something) {
        hideTimer_->stop();
        hide();
        return;
    } else {
        hideTimer_->start(kHideMs);
    }
    // 10.
    place();
    show();
    raise();
    // 11. The thin card's tool tip runs live while it is open; a message too
    // long for the area is whole in the tool tip. Either may carry data (a
    // series description): its plain form is handed over as rich text so that
    // no markup in it is rendered.
    const QString plainTip = thin_ && busy ? thinToolTip() : clippedText_;
    const QString tip =
        plainTip.isEmpty() ? QString() : Qt::convertFromPlainText(plainTip, Qt::WhiteSpaceNormal);
    if (tip != toolTip()) {
        setToolTip(tip);
        if (thin_ && underMouse() && QToolTip::isVisible())
            QToolTip::showText(QCursor::pos(), tip, this);
    }
}

void StatusCard::tellOtherCards(bool ownBusy)
{
    const QList<StatusCard*> cards = allCards();
    for (StatusCard* other : cards) {
        if (other == this || !other->bar_->isHidden())
            continue;
        if (ownBusy) {
            if (other->mirrorSource_ && other->mirrorSource_.data() != this)
                continue;
            QWidget* w = other->window();
            if (!w || !w->isVisible())
                continue;
            other->mirrorSource_ = this;
            other->refresh();
        } else if (other->mirrorSource_.data() == this) {
            other->stopMirror();
        }
    }
}

void StatusCard::stopMirror()
{
    if (!mirrorSource_ && mirrorTitle_->isHidden())
        return;
    mirrorSource_.clear();
    dismissed_ = false;
    mirrorTitle_->hide();
    mirrorBar_->hide();
    if (bar_->isHidden()) {
        hideTimer_->stop();
        if (!minimized_)
            title_->show();
        hide();
    } else {
        refresh();
    }
}

void StatusCard::setMinimized(bool value)
{
    minimized_ = value;
    minimizeButton_->setText(value ? QStringLiteral("▴") : QStringLiteral("–"));
    minimizeButton_->setToolTip(value ? tr("Abrir") : tr("Minimizar"));
    setCursor(value ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QRect StatusCard::hostArea() const
{
    QWidget* p = parentWidget();
    if (!p)
        return {};
    if (host_ && host_ != p)
        return QRect(host_->mapTo(p, QPoint(0, 0)), host_->size());
    return p->rect();
}

QList<QRect> StatusCard::paneAreas() const
{
    return areaProvider ? areaProvider() : QList<QRect>();
}

QString StatusCard::thinToolTip() const
{
    const bool mirroring = isMirroring();
    const QLabel* shownTitle = mirroring ? mirrorTitle_ : title_;
    const QProgressBar* shownBar = mirroring ? mirrorBar_ : bar_;
    QStringList lines;
    const QString titleText = plainTextOf(shownTitle->text()).simplified();
    if (!titleText.isEmpty())
        lines.append(titleText);
    if (shownBar->maximum() > shownBar->minimum() && shownBar->value() >= shownBar->minimum()) {
        const int p = percentOf(shownBar);
        lines.append(tr("%1% pronto, faltam %2%").arg(p).arg(100 - p));
    }
    lines.append(tr("Clique para abrir"));
    return lines.join(QLatin1Char('\n'));
}

void StatusCard::place()
{
    QWidget* p = parentWidget();
    if (!p)
        return;
    const QRect area = hostArea();
    int left = area.left();
    int right = area.right();
    int bottom = area.bottom();
    const bool mirrorLive = isMirroring();
    const bool thin = minimized_ && (!bar_->isHidden() || mirrorLive);
    const bool compact = title_->note && bar_->isHidden() && !mirrorLive && !minimized_;

    if (compact != compact_ || thin != thin_) {
        const bool thinChanged = thin != thin_;
        compact_ = compact;
        thin_ = thin;
        title_->setStyleSheet(compact ? QStringLiteral("font-size: 10px;") : QString());
        if (compact)
            layout()->setContentsMargins(8, 3, 3, 3);
        else if (thin)
            layout()->setContentsMargins(2, 2, 2, 2);
        else
            layout()->setContentsMargins(12, 6, 6, 7);
        minimizeButton_->setVisible(!compact && !thin);
        closeButton_->setVisible(!thin);
        if (thinChanged) {
            setProperty("fino", thin);
            setStyleSheet(QString::fromUtf8(kCardSheet));
            style()->unpolish(this);
            style()->polish(this);
        }
    }

    // The task runner's cancel button shrinks to "×" in the thin form.
    auto* cancel = findChild<QToolButton*>(QStringLiteral("cancelarTarefa"));
    if (cancel) {
        if (!cancel->property("qdTextoCheio").isValid())
            cancel->setProperty("qdTextoCheio", cancel->text());
        const QString want = thin ? QStringLiteral("×") : cancel->property("qdTextoCheio").toString();
        if (cancel->text() != want)
            cancel->setText(want);
    }

    const QList<QRect> panes = paneAreas();
    auto heightFor = [this](int width) {
        int h = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : -1;
        if (h < 1)
            h = layout()->sizeHint().height();
        return h;
    };

    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    if (thin) {
        if (!panes.isEmpty()) {
            QRect ref = panes.first();
            for (const QRect& r : panes)
                if (r.bottom() > ref.bottom() || (r.bottom() == ref.bottom() && r.right() > ref.right()))
                    ref = r;
            left = ref.left();
            right = ref.right();
            bottom = ref.bottom();
        }
        const int budget = cancel && !cancel->isHidden() ? cancel->sizeHint().width() + 116 : 110;
        width = std::min(budget, right - left + 1 > 52 ? right - left - 11 : 40);
        const int hint = layout()->sizeHint().height();
        height = std::max(1, hint);
        const int m = std::max(18, hint);
        x = right - width - 6;
        y = bottom - m + (m - height) / 2 - 4;
    } else if (compact) {
        if (!panes.isEmpty()) {
            QRect ref = panes.first();
            for (const QRect& r : panes)
                if (r.bottom() > ref.bottom() || (r.bottom() == ref.bottom() && r.left() < ref.left()))
                    ref = r;
            left = ref.left();
            right = ref.right();
            bottom = ref.bottom();
        }
        const int t = QFontMetrics(title_->font()).horizontalAdvance(plainTextOf(title_->text()));
        const int c = closeButton_->sizeHint().width();
        const int w = t + 17 + c;
        const int wanted = w < 94 ? 100 : (w < 295 ? w + 6 : 300);
        const int available = right - left + 1 < 147 ? 100 : right - left - 45;
        width = std::min(available, wanted);
        height = heightFor(width);
        const int m = std::max(28, height);
        x = left + 40;
        y = bottom - m + (m - height) / 2 - 6;
    } else {
        width = std::max(200, std::min(right - left - 47, 330));
        height = heightFor(width);
        x = left + (right - left + 1 - width) / 2;
        y = bottom - height - 24;
    }
    setFixedSize(width, height);
    // The layout's estimate can fall short of what the wrapped title needs
    // at the width it finally gets (its last line was cut): the card grows
    // upwards until every line shows. It never leaves the area: a message
    // taller than that keeps its whole text in the tool tip.
    QLabel* shownTitle = isMirroring() ? mirrorTitle_ : title_;
    clippedText_.clear();
    if (!thin && !shownTitle->isHidden()) {
        layout()->invalidate();
        layout()->activate();
        const int missing = shownTitle->heightForWidth(shownTitle->width()) - shownTitle->height();
        if (missing > 0) {
            height += missing;
            y -= missing;
        }
        const int over = area.top() + 4 - y;
        if (over > 0) {
            height = std::max(1, height - over);
            y += over;
        }
        if (missing > 0 || over > 0) {
            setFixedSize(width, height);
            layout()->invalidate();
            layout()->activate();
        }
        if (shownTitle->heightForWidth(shownTitle->width()) > shownTitle->height())
            clippedText_ = plainTextOf(shownTitle->text());
    }
    move(x, y);
}

bool StatusCard::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && isVisible() && thin_) {
        auto* help = static_cast<QHelpEvent*>(e);
        QToolTip::showText(help->globalPos(), thinToolTip(), this);
        return true;
    }
    return QFrame::event(e);
}

bool StatusCard::eventFilter(QObject* watched, QEvent* e)
{
    for (Pill& pill : pills_)
        if (watched == pill.button)
            return pillEvent(pill.button, e);

    const QEvent::Type type = e->type();
    if (watched == title_) {
        if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            hoveredLink_.isEmpty())
            toggleMessages();
        return false;
    }
    if (watched == bar_) {
        if (type == QEvent::ShowToParent) {
            refresh();
        } else if (type == QEvent::HideToParent) {
            dismissed_ = false;
            refresh();
        }
        return false;
    }
    if (watched == host_) {
        if (type == QEvent::Move || type == QEvent::Resize) {
            if (isVisible())
                place();
            layoutPills();
        }
        return false;
    }
    if (watched != this &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)) {
        updatePills();
        if (isVisible() && (compact_ || thin_))
            place();
    }
    return false;
}

void StatusCard::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && minimized_) {
        setMinimized(false);
        refresh();
        return;
    }
    QFrame::mousePressEvent(e);
}

void StatusCard::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    updatePills();
}

void StatusCard::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    updatePills();
}

// ---- history, pills and the messages window

void StatusCard::recordTitle(const QString& text)
{
    // The history page escapes texts that do not look like markup: an escaped
    // plain text goes in as what the line showed rather than as its entities,
    // unless the read-back text would pass for markup (then it stays escaped).
    const QString shown = Qt::mightBeRichText(text) ? text : plainTextOf(text);
    if (!history_.record(Qt::mightBeRichText(shown) ? text : shown))
        return;
    if (messagesDialog_ && messagesDialog_->isVisible())
        renderMessages();
    updatePills();
}

void StatusCard::addMessage(const QString& text)
{
    if (!history_.add(text))
        return;
    newMessage_ = true;
    if (messagesDialog_ && messagesDialog_->isVisible()) {
        renderMessages();
        newMessage_ = false;
    }
    updatePills();
}

void StatusCard::noteInHistory(const QString& text)
{
    if (!history_.add(text))
        return;
    if (messagesDialog_ && messagesDialog_->isVisible())
        renderMessages();
}

void StatusCard::renderMessages()
{
    if (!messagesDialog_)
        return;
    const QColor background(0x17, 0x17, 0x17);
    messagesDialog_->setPage(status::renderMessages(
        history_.messages(), qd::ui::contrastColor(QColor(0xe8, 0xe8, 0xe8), background),
        qd::ui::contrastColor(QColor(0x29, 0xae, 0xaa), background)));
}

void StatusCard::toggleMessages()
{
    if (!messagesDialog_) {
        messagesDialog_ = new status::MessagesWindow(window());
        connect(messagesDialog_, &status::MessagesWindow::linkClicked, this,
                [this](const QString& link) { emit title_->linkActivated(link); });
        messagesDialog_->onClear = [this] {
            history_.clear();
            newMessage_ = false;
            renderMessages();
            updatePills();
        };
    }
    if (messagesDialog_->isVisible()) {
        messagesDialog_->hide();
        return;
    }
    renderMessages();
    if (newMessage_) {
        newMessage_ = false;
        updatePills();
    }
    messagesDialog_->show();
    messagesDialog_->raise();
    messagesDialog_->activateWindow();
}

void StatusCard::updatePills()
{
    QWidget* p = parentWidget();
    if (!p)
        return;
    const bool wanted = isHidden() && !history_.isEmpty() && window()->isVisible();
    const QList<QRect> rects = areaProvider ? areaProvider() : QList<QRect>{hostArea()};
    const int count = static_cast<int>(rects.size());
    while (pills_.size() < count) {
        auto* button = new QToolButton(p);
        button->setObjectName(QStringLiteral("statusPill"));
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(status::pillToolTip(false));
        button->setStyleSheet(QString::fromUtf8(kPillSheet));
        button->setProperty("novo", false);
        button->installEventFilter(this);
        button->hide();
        connect(button, &QToolButton::clicked, this, [this] {
            if (dragging_) {
                dragging_ = false;
                return;
            }
            toggleMessages();
        });
        pills_.append(Pill{button, 0});
    }
    for (int i = 0; i < pills_.size(); ++i) {
        Pill& pill = pills_[i];
        if (i >= count) {
            pill.button->hide();
            continue;
        }
        pill.button->setText(status::pillText(history_.size(), newMessage_));
        pill.button->setToolTip(status::pillToolTip(newMessage_));
        if (pill.button->property("novo").toBool() != newMessage_) {
            pill.button->setProperty("novo", newMessage_);
            pill.button->style()->unpolish(pill.button);
            pill.button->style()->polish(pill.button);
        }
        if (wanted && pill.button->isHidden())
            pill.offset = 0;
        pill.button->adjustSize();
        pill.button->setVisible(wanted);
        if (wanted)
            pill.button->raise();
    }
    layoutPills();
}

void StatusCard::layoutPills()
{
    if (!parentWidget() || pills_.isEmpty())
        return;
    const QList<QRect> rects = areaProvider ? areaProvider() : QList<QRect>{hostArea()};
    const int count = std::min(static_cast<int>(rects.size()), static_cast<int>(pills_.size()));
    for (int i = 0; i < count; ++i) {
        Pill& pill = pills_[i];
        const status::PillPlace placed = status::placePill(rects[i], pill.button->size(), pill.offset);
        pill.offset = placed.offset;
        pill.button->move(placed.topLeft);
    }
}

bool StatusCard::pillEvent(QToolButton* button, QEvent* e)
{
    Pill* pill = nullptr;
    for (Pill& p : pills_)
        if (p.button == button)
            pill = &p;
    if (!pill)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        dragStartX_ = qRound(me->screenPos().x());
        dragStartOffset_ = pill->offset;
        dragging_ = false;
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (!(me->buttons() & Qt::LeftButton) || dragStartX_ < 0)
            break;
        const int dx = qRound(me->screenPos().x()) - dragStartX_;
        if (std::abs(dx) > status::kPillDragSlop || dragging_) {
            dragging_ = true;
            pill->offset = dragStartOffset_ + dx;
            layoutPills();
            button->setCursor(Qt::SizeHorCursor);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        dragStartX_ = -1;
        button->setCursor(Qt::PointingHandCursor);
        break;
    default:
        break;
    }
    return false;
}

} // namespace qd::app
