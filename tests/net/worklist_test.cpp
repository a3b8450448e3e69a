// Modality worklist C-FIND against DCMTK's wlmscpfs (a worklist folder made
// here), and answers without the step sequence or with only a failure from a
// scripted provider.
#include "net/worklist.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcsequen.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace qd::net;
using namespace qd::net::test;

namespace {

struct Scheduled
{
    const char* name; // stored as ISO 8859-1 bytes
    const char* date;
    const char* time;
    const char* modality;
};

void writeWorklistFile(const fs::path& file, const Scheduled& s, int n)
{
    DcmFileFormat ff;
    DcmDataset* ds = ff.getDataset();
    ds->putAndInsertString(DCM_PatientName, s.name);
    ds->putAndInsertString(DCM_PatientID, ("WL" + std::to_string(n)).c_str());
    ds->putAndInsertString(DCM_PatientBirthDate, "19800101");
    ds->putAndInsertString(DCM_PatientSex, "F");
    ds->putAndInsertString(DCM_AccessionNumber, ("AC" + std::to_string(n)).c_str());
    ds->putAndInsertString(DCM_StudyInstanceUID,
                           ("1.2.826.0.1.3680043.2.1125.9." + std::to_string(n)).c_str());
    ds->putAndInsertString(DCM_RequestedProcedureDescription, "TC DE CRANIO");
    ds->putAndInsertString(DCM_RequestedProcedureID, ("RP" + std::to_string(n)).c_str());
    ds->putAndInsertString(DCM_ReferringPhysicianName, "DR^HOUSE");
    DcmItem* step = nullptr;
    ds->findOrCreateSequenceItem(DCM_ScheduledProcedureStepSequence, step, 0);
    step->putAndInsertString(DCM_ScheduledStationAETitle, "CT1");
    step->putAndInsertString(DCM_ScheduledProcedureStepStartDate, s.date);
    step->putAndInsertString(DCM_ScheduledProcedureStepStartTime, s.time);
    step->putAndInsertString(DCM_Modality, s.modality);
    step->putAndInsertString(DCM_ScheduledPerformingPhysicianName, "DR^WHO");
    step->putAndInsertString(DCM_ScheduledProcedureStepDescription, "SEM CONTRASTE");
    step->putAndInsertString(DCM_ScheduledProcedureStepID, ("SP" + std::to_string(n)).c_str());
    ff.saveFile(file.c_str(), EXS_LittleEndianExplicit);
}

} // namespace

TEST(Worklist, ReadsAndSortsTheScheduledExams)
{
    QTemporaryDir dir;
    const fs::path aeDir = fs::path(dir.path().toStdString()) / "WLM";
    fs::create_directories(aeDir);
    std::ofstream(aeDir / "lockfile").put('\n');
    const Scheduled exams[] = {{"SILVA^ANA", "20240301", "0800", "CT"},
                               {"COSTA^BIA", "20240301", "0730", "CT"},
                               {"ALVES^CARLOS", "20240301", "0730", "CT"},
                               {"JOS\xC9^LATIN", "20240302", "0900", "MR"}};
    int n = 0;
    for (const Scheduled& s : exams)
        writeWorklistFile(aeDir / ("item" + std::to_string(n) + ".wl"), s, n), ++n;

    qd::test::ToolServer wlm(QStringLiteral("wlmscpfs"),
                             {QStringLiteral("-s"), QStringLiteral("-dfr"), QStringLiteral("-dfp"),
                              dir.path(), QStringLiteral("{port}")});
    ASSERT_TRUE(wlm.start()) << wlm.errorText().toStdString();
    const Node node = nodeAt("WLM", wlm.port(), "worklist");

    std::vector<WorklistItem> items;
    Result r = findWorklist(LocalAe{}, node, WorklistQuery{}, items);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "4 exame(s) agendado(s)");
    ASSERT_EQ(items.size(), 4u);
    // 07:30 before 08:00; at the same date and time, by name.
    EXPECT_EQ(items[0].patientName, "ALVES^CARLOS");
    EXPECT_EQ(items[1].patientName, "COSTA^BIA");
    EXPECT_EQ(items[2].patientName, "SILVA^ANA");
    // No character set in the answer: ISO 8859-1 bytes come back as UTF-8.
    EXPECT_EQ(items[3].patientName, "JOS\xC3\x89^LATIN");
    EXPECT_EQ(items[0].modality, "CT");
    EXPECT_EQ(items[0].stationAeTitle, "CT1");
    EXPECT_EQ(items[0].stepDescription, "SEM CONTRASTE");
    EXPECT_EQ(items[0].performingPhysicianName, "DR^WHO");
    EXPECT_EQ(items[0].requestedProcedureDescription, "TC DE CRANIO");
    EXPECT_EQ(items[0].referringPhysicianName, "DR^HOUSE");
    EXPECT_EQ(items[0].scheduledStartDate, "20240301");

    // A name with a character of ISO 8859-1 goes converted and still matches.
    WorklistQuery byName;
    byName.patientName = "JOS\xC3\x89*";
    r = findWorklist(LocalAe{}, node, byName, items);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].modality, "MR");

    WorklistQuery byModality;
    byModality.modality = "CT";
    byModality.scheduledDate = "20240301";
    ASSERT_TRUE(findWorklist(LocalAe{}, node, byModality, items).ok);
    EXPECT_EQ(items.size(), 3u);
}

TEST(Worklist, AnswersWithoutStepSequenceAndFailures)
{
    ScpThread<ScriptedFindScp> peer("MWL");
    peer.scp.finalStatus = 0xC001;
    peer.start();
    const Node node = nodeAt("MWL", peer.port());
    std::vector<WorklistItem> items;
    Result r = findWorklist(LocalAe{}, node, WorklistQuery{}, items);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "O servidor não fez a consulta à worklist: o servidor não conseguiu processar o "
                         "pedido (status 0xC001)");

    auto dated = std::make_unique<DcmDataset>();
    dated->putAndInsertString(DCM_PatientName, "B");
    DcmItem* step = nullptr;
    dated->findOrCreateSequenceItem(DCM_ScheduledProcedureStepSequence, step, 0);
    step->putAndInsertString(DCM_ScheduledProcedureStepStartDate, "20240101");
    auto bare = std::make_unique<DcmDataset>();
    bare->putAndInsertString(DCM_PatientName, "A");
    peer.scp.answers.push_back(std::move(dated));
    peer.scp.answers.push_back(std::move(bare));
    r = findWorklist(LocalAe{}, node, WorklistQuery{}, items);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(items.size(), 2u);
    // Without the sequence the item still counts; its empty date sorts first.
    EXPECT_EQ(items[0].patientName, "A");
    EXPECT_EQ(items[0].scheduledStartDate, "");
    EXPECT_EQ(items[0].modality, "");
    EXPECT_EQ(items[1].scheduledStartDate, "20240101");
}
