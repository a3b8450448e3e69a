// Guarded event dispatch and the interrupted-action notice.
#include "app/startup/guarded_application.h"

#include "app/log/program_log.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <exception>
#include <new>

namespace qd::app {
namespace {
// Atomic, so a report entered from another thread cannot tear the value.
std::atomic<qint64> gLastNoticeMs{0};
constexpr qint64 kNoticeGapMs = 30000;
} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool deliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::bad_alloc&) {
        reportInterruptedAction("memória insuficiente (std::bad_alloc)", true);
    } catch (const std::exception& e) {
        reportInterruptedAction(e.what(), false);
    } catch (...) {
        reportInterruptedAction("exceção de tipo desconhecido", false);
    }
    return false;
}

QString interruptedActionText(bool outOfMemory)
{
    return outOfMemory
               ? QObject::tr("Faltou memória para concluir a última ação, que foi interrompida. Feche "
                             "outras séries ou programas e tente de novo.")
               : QObject::tr("A última ação falhou e foi interrompida. O exame continua aberto; o erro "
                             "ficou registrado para a equipe.");
}

bool reportInterruptedActionAt(const char* message, bool outOfMemory, qint64 nowMs)
{
    logLine(QStringLiteral("ERRO segurado (o app continuou aberto) em %1: %2")
                .arg(QStringLiteral("evento da interface"), QString::fromUtf8(message ? message : "")));
    qint64 last = gLastNoticeMs.load();
    do {
        if (last != 0 && nowMs >= last && nowMs - last < kNoticeGapMs)
            return false;
    } while (!gLastNoticeMs.compare_exchange_weak(last, nowMs));

    const QString text = interruptedActionText(outOfMemory);
    // Shown after the failed event has unwound.
    QTimer::singleShot(0, [text] {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvane Pro"), text, QMessageBox::Ok,
                                    QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
    return true;
}

void reportInterruptedAction(const char* message, bool outOfMemory)
{
    reportInterruptedActionAt(message, outOfMemory, QDateTime::currentMSecsSinceEpoch());
}

} // namespace qd::app
