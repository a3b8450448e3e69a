// The critical-findings rule table: its tab-separated format, the loaded
// configuration with the compiled expressions, and the line errors.
#pragma once

#include <QRegularExpression>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::critico {

struct Achado
{
    std::string id;
    std::string nome;
    std::string regiao;
    std::string fonte;
    std::string padrao;
    std::string preferencia;   // setting that switches the row, empty if none
    std::int32_t urgencia = 0; // 0 IMEDIATA, 1 HORAS, 2 DIAS
    bool ligado = true;
    bool suspeitaDispara = false;
};

struct Config
{
    // Compiled once by the loader, read-only afterwards. Every expression is
    // matched against text normalised by the matcher (lower-case ASCII).
    struct Regras
    {
        std::vector<QRegularExpression> padroes;
        std::vector<QRegularExpression> exclusoes;
        std::vector<bool> temExclusao;
        QRegularExpression negacaoAntes;
        QRegularExpression negacaoDepois;
        QRegularExpression pseudonegacao;
        QRegularExpression terminador;
        QRegularExpression pedido;
        QRegularExpression conhecido;
        QRegularExpression eleva;
        QRegularExpression hesitacao;
        QRegularExpression secaoIgnoradaRotulo; // "indicacao clinica: ..." at a line start
        QRegularExpression secaoIgnorada;
        QRegularExpression secaoConta;
        QRegularExpression secaoContaRotulo; // "achados: ..." at a line start
    };

    std::vector<Achado> achados;
    bool hesitacaoCritico = false;
    std::vector<std::string> erros;
    std::shared_ptr<const Regras> regras;
};

Config parseConfig(std::string_view texto);
void applyPreference(Config& config, std::string_view chave, bool valor);
std::string urgencyName(std::int32_t urgencia);
// The pattern wrapped in word borders: its first capture group is the
// pattern itself. An invalid pattern gives an expression whose isValid() is
// false.
QRegularExpression compileBordered(std::string_view padrao);

} // namespace qd::report::critico
