// C-GET and C-MOVE retrieves and the study download.
#include "net/retrieve.h"

#include "net/association.h"
#include "net/checked_write.h"
#include "net/query.h"
#include "net/storage_names.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/scu.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace qd::net {

namespace {

const char* const kEvrle = UID_LittleEndianExplicitTransferSyntax;
const char* const kIvrle = UID_LittleEndianImplicitTransferSyntax;
const char* const kEvrbe = UID_BigEndianExplicitTransferSyntax;

// The thirteen image classes every C-GET offers first, each with its
// compressed syntaxes in contexts of their own.
const char* const kMainClasses[] = {
    UID_CTImageStorage,
    UID_MRImageStorage,
    UID_EnhancedCTImageStorage,
    UID_EnhancedMRImageStorage,
    UID_ComputedRadiographyImageStorage,
    UID_DigitalXRayImageStorageForPresentation,
    UID_DigitalMammographyXRayImageStorageForPresentation,
    UID_UltrasoundImageStorage,
    UID_UltrasoundMultiframeImageStorage,
    UID_SecondaryCaptureImageStorage,
    UID_XRayAngiographicImageStorage,
    UID_PositronEmissionTomographyImageStorage,
    UID_NuclearMedicineImageStorage,
};

// What a study holds besides those images, most common first; `image` says
// whether objects of the class carry pixel data (and may come compressed).
struct Companion
{
    const char* uid;
    bool image;
};
const Companion kCompanions[] = {
    {UID_GrayscaleSoftcopyPresentationStateStorage, false},
    {UID_KeyObjectSelectionDocumentStorage, false},
    {UID_XRayRadiationDoseSRStorage, false},
    {UID_EnhancedSRStorage, false},
    {UID_ComprehensiveSRStorage, false},
    {UID_BasicTextSRStorage, false},
    {UID_Comprehensive3DSRStorage, false},
    {UID_RadiopharmaceuticalRadiationDoseSRStorage, false},
    {UID_MammographyCADSRStorage, false},
    {UID_ChestCADSRStorage, false},
    {UID_ColorSoftcopyPresentationStateStorage, false},
    {UID_PseudoColorSoftcopyPresentationStateStorage, false},
    {UID_BlendingSoftcopyPresentationStateStorage, false},
    {UID_EncapsulatedPDFStorage, false},
    {UID_XRayRadiofluoroscopicImageStorage, true},
    {UID_DigitalXRayImageStorageForProcessing, true},
    {UID_DigitalMammographyXRayImageStorageForProcessing, true},
    {UID_DigitalIntraOralXRayImageStorageForPresentation, true},
    {UID_MultiframeSingleBitSecondaryCaptureImageStorage, true},
    {UID_MultiframeGrayscaleByteSecondaryCaptureImageStorage, true},
    {UID_MultiframeGrayscaleWordSecondaryCaptureImageStorage, true},
    {UID_MultiframeTrueColorSecondaryCaptureImageStorage, true},
    {UID_BreastTomosynthesisImageStorage, true},
    {UID_EnhancedPETImageStorage, true},
    {UID_LegacyConvertedEnhancedCTImageStorage, true},
    {UID_LegacyConvertedEnhancedMRImageStorage, true},
    {UID_LegacyConvertedEnhancedPETImageStorage, true},
    {UID_EnhancedXAImageStorage, true},
    {UID_SegmentationStorage, true},
    {UID_SpatialRegistrationStorage, false},
    {UID_RawDataStorage, false},
    {UID_VLPhotographicImageStorage, true},
    {UID_EnhancedUSVolumeStorage, true},
    {UID_RTStructureSetStorage, false},
    {UID_RTDoseStorage, true},
    {UID_MRSpectroscopyStorage, false},
};

// When the contexts do not fit, these compressed syntaxes lose their own
// context first (the rarest first).
const char* const kDropOrder[] = {
    UID_JPEGLSLossyTransferSyntax,          UID_JPEGProcess2_4TransferSyntax,
    UID_RLELosslessTransferSyntax,          UID_JPEG2000TransferSyntax,
    UID_JPEGProcess1TransferSyntax,         UID_JPEGLSLosslessTransferSyntax,
    UID_JPEG2000LosslessOnlyTransferSyntax, UID_JPEGProcess14SV1TransferSyntax,
};

constexpr std::size_t kStorageContextBudget = 127; // the retrieve context is the 128th

struct SyntaxPlan
{
    std::vector<std::string> compressed; // one context each
    std::vector<std::string> base;
    std::vector<std::string> others; // one context for every other class
};

std::vector<std::string> fullList()
{
    std::vector<std::string> list;
    for (const OFString& uid : transferSyntaxes(true))
        list.emplace_back(uid.c_str());
    return list;
}

SyntaxPlan planFor(const std::string& key)
{
    const std::vector<std::string> base{kEvrle, kIvrle, kEvrbe};
    if (key == "explicit")
        return {{}, base, base};
    if (key == "implicit")
        return {{}, {kIvrle, kEvrle}, {kIvrle, kEvrle}};
    if (key == "jpegLossless")
        return {{UID_JPEGProcess14SV1TransferSyntax}, base, fullList()};
    if (key == "jpegLsLossless")
        return {{UID_JPEGLSLosslessTransferSyntax}, base, fullList()};
    if (key == "jpeg2000Lossless")
        return {{UID_JPEG2000LosslessOnlyTransferSyntax}, base, fullList()};
    if (key == "jpeg2000")
        return {{UID_JPEG2000TransferSyntax}, base, fullList()};
    return {{UID_JPEGProcess14SV1TransferSyntax, UID_JPEGProcess1TransferSyntax,
             UID_JPEGProcess2_4TransferSyntax, UID_JPEGLSLosslessTransferSyntax,
             UID_JPEGLSLossyTransferSyntax, UID_RLELosslessTransferSyntax,
             UID_JPEG2000LosslessOnlyTransferSyntax, UID_JPEG2000TransferSyntax},
            base,
            fullList()};
}

OFList<OFString> toOfList(const std::vector<std::string>& list)
{
    OFList<OFString> out;
    for (const std::string& s : list)
        out.push_back(s.c_str());
    return out;
}

class RetrieveScu : public DcmSCU
{
public:
    Progress progress;
    CancelFlag cancel = nullptr;
    std::vector<fs::path> storedFiles;
    fs::path storageFolder;
    std::string localStoreError; // why an object could not be written here

