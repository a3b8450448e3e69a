// The sides the images and the structured tools of a study record, as the
// report checks compare them with the sides the report text names.
#pragma once

#include "report/checks/check_input.h"

#include <string>
#include <vector>

namespace qd::report::lateralidade {

struct Serie
{
    std::string modalidade;
    std::string descricao;
    // The laterality letter of each image ('R', 'L', ...), 0 where none.
    std::vector<char> lados;
};

struct Exame
{
    std::string estudo; // study description
    std::vector<Serie> series;
    // One letter per key image that goes with the report, 0 where none.
    std::vector<char> ladosChave;
    // One per finding of the saved BI-RADS form: 'D', 'E' or 0.
    std::vector<char> ladosBirads;
};

// The translation of the laterality messages (shared with the other checks).
void setTranslator(verificador::TranslationHook hook);

} // namespace qd::report::lateralidade

namespace qd::report::verificador {

void setTranslator(TranslationHook hook);

} // namespace qd::report::verificador
