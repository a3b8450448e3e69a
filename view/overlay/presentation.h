// Presentation mode: while it is on, patient and institution identities are
// replaced by demo names everywhere the workstation writes them.
#pragma once

#include <QString>

namespace qd::view {

// The process-wide switch (off at start). A change is announced through
// overlayEvents(), on which every slice and 3D view redraws its texts.
bool presentationMode();
void setPresentationMode(bool on);

// Exact, case-sensitive keyword lists.
bool isPatientIdentityTag(const QString& keyword);
bool isInstitutionIdentityTag(const QString& keyword);

// "PACIENTE DEMO %1" with a stable two-digit number 01..99 derived from the
// consonants and digits of the name. Pure and thread-safe.
QString demoPatientName(const QString& patientName);
QString demoInstitutionName();

} // namespace qd::view
