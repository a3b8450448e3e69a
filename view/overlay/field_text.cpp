// Overlay field texts.
#include "view/overlay/field_text.h"

#include "dicom/text/dicom_date.h"
#include "dicom/text/person_name.h"
#include "view/overlay/number_text.h"
#include "view/overlay/overlay_layout.h"
#include "view/overlay/presentation.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <cmath>
#include <limits>

namespace qd::view {
namespace {

ExamDurationSource& durationSourceStore()
{
    static ExamDurationSource source;
    return source;
}

QString tagText(const TagMap& tags, const char* name)
{
    return overlayTagText(tags, std::string(name));
}

int wholeMonths(const QDate& birth, const QDate& reference)
{
    int months = 12 * (reference.year() - birth.year()) + (reference.month() - birth.month());
    if (reference.day() < birth.day())
        --months;
    return months;
}

// Reads a finite number in C notation.
bool readNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QString acquisitionDurationText(const QString& value)
{
    double seconds = 0.0;
    // A value that is not a duration in seconds is shown as it stands rather
    // than as a made-up 00:00:00.
    if (!readNumber(value.trimmed(), &seconds) || seconds < 0.0 ||
        seconds > static_cast<double>(std::numeric_limits<qint64>::max() / 2))
        return value;
    const qint64 s = static_cast<qint64>(std::llround(seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString catalogueFieldText(const OverlayField& field, const TagMap& tags, const OverlayFrameInfo& info)
{
    const QString& key = field.key;
    if (presentationMode()) {
        if (key == QLatin1String("InstitutionName")) {
            return tagText(tags, "InstitutionName").isEmpty() ? QString() : demoInstitutionName();
        }
        if (key == QLatin1String("PatientName")) {
            const QString name = tagText(tags, "PatientName");
            return name.isEmpty() ? QString() : demoPatientName(name);
        }
        if (isPatientIdentityTag(key) || isInstitutionIdentityTag(key))
            return {};
    }

    if (key == QLatin1String("ZoomLevel")) {
        if (!(info.zoom > 0.0))
            return {};
        return QStringLiteral("Zoom: %1x").arg(formatNumber(2, info.zoom));
    }
    if (key == QLatin1String("WindowLevel")) {
        return QStringLiteral("W: %1 L: %2")
            .arg(static_cast<qint64>(std::llround(info.windowWidth)))
            .arg(static_cast<qint64>(std::llround(info.windowLevel)));
    }
    if (key == QLatin1String("ExamDuration")) {
        const QString uid = tagText(tags, "StudyInstanceUID");
        const ExamDurationSource& source = examDurationSource();
        if (!source.line)
            return {};
        return source.line(uid.toStdString(), true);
    }
    if (key == QLatin1String("StudyDateTime")) {
        QString date = tagText(tags, "SeriesDate");
        if (date.isEmpty())
            date = tagText(tags, "StudyDate");
        QString time = tagText(tags, "SeriesTime");
        if (time.isEmpty())
            time = tagText(tags, "AcquisitionTime");
        if (time.isEmpty())
            time = tagText(tags, "StudyTime");
        return (dicomDateText(date) + QLatin1Char(' ') + dicomTimeText(time)).trimmed();
    }
    if (key == QLatin1String("InstanceNumber")) {
        QString position;
        if (info.sliceCount >= 1)
            position = QStringLiteral("%1/%2").arg(info.sliceIndex + 1).arg(info.sliceCount);
        const QString number = tagText(tags, "InstanceNumber");
        if (info.nativePlane && !number.isEmpty()) {
            if (position.isEmpty())
                return QStringLiteral("I: %1").arg(number);
            return QStringLiteral("I: %1 (%2)").arg(number, position);
        }
        return position;
    }
    if (key == QLatin1String("PatientBirthDate")) {
        const QString value = tagText(tags, "PatientBirthDate");
        const QString date = dicomDateText(value);
        if (date.isEmpty())
            return {};
        QStringList extras;
        const QString age = dicomAgeText(tagText(tags, "PatientAge"));
        if (!age.isEmpty())
            extras.append(age);
        const QString shortAge =
            shortAgeText(qd::dicom::dicomDate(value.left(8).toStdString()), info.referenceDate);
        if (!shortAge.isEmpty())
            extras.append(shortAge);
        if (extras.isEmpty())
            return date;
        return QStringLiteral("%1 (%2)").arg(date, extras.join(QStringLiteral(", ")));
    }
    if (key == QLatin1String("TransferSyntaxUID"))
        return transferSyntaxName(tagText(tags, "TransferSyntaxUID"));

    const QString value = overlayTagText(tags, key.toStdString());
    if (value.isEmpty())
        return {};
    QString text;
    if (key == QLatin1String("PatientName")) {
        text = personNameText(value).toUpper();
    } else if (key.endsWith(QLatin1String("PhysicianName"))) {
        text = personNameText(value);
    } else if (key == QLatin1String("AcquisitionDuration")) {
        text = acquisitionDurationText(value);
    } else if (key.endsWith(QLatin1String("Time"))) {
        if (key == QLatin1String("ContentTime") || key == QLatin1String("AcquisitionTime"))
            text = dicomTimeText(value);
        else
            text = decimalValueText(value);
    } else if (key == QLatin1String("MagneticFieldStrength")) {
        text = decimalValueText(value) + QLatin1Char('T');
    } else {
        const QString first = value.section(QLatin1Char('\\'), 0, 0).trimmed();
        double number = 0.0;
        if (readNumber(first, &number) && first.contains(QLatin1Char('.')))
            text = decimalValueText(value);
        else
            text = QString(value).replace(QLatin1Char('\\'), QStringLiteral(" \\ "));
    }
    if (text.isEmpty())
        return {};
    if (!field.label.isEmpty())
        return field.label + QStringLiteral(": ") + text;
    return text;
}

} // namespace

void setExamDurationSource(ExamDurationSource source)
{
    durationSourceStore() = std::move(source);
}

const ExamDurationSource& examDurationSource()
{
    return durationSourceStore();
}

QString overlayFieldText(const QString& key, const TagMap& tags, const OverlayFrameInfo& info)
{
    if (const OverlayField* field = findOverlayField(key))
        return catalogueFieldText(*field, tags, info);

    // A custom tag line: the dictionary name and the raw value.
    if (presentationMode())
        return {};
    const auto it = tags.find(key.toStdString());
    if (it == tags.end() || it->second.empty())
        return {};
    QString name = customTagName(key);
    if (name.isEmpty())
        name = key;
    return name + QStringLiteral(": ") + QString::fromStdString(it->second).simplified();
}

QString transferSyntaxName(const QString& uid)
{
    static const QHash<QString, QString> names = [] {
        const char* const table[][2] = {
            {"1.2.840.10008.1.2", "Implicit Little Endian"},
            {"1.2.840.10008.1.2.1", "Explicit Little Endian"},
            {"1.2.840.10008.1.2.1.99", "Deflated Explicit Little Endian"},
            {"1.2.840.10008.1.2.2", "Explicit Big Endian"},
            {"1.2.840.10008.1.2.4.50", "JPEG Baseline (lossy)"},
            {"1.2.840.10008.1.2.4.51", "JPEG Extended (lossy)"},
            {"1.2.840.10008.1.2.4.57", "JPEG Lossless"},
            {"1.2.840.10008.1.2.4.70", "JPEG Lossless SV1"},
            {"1.2.840.10008.1.2.4.80", "JPEG-LS Lossless"},
            {"1.2.840.10008.1.2.4.81", "JPEG-LS Near-Lossless (lossy)"},
            {"1.2.840.10008.1.2.4.90", "JPEG 2000 Lossless"},
            {"1.2.840.10008.1.2.4.91", "JPEG 2000 (lossy)"},
            {"1.2.840.10008.1.2.4.92", "JPEG 2000 Multi-component Lossless"},
            {"1.2.840.10008.1.2.4.93", "JPEG 2000 Multi-component (lossy)"},
            {"1.2.840.10008.1.2.4.201", "HTJ2K Lossless"},
            {"1.2.840.10008.1.2.4.202", "HTJ2K Lossless RPCL"},
            {"1.2.840.10008.1.2.4.203", "HTJ2K (lossy)"},
            {"1.2.840.10008.1.2.4.100", "MPEG-2 (lossy)"},
            {"1.2.840.10008.1.2.4.101", "MPEG-2 HL (lossy)"},
            {"1.2.840.10008.1.2.4.102", "MPEG-4 (lossy)"},
            {"1.2.840.10008.1.2.4.103", "MPEG-4 BD (lossy)"},
            {"1.2.840.10008.1.2.4.104", "MPEG-4 2D (lossy)"},
            {"1.2.840.10008.1.2.4.105", "MPEG-4 3D (lossy)"},
            {"1.2.840.10008.1.2.4.106", "MPEG-4 Stereo (lossy)"},
            {"1.2.840.10008.1.2.4.107", "HEVC (lossy)"},
            {"1.2.840.10008.1.2.4.108", "HEVC Main 10 (lossy)"},
            {"1.2.840.10008.1.2.5", "RLE Lossless"},
        };
        QHash<QString, QString> out;
        for (const auto& row : table)
            out.insert(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
        return out;
    }();
    const QString trimmed = uid.trimmed();
    if (trimmed.isEmpty())
        return {};
    return names.value(trimmed, trimmed);
}

QString countText(int count, const QString& singular, const QString& plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? singular : plural);
}

QString patientAgeText(const QDate& start, const QDate& reference)
{
    if (!start.isValid() || !reference.isValid() || reference < start)
        return {};
    const int months = wholeMonths(start, reference);
    if (months < 1) {
        const qint64 days = start.daysTo(reference);
        if (days == 1)
            return QObject::tr("1 dia");
        return QObject::tr("%1 dias").arg(days);
    }
    const QString mes = QObject::tr("mês");
    const QString meses = QObject::tr("meses");
    if (months < 12)
        return countText(months, mes, meses);
    const int years = months / 12;
    const int rest = months % 12;
    const QString yearText = countText(years, QObject::tr("ano"), QObject::tr("anos"));
    if (rest == 0)
        return yearText;
    return yearText + QObject::tr(" e ") + countText(rest, mes, meses);
}

QString overlayTagText(const TagMap& tags, const std::string& name)
{
    const auto it = tags.find(name);
    if (it == tags.end())
        return {};
    QString value = QString::fromStdString(it->second);
    int end = value.size();
    while (end > 0 && (value.at(end - 1).isSpace() || value.at(end - 1) == QChar(0)))
        --end;
    value.truncate(end);
    if (value == QLatin1String("null") || value == QLatin1String("undefined"))
        return {};
    return value;
}

QString dicomDateText(const QString& value)
{
    return qd::dicom::dicomDateText(value.left(8).toStdString());
}

QString dicomTimeText(const QString& value)
{
    QString t = value.section(QLatin1Char('.'), 0, 0);
    if (t.size() < 4)
        return {};
    if (t.size() > 6)
        t.truncate(6);
    while (t.size() < 6)
        t.append(QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3").arg(t.mid(0, 2), t.mid(2, 2), t.mid(4, 2));
}

namespace {

// An age with its unit in the interface language: years, months, weeks or
// days; any other unit letter is kept as it came.
QString ageWithUnit(int number, QChar unit)
{
    switch (unit.unicode()) {
    case 'y':
        return QObject::tr("%1a", "idade em anos").arg(number);
    case 'm':
        return QObject::tr("%1m", "idade em meses").arg(number);
    case 'w':
        return QObject::tr("%1s", "idade em semanas").arg(number);
    case 'd':
        return QObject::tr("%1d", "idade em dias").arg(number);
    default:
        return QString::number(number) + unit;
    }
}

} // namespace

QString dicomAgeText(const QString& value)
{
    QString rest = value.trimmed();
    if (rest.isEmpty())
        return {};
    QChar unit = QLatin1Char('y');
    if (rest.back().isLetter()) {
        unit = rest.back().toLower();
        rest.chop(1);
    }
    bool ok = false;
    const int number = rest.toInt(&ok, 10);
    if (!ok)
        return {};
    return ageWithUnit(number, unit);
}

QString shortAgeText(const QDate& birth, const QDate& reference)
{
    if (!birth.isValid() || !reference.isValid() || reference < birth)
        return {};
    int years = reference.year() - birth.year();
    if (reference.month() < birth.month() ||
        (reference.month() == birth.month() && reference.day() < birth.day()))
        --years;
    if (years >= 1)
        return ageWithUnit(years, QLatin1Char('y'));
    const int months = wholeMonths(birth, reference);
    if (months >= 1)
        return ageWithUnit(months, QLatin1Char('m'));
    return ageWithUnit(static_cast<int>(birth.daysTo(reference)), QLatin1Char('d'));
}

QString personNameText(const QString& value)
{
    return QString::fromStdString(qd::dicom::personNameText(value.toStdString())).simplified();
}

QString decimalValueText(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char('\\'), Qt::KeepEmptyParts);
    QStringList out;
    out.reserve(parts.size());
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        double v = 0.0;
        if (!readNumber(trimmed, &v)) {
            out.append(trimmed);
            continue;
        }
        const double whole = std::round(v);
        if (std::fabs(v - whole) <= 1e-6)
            out.append(formatNumber(0, whole == 0.0 ? 0.0 : whole));
        else
            out.append(formatNumber(2, v));
    }
    return out.join(QStringLiteral(" \\ "));
}

} // namespace qd::view