    OFCondition sendMOVERequest(const T_ASC_PresentationContextID presID,
                                const OFString& moveDestinationAETitle, DcmDataset* dataset,
                                OFList<RetrieveResponse*>* responses) override;
    OFCondition handleMOVEResponse(const T_ASC_PresentationContextID presID, RetrieveResponse* response,
                                   OFBool& waitForNextResponse) override;
    OFCondition handleCGETSession(const T_ASC_PresentationContextID presID, DcmDataset* dataset,
                                  OFList<RetrieveResponse*>* responses) override;
    OFCondition handleCGETResponse(const T_ASC_PresentationContextID presID, RetrieveResponse* response,
                                   OFBool& continueCGETSession) override;
    OFCondition handleSTORERequest(const T_ASC_PresentationContextID presID, DcmDataset* incomingObject,
                                   OFBool& continueCGETSession, Uint16& cStoreReturnStatus) override;
    OFString createStorageFilename(DcmDataset* dataset) override;

private:
    OFCondition receiveCommand(T_ASC_PresentationContextID* presID, T_DIMSE_Message* msg,
                               DcmDataset** statusDetail);
    void reportProgress(const RetrieveResponse* response) const;

    Uint16 messageId_ = 0;
};

// Waits for the next command in steps of one second, so that a cancel acts
// without a network event; gives up after the DIMSE time-out.
OFCondition RetrieveScu::receiveCommand(T_ASC_PresentationContextID* presID, T_DIMSE_Message* msg,
                                        DcmDataset** statusDetail)
{
    if (!isConnected())
        return DIMSE_ILLEGALASSOCIATION;
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::seconds(std::max<Uint32>(1, getDIMSETimeout()));
    for (;;) {
        const OFCondition cond = receiveDIMSECommand(presID, msg, statusDetail, nullptr, 1);
        if (cond != DIMSE_NODATAAVAILABLE)
            return cond;
        if (isCancelled(cancel) || std::chrono::steady_clock::now() - start >= limit)
            return DIMSE_NODATAAVAILABLE;
    }
}

void RetrieveScu::reportProgress(const RetrieveResponse* response) const
{
    if (!progress || response == nullptr)
        return;
    const std::uint64_t done = std::uint64_t(response->m_numberOfCompletedSubops) +
                               response->m_numberOfFailedSubops + response->m_numberOfWarningSubops;
    progress(done, done + response->m_numberOfRemainingSubops);
}

OFCondition RetrieveScu::sendMOVERequest(const T_ASC_PresentationContextID presID,
                                         const OFString& moveDestinationAETitle, DcmDataset* dataset,
                                         OFList<RetrieveResponse*>* responses)
{
    if (!isConnected())
        return DIMSE_ILLEGALASSOCIATION;
    if (dataset == nullptr)
        return DIMSE_NULLKEY;
    OFString abstractSyntax;
    OFString transferSyntax;
    findPresentationContext(presID, abstractSyntax, transferSyntax);
    if (abstractSyntax.empty() || transferSyntax.empty())
        return DIMSE_NOVALIDPRESENTATIONCONTEXTID;

    T_DIMSE_Message msg;
    std::memset(&msg, 0, sizeof msg);
    msg.CommandField = DIMSE_C_MOVE_RQ;
    T_DIMSE_C_MoveRQ& req = msg.msg.CMoveRQ;
    req.MessageID = ++messageId_;
    req.DataSetType = DIMSE_DATASET_PRESENT;
    req.Priority = DIMSE_PRIORITY_MEDIUM;
    OFStandard::strlcpy(req.AffectedSOPClassUID, abstractSyntax.c_str(), sizeof req.AffectedSOPClassUID);
    OFStandard::strlcpy(req.MoveDestination, moveDestinationAETitle.substr(0, 16).c_str(),
                        sizeof req.MoveDestination);
    OFCondition cond = sendDIMSEMessage(presID, &msg, dataset);
    if (cond.bad())
        return cond;

    for (;;) {
        T_DIMSE_Message rsp;
        std::memset(&rsp, 0, sizeof rsp);
        DcmDataset* statusDetail = nullptr;
        T_ASC_PresentationContextID pcid = presID;
        cond = receiveCommand(&pcid, &rsp, &statusDetail);
        if (cond.bad()) {
            delete statusDetail;
            return cond;
        }
        if (rsp.CommandField != DIMSE_C_MOVE_RSP) {
            delete statusDetail;
            return DIMSE_BADCOMMANDTYPE;
        }
        auto response = std::make_unique<RetrieveResponse>();
        const T_DIMSE_C_MoveRSP& m = rsp.msg.CMoveRSP;
        response->m_messageIDRespondedTo = m.MessageIDBeingRespondedTo;
        response->m_affectedSOPClassUID = m.AffectedSOPClassUID;
        response->m_status = m.DimseStatus;
        response->m_numberOfRemainingSubops = m.NumberOfRemainingSubOperations;
        response->m_numberOfCompletedSubops = m.NumberOfCompletedSubOperations;
        response->m_numberOfFailedSubops = m.NumberOfFailedSubOperations;
        response->m_numberOfWarningSubops = m.NumberOfWarningSubOperations;
        response->m_statusDetail = statusDetail;
        if (m.DataSetType != DIMSE_DATASET_NULL) {
            DcmDataset* rspDataset = nullptr;
            cond = receiveDIMSEDataset(&pcid, &rspDataset);
            if (cond.bad())
                return cond;
            response->m_dataset = rspDataset;
        }
        OFBool wait = OFFalse;
        cond = handleMOVEResponse(presID, response.get(), wait);
        if (cond.good() && responses != nullptr)
            responses->push_back(response.release());
        if (!wait || cond.bad())
            return cond;
    }
}

OFCondition RetrieveScu::handleMOVEResponse(const T_ASC_PresentationContextID presID,
                                            RetrieveResponse* response, OFBool& waitForNextResponse)
{
    reportProgress(response);
    const OFCondition cond = DcmSCU::handleMOVEResponse(presID, response, waitForNextResponse);
    if (isCancelled(cancel))
        waitForNextResponse = OFFalse;
    return cond;
}

OFCondition RetrieveScu::handleCGETResponse(const T_ASC_PresentationContextID presID,
                                            RetrieveResponse* response, OFBool& continueCGETSession)
{
    reportProgress(response);
    const OFCondition cond = DcmSCU::handleCGETResponse(presID, response, continueCGETSession);
    if (isCancelled(cancel))
        continueCGETSession = OFFalse;
    return cond;
}

OFCondition RetrieveScu::handleCGETSession(const T_ASC_PresentationContextID presID, DcmDataset* dataset,
                                           OFList<RetrieveResponse*>* responses)
{
    if (getStorageMode() != DCMSCU_STORAGE_DISK)
        return DcmSCU::handleCGETSession(presID, dataset, responses);
    OFCondition result = EC_Normal;
    OFBool continueSession = OFTrue;
    while (continueSession) {
        T_DIMSE_Message rsp;
        std::memset(&rsp, 0, sizeof rsp);
        DcmDataset* statusDetail = nullptr;
        T_ASC_PresentationContextID pcid = 0;
        result = receiveCommand(&pcid, &rsp, &statusDetail);
        if (result.bad()) {
            delete statusDetail;
            break;
        }
        if (rsp.CommandField == DIMSE_C_GET_RSP) {
            auto response = std::make_unique<RetrieveResponse>();
            const T_DIMSE_C_GetRSP& g = rsp.msg.CGetRSP;
            response->m_messageIDRespondedTo = g.MessageIDBeingRespondedTo;
            response->m_affectedSOPClassUID = g.AffectedSOPClassUID;
            response->m_status = g.DimseStatus;
            response->m_numberOfRemainingSubops = g.NumberOfRemainingSubOperations;
            response->m_numberOfCompletedSubops = g.NumberOfCompletedSubOperations;
            response->m_numberOfFailedSubops = g.NumberOfFailedSubOperations;
            response->m_numberOfWarningSubops = g.NumberOfWarningSubOperations;
            response->m_statusDetail = statusDetail;
            if (handleCGETResponse(pcid, response.get(), continueSession).good() && responses != nullptr)
                responses->push_back(response.release());
        } else if (rsp.CommandField == DIMSE_C_STORE_RQ) {
            delete statusDetail;
            Uint16 status = STATUS_Success;
            DcmDataset* object = nullptr;
            if (receiveDIMSEDataset(&pcid, &object).bad()) {
                delete object;
                status = STATUS_STORE_Error_CannotUnderstand;
                continueSession = OFFalse;
            } else if (handleSTORERequest(pcid, object, continueSession, status).bad()) {
                continueSession = OFFalse;
            }
            result = sendSTOREResponse(pcid, status, rsp.msg.CStoreRQ);
            if (result.bad())
                continueSession = OFFalse;
        } else {
            delete statusDetail;
            result = DIMSE_BADCOMMANDTYPE;
            continueSession = OFFalse;
        }
    }
    return result;
}

OFString RetrieveScu::createStorageFilename(DcmDataset* dataset)
{
    OFString sopClass;
    OFString sopInstance;
    dataset->findAndGetOFString(DCM_SOPClassUID, sopClass);
    dataset->findAndGetOFString(DCM_SOPInstanceUID, sopInstance);
    if (sopClass.empty() || sopInstance.empty())
        return "";
    return uniqueFileName(storageFolder, storageStem(sopClass.c_str(), sopInstance.c_str()), ".dcm").c_str();
}

OFCondition RetrieveScu::handleSTORERequest(const T_ASC_PresentationContextID, DcmDataset* incomingObject,
                                            OFBool& continueCGETSession, Uint16& cStoreReturnStatus)
{
    if (incomingObject == nullptr)
        return DIMSE_NULLKEY;
    const OFString filename = createStorageFilename(incomingObject);
    if (filename.empty()) {
        // This object is unusable; the others may still be fine.
        delete incomingObject;
        cStoreReturnStatus = STATUS_STORE_Error_DataSetDoesNotMatchSOPClass;
        return EC_Normal;
    }
    DcmFileFormat file(incomingObject, OFFalse); // takes ownership
    std::string why;
    if (!detail::writeFileChecked(file, filename.c_str(), why)) {
        localStoreError = why;
        cStoreReturnStatus = STATUS_STORE_Refused_OutOfResources;
        return EC_InternalError;
    }
    storedFiles.emplace_back(filename.c_str());
    cStoreReturnStatus = STATUS_Success;
    if (isCancelled(cancel))
        continueCGETSession = OFFalse;
    return EC_Normal;
}

// A new private folder for one C-GET, so that its names can never meet the
// files of another retrieve or of the library.
fs::path makeAttemptFolder(const fs::path& folder, std::string& error)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string pattern = (folder / "cget-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "Não foi possível criar a pasta de destino das imagens (" + folder.string() + ").";
        return {};
    }
    return pattern;
}

