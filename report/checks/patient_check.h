// The gravest error a report can carry: another patient or another exam.
#pragma once

#include "report/checks/check_input.h"

#include <string>
#include <string_view>
#include <vector>

namespace qd::report::verificador {

std::vector<Aviso> checkPatient(const Entrada& entrada);
// Folded and reduced to runs of digits and small letters, joined by blanks:
// "SILVA^JOAO" and "Silva, João" both give "silva joao".
std::string normalizeName(std::string_view nome);
std::string describeExam(const Exame& exame);

} // namespace qd::report::verificador
