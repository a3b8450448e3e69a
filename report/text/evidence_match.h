// Proposed evidence links: report sentences tied to the image measurements
// and assistant findings they cite or repeat.
#pragma once

#include "report/text/evidence_links.h"

#include <QString>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qd::report::vinculos {

using Radicais = std::set<std::string>;

std::vector<Vinculo> ligar(const QString& texto, const Fontes& fontes);
std::pair<std::int32_t, std::int32_t> limitesDaFrase(const QString& texto, std::int32_t posicao);
bool fimDeFrase(const QString& texto, std::int32_t posicao);
// UTF-8 copy; mapa gets the UTF-16 position of every byte and the length last.
std::string paraUtf8ComMapa(const QString& texto, std::vector<std::int32_t>* mapa = nullptr);
void vinculoDoTrecho(const std::vector<std::int32_t>& mapa, const QString& texto, std::vector<Vinculo>& saida,
                     std::uint64_t inicioBytes, std::uint64_t fimBytes, const Evidencia& evidencia);
Radicais radicais(const QString& texto, std::int32_t inicio, std::int32_t fim);
void guardarPalavra(std::string& palavra, Radicais& radicais);

} // namespace qd::report::vinculos