void removeIfEmpty(const fs::path& dir)
{
    std::error_code ec;
    if (!dir.empty() && fs::is_empty(dir, ec))
        fs::remove(dir, ec);
}

} // namespace

std::vector<std::pair<std::string, std::vector<std::string>>> getStorageContexts(const std::string& key)
{
    SyntaxPlan plan = planFor(key);
    const std::size_t mainCount = std::size(kMainClasses);
    std::size_t companions = std::size(kCompanions);
    // Room for the companions first: drop the rarest compressed contexts of
    // the main classes while everything does not fit.
    for (const char* drop : kDropOrder) {
        if (mainCount * (plan.compressed.size() + 1) + companions <= kStorageContextBudget)
            break;
        const auto it = std::find(plan.compressed.begin(), plan.compressed.end(), drop);
        if (it != plan.compressed.end())
            plan.compressed.erase(it);
    }
    const std::size_t mainContexts = mainCount * (plan.compressed.size() + 1);
    companions = std::min(companions, kStorageContextBudget - std::min(mainContexts, kStorageContextBudget));

    std::vector<std::pair<std::string, std::vector<std::string>>> contexts;
    std::set<std::string> offered;
    for (const char* sopClass : kMainClasses) {
        for (const std::string& syntax : plan.compressed)
            contexts.push_back({sopClass, {syntax}});
        contexts.push_back({sopClass, plan.base});
        offered.insert(sopClass);
    }
    for (std::size_t i = 0; i < companions; ++i) {
        contexts.push_back({kCompanions[i].uid, kCompanions[i].image ? plan.others : plan.base});
        offered.insert(kCompanions[i].uid);
    }
    for (int i = 0; i < numberOfDcmShortSCUStorageSOPClassUIDs && contexts.size() < kStorageContextBudget;
         ++i) {
        const char* uid = dcmShortSCUStorageSOPClassUIDs[i];
        if (uid != nullptr && offered.insert(uid).second)
            contexts.push_back({uid, plan.others});
    }
    return contexts;
}

