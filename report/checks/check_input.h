// What every report check reads and returns: the check input, the exam as
// the checks see it, the check item, and the shared text utilities (folding
// with a map back to byte offsets, words, lines, the translation hook).
#pragma once

#include "report/text/image_measure.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qd::report::verificador {

// "No position" for a byte offset.
inline constexpr std::uint64_t kNoPosition = std::numeric_limits<std::uint64_t>::max();

struct Exame
{
    std::string estudoUid;
    std::string paciente;
    std::string idPaciente;
    std::string acesso;
    std::string data; // "dd/MM/yyyy" when known as a DICOM date
    std::string descricao;
};

struct RadsSalvo
{
    std::string classificacao; // "BI-RADS 4A", "LR-5", "CAD-RADS 2"...
    std::vector<std::string> lesoes;
};

struct Entrada
{
    struct Critico
    {
        // 0 nothing; 1 the saved report reads critical and no communication
        // is recorded; 2 the physician marked it critical, none recorded.
        std::int32_t estado = 0;
        std::string achados;
    };
    struct Bloco
    {
        std::uint64_t inicio = 0;
        std::int32_t posicao = 0;
        std::string utf8;
    };

    std::string texto;
    std::uint64_t inicioCorpo = 0;
    std::string titulo;
    std::vector<std::uint64_t> inicioTitulos;
    Exame exameLaudo;
    Exame exameAberto;
    std::vector<RadsSalvo> radsSalvos;
    std::vector<medidas::MedidaImagem> medidas;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sugestoes;
    std::string pedido;
    Critico critico;
    std::vector<Bloco> blocos;
};

struct Aviso
{
    // 0 identity, 1 laterality, 2 RADS form, 3 measure mismatch, 4 measure
    // not cited, 5 leftovers, 6 assistant text, 7 critical finding not
    // communicated, 8 measure on the other side.
    std::uint32_t tipo = 0;
    std::string titulo;
    std::string detalhe;
    std::uint64_t inicio = kNoPosition;
    std::uint64_t fim = kNoPosition;
    std::string medida; // key of the image measurement "Ir para" opens
    bool abreComunicacao = false;
    bool sugestao = false;
};

struct TextoDobrado
{
    std::string texto;
    // Input offset of every folded byte, then the input length.
    std::vector<std::uint64_t> posicoes;
};

struct Palavra
{
    std::uint64_t inicio = 0;
    std::uint64_t fim = 0;
    std::string texto;
    bool inicioOracao = false;
};

using TranslationHook = std::string (*)(const char*);

void setTranslationHook(TranslationHook hook);
TranslationHook translationHook();

// Lower case, accents removed, one byte per character; 0x01 for a character
// the checks do not know. Combining accents (decomposed text) add no byte.
TextoDobrado foldText(std::string_view texto);
std::vector<Palavra> splitWords(std::string_view texto);
std::vector<std::pair<std::uint64_t, std::uint64_t>> splitLines(std::string_view texto, std::uint64_t from);

} // namespace qd::report::verificador
