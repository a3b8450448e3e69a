// The check messages' translators.
#include "report/checks/laterality_evidence.h"

namespace qd::report::lateralidade {

void setTranslator(verificador::TranslationHook hook)
{
    verificador::setTranslationHook(hook);
}

} // namespace qd::report::lateralidade

namespace qd::report::verificador {

void setTranslator(TranslationHook hook)
{
    setTranslationHook(hook);
}

} // namespace qd::report::verificador
