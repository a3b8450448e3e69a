// Measurement card sentence and its measurement texts.
#include "report/text/card_sentence.h"

#include "report/text/measures.h"
#include "report/text/volume_notes.h"

#include <cmath>

namespace qd::report::medidalaudo {

namespace {

Lingua normal(Lingua l)
{
    return l == 1 || l == 2 ? l : 0;
}

std::string capitalised(std::string t)
{
    if (t.empty()) {
        return t;
    }
    const auto c0 = static_cast<unsigned char>(t[0]);
    if (c0 >= 'a' && c0 <= 'z') {
        t[0] = static_cast<char>(c0 - 32);
    } else if (t.size() >= 2 && c0 == 0xC3) {
        const auto c1 = static_cast<unsigned char>(t[1]);
        if (c1 >= 0xA0 && c1 <= 0xBE && c1 != 0xB7) {
            t[1] = static_cast<char>(c1 - 0x20);
        }
    }
    return t;
}

long long roundedMm(double v)
{
    return std::llround(v);
}

} // namespace

std::string formatCentimetres(double mm, Lingua lingua)
{
    if (!std::isfinite(mm)) {
        return {};
    }
    const char marca = normal(lingua) == 1 ? '.' : ',';
    const long long n = std::llround(mm);
    if (n <= 0) {
        return std::string("< 0") + marca + "1";
    }
    return std::to_string(n / 10) + marca + std::to_string(n % 10);
}

std::string dimensionsText(const std::vector<double>& mm, Lingua lingua)
{
    std::string r;
    for (std::size_t k = 0; k < mm.size(); ++k) {
        if (k > 0) {
            r += " × ";
        }
        r += formatCentimetres(mm[k], lingua);
    }
    if (r.empty()) {
        return {};
    }
    return r + " cm";
}

std::string volumeText(const std::vector<double>& mm, Lingua lingua, bool prostata)
{
    if (mm.size() != 3) {
        return {};
    }
    std::int64_t eixos[3];
    for (int k = 0; k < 3; ++k) {
        const double v = mm[static_cast<std::size_t>(k)];
        if (!std::isfinite(v)) {
            return {};
        }
        eixos[k] = std::llround(v * 100.0);
    }
    std::string t = medidas::ellipsoidVolumeText(eixos[0], eixos[1], eixos[2], prostata);
    if (normal(lingua) == 1) {
        for (char& c : t) {
            c = c == ',' ? '.' : c == '.' ? ',' : c;
        }
    }
    return t;
}

std::vector<double> dimensionsFromText(std::string_view texto)
{
    for (const medidas::MedidaTexto& m : medidas::extractMeasures(texto)) {
        if (!m.intervalo && !m.limiar && !m.tecnico && !m.valoresMm.empty()) {
            return m.valoresMm;
        }
    }
    return {};
}

bool textDiffersFromMeasured(std::string_view texto, const std::vector<double>& mm, Lingua lingua)
{
    if (trimField(texto) == trimField(dimensionsText(mm, lingua))) {
        return false;
    }
    const std::vector<double> lidos = dimensionsFromText(texto);
    if (lidos.size() != mm.size()) {
        return true;
    }
    for (std::size_t k = 0; k < lidos.size(); ++k) {
        if (roundedMm(lidos[k]) != roundedMm(mm[k])) {
            return true;
        }
    }
    return false;
}

CamposFrase sentenceFields(const Cartao& c, Lingua lingua, bool comReferencia)
{
    CamposFrase f;
    f.tipo = c.tipoSugerido ? std::string() : c.tipo;
    const std::string local = trimField(c.local);
    const Orgao* o = findOrgan(c.chaveDoLocal);
    if (o && (local == o->nome || local == o->nomeEn || local == o->nomeEs)) {
        f.chaveDoLocal = c.chaveDoLocal;
    } else {
        f.local = local;
    }
    f.medida = !c.medida.empty() ? c.medida : dimensionsText(c.medidoMm, lingua);
    const std::vector<double> eixos = c.medidaEditada ? dimensionsFromText(f.medida) : c.medidoMm;
    f.volume = volumeText(eixos, lingua, f.chaveDoLocal == "prostata");
    f.serie = c.serie;
    f.imagem = c.imagem;
    f.plano = c.plano;
    f.observacao = c.observacao;
    f.comReferencia = comReferencia;
    return f;
}

std::string composeSentence(const CamposFrase& f, Lingua lingua)
{
    const Lingua l = normal(lingua);
    const std::string t = trimField(f.tipo);
    const std::string m = trimField(f.medida);
    std::string nome;
    std::string lugar;
    if (const Orgao* o = findOrgan(f.chaveDoLocal)) {
        nome = l == 1 ? o->nomeEn : l == 2 ? o->nomeEs : o->nome;
        lugar = l == 1 ? "in the " + o->nomeEn : l == 2 ? o->locativoEs : o->locativo;
    } else if (const std::string local = trimField(f.local); !local.empty()) {
        nome = local;
        lugar = (l == 1 ? "in " : l == 2 ? "en " : "em ") + local;
    }
    std::string frase;
    if (!t.empty()) {
        frase = capitalised(t);
        if (!lugar.empty()) {
            frase += " " + lugar;
        }
        if (!m.empty()) {
            frase += (l == 1 ? " measuring " : l == 2 ? " que mide " : " medindo ") + m;
        }
    } else {
        frase = !nome.empty() ? capitalised(nome) : (l == 1 ? "Measurement" : "Medida");
        if (!m.empty()) {
            frase += ": " + m;
        }
    }
    std::vector<std::string> itens;
    if (!f.volume.empty()) {
        std::string v = l == 1 ? "estimated volume " : l == 2 ? "volumen estimado " : "volume estimado ";
        if (f.volume[0] != '<') {
            v += l == 1 ? "of " : "de ";
        }
        itens.push_back(v + f.volume + " cm³");
    }
    if (const std::string obs = trimField(f.observacao); !obs.empty()) {
        itens.push_back(obs);
    }
    if (f.comReferencia && f.serie > 0 && f.imagem > 0) {
        static const char* planos[3][3] = {{"sagital", "coronal", "axial"},
                                           {"sagittal", "coronal", "axial"},
                                           {"sagital", "coronal", "axial"}};
        std::string ref = (l == 1 ? "series " : l == 2 ? "serie " : "série ") + std::to_string(f.serie);
        if (f.plano >= 0 && f.plano <= 2) {
            ref += std::string(", ") + planos[l][f.plano];
        }
        ref += (l == 1 ? ", image " : l == 2 ? ", imagen " : ", imagem ") + std::to_string(f.imagem);
        itens.push_back(ref);
    }
    if (!itens.empty()) {
        frase += " (";
        for (std::size_t k = 0; k < itens.size(); ++k) {
            frase += (k > 0 ? "; " : "") + itens[k];
        }
        frase += ")";
    }
    return frase + ".";
}

std::string cardSentence(const Cartao& c, Lingua lingua, bool comReferencia)
{
    return composeSentence(sentenceFields(c, lingua, comReferencia), lingua);
}

} // namespace qd::report::medidalaudo
