// The process-wide opening-time record.
#include "app/opening/open_timing.h"

#include "app/log/program_log.h"

#include <QElapsedTimer>
#include <QSettings>

#include <algorithm>

namespace qd::app {
namespace {

OpenTiming& record()
{
    static OpenTiming timing;
    return timing;
}

qint64 now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

bool openTimingEnabled()
{
    const QByteArray env = qgetenv("QD_MEDIR_ABERTURA");
    if (!env.isEmpty())
        return env != "0";
    return QSettings().value(QStringLiteral("desempenho/medirAbertura"), false).toBool();
}

void beginOpenTiming(OpenTiming::Origin origin)
{
    OpenTiming& t = record();
    t = OpenTiming{};
    if (!openTimingEnabled())
        return;
    t.start = now();
    t.origin = origin;
}

void markOpenTiming(OpenTiming::Mark mark)
{
    OpenTiming& t = record();
    if (t.start < 0 || t.marks[mark] >= 0)
        return;
    t.marks[mark] = std::max<qint64>(0, now() - t.start);
}

void markOpenTimingSeries()
{
    if (record().start < 0) {
        if (!openTimingEnabled())
            return;
        beginOpenTiming(OpenTiming::Other);
    }
    markOpenTiming(OpenTiming::Series);
}

const OpenTiming& openTiming()
{
    return record();
}

QString openTimingLine(const OpenTiming& t)
{
    static const char* const kOrigin[] = {"clique", "RIS", "outro"};
    static const char* const kMark[] = {"séries", "1ª fatia", "1ª imagem na tela", "série inteira"};
    QString line = QStringLiteral("Abertura (") + QString::fromUtf8(kOrigin[t.origin]);
    if (t.imageCount > 0)
        line += QStringLiteral(", %1 imagens").arg(t.imageCount);
    line += QStringLiteral("):");
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        if (t.marks[i] < 0)
            continue;
        line += any ? QStringLiteral(" · ") : QStringLiteral(" ");
        line += QString::fromUtf8(kMark[i]) + QStringLiteral(" %1 ms").arg(t.marks[i]);
        any = true;
    }
    if (!any)
        line += QStringLiteral(" sem marcos");
    const bool ok = t.marks[OpenTiming::FirstOnScreen] >= 0 &&
                    t.marks[OpenTiming::FirstOnScreen] <= OpenTiming::kTargetMs;
    line += QStringLiteral(" · meta %1 ms: %2")
                .arg(OpenTiming::kTargetMs)
                .arg(ok ? QStringLiteral("ok") : QStringLiteral("acima"));
    return line;
}

void finishOpenTiming(int imageCount)
{
    OpenTiming& t = record();
    if (t.start < 0)
        return;
    markOpenTiming(OpenTiming::FirstOnScreen);
    t.marks[OpenTiming::WholeSeries] = std::max<qint64>(0, now() - t.start);
    t.imageCount = imageCount;
    logLine(openTimingLine(t));
    t.start = -1;
}

} // namespace qd::app
