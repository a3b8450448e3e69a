// Removing a patient's name from printed texts when the user chose to leave
// it out of a PDF: every stored form, in either name order, with or without
// accents.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace qd::app {

// The forms of a stored name (DICOM person-name form, "^" between family,
// given and middle names) that are searched for: the stored text, the text
// with blanks for "^", and the given names before the family name.
QStringList patientNameVariantsOf(const QString& storedName);

// The variants compiled once, for texts scrubbed many times.
class PatientNameScrubber
{
public:
    PatientNameScrubber() = default;
    explicit PatientNameScrubber(const QStringList& variants);

    bool isEmpty() const { return variants_.empty(); }
    QString scrub(const QString& text) const;

private:
    struct Variant
    {
        QRegularExpression pattern; // valid for names of more than 3 letters
        QString words;              // short names: the folded words joined by one blank
    };
    std::vector<Variant> variants_;
};

// The text without any of the variants; the input itself when nothing matched.
QString scrubPatientName(const QString& text, const QStringList& variants);

} // namespace qd::app
