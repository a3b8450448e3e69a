// Deleting studies from this computer: which of the chosen studies may go
// (triage), the question and the texts around it, and the two stages that
// remove a study's index rows and then its files in the image library.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qd::db {
class StudyDatabase;
}
namespace qd::dicom {
struct SeriesInfo;
}

namespace qd::app::exclusao {

// One candidate study as its row shows it.
struct Exame
{
    QString uid;
    QString nome; // the "Nome do Paciente" text
    QString data; // the "Adquirido" text
};

// What keeps studies from being deleted now.
struct Situacao
{
    QStringList abertos;    // loaded on screen
    QStringList emUsoSovra; // a report or draft of the assistant in progress
    QStringList baixando;   // being downloaded
};

struct Triagem
{
    std::vector<Exame> podem;
    std::vector<Exame> abertos;
    std::vector<Exame> emUsoSovra;
    std::vector<Exame> baixando;
};

struct TriagemConfirmada
{
    Triagem triagem;
    bool confirmada = false; // the user answered "Excluir"
};

// The question asked before deleting.
struct Confirmacao
{
    QString titulo;
    QString texto;
    QString informativo;
};

// What the audit trail records of a study (read before its rows go).
struct AuditSubject
{
    QString studyUid;
    QString accession;
    QString patientId;
    QString modality;
    QString description;
};
using AuditSubjects = std::map<std::string, AuditSubject>;

// The index stage's result.
struct NoBanco
{
    std::vector<std::string> removidos;
    std::vector<std::string> naoRemovidos;
    std::string erro;
    std::vector<std::pair<std::string, std::vector<std::filesystem::path>>> arquivosPorExame;
    std::filesystem::file_time_type inicio{};
};

// The whole deletion's result.
struct Resultado
{
    std::vector<std::string> removidos;
    std::vector<std::string> naoRemovidos;
    std::string erro;
    std::vector<std::string> voltaram; // imported again during the file stage: their files stay
    std::size_t modificados = 0;       // files written after the deletion began: they stay
    std::size_t arquivosApagados = 0;
};

Triagem triar(const std::vector<Exame>& candidates, const Situacao& situation);
// Sorts, asks (only when some study may go) and, after "Excluir", sorts the
// studies that may go once more against the situation as it is then.
TriagemConfirmada triarEConfirmar(const std::vector<Exame>& candidates,
                                  const std::function<Situacao()>& situation,
                                  const std::function<bool(const Confirmacao&)>& confirm);
Confirmacao confirmacao(const Triagem& triagem);

QString rotulo(const Exame& exame);
QString listaNomes(const std::vector<Exame>& exames);
QString resumoFicam(const Triagem& triagem);
QString resumoPulados(const Triagem& triagem);
QStringList motivos(const Triagem& triagem);
QString nadaExcluido(const Triagem& triagem);
QString resumoFinal(const Resultado& resultado, const Triagem& triagem);
QString avisoNaoExcluidos(const Resultado& resultado, const Triagem& triagem);

// The audit subject of a study from its stored series (values of every
// series, each once, joined by ", ").
AuditSubject auditSubjectOf(const std::vector<qd::dicom::SeriesInfo>& series);
// The subject kept for the UID, or one holding only the UID.
AuditSubject objetoAuditoria(const AuditSubjects& subjects, const std::string& uid);

// Index stage: one transaction per study, no retry past the busy timeout.
NoBanco removeFromIndex(qd::db::StudyDatabase& db, const std::vector<std::string>& uids);
// File stage: perStudy first for every removed study, then its image files
// in chunks of 200, leaving files of studies imported again and files
// written after the deletion began.
Resultado removeStudyFiles(qd::db::StudyDatabase& db, const NoBanco& noBanco,
                           const std::filesystem::path& library,
                           const std::function<void(const std::string&)>& perStudy,
                           const std::function<void(int, int)>& progress);

} // namespace qd::app::exclusao

namespace qd::app {

// The list's delete entry and the main window's delete action for a
// selection of `count` studies; translated or as the Portuguese source.
QString deleteEntryText(int count, bool translated);
QString deleteMenuText(int count, bool translated);

} // namespace qd::app
