// One measurement made on the images and offered to the report checks and
// evidence links; the image-to-report bridge fills it from the panes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qd::report::medidas {

struct MedidaImagem
{
    // Opening key: "v<pane>|<series key>|<measurement key>|<index>".
    std::string id;
    // Kind as shown: "régua", "ROI retângulo", "ROI elipse", "círculo",
    // "bidirecional", "comprimento livre" (and "achado" for assistant findings).
    std::string tipo;
    std::vector<double> valoresMm;
    std::string rotulo;
    // Plane name, ", imagem " and the image number.
    std::string local;
    std::int32_t lado = 0; // 0 none, 1 right, 2 left
    bool ladoInferido = false;
    std::string orgao;
    std::string orgaoRotulo;
    // The report should cite it (linear kinds); false for regions and findings.
    bool exigeCitacao = false;
    bool aproximada = false;
    std::int32_t imagem = 0;
    std::int32_t serie = 0;
    // 0 nowhere, 1 label, 2 organ segmentation, 3 body midline, 4 DICOM laterality.
    std::int32_t origemLado = 0;
};

} // namespace qd::report::medidas
