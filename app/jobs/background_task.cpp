// The job of one background task: the work on a pool thread, its failures
// turned into the text the user sees.
#include "app/jobs/background_task.h"

#include "app/log/program_log.h"
#include "app/usererror/user_error.h"

#include <QCoreApplication>

#include <exception>
#include <new>

namespace qd::app {

QString runTaskJob(const BackgroundTask::Job& job, const std::shared_ptr<std::atomic<bool>>& cancel,
                   const TaskProgress& progress)
{
    if (!job)
        return {};
    std::atomic<bool> spare{false};
    std::atomic<bool>& flag = cancel ? *cancel : spare;
    const auto failed = [](const QString& detail) {
        logLine(QStringLiteral("Tarefa em segundo plano interrompida | detalhe: %1")
                    .arg(usererror::redact(detail)));
    };
    try {
        return job(progress ? progress : TaskProgress([](std::uint64_t, std::uint64_t) {}), flag);
    } catch (const std::bad_alloc&) {
        failed(QStringLiteral("std::bad_alloc"));
        return QCoreApplication::translate(
            "qd::app::MainWindow", "Faltou memória para concluir a última ação, que foi interrompida. Feche "
                                   "outras séries ou programas e tente de novo.");
    } catch (const std::exception& e) {
        failed(QString::fromUtf8(e.what()));
    } catch (...) {
        failed(QStringLiteral("exceção desconhecida"));
    }
    return QCoreApplication::translate(
        "qd::app::MainWindow", "A última ação falhou e foi interrompida. O exame continua aberto; o erro "
                               "ficou registrado para a equipe.");
}

} // namespace qd::app
