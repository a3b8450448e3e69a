// Texts of image measurements.
#include "report/text/image_measure_text.h"

#include "report/text/text_fold.h"

namespace qd::report::medidas {

std::string formatImageMeasureValues(const MedidaImagem& m)
{
    std::string r;
    for (std::size_t k = 0; k < m.valoresMm.size(); ++k) {
        if (k > 0) {
            r += " x ";
        }
        r += formatDecimal(m.valoresMm[k]);
    }
    r += m.aproximada ? " mm*" : " mm";
    return r;
}

std::string imageMeasureLabel(const MedidaImagem& m)
{
    std::string r = m.tipo;
    if (!m.rotulo.empty()) {
        r += ' ';
        r += m.rotulo;
    }
    return r;
}

std::string imageMeasureText(const MedidaImagem& m)
{
    return imageMeasureLabel(m) + ' ' + formatImageMeasureValues(m);
}

} // namespace qd::report::medidas

namespace qd::report {

std::string measureValueText(const medidas::MedidaImagem& m)
{
    return medidas::formatImageMeasureValues(m);
}

} // namespace qd::report
