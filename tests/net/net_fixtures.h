// Shared pieces of the network engine's tests: small generated studies,
// objects without pixels, and in-process peers for the answers no real peer
// gives on demand (scripted statuses, a server that never answers).
#pragma once

#include "net/association.h"
#include "net/local_ae.h"
#include "net/node.h"
#include "tests/support/test_env.h"
#include "tools/samplegen/sample_generator.h"

#include <QString>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dstorscp.h>
#include <dcmtk/dcmnet/scp.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qd::net::test {

namespace fs = std::filesystem;

// Before any peer starts: the DCMTK peers started by a test inherit the
// process settings of the network layer (no Nagle delay on small messages),
// as they would after the first association.
inline const bool kNetworkPrepared = (prepareNetwork(), true);

// A small CT series (32 x 32 by default) written by the sample generator.
inline std::vector<fs::path>
writeSmallCt(const fs::path& dir, int slices, const std::string& seed, int size = 32,
             tools::samplegen::Encoding encoding = tools::samplegen::Encoding::Uncompressed)
{
    tools::samplegen::CtOptions options;
    options.columns = size;
    options.rows = size;
    options.slices = slices;
    options.seed = seed;
    options.encoding = encoding;
    const auto result = tools::samplegen::writeCt(options, dir);
    return result.files;
}

struct StudyIds
{
    std::string studyUid;
    std::string patientId;
    std::string patientName;
};

inline StudyIds studyOf(const fs::path& file)
{
    DcmFileFormat ff;
    StudyIds ids;
    if (ff.loadFile(file.c_str()).good()) {
        OFString v;
        ff.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, v);
        ids.studyUid = v.c_str();
        ff.getDataset()->findAndGetOFString(DCM_PatientID, v);
        ids.patientId = v.c_str();
        ff.getDataset()->findAndGetOFString(DCM_PatientName, v);
        ids.patientName = v.c_str();
    }
    return ids;
}

// An object without pixel data (presentation state, key object, report) in
// a study of its own series.
inline fs::path writeNonImage(const fs::path& file, const char* sopClass, const StudyIds& study,
                              const std::string& sopUid, const char* modality)
{
    DcmFileFormat ff;
    DcmDataset* ds = ff.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, sopClass);
    ds->putAndInsertString(DCM_SOPInstanceUID, sopUid.c_str());
    ds->putAndInsertString(DCM_StudyInstanceUID, study.studyUid.c_str());
    ds->putAndInsertString(DCM_SeriesInstanceUID, (sopUid + ".1").c_str());
    ds->putAndInsertString(DCM_PatientID, study.patientId.c_str());
    ds->putAndInsertString(DCM_PatientName, study.patientName.c_str());
    ds->putAndInsertString(DCM_Modality, modality);
    ds->putAndInsertString(DCM_SeriesNumber, "90");
    ds->putAndInsertString(DCM_InstanceNumber, "1");
    ds->putAndInsertString(DCM_StudyDate, "20240102");
    ds->putAndInsertString(DCM_ContentDate, "20240102");
    ds->putAndInsertString(DCM_ContentTime, "101010");
    fs::create_directories(file.parent_path());
    ff.saveFile(file.c_str(), EXS_LittleEndianExplicit);
    return file;
}

inline Node nodeAt(const QString& aet, quint16 port, const std::string& name = "peer")
{
    Node node;
    node.name = name;
    node.aeTitle = aet.toStdString();
    node.host = "127.0.0.1";
    node.port = port;
    return node;
}

