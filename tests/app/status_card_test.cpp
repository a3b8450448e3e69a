// The status card: hiding after a message, task forms, dismissal, mirroring
// another window's task, the held line, pills and the messages window.
#include "app/mainwindow/status_label.h"
#include "app/status/messages_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using qd::app::StatusCard;

struct Host
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    StatusCard* card = nullptr;
    explicit Host(int w = 800, int h = 600)
    {
        window->resize(w, h);
        card = new StatusCard(window.get());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void startTask(int max = 100)
    {
        card->bar()->setRange(0, max);
        card->bar()->setValue(0);
        card->bar()->show();
    }
    void endTask() { card->bar()->hide(); }
};

TEST(StatusCard, MessageShowsAndHidesWhenTheTimerFires)
{
    Host h;
    h.card->title()->showText(QStringLiteral("Série carregada"));
    EXPECT_TRUE(h.card->isVisible());
    EXPECT_FALSE(h.card->isCompact());
    EXPECT_TRUE(h.card->hideTimer()->isActive());
    EXPECT_EQ(h.card->hideTimer()->interval(), StatusCard::kHideMs);
    EXPECT_GE(h.card->width(), 200);
    QSignalSpy fired(h.card->hideTimer(), &QTimer::timeout);
    // Let the timer run out without waiting five seconds.
    h.card->hideTimer()->setInterval(20);
    h.card->hideTimer()->start();
    QTRY_COMPARE(fired.count(), 1);
    EXPECT_FALSE(h.card->isVisible());
    ASSERT_EQ(h.card->messages().size(), 1);

    h.card->title()->showNote(QStringLiteral("Imagem copiada"));
    EXPECT_TRUE(h.card->isVisible());
    EXPECT_TRUE(h.card->isCompact());
}

TEST(StatusCard, HeldLineIgnoresAllThreeOperations)
{
    Host h;
    h.card->title()->showText(QStringLiteral("antes"));
    h.card->title()->setHeld(true);
    h.card->title()->showText(QStringLiteral("a"));
    h.card->title()->showNote(QStringLiteral("b"));
    h.card->title()->showCaption(QStringLiteral("c"));
    EXPECT_EQ(h.card->title()->text(), QStringLiteral("antes"));
    EXPECT_EQ(h.card->messages().size(), 1);
}

TEST(StatusCard, UntitledTaskShowsThePlaceholderAndHidesAtOnceWhenItEnds)
{
    Host h;
    h.startTask();
    EXPECT_EQ(h.card->title()->text(), StatusCard::placeholderCaption());
    EXPECT_TRUE(h.card->title()->caption);
    EXPECT_TRUE(h.card->isThin());
    EXPECT_FALSE(h.card->hideTimer()->isActive());
    h.card->bar()->setValue(40);
    h.endTask();
    EXPECT_FALSE(h.card->isVisible());
    EXPECT_FALSE(h.card->hideTimer()->isActive());
}

TEST(StatusCard, CaptionStaysThinAndARealMessageOpensTheCard)
{
    Host h;
    h.startTask();
    h.card->title()->showCaption(QStringLiteral("Importando 3 arquivos"));
    EXPECT_TRUE(h.card->isMinimized());
    EXPECT_TRUE(h.card->isThin());
    EXPECT_TRUE(h.card->toolTip().contains(QStringLiteral("Clique para abrir")));
    h.card->bar()->setValue(25);
    EXPECT_TRUE(h.card->toolTip().contains(QStringLiteral("25% pronto, faltam 75%")));
    h.card->title()->showText(QStringLiteral("O PACS respondeu"));
    EXPECT_FALSE(h.card->isMinimized());
    EXPECT_FALSE(h.card->isThin());
    // At the end a real message stays for the timer.
    h.endTask();
    EXPECT_TRUE(h.card->isVisible());
    EXPECT_TRUE(h.card->hideTimer()->isActive());
}

TEST(StatusCard, ClosedDuringATaskStaysHiddenUntilTheNextTask)
{
    Host h;
    h.startTask();
    h.card->title()->showText(QStringLiteral("Abrindo"));
    ASSERT_TRUE(h.card->isVisible());
    auto buttons = h.card->findChildren<QToolButton*>(QStringLiteral("statusButton"));
    ASSERT_EQ(buttons.size(), 2);
    QToolButton* close = buttons[0]->text() == QStringLiteral("×") ? buttons[0] : buttons[1];
    close->click();
    EXPECT_FALSE(h.card->isVisible());
    EXPECT_TRUE(h.card->isDismissed());
    h.card->title()->showCaption(QStringLiteral("Etapa 2"));
    h.card->title()->showText(QStringLiteral("Etapa 3"));
    EXPECT_FALSE(h.card->isVisible());
    h.endTask();
    EXPECT_FALSE(h.card->isDismissed());
    h.startTask();
    EXPECT_TRUE(h.card->isVisible());
}

