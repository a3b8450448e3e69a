// The storage listener on DCMTK's storage provider.
#include "net/listener.h"

#include "net/association.h"
#include "net/checked_write.h"
#include "net/received_journal.h"
#include "net/storage_names.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/dcmnet/dstorscp.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qd::net {

class ListenerScp : public DcmStorageSCP
{
public:
    std::atomic<bool> stop{false};
    ListenerBatch callback;
    mutable std::mutex batchLock;
    mutable std::vector<fs::path> pending;
    std::thread thread;
    std::atomic<bool> running{false};

    std::string ownAeTitle;
    fs::path folder;
    ListenerAccess access;

protected:
    void notifyAssociationRequest(const T_ASC_Parameters& params, DcmSCPActionType& desiredAction) override;
    OFBool checkCalledAETitleAccepted(const OFString& calledAE) override;
    OFBool checkCallingAETitleAccepted(const OFString& callingAE) override;
    OFCondition handleIncomingCommand(T_DIMSE_Message* incomingMsg,
                                      const DcmPresentationContextInfo& presInfo) override;
    Uint16 checkAndProcessSTORERequest(const T_DIMSE_C_StoreRQ& reqMessage,
                                       DcmFileFormat& fileformat) override;
    OFCondition generateDirAndFilename(OFString& filename, OFString& directoryName, OFString& sopClassUID,
                                       OFString& sopInstanceUID, DcmDataset* dataset) override;
    void notifyInstanceStored(const OFString& filename, const OFString& sopClassUID,
                              const OFString& sopInstanceUID, DcmDataset* dataset) const override;
    void notifyAssociationTermination() override;
    OFBool stopAfterCurrentAssociation() override { return stop.load(); }
    OFBool stopAfterConnectionTimeout() override { return stop.load(); }

private:
    bool peerAllowed(const std::string& callingAe) const;
    void refuse(const std::string& why) const;

    std::string peerAddress_; // of the association being negotiated
    std::string callingAe_;
};

struct ListenerSlot
{
    static ListenerScp*& of(ListenerHandle& handle) { return handle.listener_; }
    static ListenerScp* of(const ListenerHandle& handle) { return handle.listener_; }
};

namespace {

std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    text.erase(0, first);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The address part of "a.b.c.d" or "a.b.c.d:port".
std::string addressOnly(const std::string& presentationAddress)
{
    const auto colon = presentationAddress.find(':');
    if (colon != std::string::npos && presentationAddress.find(':', colon + 1) == std::string::npos)
        return presentationAddress.substr(0, colon);
    return presentationAddress;
}

// Numeric addresses of a host name (or the literal itself).
std::set<std::string> addressesOf(const std::string& host)
{
    std::set<std::string> out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0)
        return out;
    for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        if (::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
            out.insert(text);
    }
    ::freeaddrinfo(list);
    return out;
}

bool isDate(const std::string& text)
{
    if (text.size() != 8)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// Probes the port the way the listener will bind it; 0 when it is free.
int probePort(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0; // no probe possible: the listen call reports problems
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    int failure = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0)
        failure = errno;
    ::close(fd);
    return failure;
}

std::string portFailureText(int port, int error)
{
    const std::string p = std::to_string(port);
    if (error == EACCES)
        return "o sistema não permite usar a porta " + p +
               " (reservada por outro programa ou bloqueada pelo sistema); escolha outra porta em "
               "Configurar...";
    if (error == EADDRINUSE)
        return "a porta " + p + " já está em uso por outro programa ou por outra janela do Orvane Pro";
    return "a porta " + p + " não pôde ser aberta (erro " + std::to_string(error) + " do sistema)";
}

// The receive folder exists and takes new files.
bool folderUsable(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void stopAndJoin(ListenerScp& scp)
{
    scp.stop.store(true);
    if (scp.thread.joinable())
        scp.thread.join();
    scp.running.store(false);
}

} // namespace

void ListenerScp::notifyAssociationRequest(const T_ASC_Parameters& params, DcmSCPActionType& desiredAction)
{
    peerAddress_ = addressOnly(params.DULparams.callingPresentationAddress);
    callingAe_ = trimmed(params.DULparams.callingAPTitle);
    DcmStorageSCP::notifyAssociationRequest(params, desiredAction);
}

void ListenerScp::refuse(const std::string& why) const
{
    if (access.refused)
        access.refused("Associação recusada de " + callingAe_ + " (" + peerAddress_ + "): " + why);
}

OFBool ListenerScp::checkCalledAETitleAccepted(const OFString& calledAE)
{
    if (trimmed(calledAE.c_str()) == ownAeTitle)
        return OFTrue;
    refuse("chamou o AE title " + trimmed(calledAE.c_str()) + ", não " + ownAeTitle);
    return OFFalse;
}

bool ListenerScp::peerAllowed(const std::string& callingAe) const
{
    if (access.peers.empty())
        return true;
    for (const AllowedPeer& peer : access.peers) {
        if (cleanAeTitle(peer.aeTitle) != callingAe)
            continue;
        const std::string host = trimmed(peer.host);
        if (host.empty() || host == peerAddress_)
            return true;
        if (addressesOf(host).count(peerAddress_))
            return true;
    }
    return false;
}