// Accepts TCP connections (in the kernel's backlog) and never says a word.
class SilentServer
{
public:
    SilentServer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// Runs a DcmSCP subclass on a thread of its own until the object goes away.
template <class Scp> class ScpThread
{
public:
    explicit ScpThread(const std::string& aeTitle)
    {
        port_ = qd::test::freeTcpPort();
        scp.setAETitle(aeTitle.c_str());
        scp.setPort(port_);
        scp.setConnectionBlockingMode(DUL_NOBLOCK);
        scp.setConnectionTimeout(1);
        scp.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        scp.setDIMSETimeout(10);
        scp.setACSETimeout(10);
    }
    ~ScpThread()
    {
        scp.stop = true;
        if (thread_.joinable())
            thread_.join();
    }
    void start()
    {
        thread_ = std::thread([this] { scp.listen(); });
        for (int i = 0; i < 100; ++i) {
            if (qd::test::runProcess(QStringLiteral("echoscu"),
                                     {QStringLiteral("-aec"),
                                      QString::fromStdString(scp.getAETitle().c_str()),
                                      QStringLiteral("127.0.0.1"), QString::number(port_)},
                                     5000)
                    .exitCode == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    quint16 port() const { return port_; }
    Scp scp;

private:
    std::thread thread_;
    quint16 port_ = 0;
};

// A storage provider that answers each C-STORE with the next status of a
// script (success once the script is used up).
class ScriptedStoreScp : public DcmStorageSCP
{
public:
    ScriptedStoreScp()
    {
        OFList<OFString> syntaxes;
        syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
        syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
        addPresentationContext(UID_CTImageStorage, syntaxes);
        addPresentationContext(UID_SecondaryCaptureImageStorage, syntaxes);
    }
    std::atomic<bool> stop{false};
    std::vector<Uint16> statuses;
    std::atomic<int> received{0};

protected:
    OFCondition handleIncomingCommand(T_DIMSE_Message* msg, const DcmPresentationContextInfo& info) override
    {
        if (msg->CommandField != DIMSE_C_STORE_RQ)
            return DcmStorageSCP::handleIncomingCommand(msg, info);
        T_DIMSE_C_StoreRQ& req = msg->msg.CStoreRQ;
        DcmDataset* ds = nullptr;
        OFCondition cond = receiveSTORERequest(req, info.presentationContextID, ds);
        delete ds;
        if (cond.bad())
            return cond;
        const int index = received++;
        const Uint16 status = index < int(statuses.size()) ? statuses[std::size_t(index)] : STATUS_Success;
        return sendSTOREResponse(info.presentationContextID, req, status);
    }
    OFBool stopAfterConnectionTimeout() override { return stop.load(); }
    OFBool stopAfterCurrentAssociation() override { return stop.load(); }
};

// A Study Root / worklist C-FIND provider with scripted answers and final
// status; it honours C-CANCEL and counts the cancels it saw.
class ScriptedFindScp : public DcmSCP
{
public:
    ScriptedFindScp()
    {
        OFList<OFString> syntaxes;
        syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
        syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
        addPresentationContext(UID_FINDStudyRootQueryRetrieveInformationModel, syntaxes);
        addPresentationContext(UID_FINDModalityWorklistInformationModel, syntaxes);
        addPresentationContext(UID_VerificationSOPClass, syntaxes);
    }
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<DcmDataset>> answers;
    Uint16 finalStatus = STATUS_Success;
    std::atomic<int> cancels{0};
    std::atomic<int> sent{0};
    std::mutex lastRequestLock;
    DcmDataset lastRequest;

protected:
    OFCondition handleIncomingCommand(T_DIMSE_Message* msg, const DcmPresentationContextInfo& info) override
    {
        if (msg->CommandField != DIMSE_C_FIND_RQ)
            return DcmSCP::handleIncomingCommand(msg, info);
        T_DIMSE_C_FindRQ& req = msg->msg.CFindRQ;
        DcmDataset* query = nullptr;
        OFCondition cond = receiveFINDRequest(req, info.presentationContextID, query);
        if (cond.bad())
            return cond;
        {
            std::lock_guard lock(lastRequestLock);
            lastRequest = *query;
        }
        delete query;
        for (const auto& answer : answers) {
            if (checkForCANCEL(info.presentationContextID, req.MessageID).good()) {
                ++cancels;
                return sendFINDResponse(info.presentationContextID, req.MessageID, req.AffectedSOPClassUID,
                                        nullptr, STATUS_FIND_Cancel_MatchingTerminatedDueToCancelRequest);
            }
            DcmDataset copy(*answer);
            cond = sendFINDResponse(info.presentationContextID, req.MessageID, req.AffectedSOPClassUID, &copy,
                                    STATUS_Pending);
            if (cond.bad())
                return cond;
            ++sent;
            // Give a cancel the time to arrive, as a server that streams.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return sendFINDResponse(info.presentationContextID, req.MessageID, req.AffectedSOPClassUID, nullptr,
                                finalStatus);
    }
    OFBool stopAfterConnectionTimeout() override { return stop.load(); }
    OFBool stopAfterCurrentAssociation() override { return stop.load(); }
};

} // namespace qd::net::test

namespace qd::net::test {

// Rewrites text attributes of files in place (the sample generator fixes
// names and dates).
inline void retag(const std::vector<fs::path>& files,
                  const std::vector<std::pair<DcmTagKey, std::string>>& values)
{
    for (const fs::path& f : files) {
        DcmFileFormat ff;
        // Everything in memory first: the file is rewritten in place.
        if (ff.loadFile(f.c_str()).bad() || ff.loadAllDataIntoMemory().bad())
            continue;
        for (const auto& [tag, value] : values)
            ff.getDataset()->putAndInsertString(tag, value.c_str());
        ff.saveFile(f.c_str());
    }
}

// Loads every file under dir into a DICOM peer with DCMTK's storescu.
inline bool storeInto(const QString& aet, quint16 port, const fs::path& dir)
{
    const auto r = qd::test::runProcess(QStringLiteral("storescu"),
                                        {QStringLiteral("-aec"), aet, QStringLiteral("+sd"),
                                         QStringLiteral("+r"), QStringLiteral("127.0.0.1"),
                                         QString::number(port), QString::fromStdString(dir.string())},
                                        120000);
    return r.exitCode == 0;
}

} // namespace qd::net::test
