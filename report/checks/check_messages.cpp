// Translation and placeholders of the check messages.
#include "report/checks/check_messages.h"

#include "report/checks/check_input.h"

namespace qd::report::verificador {

std::string translateText(const char* texto)
{
    if (const TranslationHook hook = translationHook()) {
        return hook(texto);
    }
    return texto;
}

std::string fillPlaceholder(std::string_view modelo, std::string_view valor)
{
    char menor = 0;
    for (std::size_t k = 0; k + 1 < modelo.size(); ++k) {
        const char d = modelo[k + 1];
        if (modelo[k] == '%' && d >= '1' && d <= '9' && (menor == 0 || d < menor)) {
            menor = d;
        }
    }
    if (menor == 0) {
        return std::string(modelo);
    }
    const char token[3] = {'%', menor, 0};
    std::string r;
    std::size_t k = 0;
    for (;;) {
        const std::size_t p = modelo.find(token, k);
        if (p == std::string_view::npos) {
            r.append(modelo.substr(k));
            return r;
        }
        r.append(modelo.substr(k, p - k));
        r.append(valor);
        k = p + 2;
    }
}

} // namespace qd::report::verificador