Result retrieve(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                const std::string& seriesInstanceUid, const fs::path& folder, const Progress& progress,
                std::vector<fs::path>* files, CancelFlag cancel)
{
    if (files != nullptr)
        files->clear();
    const bool useGet = node.useGet;
    const char* sopClass = useGet ? UID_GETStudyRootQueryRetrieveInformationModel
                                  : UID_MOVEStudyRootQueryRetrieveInformationModel;
    RetrieveScu scu;
    setupScu(scu, local, node);
    scu.addPresentationContext(sopClass, transferSyntaxes(false));
    scu.progress = progress;
    scu.cancel = cancel;

    fs::path attemptFolder;
    if (useGet) {
        std::string error;
        attemptFolder = makeAttemptFolder(folder, error);
        if (attemptFolder.empty())
            return {false, error, {}};
        scu.storageFolder = attemptFolder;
        scu.setStorageDir(attemptFolder.c_str());
        scu.setStorageMode(DCMSCU_STORAGE_DISK);
        for (const auto& [storageClass, syntaxes] : getStorageContexts(node.transferSyntax))
            scu.addPresentationContext(storageClass.c_str(), toOfList(syntaxes), ASC_SC_ROLE_SCP);
    }

    Result connected = connect(scu);
    if (!connected.ok) {
        removeIfEmpty(attemptFolder);
        return connected;
    }
    const T_ASC_PresentationContextID presId = scu.findPresentationContextID(sopClass, "");
    if (presId == 0) {
        scu.releaseAssociation();
        removeIfEmpty(attemptFolder);
        return {false,
                useGet ? "O servidor não aceita C-GET; tente C-MOVE." : "O servidor não aceita C-MOVE.",
                {}};
    }

    DcmDataset id;
    id.putAndInsertString(DCM_QueryRetrieveLevel, seriesInstanceUid.empty() ? "STUDY" : "SERIES");
    id.putAndInsertString(DCM_StudyInstanceUID, studyInstanceUid.c_str());
    if (!seriesInstanceUid.empty())
        id.putAndInsertString(DCM_SeriesInstanceUID, seriesInstanceUid.c_str());

    OFList<RetrieveResponse*> responses;
    const OFCondition cond =
        useGet ? scu.sendCGETRequest(presId, &id, &responses)
               : scu.sendMOVERequest(presId, cleanAeTitle(local.aeTitle).c_str(), &id, &responses);
    if (isCancelled(cancel) || !scu.localStoreError.empty() || cond.bad())
        scu.abortAssociation();
    else
        scu.releaseAssociation();

    Uint16 status = 0;
    Uint16 completed = 0;
    Uint16 failed = 0;
    if (!responses.empty()) {
        const RetrieveResponse* last = responses.back();
        status = last->m_status;
        completed = last->m_numberOfCompletedSubops;
        failed = last->m_numberOfFailedSubops;
    }
    for (RetrieveResponse* r : responses)
        delete r;
    if (files != nullptr)
        *files = scu.storedFiles;
    removeIfEmpty(attemptFolder);

    if (isCancelled(cancel))
        return {false, "Download cancelado.", {}};
    // Our own disk refused an object: say so instead of blaming the server.
    if (!scu.localStoreError.empty())
        return {false,
                "Falha ao gravar as imagens recebidas em " + folder.string() + " (" + scu.localStoreError +
                    "); " + std::to_string(scu.storedFiles.size()) + " imagem(ns) gravada(s).",
                {}};
    if (cond.bad())
        return {false, "Falha no download: " + conditionText(cond), {}};
    if (status == 0xA801)
        return {false,
                "O servidor não conhece o nosso AE title (" + cleanAeTitle(local.aeTitle) +
                    ") como destino de C-MOVE. Cadastre-o no PACS ou use C-GET.",
                {}};
    if (failed > 0 && completed == 0)
        return {
            false, "O servidor não conseguiu enviar as imagens (" + std::to_string(failed) + " falhas).", {}};
    const std::string description = statusText(status);
    if (!description.empty() && completed == 0)
        return {false, "O servidor não fez o download: " + description, {}};
    std::string message = std::to_string(completed) + " imagem(ns) recebida(s)";
    if (failed > 0)
        message += ", " + std::to_string(failed) + " falha(s)";
    return {true, message, {}};
}

