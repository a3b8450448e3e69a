// Identity keyword lists and demo names of presentation mode. The switch
// itself is kept with the slice view.
#include "view/overlay/presentation.h"

#include <QSet>

#include <cstdint>

namespace qd::view {

bool isPatientIdentityTag(const QString& keyword)
{
    static const QSet<QString> keys{QStringLiteral("PatientName"), QStringLiteral("PatientID"),
                                    QStringLiteral("PatientBirthDate"), QStringLiteral("OtherPatientIDs"),
                                    QStringLiteral("AccessionNumber")};
    return keys.contains(keyword);
}

bool isInstitutionIdentityTag(const QString& keyword)
{
    static const QSet<QString> keys{QStringLiteral("InstitutionName"),
                                    QStringLiteral("InstitutionAddress"),
                                    QStringLiteral("InstitutionalDepartmentName"),
                                    QStringLiteral("ReferringPhysicianName"),
                                    QStringLiteral("PerformingPhysicianName"),
                                    QStringLiteral("OperatorsName"),
                                    QStringLiteral("NameOfPhysiciansReadingStudy"),
                                    QStringLiteral("StationName")};
    return keys.contains(keyword);
}

QString demoPatientName(const QString& patientName)
{
    // Decomposed and upper-cased, so accents, case and separators never change
    // the number: only consonants and digits are hashed (FNV-1a, 32 bits).
    const QString text = patientName.normalized(QString::NormalizationForm_D).toUpper();
    std::uint32_t hash = 2166136261u;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool digit = u >= u'0' && u <= u'9';
        const bool consonant = u >= u'B' && u <= u'Z' && u != u'E' && u != u'I' && u != u'O' && u != u'U';
        if (!digit && !consonant)
            continue;
        hash = (hash ^ static_cast<std::uint32_t>(u)) * 16777619u;
    }
    const unsigned number = hash % 99u + 1u;
    return QStringLiteral("PACIENTE DEMO %1").arg(number, 2, 10, QLatin1Char('0'));
}

QString demoInstitutionName()
{
    return QStringLiteral("CLÍNICA DEMONSTRAÇÃO");
}

} // namespace qd::view
