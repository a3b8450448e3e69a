// Modality Worklist C-FIND.
#include "net/worklist.h"

#include "net/association.h"
#include "net/dimse_text.h"
#include "net/find_scu.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <algorithm>
#include <tuple>

namespace qd::net {

Result findWorklist(const LocalAe& local, const Node& node, const WorklistQuery& query,
                    std::vector<WorklistItem>& items, std::size_t maxAnswers)
{
    items.clear();
    DcmDataset id;
    putQueryTexts(id, {{DCM_PatientName, query.patientName}});
    for (const DcmTagKey& tag :
         {DCM_PatientID, DCM_PatientBirthDate, DCM_PatientSex, DCM_AccessionNumber, DCM_StudyInstanceUID,
          DCM_RequestedProcedureDescription, DCM_RequestedProcedureID, DCM_ReferringPhysicianName})
        id.insertEmptyElement(tag);
    DcmItem* step = nullptr;
    if (id.findOrCreateSequenceItem(DCM_ScheduledProcedureStepSequence, step, 0).good() && step != nullptr) {
        step->putAndInsertString(DCM_Modality, query.modality.c_str());
        step->putAndInsertString(DCM_ScheduledStationAETitle, query.stationAeTitle.c_str());
        step->putAndInsertString(DCM_ScheduledProcedureStepStartDate, query.scheduledDate.c_str());
        for (const DcmTagKey& tag :
             {DCM_ScheduledProcedureStepStartTime, DCM_ScheduledPerformingPhysicianName,
              DCM_ScheduledProcedureStepDescription, DCM_ScheduledProcedureStepID})
            step->insertEmptyElement(tag);
    }

    detail::FindScu scu;
    scu.limit = maxAnswers;
    scu.onAnswer = [&](DcmDataset& answer) {
        WorklistItem item;
        item.patientName = tagText(&answer, DCM_PatientName);
        item.patientId = tagText(&answer, DCM_PatientID);
        item.patientBirthDate = tagText(&answer, DCM_PatientBirthDate);
        item.patientSex = tagText(&answer, DCM_PatientSex);
        item.accessionNumber = tagText(&answer, DCM_AccessionNumber);
        item.studyInstanceUid = tagText(&answer, DCM_StudyInstanceUID);
        item.requestedProcedureDescription = tagText(&answer, DCM_RequestedProcedureDescription);
        item.referringPhysicianName = tagText(&answer, DCM_ReferringPhysicianName);
        DcmItem* first = nullptr;
        if (answer.findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, first, 0).good() &&
            first != nullptr) {
            item.scheduledStartDate = tagText(first, DCM_ScheduledProcedureStepStartDate);
            item.scheduledStartTime = tagText(first, DCM_ScheduledProcedureStepStartTime);
            item.modality = tagText(first, DCM_Modality);
            item.stationAeTitle = tagText(first, DCM_ScheduledStationAETitle);
            item.stepDescription = tagText(first, DCM_ScheduledProcedureStepDescription);
            item.performingPhysicianName = tagText(first, DCM_ScheduledPerformingPhysicianName);
        }
        items.push_back(std::move(item));
        return true;
    };
    const detail::FindRun run = detail::runFind(scu, local, node, UID_FINDModalityWorklistInformationModel,
                                                id, "O servidor não oferece worklist (MWL).");
    std::sort(items.begin(), items.end(), [](const WorklistItem& a, const WorklistItem& b) {
        return std::tie(a.scheduledStartDate, a.scheduledStartTime, a.patientName) <
               std::tie(b.scheduledStartDate, b.scheduledStartTime, b.patientName);
    });
    if (run.failure)
        return *run.failure;
    if (run.sendCondition.bad())
        return {false, "Falha na consulta à worklist: " + conditionText(run.sendCondition), {}};
    const std::string description = statusText(scu.lastStatus);
    if (!description.empty() && items.empty())
        return {false, "O servidor não fez a consulta à worklist: " + description, {}};
    std::string message = std::to_string(items.size()) + " exame(s) agendado(s)";
    if (scu.limitReached)
        message += " (a lista parou em " + std::to_string(items.size()) + "; refine a busca)";
    return {true, message, {}};
}

} // namespace qd::net
