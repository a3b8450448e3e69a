// The window's side of the reading queue: its two actions, the queue made at
// the first step (app/readingqueue/reading_queue.h) and the forwarding lines
// it talks to.
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/mainwindow/window_queue_host.h"
#include "app/readingqueue/reading_queue.h"

#include <QAction>
#include <QMenu>

namespace qd::app {

DatabasePanel* WindowQueueHost::databasePanel() const
{
    return window_.d_->databasePanel_;
}

QString WindowQueueHost::studyOnScreen() const
{
    return window_.d_->seriesList_.empty() ? QString()
                                           : QString::fromStdString(window_.d_->seriesList_.front().studyUid);
}

void WindowQueueHost::openStudyQuick(const QString& studyUid)
{
    window_.openStudyQuick(studyUid);
}

void WindowQueueHost::showStatus(const QString& text)
{
    if (window_.d_->statusLabel_)
        window_.d_->statusLabel_->showPlain(text);
}

void WindowQueueHost::clearPendingOpenLists()
{
    window_.d_->imports_.openWhenRetrieved.clear();
    window_.d_->imports_.requestedFromPacs.clear();
}

void MainWindow::installReadingQueueActions(QMenu* menu)
{
    if (d_->autoReportWindow_)
        return;
    const struct
    {
        QString text;
        const char* name;
        const char* keys;
        int direction;
        QString tip;
        QStringList words;
    } entries[] = {
        {tr("Próximo exame da lista"),
         "filaLeituraProximo",
         "Ctrl+Shift+Right",
         1,
         tr("Abre o próximo exame da lista de exames, na ordem e com o filtro de agora. Pula os já laudados "
            "e os que "
            "o RIS diz estar com outro médico. Com a pré-carga ligada, o seguinte vai sendo preparado "
            "enquanto você "
            "lê. Nada abre sozinho."),
         {tr("fila de leitura"), tr("próximo exame"), tr("exame seguinte"), tr("próximo paciente")}},
        {tr("Exame anterior da lista"),
         "filaLeituraAnterior",
         "Ctrl+Shift+Left",
         -1,
         tr("Volta ao exame que você leu antes pela fila, como o Voltar do navegador. Com outro exame na "
            "tela (aberto "
            "à mão), abre o exame de cima na lista. Nada abre sozinho."),
         {tr("fila de leitura"), tr("voltar um exame"), tr("exame de antes")}},
    };
    for (const auto& e : entries) {
        QAction* action = menu->addAction(e.text);
        action->setObjectName(QString::fromLatin1(e.name));
        action->setShortcut(QKeySequence(QString::fromLatin1(e.keys)));
        action->setToolTip(e.tip);
        action->setStatusTip(e.tip);
        action->setProperty("qdBuscaPrincipal", e.words);
        addAction(action); // the shortcut works with the menu closed
        const int direction = e.direction;
        connect(action, &QAction::triggered, this, [this, direction] { readingQueueStep(direction); });
    }
}

void MainWindow::readingQueueStep(int direction)
{
    if (d_->autoReportWindow_ || !d_->databasePanel_)
        return;
    if (!d_->readingQueue_) {
        d_->queueHost_ = std::make_unique<WindowQueueHost>(*this);
        d_->readingQueue_ = new ReadingQueue(*d_->queueHost_, this);
    }
    d_->readingQueue_->step(direction);
}

void MainWindow::readingQueueStudyOpened(const QString& studyUid, bool outsideQueue)
{
    const QString onScreen =
        d_->seriesList_.empty() ? QString() : QString::fromStdString(d_->seriesList_.front().studyUid);
    // A PACS retrieval asked to open on arrival no longer takes the screen.
    if (outsideQueue || studyUid != onScreen) {
        d_->imports_.openWhenRetrieved.clear();
        d_->imports_.requestedFromPacs.clear();
    }
    if (d_->readingQueue_)
        d_->readingQueue_->studyOpened(studyUid, outsideQueue);
}

ReadingQueue* MainWindow::readingQueue() const
{
    return d_->readingQueue_;
}

void MainWindow::readingQueueOpenFailed(const QString& studyUid)
{
    if (d_->readingQueue_)
        d_->readingQueue_->openFailed(studyUid);
}

} // namespace qd::app
