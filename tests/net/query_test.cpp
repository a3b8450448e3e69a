// Study Root C-FIND against Orthanc, and the answers no real peer gives on
// demand (final statuses, answers without UIDs, numbering) from a scripted
// provider.
#include "net/query.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qd::net;
using namespace qd::net::test;

namespace {

class OrthancQuery : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        orthanc_ = new qd::test::OrthancServer;
        // Answers in ISO 8859-1: what the query reads back must still be UTF-8.
        orthanc_->setOption("DefaultEncoding", "Latin1");
        orthanc_->setOption("DicomAlwaysAllowFind", true);
        ASSERT_TRUE(orthanc_->start()) << orthanc_->errorText().toStdString();
        const fs::path root = dir_->path().toStdString();
        const struct
        {
            const char* seed;
            int slices;
            const char* name;
            const char* id;
            const char* date;
        } studies[] = {{"qd-net-a", 3, "JOS\xC3\x89^SILVA", "P1", "20240110"},
                       {"qd-net-b", 2, "MARIA^SOUZA", "P2", "20240120"},
                       {"qd-net-c", 2, "ANA^LIMA", "P3", "20240201"}};
        for (const auto& s : studies) {
            const auto files = writeSmallCt(root / s.seed, s.slices, s.seed);
            retag(files, {{DCM_PatientName, s.name}, {DCM_PatientID, s.id}, {DCM_StudyDate, s.date}});
        }
        ASSERT_TRUE(storeInto(orthanc_->aet(), orthanc_->dicomPort(), root));
    }
    static void TearDownTestSuite()
    {
        delete orthanc_;
        delete dir_;
    }
    Node node() const { return nodeAt(orthanc_->aet(), orthanc_->dicomPort(), "orthanc"); }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline qd::test::OrthancServer* orthanc_ = nullptr;
};

} // namespace

TEST_F(OrthancQuery, StudiesByLatin1NameComeBackAsUtf8WithCounts)
{
    StudyQuery query;
    query.patientName = "JOS\xC3\x89*";
    std::vector<RemoteStudy> studies;
    const Result r = findStudies(LocalAe{}, node(), query, studies);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "1 estudo(s) encontrado(s)");
    ASSERT_EQ(studies.size(), 1u);
    EXPECT_EQ(studies[0].patientName, "JOS\xC3\x89^SILVA");
    EXPECT_EQ(studies[0].patientId, "P1");
    EXPECT_EQ(studies[0].studyDate, "20240110");
    EXPECT_EQ(studies[0].imageCount, 3);
    EXPECT_EQ(studies[0].seriesCount, 1);
    EXPECT_FALSE(studies[0].studyInstanceUid.empty());
}

TEST_F(OrthancQuery, DateRanges)
{
    const struct
    {
        const char* from;
        const char* to;
        std::size_t count;
    } cases[] = {{"", "", 3},
                 {"20240110", "20240120", 2},
                 {"", "20240115", 1},
                 {"20240115", "", 2},
                 {"20240120", "20240120", 1}};
    for (const auto& c : cases) {
        StudyQuery query;
        query.dateFrom = c.from;
        query.dateTo = c.to;
        std::vector<RemoteStudy> studies;
        const Result r = findStudies(LocalAe{}, node(), query, studies);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(studies.size(), c.count) << c.from << "-" << c.to;
    }
}

TEST_F(OrthancQuery, SeriesAndImagesOfAStudy)
{
    StudyQuery query;
    query.patientId = "P1";
    std::vector<RemoteStudy> studies;
    ASSERT_TRUE(findStudies(LocalAe{}, node(), query, studies).ok);
    ASSERT_EQ(studies.size(), 1u);

    std::vector<RemoteSeries> series;
    const Result rs = findSeries(LocalAe{}, node(), studies[0].studyInstanceUid, series);
    ASSERT_TRUE(rs.ok) << rs.message;
    EXPECT_EQ(rs.message, "1 série(s) no servidor");
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].modality, "CT");
    EXPECT_EQ(series[0].imageCount, 3);

    std::vector<std::string> images;
    const Result ri =
        findImages(LocalAe{}, node(), studies[0].studyInstanceUid, series[0].seriesInstanceUid, images);
    ASSERT_TRUE(ri.ok) << ri.message;
    EXPECT_EQ(ri.message, "3 imagem(ns) no servidor");
    EXPECT_EQ(images.size(), 3u);

    std::vector<RemoteSeries> none{RemoteSeries{}};
    const Result empty = findSeries(LocalAe{}, node(), "", none);
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.message, "Estudo sem identificador.");
    EXPECT_TRUE(none.empty());
}

TEST_F(OrthancQuery, AnswersAreBounded)
{
    std::vector<RemoteStudy> studies;
    const Result r = findStudies(LocalAe{}, node(), StudyQuery{}, studies, 2);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(studies.size(), 2u);
    EXPECT_EQ(r.message, "2 estudo(s) encontrado(s) (a lista parou em 2; refine a busca)");
}

namespace {

std::unique_ptr<DcmDataset> answer(std::vector<std::pair<DcmTagKey, std::string>> values)
{
    auto ds = std::make_unique<DcmDataset>();
    for (const auto& [tag, value] : values)
        ds->putAndInsertString(tag, value.c_str());
    return ds;
}

std::string requestValue(ScriptedFindScp& scp, const DcmTagKey& tag, bool* present = nullptr)
{
    std::lock_guard lock(scp.lastRequestLock);
    OFString v;
    const bool found = scp.lastRequest.findAndGetOFStringArray(tag, v).good();
    if (present != nullptr)
        *present = scp.lastRequest.tagExists(tag);
    return found ? v.c_str() : "";
}

} // namespace

