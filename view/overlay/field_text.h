// One line of the corner overlay per layout key, from the header tags of the
// described image and a few values of the view; plus the small date, time,
// age, name, number and transfer-syntax texts it is made of.
#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <string>

namespace qd::view {

// Header values of one image: keyword (or "(gggg,eeee)") to UTF-8 text.
using TagMap = std::map<std::string, std::string>;

struct OverlayFrameInfo
{
    double windowWidth = 0.0;
    double windowLevel = 0.0;
    double zoom = 0.0; // screen pixels per image pixel; 0 when not shown
    int sliceIndex = 0;
    int sliceCount = 0;
    bool nativePlane = false; // the acquired plane, not a reformat
    QDate referenceDate;      // today
};

// Where the exam-duration texts come from (the per-study duration store).
// Unset parts give no line and no marking.
struct ExamDurationSource
{
    std::function<QString(const std::string& studyUid, bool idleSuffix)> line;
    std::function<bool(const std::string& studyUid)> overLimit;
};
void setExamDurationSource(ExamDurationSource source);
const ExamDurationSource& examDurationSource();

// The line of one layout key; empty for none.
QString overlayFieldText(const QString& key, const TagMap& tags, const OverlayFrameInfo& info);

// The named transfer syntax, the trimmed UID when unknown, empty for none.
QString transferSyntaxName(const QString& uid);
// Time between two dates in words ("1 dia", "3 meses", "1 ano e 2 meses").
QString patientAgeText(const QDate& start, const QDate& reference);
QString countText(int count, const QString& singular, const QString& plural);

// The tag's value without trailing blanks and NULs; "null" and "undefined"
// count as absent.
QString overlayTagText(const TagMap& tags, const std::string& name);
QString dicomDateText(const QString& value); // yyyyMMdd -> dd/MM/yyyy
QString dicomTimeText(const QString& value); // HHmmss[.ffffff] -> HH:mm:ss
QString dicomAgeText(const QString& value);  // "045Y" -> "45a" (the unit in the interface language)
QString shortAgeText(const QDate& birth, const QDate& reference);
QString personNameText(const QString& value);
QString decimalValueText(const QString& value);

} // namespace qd::view
