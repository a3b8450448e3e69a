// Exam refresh outcome texts and the set of studies being refreshed.
#include "app/examrefresh/exam_refresh.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace qd::app::examrefresh {
namespace {

QSet<QString>& lockedStudies()
{
    static QSet<QString> studies;
    return studies;
}

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::examrefresh)
};

} // namespace

QString outcomeText(const Outcome& outcome)
{
    switch (outcome.state) {
    case 0:
        if (outcome.newImages == 1)
            return Tr::tr("+1 imagem nova");
        if (outcome.newImages > 1)
            return Tr::tr("+%1 imagens novas").arg(outcome.newImages);
        if (outcome.newSeries == 1)
            return Tr::tr("+1 série nova");
        if (outcome.newSeries > 1)
            return Tr::tr("+%1 séries novas").arg(outcome.newSeries);
        return Tr::tr("Exame completo");
    case 1:
        return Tr::tr("Sem PACS ou RIS para conferir este exame");
    case 2:
        return Tr::tr("Não foi possível atualizar o exame");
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

int retrieveMethod(bool useWado, bool wadoUri, bool useGet, bool receiverRunning)
{
    if (useWado)
        return wadoUri ? 1 : 0;
    if (useGet)
        return 2;
    return receiverRunning ? 3 : 4;
}

bool isImageModality(const QString& modality)
{
    QString m = modality.toUpper();
    m.remove(QLatin1Char(' '));
    static const QStringList notImages{
        QStringLiteral("SR"),     QStringLiteral("PR"),       QStringLiteral("KO"),
        QStringLiteral("AU"),     QStringLiteral("HD"),       QStringLiteral("BI"),
        QStringLiteral("DOC"),    QStringLiteral("REG"),      QStringLiteral("FID"),
        QStringLiteral("ECG"),    QStringLiteral("RWV"),      QStringLiteral("EPS"),
        QStringLiteral("PLAN"),   QStringLiteral("RESP"),     QStringLiteral("BDUS"),
        QStringLiteral("RTPLAN"), QStringLiteral("RTSTRUCT"), QStringLiteral("RTRECORD")};
    return !notImages.contains(m);
}

bool isImageSopClass(const QString& sopClassUid)
{
    if (sopClassUid.isEmpty())
        return true;
    for (const char* prefix : {"1.2.840.10008.5.1.4.1.1.88.", "1.2.840.10008.5.1.4.1.1.11.",
                               "1.2.840.10008.5.1.4.1.1.9.", "1.2.840.10008.5.1.4.1.1.104."})
        if (sopClassUid.startsWith(QLatin1String(prefix)))
            return false;
    for (const char* uid :
         {"1.2.840.10008.5.1.4.1.1.66", "1.2.840.10008.5.1.4.1.1.66.1", "1.2.840.10008.5.1.4.1.1.66.2",
          "1.2.840.10008.5.1.4.1.1.66.3", "1.2.840.10008.5.1.4.1.1.66.5", "1.2.840.10008.5.1.4.1.1.66.6"})
        if (sopClassUid == QLatin1String(uid))
            return false;
    for (int last = 3; last <= 9; ++last)
        if (sopClassUid == QStringLiteral("1.2.840.10008.5.1.4.1.1.481.%1").arg(last))
            return false;
    return true;
}

} // namespace qd::app::examrefresh

namespace qd::app {

QString hideAddresses(const QString& text)
{
    static const QRegularExpression address(QStringLiteral("(?:https?|ftp)://\\S*"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(address, QStringLiteral("[endereço]"));
    return out;
}

} // namespace qd::app