OFBool ListenerScp::checkCallingAETitleAccepted(const OFString& callingAE)
{
    if (peerAllowed(trimmed(callingAE.c_str())))
        return OFTrue;
    refuse("estação não autorizada a enviar");
    return OFFalse;
}

OFCondition ListenerScp::handleIncomingCommand(T_DIMSE_Message* incomingMsg,
                                               const DcmPresentationContextInfo& presInfo)
{
    // A stop ends the association between two objects instead of waiting
    // for the sender to finish the whole study.
    if (stop.load())
        return NET_EC_StopAfterAssociation;
    return DcmStorageSCP::handleIncomingCommand(incomingMsg, presInfo);
}

OFCondition ListenerScp::generateDirAndFilename(OFString& filename, OFString& directoryName,
                                                OFString& sopClassUID, OFString& sopInstanceUID,
                                                DcmDataset* dataset)
{
    if (dataset != nullptr) {
        if (sopClassUID.empty())
            dataset->findAndGetOFString(DCM_SOPClassUID, sopClassUID);
        if (sopInstanceUID.empty())
            dataset->findAndGetOFString(DCM_SOPInstanceUID, sopInstanceUID);
    }
    if (sopClassUID.empty())
        return NET_EC_InvalidSOPClassUID;
    if (sopInstanceUID.empty())
        return NET_EC_InvalidSOPInstanceUID;

    // Series Date sub-folders as the toolkit lays them out: data/YYYY/MM/DD,
    // or undef/<today> without a usable date.
    OFString seriesDate;
    if (dataset != nullptr)
        dataset->findAndGetOFString(DCM_SeriesDate, seriesDate);
    const std::string date = seriesDate.c_str();
    const fs::path dir = isDate(date)
                             ? folder / "data" / date.substr(0, 4) / date.substr(4, 2) / date.substr(6, 2)
                             : folder / "undef" / today();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return EC_CouldNotGenerateDirectoryName;

    const std::string stem = storageStem(sopClassUID.c_str(), sopInstanceUID.c_str());
    fs::path target = dir / (stem + ".dcm");
    // The same object sent again replaces its earlier copy; an object of
    // another study that carries the same UID never overwrites it.
    if (fs::exists(target, ec) && dataset != nullptr) {
        OFString incomingStudy;
        dataset->findAndGetOFString(DCM_StudyInstanceUID, incomingStudy);
        DcmFileFormat existing;
        OFString existingStudy;
        const bool readable =
            existing.loadFile(target.c_str(), EXS_Unknown, EGL_noChange, 256).good() &&
            existing.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, existingStudy).good();
        if (!readable || existingStudy != incomingStudy)
            target = uniqueFileName(dir, stem, ".dcm");
    }
    directoryName = dir.c_str();
    filename = target.c_str();
    return EC_Normal;
}

Uint16 ListenerScp::checkAndProcessSTORERequest(const T_DIMSE_C_StoreRQ& reqMessage,
                                                DcmFileFormat& fileformat)
{
    DcmDataset* dataset = fileformat.getDataset();
    if (dataset == nullptr || dataset->isEmpty())
        return STATUS_STORE_Error_CannotUnderstand;
    OFString filename;
    OFString directoryName;
    OFString sopClassUID = reqMessage.AffectedSOPClassUID;
    OFString sopInstanceUID = reqMessage.AffectedSOPInstanceUID;
    const OFCondition named =
        generateDirAndFilename(filename, directoryName, sopClassUID, sopInstanceUID, dataset);
    if (named == EC_CouldNotGenerateDirectoryName)
        return STATUS_STORE_Refused_OutOfResources;
    if (named.bad())
        return STATUS_STORE_Error_CannotUnderstand;

    // Written beside its final name and renamed into place, so a reader (or
    // an earlier copy being replaced) never sees a half-written file.
    const std::string finalName = filename.c_str();
    const std::string partName = finalName + ".part";
    std::error_code ec;
    std::string why;
    if (!detail::writeFileChecked(fileformat, partName, why))
        return STATUS_STORE_Refused_OutOfResources;
    fs::rename(partName, finalName, ec);
    if (ec) {
        fs::remove(partName, ec);
        return STATUS_STORE_Refused_OutOfResources;
    }
    // Listed before the sender hears of success: an acknowledged object is
    // imported even when this batch never reaches the importer.
    if (!appendReceivedFile(folder, finalName)) {
        fs::remove(finalName, ec);
        return STATUS_STORE_Refused_OutOfResources;
    }
    notifyInstanceStored(filename, sopClassUID, sopInstanceUID, dataset);
    return STATUS_Success;
}

void ListenerScp::notifyInstanceStored(const OFString& filename, const OFString&, const OFString&,
                                       DcmDataset*) const
{
    const std::lock_guard lock(batchLock);
    pending.emplace_back(filename.c_str());
}

