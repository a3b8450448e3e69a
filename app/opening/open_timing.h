// The opening-time measurement: from the user's action to the first image on
// screen, one summary line per opening in the program log.
#pragma once

#include <QString>

#include <array>

namespace qd::app {

struct OpenTiming
{
    enum Origin { Click = 0, Ris = 1, Other = 2 };
    enum Mark { Series = 0, FirstSlice = 1, FirstOnScreen = 2, WholeSeries = 3 };
    static constexpr qint64 kTargetMs = 2000;

    qint64 start = -1; // ms on the process clock; −1 idle
    Origin origin = Click;
    std::array<qint64, 4> marks{-1, -1, -1, -1};
    int imageCount = 0;
};

bool openTimingEnabled();
void beginOpenTiming(OpenTiming::Origin origin);
void markOpenTiming(OpenTiming::Mark mark);
void markOpenTimingSeries();
void finishOpenTiming(int imageCount);
// The record of the process (tests read it).
const OpenTiming& openTiming();
// The summary line of a finished record.
QString openTimingLine(const OpenTiming& timing);

} // namespace qd::app
