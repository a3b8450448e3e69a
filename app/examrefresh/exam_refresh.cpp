// Exam refresh outcome texts and the set of studies being refreshed.
#include "app/examrefresh/exam_refresh.h"

#include <QCoreApplication>
#include <QSet>

namespace qd::app::examrefresh {
namespace {

QSet<QString>& lockedStudies()
{
    static QSet<QString> studies;
    return studies;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("qd::app::examrefresh", text);
}

} // namespace

QString outcomeText(const Outcome& outcome)
{
    switch (outcome.state) {
    case 0:
        if (outcome.newImages == 1)
            return tr("+1 imagem nova");
        if (outcome.newImages > 1)
            return tr("+%1 imagens novas").arg(outcome.newImages);
        if (outcome.newSeries == 1)
            return tr("+1 série nova");
        if (outcome.newSeries > 1)
            return tr("+%1 séries novas").arg(outcome.newSeries);
        return tr("Exame completo");
    case 1:
        return tr("Sem PACS ou RIS para conferir este exame");
    case 2:
        return tr("Não foi possível atualizar o exame");
    default:
        return {};
    }
}

bool StudyLock::acquire(const QString& studyUid)
{
    if (!held_.isEmpty() || studyUid.isEmpty() || lockedStudies().contains(studyUid))
        return false;
    lockedStudies().insert(studyUid);
    held_ = studyUid;
    return true;
}

void StudyLock::release()
{
    if (!held_.isEmpty())
        lockedStudies().remove(held_);
    held_.clear();
}

StudyLock::~StudyLock()
{
    release();
}

bool StudyLock::isLocked(const QString& studyUid)
{
    return lockedStudies().contains(studyUid);
}

} // namespace qd::app::examrefresh
