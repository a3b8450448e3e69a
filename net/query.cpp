// Study Root C-FIND at three levels.
#include "net/query.h"

#include "net/association.h"
#include "net/dimse_text.h"
#include "net/find_scu.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <algorithm>
#include <utility>

namespace qd::net {

namespace {

struct LevelTexts
{
    const char* failure;
    const char* refusal;
    const char* count; // appended to the number of records
};

constexpr LevelTexts kStudyTexts{
    "Falha na consulta: ", "O servidor não fez a busca: ", " estudo(s) encontrado(s)"};
constexpr LevelTexts kSeriesTexts{
    "Falha na consulta das séries: ", "O servidor não listou as séries: ", " série(s) no servidor"};
constexpr LevelTexts kImageTexts{
    "Falha na consulta das imagens: ", "O servidor não listou as imagens: ", " imagem(ns) no servidor"};

const char* const kNotAccepted = "O servidor não aceita consultas (C-FIND Study Root).";

Result queryResult(const detail::FindScu& scu, const detail::FindRun& run, const LevelTexts& texts,
                   std::size_t count)
{
    if (run.sendCondition.bad())
        return {false, texts.failure + conditionText(run.sendCondition), {}};
    const std::string description = statusText(scu.lastStatus);
    if (!description.empty() && scu.records == 0)
        return {false, texts.refusal + description, {}};
    std::string message = std::to_string(count) + texts.count;
    if (scu.limitReached)
        message += " (a lista parou em " + std::to_string(count) + "; refine a busca)";
    return {true, message, {}};
}

std::string dateRange(const StudyQuery& query)
{
    if (query.dateFrom.empty() && query.dateTo.empty())
        return {};
    if (query.dateFrom == query.dateTo)
        return query.dateFrom;
    return query.dateFrom + "-" + query.dateTo;
}

} // namespace

Result findStudies(const LocalAe& local, const Node& node, const StudyQuery& query,
                   std::vector<RemoteStudy>& studies, std::size_t maxAnswers)
{
    studies.clear();
    DcmDataset id;
    id.putAndInsertString(DCM_QueryRetrieveLevel, "STUDY");
    id.putAndInsertString(DCM_StudyInstanceUID, query.studyInstanceUid.c_str());
    putQueryTexts(id, {{DCM_PatientName, query.patientName}, {DCM_PatientID, query.patientId}});
    id.insertEmptyElement(DCM_PatientBirthDate);
    id.putAndInsertString(DCM_StudyDate, dateRange(query).c_str());
    id.insertEmptyElement(DCM_StudyTime);
    id.insertEmptyElement(DCM_StudyDescription);
    id.putAndInsertString(DCM_AccessionNumber, query.accessionNumber.c_str());
    id.putAndInsertString(DCM_ModalitiesInStudy, query.modalities.c_str());
    id.insertEmptyElement(DCM_NumberOfStudyRelatedSeries);
    id.insertEmptyElement(DCM_NumberOfStudyRelatedInstances);

    detail::FindScu scu;
    scu.limit = maxAnswers;
    scu.onAnswer = [&](DcmDataset& answer) {
        RemoteStudy study;
        study.studyInstanceUid = tagText(&answer, DCM_StudyInstanceUID);
        if (study.studyInstanceUid.empty())
            return false;
        study.patientName = tagText(&answer, DCM_PatientName);
        study.patientId = tagText(&answer, DCM_PatientID);
        study.patientBirthDate = tagText(&answer, DCM_PatientBirthDate);
        study.studyDate = tagText(&answer, DCM_StudyDate);
        study.studyTime = tagText(&answer, DCM_StudyTime);
        study.studyDescription = tagText(&answer, DCM_StudyDescription);
        study.accessionNumber = tagText(&answer, DCM_AccessionNumber);
        study.modalitiesInStudy = tagText(&answer, DCM_ModalitiesInStudy);
        study.seriesCount = tagInt(&answer, DCM_NumberOfStudyRelatedSeries);
        study.imageCount = tagInt(&answer, DCM_NumberOfStudyRelatedInstances);
        studies.push_back(std::move(study));
        return true;
    };
    const detail::FindRun run =
        detail::runFind(scu, local, node, UID_FINDStudyRootQueryRetrieveInformationModel, id, kNotAccepted);
    if (run.failure)
        return *run.failure;
    return queryResult(scu, run, kStudyTexts, studies.size());
}

Result findSeries(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                  std::vector<RemoteSeries>& series, std::size_t maxAnswers)
{
    series.clear();
    if (studyInstanceUid.empty())
        return {false, "Estudo sem identificador.", {}};
    DcmDataset id;
    id.putAndInsertString(DCM_QueryRetrieveLevel, "SERIES");
    id.putAndInsertString(DCM_StudyInstanceUID, studyInstanceUid.c_str());
    id.insertEmptyElement(DCM_SeriesInstanceUID);
    id.insertEmptyElement(DCM_SeriesNumber);
    id.insertEmptyElement(DCM_Modality);
    id.insertEmptyElement(DCM_SeriesDescription);
    id.insertEmptyElement(DCM_NumberOfSeriesRelatedInstances);

    detail::FindScu scu;
    scu.limit = maxAnswers;
    scu.onAnswer = [&](DcmDataset& answer) {
        RemoteSeries one;
        one.seriesInstanceUid = tagText(&answer, DCM_SeriesInstanceUID);
        if (one.seriesInstanceUid.empty())
            return false;
        one.seriesNumber = tagInt(&answer, DCM_SeriesNumber);
        one.modality = tagText(&answer, DCM_Modality);
        one.seriesDescription = tagText(&answer, DCM_SeriesDescription);
        one.imageCount = tagInt(&answer, DCM_NumberOfSeriesRelatedInstances);
        series.push_back(std::move(one));
        return true;
    };
    const detail::FindRun run =
        detail::runFind(scu, local, node, UID_FINDStudyRootQueryRetrieveInformationModel, id, kNotAccepted);
    if (run.failure)
        return *run.failure;
    return queryResult(scu, run, kSeriesTexts, series.size());
}

Result findImages(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                  const std::string& seriesInstanceUid, std::vector<std::string>& sopInstanceUids,
                  std::size_t maxAnswers)
{
    DcmDataset id;
    id.putAndInsertString(DCM_QueryRetrieveLevel, "IMAGE");
    id.putAndInsertString(DCM_StudyInstanceUID, studyInstanceUid.c_str());
    id.putAndInsertString(DCM_SeriesInstanceUID, seriesInstanceUid.c_str());
    id.insertEmptyElement(DCM_SOPInstanceUID);
    id.insertEmptyElement(DCM_InstanceNumber);

    std::vector<std::pair<std::int32_t, std::string>> numbered;
    detail::FindScu scu;
    scu.limit = maxAnswers;
    scu.onAnswer = [&](DcmDataset& answer) {
        std::string uid = tagText(&answer, DCM_SOPInstanceUID);
        if (uid.empty())
            return false;
        numbered.emplace_back(tagInt(&answer, DCM_InstanceNumber), std::move(uid));
        return true;
    };
    const detail::FindRun run =
        detail::runFind(scu, local, node, UID_FINDStudyRootQueryRetrieveInformationModel, id, kNotAccepted);
    // Answers gathered before a failure are kept, as at the other levels.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [number, uid] : numbered)
        sopInstanceUids.push_back(std::move(uid));
    if (run.failure)
        return *run.failure;
    return queryResult(scu, run, kImageTexts, sopInstanceUids.size());
}

std::vector<std::string> seriesToComplete(const std::vector<RemoteSeries>& series,
                                          const std::map<std::string, std::int32_t>& localCounts)
{
    std::vector<std::string> chosen;
    for (const RemoteSeries& one : series) {
        const auto it = localCounts.find(one.seriesInstanceUid);
        const std::int32_t local = it == localCounts.end() ? 0 : it->second;
        if (it == localCounts.end() || local == 0 || (one.imageCount > 0 && one.imageCount > local))
            chosen.push_back(one.seriesInstanceUid);
    }
    return chosen;
}

} // namespace qd::net
