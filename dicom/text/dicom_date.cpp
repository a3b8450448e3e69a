// DICOM dates read through the toolkit and shown day first.
#include "dicom/text/dicom_date.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcvrda.h>
#include <dcmtk/ofstd/ofdate.h>

#include <algorithm>

namespace qd::dicom {

QDate dicomDate(std::string_view value)
{
    if (value.size() != 8)
        return {};
    OFDate day;
    if (DcmDate::getOFDateFromString(value.data(), value.size(), day, OFFalse).bad())
        return {};
    // QDate has no year 0; the toolkit does.
    return QDate(static_cast<int>(day.getYear()), static_cast<int>(day.getMonth()),
                 static_cast<int>(day.getDay()));
}

QString dicomDateText(std::string_view value)
{
    const QDate day = dicomDate(value);
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString dayFirstDate(std::string_view value, bool digitsOnly)
{
    const QString text = QString::fromUtf8(value.data(), static_cast<int>(value.size()));
    if (value.size() != 8 ||
        (digitsOnly && !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })))
        return text;
    return QStringLiteral("%1/%2/%3").arg(text.mid(6, 2), text.mid(4, 2), text.left(4));
}

} // namespace qd::dicom
