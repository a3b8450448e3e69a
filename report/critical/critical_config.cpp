// Parsing of the critical-findings rule table.
#include "report/critical/critical_config.h"

#include "dicom/text/ascii_text.h"

#include <array>

namespace qd::report::critico {

namespace {

constexpr std::array<std::string_view, 10> kKinds = {
    "negacao_antes", "negacao_depois", "pseudonegacao", "terminador",     "pedido",
    "conhecido",     "eleva",          "hesitacao",     "secao_ignorada", "secao_conta"};

std::string_view trimmed(std::string_view t)
{
    return qd::dicom::trimAscii(t, qd::dicom::kBlanksAndBreaks);
}

std::vector<std::string_view> splitAt(std::string_view t, char sep)
{
    std::vector<std::string_view> r;
    std::size_t b = 0;
    for (;;) {
        const std::size_t e = t.find(sep, b);
        if (e == std::string_view::npos) {
            r.push_back(t.substr(b));
            return r;
        }
        r.push_back(t.substr(b, e - b));
        b = e + 1;
    }
}

QRegularExpression compiled(const std::string& padrao)
{
    QRegularExpression re(QString::fromStdString(padrao));
    re.optimize();
    return re;
}

std::string quoted(std::string_view t)
{
    return "\"" + std::string(t) + "\"";
}

} // namespace

QRegularExpression compileBordered(std::string_view padrao)
{
    return compiled("(?:^|[^a-z0-9]|(?=[^a-z0-9]))(" + std::string(padrao) + ")(?![a-z0-9])");
}

std::string urgencyName(std::int32_t urgencia)
{
    return urgencia == 2 ? "DIAS" : urgencia == 1 ? "HORAS" : "IMEDIATA";
}

void applyPreference(Config& config, std::string_view chave, bool valor)
{
    for (Achado& a : config.achados) {
        if (a.preferencia == chave) {
            a.ligado = valor;
        }
    }
}

Config parseConfig(std::string_view texto)
{
    Config cfg;
    auto regras = std::make_shared<Config::Regras>();
    std::array<std::string, kKinds.size()> alternancias;
    std::size_t numero = 0;
    for (std::string_view linha : splitAt(texto, '\n')) {
        ++numero;
        if (!linha.empty() && linha.back() == '\r') {
            linha.remove_suffix(1);
        }
        if (trimmed(linha).empty() || linha.front() == '#') {
            continue;
        }
        auto erro = [&](const std::string& msg) {
            cfg.erros.push_back("linha " + std::to_string(numero) + ": " + msg);
        };
        const std::vector<std::string_view> col = splitAt(linha, '\t');
        if (col[0] == "ajuste") {
            if (col.size() < 3 || col[1] != "hesitacao") {
                erro("ajuste desconhecido");
            } else {
                cfg.hesitacaoCritico = trimmed(col[2]) == "critico";
            }
        } else if (col[0] == "termo") {
            if (col.size() < 3 || trimmed(col[2]).empty()) {
                erro("termo sem tipo ou padrão");
                continue;
            }
            std::size_t kind = kKinds.size();
            for (std::size_t k = 0; k < kKinds.size(); ++k) {
                if (col[1] == kKinds[k]) {
                    kind = k;
                }
            }
            if (kind == kKinds.size()) {
                erro("tipo de termo desconhecido " + quoted(col[1]));
                continue;
            }
            if (!compileBordered(col[2]).isValid()) {
                erro("padrão inválido no termo " + std::string(col[1]));
                continue;
            }
            std::string& alt = alternancias[kind];
            if (!alt.empty()) {
                alt += '|';
            }
            alt += "(?:" + std::string(col[2]) + ")";
        } else if (col[0] == "achado") {
            if (col.size() < 6 || col[1].empty() || col[2].empty() || col[5].empty()) {
                erro("achado sem id, nome ou padrão");
                continue;
            }
            Achado a;
            a.id = std::string(col[1]);
            a.nome = std::string(col[2]);
            a.regiao = std::string(col[3]);
            a.padrao = std::string(col[5]);
            if (col[4] == "IMEDIATA") {
                a.urgencia = 0;
            } else if (col[4] == "HORAS") {
                a.urgencia = 1;
            } else if (col[4] == "DIAS") {
                a.urgencia = 2;
            } else {
                erro("urgência " + quoted(col[4]) + " (use IMEDIATA, HORAS ou DIAS)");
                continue;
            }
            const std::string exclusao = col.size() > 6 ? std::string(trimmed(col[6])) : std::string();
            if (col.size() > 7) {
                for (std::string_view w : splitAt(col[7], ',')) {
                    w = trimmed(w);
                    if (w.empty()) {
                        continue;
                    }
                    if (w == "desligado") {
                        a.ligado = false;
                    } else if (w == "suspeita_dispara") {
                        a.suspeitaDispara = true;
                    } else if (w.substr(0, 12) == "preferencia=") {
                        a.preferencia = std::string(w.substr(12));
                    } else {
                        erro("opção desconhecida " + quoted(w));
                    }
                }
            }
            if (col.size() > 8) {
                a.fonte = std::string(col[8]);
            }
            QRegularExpression padrao = compileBordered(a.padrao);
            QRegularExpression excl = compileBordered(exclusao.empty() ? std::string("x^") : exclusao);
            if (!padrao.isValid() || !excl.isValid()) {
                erro("padrão inválido em " + a.id);
                continue;
            }
            regras->padroes.push_back(std::move(padrao));
            regras->exclusoes.push_back(std::move(excl));
            regras->temExclusao.push_back(!exclusao.empty());
            cfg.achados.push_back(std::move(a));
        } else {
            erro("tipo de linha desconhecido " + quoted(col[0]));
        }
    }

    auto termo = [&](std::size_t k) {
        return compileBordered(alternancias[k].empty() ? "x^" : alternancias[k]);
    };
    auto secao = [&](std::size_t k) { return alternancias[k].empty() ? std::string("x^") : alternancias[k]; };
    regras->negacaoAntes = termo(0);
    regras->negacaoDepois = termo(1);
    regras->pseudonegacao = termo(2);
    regras->terminador = termo(3);
    regras->pedido = termo(4);
    regras->conhecido = termo(5);
    regras->eleva = termo(6);
    regras->hesitacao = termo(7);
    regras->secaoIgnoradaRotulo = compiled("^(?:" + secao(8) + ")\\s*:");
    regras->secaoIgnorada = compiled("^(?:" + secao(8) + ")(?![a-z0-9])");
    regras->secaoConta = compiled("^(?:" + secao(9) + ")(?![a-z0-9])");
    regras->secaoContaRotulo = compiled("^(?:" + secao(9) + ")\\s*:");
    for (const QRegularExpression* re :
         {&regras->negacaoAntes, &regras->negacaoDepois, &regras->pseudonegacao, &regras->terminador,
          &regras->pedido, &regras->conhecido, &regras->eleva, &regras->hesitacao,
          &regras->secaoIgnoradaRotulo, &regras->secaoIgnorada, &regras->secaoConta,
          &regras->secaoContaRotulo}) {
        if (!re->isValid()) {
            cfg.erros.push_back("termos inválidos");
            return cfg;
        }
    }
    cfg.regras = std::move(regras);
    return cfg;
}

} // namespace qd::report::critico
