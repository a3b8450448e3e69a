// The study list's deletion: the request with its refusals and question, the
// two background stages, and the outcome that refreshes every list, writes
// the audit trail and starts the imports held meanwhile.
#include "app/database/database_panel.h"
#include "db/library/image_library.h"
#include "db/study_database.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QPushButton>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtConcurrent>

namespace qd::app {
namespace {

DatabasePanel::AuditWriter& auditWriter()
{
    static DatabasePanel::AuditWriter writer;
    return writer;
}

std::function<void(const std::string&)>& studyFilesRemover()
{
    static std::function<void(const std::string&)> remover;
    return remover;
}

QString boxTitle()
{
    return DatabasePanel::tr("Excluir exames");
}

void inform(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // names come from the files
    box.exec();
}

// What the end of a deletion needs; it lives in the handlers, not in the
// panel, so that a deletion whose panel went away still ends properly.
struct Contexto
{
    QPointer<DatabasePanel> panel;
    exclusao::Triagem triagem;
    std::shared_ptr<exclusao::AuditSubjects> subjects;
    std::filesystem::path index;
    std::filesystem::path library;
};

void refreshEveryPanel()
{
    for (const QPointer<DatabasePanel>& panel : livePanels())
        if (panel)
            panel->refresh(panel->currentStudyUid());
}

void concluir(const Contexto& context, const exclusao::Resultado& resultado)
{
    const QString local = DatabasePanel::tr("banco local");
    for (const std::string& uid : resultado.removidos)
        DatabasePanel::writeAudit(QStringLiteral("excluir-exame"),
                                  exclusao::objetoAuditoria(*context.subjects, uid), local, true,
                                  DatabasePanel::tr("com o laudo"));
    for (const std::string& uid : resultado.naoRemovidos)
        DatabasePanel::writeAudit(QStringLiteral("excluir-exame"),
                                  exclusao::objetoAuditoria(*context.subjects, uid), local, false, QString());
    deletingStudyUids().running = false;
    deletingStudyUids().uids.clear();
    refreshEveryPanel();
    if (DatabasePanel* panel = context.panel) {
        panel->setQuietFinish(false);
        emit panel->deletionFinished(exclusao::resumoFinal(resultado, context.triagem));
        const QString warning = exclusao::avisoNaoExcluidos(resultado, context.triagem);
        if (!warning.isEmpty()) {
            QMessageBox box(QMessageBox::Warning, boxTitle(), warning, QMessageBox::Ok, panel);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
    }
    // The imports held while the deletion ran start now.
    for (const QPointer<DatabasePanel>& panel : livePanels())
        if (panel)
            panel->startNext();
}

// The file stage, then the outcome.
void startFileStage(const Contexto& context, const exclusao::NoBanco& noBanco)
{
    auto* watcher = new QFutureWatcher<exclusao::Resultado>(qApp);
    QObject::connect(watcher, &QFutureWatcherBase::finished, qApp, [watcher, context] {
        const exclusao::Resultado resultado = watcher->result();
        watcher->deleteLater();
        concluir(context, resultado);
    });
    const QPointer<DatabasePanel> panel = context.panel;
    const auto progress = [panel](int done, int total) {
        QMetaObject::invokeMethod(
            qApp,
            [panel, done, total] {
                if (panel && deletingStudyUids().running)
                    emit panel->progress(done, total);
            },
            Qt::QueuedConnection);
    };
    const std::filesystem::path index = context.index;
    const std::filesystem::path library = context.library;
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [noBanco, index, library, progress] {
        qd::db::StudyDatabase db;
        db.setBusyRetryMs(0);
        if (!db.open(index)) {
            exclusao::Resultado r;
            r.removidos = noBanco.removidos;
            r.naoRemovidos = noBanco.naoRemovidos;
            r.erro = noBanco.erro;
            return r;
        }
        // The report files of each removed study go with it.
        const auto perStudy = [remover = studyFilesRemover()](const std::string& uid) {
            if (remover)
                remover(uid);
        };
        exclusao::Resultado r = exclusao::removeStudyFiles(db, noBanco, library, perStudy, progress);
        db.close();
        return r;
    }));
}

} // namespace

void DatabasePanel::setStudyFilesRemover(std::function<void(const std::string&)> remover)
{
    studyFilesRemover() = std::move(remover);
}

void DatabasePanel::setAuditWriter(AuditWriter writer)
{
    auditWriter() = std::move(writer);
}

void DatabasePanel::writeAudit(const QString& action, const exclusao::AuditSubject& subject,
                               const QString& destination, bool success, const QString& detail)
{
    if (auditWriter())
        auditWriter()(action, subject, destination, success, detail);
}

bool DatabasePanel::importInProgress()
{
    for (const QPointer<DatabasePanel>& panel : livePanels())
        if (panel && panel->importQueue_ &&
            (panel->importQueue_->isRunning() || panel->importQueue_->userImportPending()))
            return true;
    return false;
}

