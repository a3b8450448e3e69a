// Exam and patient identity check.
#include "report/checks/patient_check.h"

#include "dicom/text/ascii_text.h"
#include "report/checks/laterality_vocabulary.h"

#include <cctype>

namespace qd::report::verificador {

namespace {

struct Rotulo
{
    std::string_view chave;
    const char* nome;
    std::string Exame::*campo;
};

} // namespace

std::string normalizeName(std::string_view nome)
{
    const TextoDobrado f = foldText(nome);
    std::string r;
    bool separador = false;
    for (const char c : f.texto) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
            if (separador && !r.empty()) {
                r += ' ';
            }
            r += c;
            separador = false;
        } else {
            separador = true;
        }
    }
    return r;
}

std::string describeExam(const Exame& exame)
{
    std::string nome(qd::dicom::trimAscii(exame.paciente));
    for (char& c : nome) {
        if (c == '^') {
            c = ' ';
        }
    }
    if (!exame.data.empty()) {
        nome += nome.empty() ? exame.data : ", " + exame.data;
    }
    return nome.empty() ? "outro exame" : nome;
}

std::vector<Aviso> checkPatient(const Entrada& e)
{
    std::vector<Aviso> out;
    const Exame& aberto = e.exameAberto;
    const Exame& laudo = e.exameLaudo;
    if (aberto.estudoUid.empty()) {
        return out;
    }
    if (!laudo.estudoUid.empty() && laudo.estudoUid != aberto.estudoUid) {
        const bool mesmoPaciente =
            (!laudo.idPaciente.empty() && laudo.idPaciente == aberto.idPaciente) ||
            (!laudo.paciente.empty() && normalizeName(laudo.paciente) == normalizeName(aberto.paciente));
        Aviso a;
        a.tipo = 0;
        if (mesmoPaciente) {
            a.titulo =
                "Laudo de outro exame do paciente (" + (laudo.data.empty() ? "outra data" : laudo.data) + ")";
            a.detalhe = "Este laudo foi aberto para o exame de " + describeExam(laudo) +
                        "; o exame aberto agora é o de " + describeExam(aberto) +
                        ". Confira se é o laudo certo antes de seguir.";
        } else {
            a.titulo = "Laudo de OUTRO paciente: " + describeExam(laudo);
            a.detalhe = "Este laudo foi aberto para " + describeExam(laudo) + "; o exame aberto agora é de " +
                        describeExam(aberto) + ". Confira se é o laudo certo antes de seguir.";
        }
        out.push_back(std::move(a));
    }

    static const Rotulo rotulos[] = {
        {"paciente", "Paciente", &Exame::paciente},
        {"id do paciente", "ID do paciente", &Exame::idPaciente},
        {"numero do acesso", "Número do acesso", &Exame::acesso},
        {"data do exame", "Data do exame", &Exame::data},
    };
    const std::uint64_t fimCabecalho = std::min<std::uint64_t>(e.inicioCorpo, e.texto.size());
    if (fimCabecalho > 0) {
        const std::string_view cab = std::string_view(e.texto).substr(0, fimCabecalho);
        for (const auto& [ls, le] : splitLines(cab, 0)) {
            const std::string_view linha = cab.substr(ls, le - ls);
            const TextoDobrado f = foldText(linha);
            std::size_t i = 0;
            while (i < f.texto.size() && f.texto[i] == ' ') {
                ++i;
            }
            for (const Rotulo& r : rotulos) {
                const std::size_t fimChave = i + r.chave.size();
                if (f.texto.compare(i, r.chave.size(), r.chave) != 0 || fimChave >= f.texto.size() ||
                    f.texto[fimChave] != ':') {
                    continue;
                }
                const std::string& campo = aberto.*(r.campo);
                if (!campo.empty()) {
                    std::size_t v = fimChave + 1;
                    while (v < f.texto.size() && f.texto[v] == ' ') {
                        ++v;
                    }
                    std::size_t vb = f.posicoes[v];
                    std::size_t ve = linha.size();
                    while (ve > vb && std::isspace(static_cast<unsigned char>(linha[ve - 1]))) {
                        --ve;
                    }
                    const std::string_view valor = linha.substr(vb, ve - vb);
                    if (!valor.empty() && normalizeName(valor) != normalizeName(campo)) {
                        Aviso a;
                        a.tipo = 0;
                        a.titulo = std::string(r.nome) + " no laudo: " + std::string(valor) +
                                   "; exame aberto: " + std::string(qd::dicom::trimAscii(campo));
                        a.detalhe =
                            "O cabeçalho do laudo não bate com o exame aberto no visualizador. Confira se é "
                            "o laudo deste exame.";
                        a.inicio = ls + vb;
                        a.fim = ls + ve;
                        out.push_back(std::move(a));
                    }
                }
                break;
            }
        }
    }

    if (!e.titulo.empty() && !aberto.descricao.empty()) {
        const auto titulo = lateralidade::findMentions(e.titulo, 0, e.titulo.size(), false);
        const auto descricao = lateralidade::findMentions(aberto.descricao, 0, aberto.descricao.size(), true);
        for (const lateralidade::Mencao& t : titulo) {
            bool achou = false;
            for (const lateralidade::Mencao& d : descricao) {
                const bool oposto = (d.lado == 1 && t.lado == 2) || (d.lado == 2 && t.lado == 1);
                if (t.orgao == d.orgao && t.lado != 3 && oposto) {
                    Aviso a;
                    a.tipo = 0;
                    a.titulo = "Título: " + lateralidade::sideLabel(t.orgao, t.lado) +
                               "; exame aberto: " + std::string(qd::dicom::trimAscii(aberto.descricao));
                    a.detalhe =
                        "O título do laudo e a descrição do exame aberto dizem lados diferentes. Confira "
                        "qual lado foi examinado.";
                    const std::size_t k = e.texto.find(e.titulo);
                    if (k != std::string::npos) {
                        a.inicio = t.inicio + k;
                        a.fim = t.fim + k;
                    }
                    out.push_back(std::move(a));
                    achou = true;
                    break;
                }
            }
            if (achou) {
                break;
            }
        }
    }
    return out;
}

} // namespace qd::report::verificador
