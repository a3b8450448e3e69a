// Cell texts and the row filter of the study list.
#include "app/database/study_list_text.h"

#include "db/study_row.h"
#include "dicom/text/dicom_date.h"
#include "dicom/text/dicom_text.h"
#include "view/overlay/field_text.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <unordered_map>

namespace qd::app {

QString dicomDisplayText(std::string_view bytes)
{
    QString spaced = QString::fromStdString(qd::dicom::decodeText(bytes));
    spaced.replace(QLatin1Char('^'), QLatin1Char(' '));
    return spaced.trimmed();
}

QString dicomDateText(const std::string& date)
{
    return qd::dicom::dayFirstDate(date, false);
}

namespace {

// The system time zone, read once: converting through it avoids the C
// library's look at /etc/localtime on every local-time conversion, which a
// list of thousands of rows would otherwise pay per cell.
const QTimeZone& localZone()
{
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

// Digits of text[from, from + count) as a number; -1 when any is not a digit.
int digitsAt(const std::string& text, std::size_t from, std::size_t count)
{
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A UTC moment as the local wall time, carried in a UTC QDateTime. Offsets
// from UTC change only on quarter-hour boundaries, so one lookup per quarter
// hour is kept (per thread) and reused by the many rows stored close together.
QDateTime toLocalWall(const QDateTime& utc)
{
    thread_local std::unordered_map<qint64, int> offsets;
    const qint64 seconds = utc.toSecsSinceEpoch();
    const qint64 slot = seconds >= 0 ? seconds / 900 : (seconds - 899) / 900;
    auto found = offsets.find(slot);
    if (found == offsets.end()) {
        if (offsets.size() > 200000)
            offsets.clear();
        found = offsets.emplace(slot, localZone().offsetFromUtc(utc)).first;
    }
    return QDateTime::fromSecsSinceEpoch(seconds + found->second, Qt::UTC);
}

void putDigits(char* out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

QDateTime parseStoredTime(const std::string& text)
{
    // "yyyy-MM-dd HH:mm:ss", nothing more or less.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return {};
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (!date.isValid() || !QTime::isValid(hour, minute, second))
        return {};
    return QDateTime(date, QTime(hour, minute, second), Qt::UTC);
}

QString storedTimeText(const std::string& text)
{
    const QDateTime moment = parseStoredTime(text);
    if (!moment.isValid())
        return {};
    const QDateTime local = toLocalWall(moment);
    const QDate date = local.date();
    const QTime time = local.time();
    if (date.year() < 0 || date.year() > 9999)
        return local.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    char out[17] = "dd/MM/yyyy HH:mm";
    putDigits(out, date.day(), 2);
    putDigits(out + 3, date.month(), 2);
    putDigits(out + 6, date.year(), 4);
    putDigits(out + 11, time.hour(), 2);
    putDigits(out + 14, time.minute(), 2);
    return QString::fromLatin1(out, 16);
}

QString ageText(const std::string& birthDate, const std::string& studyDate)
{
    // The same short form as the pane's corner text ("54a", "6m", "12d").
    const QString text =
        qd::view::shortAgeText(qd::dicom::dicomDate(birthDate), qd::dicom::dicomDate(studyDate));
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString ageSortKey(const std::string& birthDate, const std::string& studyDate)
{
    const QDate birth = qd::dicom::dicomDate(birthDate);
    const QDate study = qd::dicom::dicomDate(studyDate);
    if (!birth.isValid() || !study.isValid() || study < birth)
        return QStringLiteral("-");
    // Days, padded, so that text order is age order ("-" sorts first).
    return QStringLiteral("%1").arg(birth.daysTo(study), 6, 10, QLatin1Char('0'));
}

QDateTime studyMoment(const std::string& studyDate, const std::string& studyTime)
{
    const QDate date = qd::dicom::dicomDate(studyDate.substr(0, 8));
    if (!date.isValid())
        return {};
    std::string timeText = studyTime.substr(0, 6);
    timeText.resize(6, '0');
    const int hour = digitsAt(timeText, 0, 2);
    const int minute = digitsAt(timeText, 2, 2);
    const int second = digitsAt(timeText, 4, 2);
    const QTime time = QTime::isValid(hour, minute, second) ? QTime(hour, minute, second) : QTime(0, 0);
    return QDateTime(date, time, localZone());
}

QString searchableText(const qd::db::StudyRow& row)
{
    const QChar space(QLatin1Char(' '));
    QString text;
    text.reserve(256);
    text += dicomDisplayText(row.patientName) + space;
    text += QString::fromStdString(row.patientId) + space;
    text += QString::fromStdString(row.birthDate) + space;
    text += dicomDateText(row.birthDate) + space;
    text += QString::fromStdString(row.sex) + space;
    text += QString::fromStdString(row.studyDate) + space;
    text += dicomDateText(row.studyDate) + space;
    text += dicomDisplayText(row.description) + space;
    text += QString::fromStdString(row.modalities) + space;
    text += QString::fromStdString(row.accession) + space;
    text += QString::fromStdString(row.studyUid) + space;
    text += storedTimeText(row.addedAt) + space;
    text += storedTimeText(row.viewedAt);
    return text;
}

QStringList modalityCodes(const qd::db::StudyRow& row)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/,;\\s]+"));
    return QString::fromStdString(row.modalities).toUpper().split(separators, Qt::SkipEmptyParts);
}

namespace {

std::optional<qint64> studyMsOf(const qd::db::StudyRow& row)
{
    const QDateTime moment = studyMoment(row.studyDate, row.studyTime);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toMSecsSinceEpoch();
}

} // namespace

bool rowPasses(const qd::db::StudyRow& row, const RowFilter& filter, const QString& searchable,
               const QStringList& modalities, std::optional<qint64> studyMs)
{
    if (!filter.search.isEmpty() && !searchable.contains(filter.search, Qt::CaseInsensitive))
        return false;
    if (!filter.registration.isEmpty() &&
        !QString::fromStdString(row.patientId).contains(filter.registration, Qt::CaseInsensitive))
        return false;
    if (!filter.modality.isEmpty() && !modalities.contains(filter.modality))
        return false;
    if (filter.from.isValid()) {
        if (!studyMs)
            return false;
        if (*studyMs < filter.from.toMSecsSinceEpoch())
            return false;
        if (filter.to.isValid() && *studyMs >= filter.to.toMSecsSinceEpoch())
            return false;
    }
    return true;
}

bool rowPasses(const qd::db::StudyRow& row, const RowFilter& filter)
{
    return rowPasses(row, filter, filter.search.isEmpty() ? QString() : searchableText(row),
                     filter.modality.isEmpty() ? QStringList() : modalityCodes(row),
                     filter.from.isValid() ? studyMsOf(row) : std::nullopt);
}

} // namespace qd::app