TEST(StatusCard, IdleCardOfAnotherWindowMirrorsTheTask)
{
    Host a;
    Host b;
    a.startTask(10);
    a.card->title()->showCaption(QStringLiteral("Baixando do PACS"));
    a.card->bar()->setValue(5);
    ASSERT_TRUE(b.card->isMirroring());
    EXPECT_EQ(b.card->mirrorTitle()->text(), QStringLiteral("Baixando do PACS"));
    EXPECT_EQ(b.card->mirrorBar()->value(), 5);
    EXPECT_TRUE(b.card->isVisible());
    // A task of its own replaces the mirror.
    b.startTask();
    EXPECT_FALSE(b.card->isMirroring());
    b.endTask();
    // The source's task ending stops any mirror of it.
    a.endTask();
    EXPECT_FALSE(b.card->isMirroring());
    // A source going away ends the mirror too.
    Host c;
    c.startTask();
    ASSERT_TRUE(a.card->isMirroring());
    c.window.reset();
    EXPECT_FALSE(a.card->isMirroring());
}

TEST(StatusCard, ThinWidthOnANarrowPaneAndPillsOnHiddenCard)
{
    Host h;
    h.card->areaProvider = [] { return QList<QRect>{QRect(0, 0, 50, 300), QRect(60, 0, 400, 300)}; };
    h.startTask();
    // The lowest pane, ties to the right: the wide one.
    EXPECT_EQ(h.card->width(), 110);
    h.card->areaProvider = [] { return QList<QRect>{QRect(0, 0, 50, 300)}; };
    h.card->refresh();
    EXPECT_EQ(h.card->width(), 40);
    h.endTask();

    h.card->areaProvider = [] { return QList<QRect>{QRect(0, 0, 400, 300), QRect(400, 0, 400, 300)}; };
    h.card->title()->showText(QStringLiteral("Uma mensagem"));
    h.card->hide();
    h.card->updatePills();
    auto pills = h.card->pills();
    ASSERT_EQ(pills.size(), 2);
    const int n = static_cast<int>(h.card->messages().size());
    for (QToolButton* pill : pills) {
        EXPECT_TRUE(pill->isVisible());
        EXPECT_EQ(pill->text(), QStringLiteral("ⓘ  Mensagens (%1)").arg(n));
    }
    h.card->addMessage(QStringLiteral("Resposta de segunda opinião"));
    EXPECT_TRUE(h.card->hasNewMessage());
    EXPECT_EQ(pills[0]->text(), QStringLiteral("●  Mensagens (%1)").arg(n + 1));
    EXPECT_TRUE(pills[0]->property("novo").toBool());
    // Opening the messages window marks the news as seen.
    pills[1]->click();
    ASSERT_NE(h.card->messagesWindow(), nullptr);
    EXPECT_TRUE(h.card->messagesWindow()->isVisible());
    EXPECT_FALSE(h.card->hasNewMessage());
    EXPECT_EQ(pills[0]->text(), QStringLiteral("ⓘ  Mensagens (%1)").arg(n + 1));
    // A shown card hides the pills.
    h.card->title()->showText(QStringLiteral("Outra"));
    EXPECT_FALSE(pills[0]->isVisible());
}

