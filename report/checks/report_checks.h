// The seven report checks and their runner: one sorted, de-duplicated list
// of points to confirm before the report is signed.
#pragma once

#include "report/checks/check_input.h"
#include "report/checks/patient_check.h"
#include "report/text/image_measure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::verificador {

struct ResumoFormulario
{
    std::string sistema;
    std::string categoria;
    std::string trecho;
    std::vector<std::string> aceitas;
    std::vector<std::string> trechosLesoes;
};

std::vector<Aviso> checkCriticalCommunication(const Entrada& entrada);
std::vector<Aviso> checkUnreviewedAssistantText(const Entrada& entrada);
std::vector<Aviso> checkLaterality(const Entrada& entrada);
std::vector<Aviso> checkSavedForms(const Entrada& entrada);
std::vector<Aviso> checkImageMeasures(const Entrada& entrada);
std::vector<Aviso> checkTemplateLeftovers(const Entrada& entrada);

std::vector<Aviso> runChecks(const Entrada& entrada);

// Helpers of the measurement check.
bool isPairedOrgan(std::string_view chave);
bool namesSideExemptStructure(std::string_view texto, std::uint64_t posicao);
std::string measureLabel(const medidas::MedidaImagem& m);
std::string measureDescription(const medidas::MedidaImagem& m);
std::string organDisplayName(const std::string& nome);

} // namespace qd::report::verificador

namespace qd::report {

// "1 trecho do Sovra não conferido", "3 trechos do Sovra não conferidos".
std::string unreviewedCountText(std::int64_t n);

} // namespace qd::report
