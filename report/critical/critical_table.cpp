// Loading of the shipped or the user's critical-findings table.
#include "report/critical/critical_table.h"

#include <QDir>
#include <QFile>

// The resource lives in a static library; naming its initialiser keeps the
// linker from dropping it.
static void initCriticosResource()
{
    Q_INIT_RESOURCE(criticos);
}

namespace qd::report::critico {

namespace {

bool readFile(const QString& path, std::string& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray data = f.readAll();
    out.assign(data.constData(), static_cast<std::size_t>(data.size()));
    // Editors on other systems often save UTF-8 with a byte-order mark.
    if (out.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        out.erase(0, 3);
    }
    return true;
}

std::string errorList(const std::vector<std::string>& erros)
{
    std::string r;
    const std::size_t mostrar = std::min<std::size_t>(erros.size(), 5);
    for (std::size_t k = 0; k < mostrar; ++k) {
        r += (k > 0 ? "; " : "") + erros[k];
    }
    if (erros.size() > mostrar) {
        r += "; e mais " + std::to_string(erros.size() - mostrar);
    }
    return r;
}

} // namespace

Config shippedConfig()
{
    initCriticosResource();
    std::string texto;
    readFile(QString::fromLatin1(kTabelaEmbutida), texto);
    return parseConfig(texto);
}

TabelaCarregada loadCriticalTable(const std::string& dataFolder)
{
    TabelaCarregada r;
    const QString caminho =
        QDir(QString::fromStdString(dataFolder)).filePath(QString::fromLatin1(kNomeTabelaLocal));
    if (dataFolder.empty() || !QFile::exists(caminho)) {
        r.config = shippedConfig();
        r.arquivo = kTabelaEmbutida;
        return r;
    }
    const std::string nome = caminho.toStdString();
    std::string texto;
    if (!readFile(caminho, texto)) {
        r.config = shippedConfig();
        r.arquivo = kTabelaEmbutida;
        r.aviso = "Não foi possível ler a tabela de achados críticos " + nome +
                  ". As marcas de achado crítico seguem a tabela do programa.";
        return r;
    }
    Config local = parseConfig(texto);
    if (!local.erros.empty() && (local.achados.empty() || !local.regras)) {
        r.config = shippedConfig();
        r.arquivo = kTabelaEmbutida;
        r.aviso =
            "A tabela de achados críticos " + nome +
            " não pôde ser usada e as marcas seguem a tabela do programa. Erros: " + errorList(local.erros) +
            ".";
        return r;
    }
    if (!local.erros.empty()) {
        r.aviso = "A tabela de achados críticos " + nome +
                  " tem linhas com erro, que ficaram de fora: " + errorList(local.erros) + ".";
    }
    r.config = std::move(local);
    r.arquivo = nome;
    r.local = true;
    return r;
}

} // namespace qd::report::critico
