// The usual structures of the report window: which list applies to the exam
// (the physician's saved list, else one taken from their template, else the
// built-in one), the check the verifier shows, and the list editor that
// saves a list per exam type and language in "modelos/achados-habituais.json".
#pragma once

#include "report/checks/usual_structures.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <vector>

class QWidget;

namespace qd::app::habituais {

struct Contexto
{
    std::filesystem::path base;
    QString descricao;
    QString modalidade;
};

struct Lista
{
    std::int32_t lingua = 0;
    QString chave;
    std::vector<qd::report::habituais::Estrutura> estruturas;
    std::vector<qd::report::habituais::Estrutura> iniciais;
};

struct Carimbo
{
    bool existe = false;
    qint64 tamanho = -1;
    qint64 modificado = 0;
    bool operator==(const Carimbo& o) const
    {
        return existe == o.existe && tamanho == o.tamanho && modificado == o.modificado;
    }
};

qd::report::habituais::Resultado conferir(const Contexto& contexto,
                                          const qd::report::verificador::Entrada& entrada);
bool editar(QWidget* parent, const Contexto& contexto, const qd::report::verificador::Entrada& entrada);
Lista resolver(const Contexto& contexto, const std::string& texto);
QJsonObject ler(const std::filesystem::path& base, bool* ok);
QString arquivo(const std::filesystem::path& base);
Carimbo carimbo(const QString& path);

} // namespace qd::app::habituais
