// Which marked key images go with a report: the exams open in a window, the
// report exam and its scope, the ordered list of key images with the limit
// and the marks of those already sent to a RIS report, and its captions.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace qd::report::chave {

// One exam open in a window (UTF-8 texts).
struct Exame
{
    std::string estudo;
    std::string paciente; // patient ID
    std::string data;     // study date as stored
    std::string nome;
    std::string nascimento;
};

struct Escopo
{
    std::string exame;                // the report exam's study UID; empty for none
    std::vector<std::string> estudos; // studies whose key images go with the report
};

// One key-image mark, in marking order.
struct Marca
{
    std::string estudo;
    std::string serie;
    std::string chave; // the image's key (SOP instance UID, "#frame" for a frame)
};

struct Item
{
    std::string estudo;
    std::string serie;
    std::string chave;
    std::int32_t posicao = 0;
    bool noLimite = false;
    bool enviada = false;
};

// Words split at blanks, ",", "-", ".", "^" and TAB; ASCII and Latin-1
// accented letters upper-cased without accents; sorted; joined by blanks.
std::string normalizedName(const std::string& name);
bool samePatient(const Exame& a, const Exame& b);
// The report exam: the group member with the launch study, else the newest
// (8-character dates, strictly greater replaces) starting from the active
// exam; with `addOthers` every exam of the patient joins the scope.
Escopo chooseReportExam(const std::vector<Exame>& exams, const std::string& activeStudy,
                        const std::string& launchStudy, bool addOthers);
// The RIS exam of a study: the table's, else (through the patient) the
// launch exam when a linked study open here is of the same patient.
struct AlvoRis
{
    std::string exame;
    bool peloPaciente = false;
};
AlvoRis risTarget(const std::string& study, const std::vector<Exame>& exams,
                  const std::vector<std::pair<std::string, std::string>>& table, const std::string& launchExam,
                  const std::vector<std::string>& linkStudies, const std::string& launchStudy);
// YYYYMMDD as DD/MM/YYYY; any other text unchanged.
std::string displayDate(const std::string& date);
std::vector<Item> buildList(const std::vector<Marca>& marks, const std::vector<std::string>& studies,
                            std::int32_t limit, const std::set<std::string>& sentKeys);
std::vector<std::string> keysWithinLimit(const std::vector<Item>& items);
std::vector<std::string> keysToSend(const std::vector<Item>& items);
std::string sentMark(const std::string& risExam, const std::string& key);

} // namespace qd::report::chave

namespace qd::app {

// 3 for 0 or less, 12 above 12, else the value.
int clampKeyImageLimit(int limit);

} // namespace qd::app
