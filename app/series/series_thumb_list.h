// The list of the series column: one card per series and one row per exam,
// and the drag source of a series (its index in the window's series list).
#pragma once

#include <QByteArray>
#include <QListWidget>

#include <optional>

namespace qd::app {

// Item roles of the series column (Qt::UserRole and up).
namespace seriesrole {
constexpr int kIndex = 256;    // series index, or a negative row kind
constexpr int kStudyUid = 257; // study rows
constexpr int kTitle = 258;
constexpr int kModality = 259;
constexpr int kNumber = 260;      // series number as text
constexpr int kImageCount = 261;  // decimal text
constexpr int kFrames = 262;      // "1,3": frames that show the series
constexpr int kActiveFrame = 263; // shown in the active frame
constexpr int kDate = 264;        // study rows
constexpr int kSortKey = 265;     // study rows: date and time, year first
constexpr int kExpanded = 266;    // the open exam's row and the rows of exams opened with it
// Row kinds carried in kIndex.
constexpr int kOpenExamRow = -3;
constexpr int kLocalPriorRow = -1;
constexpr int kRemotePriorRow = -2;
// Another study read in the same opening (a disc or archive with two exams
// or two patients): its series are listed under this row, never under the
// open exam's card.
constexpr int kOtherExamRow = -4;
} // namespace seriesrole

// The one format of a series drag.
inline constexpr char kSeriesMimeType[] = "application/x-orvane-series";

// The series index of a drag payload: decimal ASCII digits with an optional
// leading minus sign and nothing else. Anything else (empty, blanks, other
// text, a value beyond int) gives nothing, never a default series.
std::optional<int> parseSeriesPayload(const QByteArray& bytes);

class SeriesThumbList : public QListWidget
{
    Q_OBJECT
public:
    explicit SeriesThumbList(QWidget* parent = nullptr);

    bool listMode() const;
    // Sets the "listMode" property, re-lays out and repaints (the setting is
    // the caller's).
    void setListMode(bool on);

    QStringList mimeTypes() const override;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*> items) const override;
};

} // namespace qd::app
