// The texts and rules of the series column: DICOM text decoding, card titles
// and their order, the study card's contents and tooltip, the order of exam
// groups, the drop zone over a frame and the thumbnail picture.
#pragma once

#include "dicom/preview/thumbnail.h"
#include "dicom/series_info.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace qd::app {

// DICOM text bytes as UTF-8 when they are well formed, else as Latin-1.
QString fromDicomText(const std::string& bytes);
// dd/MM/yyyy for an 8-digit DICOM date, the text unchanged otherwise.
QString formatDicomDate(const QString& dicomDate);
// The exam title shown on the study card. The cleaning of exam descriptions
// arrives with the assistant's request context; until then the decoded
// description is kept as it is.
QString normalizeExamDescription(const QString& description, const QString& modalities);

// A description whose first non-blank character is "*" marks a series the
// site wants first.
bool isMarkedDescription(const QString& description);

// Title of a series card: the description, else "Série <number>".
QString seriesCardTitle(const qd::dicom::SeriesInfo& series);
// "MR · 1200 imagens · 4D 20 fases".
QString seriesCardSecondLine(const qd::dicom::SeriesInfo& series);

// Order of two cards of the open exam: marked before unmarked whatever the
// direction, then the series number in the direction.
bool seriesCardBefore(bool markedA, int numberA, bool markedB, int numberB, bool ascending);

// The modalities (distinct, list order, joined by "/") and the image count of
// the listed series of one study.
struct StudySummary
{
    QString modalities;
    long long images = 0;
};
StudySummary studySummary(const std::vector<qd::dicom::SeriesInfo>& series, const std::string& studyUid);

struct StudyCardContent
{
    QString modalities; // distinct, list order, joined by "/"
    QString imageCount; // decimal
    QString date;       // dd/MM/yyyy
    QString title;
    QString tooltip; // rich text, every DICOM text escaped; empty in presentation mode
};
// The card of the study of series.front(): only series of that study count.
StudyCardContent studyCardContent(const std::vector<qd::dicom::SeriesInfo>& series, bool presentation);

// Indices of exam groups in column order: greatest key first (text order,
// year-first date and time), empty keys last, equal keys kept in order.
std::vector<int> examGroupOrder(const QStringList& keys);

// Tooltip of an exam row: the description with its blanks simplified, a line
// break and the hint; the hint alone without a description.
QString examTooltip(const QString& description, const QString& hint);

// Score of a prior exam's series as the partner of the reference series in a
// side-by-side comparison: its size, its plane, its modality and its name.
double priorSeriesScore(const qd::dicom::SeriesInfo& candidate, const qd::dicom::SeriesInfo& reference);

// The grid (width = columns, height = rows) that gives room for one more
// series when all n panes are in use; an invalid size when the grid is
// already at its largest.
QSize grownGrid(int panes);

// The fusion/subtraction drop zone over a frame (main-window coordinates).
QRect layerDropZoneRect(const QRect& frame);

// A picture that owns its pixels; null for an empty thumbnail.
QImage thumbnailImage(const qd::dicom::Thumbnail& thumbnail);

} // namespace qd::app
