// Patient comparison and the derived keys of colliding UIDs.
#include "dicom/scan/identity.h"

#include "dicom/text/ascii_text.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace qd::dicom {

namespace {

std::string trimmed(const std::string& text)
{
    return std::string(trimAscii(text, " "));
}

std::string nameKey(const std::string& name)
{
    std::string key = trimmed(name);
    while (!key.empty() && (key.back() == '^' || key.back() == ' '))
        key.pop_back();
    return key;
}

} // namespace

bool samePatient(const std::string& idA, const std::string& nameA, const std::string& idB,
                 const std::string& nameB)
{
    const std::string a = trimmed(idA);
    const std::string b = trimmed(idB);
    if (!a.empty() && !b.empty())
        return a == b;
    const std::string na = nameKey(nameA);
    const std::string nb = nameKey(nameB);
    if (!na.empty() && !nb.empty())
        return na == nb;
    return true;
}

bool samePatient(const SeriesInfo& a, const SeriesInfo& b)
{
    return samePatient(a.patientId, a.patientName, b.patientId, b.patientName);
}

std::string distinctUid(const std::string& uid, const std::string& context)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(context), QCryptographicHash::Sha1).toHex();
    return uid + ".x" + digest.left(16).toStdString();
}

std::string patientContext(const SeriesInfo& series)
{
    // The ID decides when there is one, as in samePatient.
    const std::string id = trimmed(series.patientId);
    return id.empty() ? "nome:" + nameKey(series.patientName) : "id:" + id;
}

std::string studyContext(const SeriesInfo& series)
{
    return series.studyUid + '\n' + patientContext(series);
}

} // namespace qd::dicom
