// Pending points of the analysis stations: results the physician should look
// at again before signing. Stations register a source once (owner, key,
// callback); the report verifier collects the items of its study from every
// live source. Items never hold back a save, a copy or a PDF.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace qd::app::pendencias {

struct Item
{
    QString titulo;
    QString detalhe;
    std::function<void()> acao;
};

using Fonte = std::function<std::vector<Item>(const std::string& studyKey)>;

void registrar(QObject* owner, const QString& key, Fonte source, QObject* guard = nullptr);
std::vector<Item> coletar(const std::string& studyKey);
QString chaveConferir();
bool conferirAtivo();

} // namespace qd::app::pendencias