void ListenerScp::notifyAssociationTermination()
{
    DcmStorageSCP::notifyAssociationTermination();
    std::vector<fs::path> batch;
    {
        const std::lock_guard lock(batchLock);
        batch.swap(pending);
    }
    if (!batch.empty() && callback)
        callback(std::move(batch));
}

ListenerHandle::~ListenerHandle()
{
    destroyListener(*this);
}

void createListener(ListenerHandle& handle)
{
    ListenerScp*& slot = ListenerSlot::of(handle);
    if (slot == nullptr)
        slot = new ListenerScp;
}

bool startListener(ListenerHandle& handle, const LocalAe& local, const fs::path& folder,
                   ListenerBatch callback, std::string* error, const ListenerAccess& access)
{
    prepareNetwork();
    ListenerScp*& slot = ListenerSlot::of(handle);
    if (slot != nullptr)
        stopAndJoin(*slot);
    auto* scp = new ListenerScp;
    delete slot;
    slot = scp;

    // A folder that cannot take files would refuse every object while the
    // listener looks healthy: say so now.
    if (!folderUsable(folder)) {
        if (error != nullptr)
            *error =
                "a pasta de recebidos \"" + folder.string() + "\" não pôde ser criada ou não aceita gravação";
        delete scp;
        slot = nullptr;
        return false;
    }
    scp->callback = std::move(callback);
    scp->ownAeTitle = cleanAeTitle(local.aeTitle);
    scp->folder = folder;
    scp->access = access;

    scp->setAETitle(scp->ownAeTitle.c_str());
    scp->setPort(static_cast<Uint16>(local.port));
    scp->setOutputDirectory(folder.c_str());
    scp->setDirectoryGenerationMode(DcmStorageSCP::DGM_SeriesDate);
    scp->setFilenameGenerationMode(DcmStorageSCP::FGM_SOPInstanceUID);
    scp->setFilenameExtension(".dcm");
    scp->setConnectionBlockingMode(DUL_NOBLOCK);
    scp->setConnectionTimeout(1);
    const Uint32 timeout = static_cast<Uint32>(std::max(1, local.timeout));
    scp->setACSETimeout(timeout);
    // Non-blocking DIMSE, so the time-out applies: a sender that goes silent
    // mid-association is dropped instead of holding the listener (and a stop)
    // for ever.
    scp->setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    scp->setDIMSETimeout(timeout);
    scp->setMaxReceivePDULength(kMaxReceivePdu);
    scp->setHostLookupEnabled(OFFalse);
    scp->setRespondWithCalledAETitle(OFFalse);
    scp->setVerbosePCMode(OFFalse);

    const OFList<OFString> syntaxes = transferSyntaxes(true);
    std::set<std::string> registered;
    const auto add = [&](const char* uid) {
        if (uid == nullptr || registered.size() >= 126 || registered.count(uid))
            return;
        registered.insert(uid);
        scp->addPresentationContext(uid, syntaxes, ASC_SC_ROLE_DEFAULT, "DEFAULT");
    };
    for (int i = 0; i < numberOfDcmLongSCUStorageSOPClassUIDs; ++i)
        add(dcmLongSCUStorageSOPClassUIDs[i]);
    for (int i = 0; i < numberOfDcmAllStorageSOPClassUIDs; ++i)
        add(dcmAllStorageSOPClassUIDs[i]);

    if (const int failure = probePort(local.port); failure != 0) {
        if (error != nullptr)
            *error = portFailureText(local.port, failure);
        delete scp;
        slot = nullptr;
        return false;
    }

    auto shared = std::make_shared<std::string>();
    scp->running.store(true);
    scp->thread = std::thread([scp, shared] {
        const OFCondition cond = scp->listen();
        if (cond.bad() && !scp->stop.load())
            *shared = conditionText(cond);
        scp->running.store(false);
    });
    for (int i = 0; i < 20 && scp->running.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (!scp->running.load()) {
        scp->thread.join();
        if (error != nullptr)
            *error = "a porta " + std::to_string(local.port) + " não pôde ser aberta (" + *shared + ")";
        return false;
    }
    return true;
}

void stopListener(ListenerHandle& handle)
{
    if (ListenerScp* scp = ListenerSlot::of(handle))
        stopAndJoin(*scp);
}

void destroyListener(ListenerHandle& handle)
{
    ListenerScp*& slot = ListenerSlot::of(handle);
    if (slot == nullptr)
        return;
    stopAndJoin(*slot);
    delete slot;
    slot = nullptr;
}

bool isListenerRunning(const ListenerHandle& handle)
{
    const ListenerScp* scp = ListenerSlot::of(handle);
    return scp != nullptr && scp->running.load();
}

bool listenerAcceptsAnyPeer(const ListenerHandle& handle)
{
    const ListenerScp* scp = ListenerSlot::of(handle);
    return scp != nullptr && scp->access.peers.empty();
}

std::string openListenerNotice()
{
    return "O receptor aceita imagens de qualquer estação: nenhuma origem autorizada está cadastrada.";
}

} // namespace qd::net