Result retrieveSeries(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                      const std::string& seriesInstanceUid, const fs::path& folder, const Progress& progress,
                      std::vector<fs::path>* files, CancelFlag cancel)
{
    if (seriesInstanceUid.empty()) {
        if (files != nullptr)
            files->clear();
        return {false, "Série sem identificador.", {}};
    }
    return retrieve(local, node, studyInstanceUid, seriesInstanceUid, folder, progress, files, cancel);
}

Result retrieveStudy(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                     const fs::path& folder, const Progress& progress, std::vector<fs::path>* files,
                     CancelFlag cancel)
{
    std::int32_t expected = 0;
    {
        StudyQuery query;
        query.studyInstanceUid = studyInstanceUid;
        std::vector<RemoteStudy> studies;
        if (findStudies(local, node, query, studies).ok) {
            for (const RemoteStudy& s : studies) {
                if (s.studyInstanceUid == studyInstanceUid)
                    expected = std::max(expected, s.imageCount);
            }
        }
    }

    std::set<std::string> instances;
    std::vector<fs::path> kept;
    std::size_t discarded = 0;
    Result last;
    int attempts = 0;
    std::error_code ec;
    do {
        std::vector<fs::path> got;
        last = retrieve(local, node, studyInstanceUid, {}, folder, progress, &got, cancel);
        ++attempts;
        if (isCancelled(cancel)) {
            // Not checked and not handed over: nothing would ever import
            // them, so this attempt's own files go.
            for (const fs::path& f : got)
                fs::remove(f, ec);
            if (!got.empty())
                removeIfEmpty(got.front().parent_path());
            break;
        }
        // Every file checked here was created new by this attempt, in its
        // own folder: deleting one never touches the library.
        for (const fs::path& f : got) {
            DcmFileFormat file;
            OFString study;
            OFString sop;
            const bool readable =
                file.loadFile(f.c_str(), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect).good();
            if (!readable || file.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, study).bad() ||
                study.empty() || study != studyInstanceUid.c_str()) {
                fs::remove(f, ec);
                ++discarded;
                continue;
            }
            file.getDataset()->findAndGetOFString(DCM_SOPInstanceUID, sop);
            if (instances.insert(sop.c_str()).second)
                kept.push_back(f);
            else
                fs::remove(f, ec); // a second copy of an object already kept
        }
        if (!got.empty())
            removeIfEmpty(got.front().parent_path());
    } while (node.useGet && last.ok && expected > 0 &&
             instances.size() < static_cast<std::size_t>(expected) && attempts < 3);

    if (files != nullptr)
        *files = kept;
    if (node.useGet && last.ok && !isCancelled(cancel)) {
        const std::size_t n = instances.size();
        last.message = std::to_string(n) + " imagem(ns) recebida(s)";
        if (expected > 0 && n < static_cast<std::size_t>(expected)) {
            last.message =
                "Download incompleto: " + std::to_string(n) + " de " + std::to_string(expected) + " imagens";
            last.ok = n > 0;
        }
        if (discarded > 0)
            last.message += " (" + std::to_string(discarded) + " de outro estudo descartada(s))";
    }
    return last;
}

} // namespace qd::net