void DatabasePanel::deleteSelectedStudy()
{
    if (deletingStudyUids().running) {
        inform(this, tr("A exclusão anterior ainda está terminando. Tente de novo em instantes."));
        return;
    }
    if (importInProgress()) {
        inform(this, tr("Há uma importação de exames em curso. Aguarde ela terminar para excluir."));
        return;
    }
    std::vector<exclusao::Exame> candidates;
    // The row's texts; its "-" stands for an empty value.
    const auto shown = [](const QTreeWidgetItem* item, int column) {
        const QString text = item->text(column);
        return text == QLatin1String("-") ? QString() : text;
    };
    const auto candidate = [&shown](const QTreeWidgetItem* item) {
        return exclusao::Exame{item->data(ColName, Qt::UserRole).toString(), shown(item, ColName),
                               shown(item, ColAcquired)};
    };
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* item = tree_->topLevelItem(i); item->isSelected())
            candidates.push_back(candidate(item));
    if (candidates.empty()) {
        if (const QTreeWidgetItem* current = tree_->currentItem())
            candidates.push_back(candidate(current));
        else
            return;
    }

    // Studies open in any window stay (the panel's own open study always).
    const auto situation = [this] {
        exclusao::Situacao s;
        s.abertos = openStudies();
        s.abertos.append(openStudyUid_);
        s.abertos.removeAll(QString());
        return s;
    };
    const auto confirm = [this](const exclusao::Confirmacao& question) {
        QMessageBox box(QMessageBox::Warning, question.titulo, question.texto, QMessageBox::NoButton, this);
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(question.informativo);
        QPushButton* remove = box.addButton(tr("Excluir"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(tr("Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == remove;
    };
    const exclusao::TriagemConfirmada answer = exclusao::triarEConfirmar(candidates, situation, confirm);
    if (answer.confirmada) {
        if (answer.triagem.podem.empty()) {
            inform(this, exclusao::nadaExcluido(answer.triagem));
        } else if (deletingStudyUids().running || importInProgress()) {
            inform(this, tr("Começou uma importação de exames enquanto a pergunta estava aberta. Nada foi "
                            "excluído: aguarde ela terminar e exclua de novo."));
        } else {
            deleteStudies(answer.triagem);
        }
        return;
    }
    // No question was asked because every study stays; a cancel says nothing.
    if (answer.triagem.podem.empty())
        inform(this, exclusao::nadaExcluido(answer.triagem));
}

void DatabasePanel::deleteStudies(const exclusao::Triagem& triagem)
{
    deletingStudyUids().running = true;
    std::vector<std::string> uids;
    std::set<std::string> uidSet;
    for (const exclusao::Exame& e : triagem.podem) {
        deletingStudyUids().uids.insert(e.uid);
        uids.push_back(e.uid.toUtf8().toStdString());
        uidSet.insert(uids.back());
    }
    // A deleted study must not come back through its own pending prefetch.
    for (const QPointer<DatabasePanel>& panel : livePanels())
        if (panel && panel->importQueue_)
            panel->importQueue_->removePrefetchImports(uidSet);
    refreshEveryPanel();

    Contexto context;
    context.panel = this;
    context.triagem = triagem;
    context.subjects = std::make_shared<exclusao::AuditSubjects>();
    emit busy(uids.size() == 1 ? tr("Excluindo 1 exame...")
                               : tr("Excluindo %1 exames...").arg(static_cast<int>(uids.size())));
    context.index = dataDir_ / "estudos.sqlite";
    context.library = qd::db::libraryFolder(dataDir_);

    auto* watcher = new QFutureWatcher<exclusao::NoBanco>(qApp);
    QObject::connect(watcher, &QFutureWatcherBase::finished, qApp, [watcher, context] {
        const exclusao::NoBanco noBanco = watcher->result();
        watcher->deleteLater();
        for (const std::string& uid : noBanco.removidos)
            for (const QPointer<DatabasePanel>& panel : livePanels())
                if (panel)
                    emit panel->studyAboutToBeDeleted(QString::fromUtf8(uid.c_str()));
        if (noBanco.removidos.empty()) {
            exclusao::Resultado r;
            r.naoRemovidos = noBanco.naoRemovidos;
            r.erro = noBanco.erro;
            concluir(context, r);
            return;
        }
        startFileStage(context, noBanco);
    });
    const std::filesystem::path index = context.index;
    const std::shared_ptr<exclusao::AuditSubjects> subjects = context.subjects;
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [index, uids, subjects] {
        qd::db::StudyDatabase db;
        // One attempt per study within SQLite's own busy wait.
        db.setBusyRetryMs(0);
        if (!db.open(index)) {
            exclusao::NoBanco failed;
            failed.naoRemovidos = uids;
            failed.erro = db.lastError();
            failed.inicio = std::filesystem::file_time_type::clock::now();
            return failed;
        }
        // The audit subjects are read before the rows go.
        for (const std::string& uid : uids)
            (*subjects)[uid] = exclusao::auditSubjectOf(db.seriesOf(uid));
        exclusao::NoBanco result = exclusao::removeFromIndex(db, uids);
        db.close();
        return result;
    }));
}

} // namespace qd::app
