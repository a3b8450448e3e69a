// Links between report sentences and their image evidence: the records, the
// link set that follows the physician's edits, and the "vinculos1" text.
// Positions are UTF-16 code units of the editor's plain text.
#pragma once

#include "report/text/image_measure.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::vinculos {

struct Evidencia
{
    std::int32_t tipo = 0; // 0 image measurement ("M"), 1 assistant finding ("A")
    std::string serie;
    std::int32_t plano = 2; // 0 sagittal, 1 coronal, 2 acquisition plane
    std::int32_t imagem = -1;
    std::string medida;
    std::string rotulo;
};

struct Vinculo
{
    std::int32_t inicio = 0;
    std::int32_t fim = 0;
    std::int32_t trechoInicio = 0;
    std::int32_t trechoFim = 0;
    Evidencia evidencia;
};

struct Achado
{
    std::string titulo;
    std::string texto;
    Evidencia evidencia;
    std::string estudo;
};

struct FonteMedida
{
    medidas::MedidaImagem medida;
    Evidencia evidencia;
};

struct Fontes
{
    std::vector<FonteMedida> medidas;
    std::vector<Achado> achados;
};

using ConjuntoVinculos = std::vector<Vinculo>;

constexpr std::size_t kMaxVinculos = 400;

bool adicionar(ConjuntoVinculos& conjunto, Vinculo vinculo);
bool mesmaEvidencia(const Evidencia& a, const Evidencia& b);
std::int32_t vinculoNaPosicao(const ConjuntoVinculos& conjunto, std::int32_t posicao);
bool acompanharTexto(ConjuntoVinculos& conjunto, const QString& antigo, const QString& novo);
void ajustarEdicao(ConjuntoVinculos& conjunto, std::int32_t posicao, std::int32_t removidos,
                   std::int32_t inseridos);
std::string serializar(const ConjuntoVinculos& conjunto, const QString& texto);
std::string impressaoDoTexto(const QString& texto);
std::string codificarCampo(std::string_view campo);
bool decodificarCampo(std::string_view campo, std::string& saida);
bool ler(ConjuntoVinculos& saida, std::string_view armazenado, const QString& textoAtual);
std::vector<std::string_view> separarCampos(std::string_view linha);

} // namespace qd::report::vinculos