TEST(StatusCard, DraggedPillStopsAtTheLeftEdgeAndASmallMoveIsAClick)
{
    Host h;
    h.card->areaProvider = [] { return QList<QRect>{QRect(0, 0, 400, 300)}; };
    h.card->addMessage(QStringLiteral("m"));
    QToolButton* pill = h.card->pills().value(0);
    ASSERT_NE(pill, nullptr);
    ASSERT_TRUE(pill->isVisible());
    const int home = pill->x();
    const QPoint c = pill->rect().center();
    QTest::mousePress(pill, Qt::LeftButton, {}, c);
    QMouseEvent move(QEvent::MouseMove, QPointF(c + QPoint(-1000, 0)),
                     QPointF(pill->mapToGlobal(c) + QPoint(-1000, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pill, &move);
    QTest::mouseRelease(pill, Qt::LeftButton, {}, c + QPoint(-1000, 0));
    EXPECT_EQ(pill->x(), 4);
    EXPECT_TRUE(h.card->messagesWindow() == nullptr || !h.card->messagesWindow()->isVisible());
    // Three pixels is a click: the window opens.
    QTest::mousePress(pill, Qt::LeftButton, {}, c);
    QTest::mouseRelease(pill, Qt::LeftButton, {}, c);
    ASSERT_NE(h.card->messagesWindow(), nullptr);
    EXPECT_TRUE(h.card->messagesWindow()->isVisible());
    EXPECT_LT(pill->x(), home);
}

TEST(StatusCard, LinkInTheMessagesWindowActsLikeALinkInTheLine)
{
    Host h;
    QSignalSpy links(h.card->title(), &QLabel::linkActivated);
    h.card->title()->showText(QStringLiteral("Estação pronta: <a href=\"estacao-pronta\">abrir</a>"));
    h.card->toggleMessages();
    ASSERT_NE(h.card->messagesWindow(), nullptr);
    emit h.card->messagesWindow()->view()->anchorClicked(QUrl(QStringLiteral("estacao-pronta")));
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.first().first().toString(), QStringLiteral("estacao-pronta"));
}

TEST(StatusCard, PlainTextFromDataIsEscaped)
{
    Host h;
    // The thin card's tool tip shows a task caption made from data as the
    // characters it is.
    h.startTask();
    h.card->title()->showPlain(QStringLiteral("Salvando \"<img src=\"x\"> & <b>T1</b>\""), true);
    ASSERT_TRUE(h.card->isThin());
    QTextDocument shown;
    shown.setHtml(h.card->toolTip());
    EXPECT_TRUE(shown.toPlainText().contains(QStringLiteral("Salvando \"<img src=\"x\"> & <b>T1</b>\"")))
        << h.card->toolTip().toStdString();
    h.endTask();

    h.card->title()->showPlain(QStringLiteral("<a href=\"laudo:x\">Fulano</a> & Cia"));
    EXPECT_EQ(h.card->title()->text(),
              QStringLiteral("&lt;a href=&quot;laudo:x&quot;&gt;Fulano&lt;/a&gt; &amp; Cia"));

    // The history and the messages window read the text as the line showed it,
    // not its entities, and markup from data stays inert there too.
    h.card->title()->showPlain(QStringLiteral("Série \"T1 & T2\""));
    ASSERT_FALSE(h.card->messages().isEmpty());
    EXPECT_EQ(h.card->messages().last().text, QStringLiteral("Série \"T1 & T2\""));
    h.card->title()->showPlain(QStringLiteral("Erro\n<a href=\"estacao-pronta\">abrir</a> & fim"));
    h.card->toggleMessages();
    ASSERT_NE(h.card->messagesWindow(), nullptr);
    const QString page = h.card->messagesWindow()->view()->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Série \"T1 & T2\""))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"laudo:x\">Fulano</a> & Cia"))) << page.toStdString();
    EXPECT_FALSE(
        h.card->messagesWindow()->view()->toHtml().contains(QStringLiteral("href=\"estacao-pronta\"")));
}

TEST(StatusCard, EveryLineOfALongMessageShowsOrTheWholeTextIsInTheToolTip)
{
    const QString threeLines = QStringLiteral("Não foi possível abrir o arquivo compactado: não foi possível "
                                              "extrair (arquivo protegido por senha).");
    const QString longer = threeLines + QStringLiteral(" ") + threeLines + QStringLiteral(" ") + threeLines;
    struct Case
    {
        int width;
        int height;
        QString text;
        bool whole; // the area is tall enough for every line
    } cases[] = {
        {800, 600, threeLines, true}, {800, 600, longer, true},  {420, 600, threeLines, true},
        {300, 600, longer, true},     {300, 120, longer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     std::to_string(c.text.size()));
        Host h(c.width, c.height);
        // Through the busy form first, as a message after a task arrives.
        h.startTask();
        h.endTask();
        h.card->title()->showPlain(c.text);
        ASSERT_TRUE(h.card->isVisible());
        const QLabel* title = h.card->title();
        ASSERT_TRUE(title->isVisible());
        const QRect inWindow(title->mapTo(h.window.get(), QPoint(0, 0)), title->size());
        EXPECT_TRUE(h.window->rect().contains(h.card->geometry()));
        if (c.whole) {
            // The label is as tall as its wrapped text at the width it has.
            EXPECT_GE(title->height(), title->heightForWidth(title->width()));
            EXPECT_TRUE(h.card->geometry().contains(inWindow));
            EXPECT_TRUE(h.card->toolTip().isEmpty());
        } else {
            // Whole, and as escaped rich text: data in it is never markup.
            EXPECT_EQ(h.card->toolTip(), Qt::convertFromPlainText(c.text, Qt::WhiteSpaceNormal));
        }
    }
}

} // namespace