TEST(ScriptedQuery, IdentifierOfTheStudyLevel)
{
    ScpThread<ScriptedFindScp> peer("FIND");
    peer.start();
    const Node node = nodeAt("FIND", peer.port());
    std::vector<RemoteStudy> studies;

    ASSERT_TRUE(findStudies(LocalAe{}, node, StudyQuery{}, studies).ok);
    bool present = false;
    EXPECT_EQ(requestValue(peer.scp, DCM_StudyDate, &present), "");
    EXPECT_TRUE(present);
    requestValue(peer.scp, DCM_SpecificCharacterSet, &present);
    EXPECT_FALSE(present);
    EXPECT_EQ(requestValue(peer.scp, DCM_QueryRetrieveLevel), "STUDY");

    const struct
    {
        const char* from;
        const char* to;
        const char* sent;
    } ranges[] = {{"20240101", "20240131", "20240101-20240131"},
                  {"", "20240131", "-20240131"},
                  {"20240101", "", "20240101-"},
                  {"20240105", "20240105", "20240105"}};
    for (const auto& r : ranges) {
        StudyQuery q;
        q.dateFrom = r.from;
        q.dateTo = r.to;
        ASSERT_TRUE(findStudies(LocalAe{}, node, q, studies).ok);
        EXPECT_EQ(requestValue(peer.scp, DCM_StudyDate), r.sent);
    }
}

TEST(ScriptedQuery, FinalStatusesAndAnswersWithoutUids)
{
    ScpThread<ScriptedFindScp> peer("FIND");
    peer.scp.finalStatus = 0xA700;
    peer.start();
    const Node node = nodeAt("FIND", peer.port());
    std::vector<RemoteStudy> studies;

    // Only a failure: refused with the status description.
    Result r = findStudies(LocalAe{}, node, StudyQuery{}, studies);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "O servidor não fez a busca: servidor sem recursos (status 0xA700)");

    // The same status after matches: success with what came. An answer
    // without Study Instance UID is neither kept nor counted.
    peer.scp.answers.push_back(answer({{DCM_StudyInstanceUID, "1.2.3"}, {DCM_PatientName, "A"}}));
    peer.scp.answers.push_back(answer({{DCM_PatientName, "SEM UID"}}));
    peer.scp.answers.push_back(answer({{DCM_StudyInstanceUID, "1.2.4"}}));
    r = findStudies(LocalAe{}, node, StudyQuery{}, studies);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "2 estudo(s) encontrado(s)");
    ASSERT_EQ(studies.size(), 2u);
    EXPECT_EQ(studies[1].studyInstanceUid, "1.2.4");
}

TEST(ScriptedQuery, ImagesOrderedByInstanceNumber)
{
    ScpThread<ScriptedFindScp> peer("FIND");
    peer.scp.answers.push_back(answer({{DCM_SOPInstanceUID, "1.3"}, {DCM_InstanceNumber, "3"}}));
    peer.scp.answers.push_back(answer({{DCM_SOPInstanceUID, "1.1"}, {DCM_InstanceNumber, "1"}}));
    peer.scp.answers.push_back(answer({{DCM_InstanceNumber, "0"}})); // no UID: dropped
    peer.scp.answers.push_back(answer({{DCM_SOPInstanceUID, "1.2"}, {DCM_InstanceNumber, "2"}}));
    peer.scp.answers.push_back(answer({{DCM_SOPInstanceUID, "1.0"}}));
    peer.start();
    std::vector<std::string> images;
    const Result r = findImages(LocalAe{}, nodeAt("FIND", peer.port()), "1.2.3", "1.2.3.4", images);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(images, (std::vector<std::string>{"1.0", "1.1", "1.2", "1.3"}));
    EXPECT_EQ(requestValue(peer.scp, DCM_QueryRetrieveLevel), "IMAGE");
}

TEST(ScriptedQuery, ALongAnswerIsCancelledAtTheLimit)
{
    ScpThread<ScriptedFindScp> peer("FIND");
    for (int i = 0; i < 400; ++i)
        peer.scp.answers.push_back(answer({{DCM_StudyInstanceUID, "1.2." + std::to_string(i)}}));
    peer.start();
    std::vector<RemoteStudy> studies;
    const Result r = findStudies(LocalAe{}, nodeAt("FIND", peer.port()), StudyQuery{}, studies, 5);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(studies.size(), 5u);
    EXPECT_EQ(peer.scp.cancels.load(), 1);
    EXPECT_LT(peer.scp.sent.load(), 400);
}

TEST(SeriesToComplete, ChoosesMissingAndShortSeries)
{
    const std::vector<RemoteSeries> server{
        {"s.same", 1, "CT", "", 10}, {"s.short", 2, "CT", "", 10},  {"s.absent", 3, "CT", "", 10},
        {"s.zero", 4, "CT", "", 10}, {"s.unknown", 5, "SR", "", 0},
    };
    const std::map<std::string, std::int32_t> local{
        {"s.same", 10}, {"s.short", 9}, {"s.zero", 0}, {"s.unknown", 5}};
    EXPECT_EQ(seriesToComplete(server, local), (std::vector<std::string>{"s.short", "s.absent", "s.zero"}));
}
