// C-STORE sending: plain and converting sends.
#include "net/store.h"

#include "dicom/open_image.h"
#include "net/association.h"
#include "net/send_syntax.h"
#include "net/send_temp_dir.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmnet/cond.h>
#include <dcmtk/dcmnet/dstorscu.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace qd::net {

namespace {

class StoreScu : public DcmStorageSCU
{
public:
    Progress progress;
    CancelFlag cancel = nullptr;
    std::uint64_t instanceCount = 0;
    std::uint64_t sentCount = 0;
    std::uint64_t acceptedCount = 0;
    std::uint64_t failedCount = 0;
    std::uint16_t firstFailureStatus = 0;
    std::set<std::string> acceptedFiles;
    std::set<std::string> decompressedFiles;
    std::set<std::string> notSentFiles;

protected:
    void notifySOPInstanceSent(const TransferEntry& entry) override
    {
        ++sentCount;
        const std::string name =
            entry.Filename.getCharPointer() != nullptr ? entry.Filename.getCharPointer() : "";
        const Uint16 status = entry.ResponseStatusCode;
        if (!entry.RequestSent) {
            notSentFiles.insert(name);
            ++failedCount;
            if (firstFailureStatus == 0)
                firstFailureStatus = 0xFFFF;
        } else if (status != 0x0000 && (status & 0xF000) != 0xB000) {
            ++failedCount;
            if (firstFailureStatus == 0)
                firstFailureStatus = status;
        } else {
            ++acceptedCount;
            acceptedFiles.insert(name);
            if (entry.NetworkTransferSyntax != EXS_Unknown &&
                entry.TransferSyntaxUID != DcmXfer(entry.NetworkTransferSyntax).getXferID())
                decompressedFiles.insert(name);
        }
        if (progress)
            progress(sentCount, instanceCount);
    }

    OFBool shouldStopAfterCurrentSOPInstance() override { return isCancelled(cancel); }
};

std::string hex4(std::uint16_t value)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value));
    return digits;
}

void appendMatching(const std::vector<fs::path>& files, const std::set<std::string>& names,
                    std::vector<fs::path>* out)
{
    if (out == nullptr)
        return;
    for (const fs::path& f : files) {
        if (names.count(f.string()))
            out->push_back(f);
    }
}

Result storeBatch(const LocalAe& local, const Node& node, const std::vector<fs::path>& files,
                  const Progress& progress, CancelFlag cancel, std::vector<fs::path>* accepted,
                  std::vector<fs::path>* decompressed, std::vector<fs::path>* notSent)
{
    if (files.empty())
        return {false, "Nada para enviar.", {}};
    if (node.host.empty() || node.aeTitle.empty())
        return {false,
                node.name + ": sem AE title ou endereço para enviar por C-STORE (servidor só DICOMweb?).",
                {}};

    qd::dicom::registerCodecs();
    StoreScu scu;
    setupScu(scu, local, node);
    scu.progress = progress;
    scu.cancel = cancel;
    scu.setDecompressionMode(DcmStorageSCU::DM_losslessOnly);
    scu.setDatasetConversionMode(OFTrue);
    scu.setHaltOnUnsuccessfulStoreMode(OFFalse);
    // A file that turns out unreadable when its turn comes must not stop the
    // files after it.
    scu.setHaltOnInvalidFileMode(OFFalse);
    for (const fs::path& f : files)
        scu.addDicomFile(f.c_str(), ERM_fileOnly, OFFalse);
    scu.instanceCount = scu.getNumberOfSOPInstances();

    OFCondition cond = scu.addPresentationContexts();
    if (cond.bad())
        return {false, "Arquivos inválidos para envio: " + conditionText(cond), {}};
    cond = scu.initNetwork();
    if (cond.bad())
        return {false, "Falha ao iniciar a rede: " + conditionText(cond), {}};
    cond = scu.negotiateAssociation();
    if (cond.bad()) {
        if (notSent != nullptr && cond == NET_EC_NoAcceptablePresentationContexts)
            notSent->insert(notSent->end(), files.begin(), files.end());
        return associationFailure(cond);
    }
    cond = scu.sendSOPInstances();
    scu.releaseAssociation();
    // Instances that found no room in the first association's contexts go in
    // further associations.
    while (!isCancelled(cancel) && cond.good()) {
        cond = scu.addPresentationContexts();
        if (cond.bad())
            break;
        cond = scu.negotiateAssociation();
        if (cond.bad())
            break;
        cond = scu.sendSOPInstances();
        scu.releaseAssociation();
    }

    appendMatching(files, scu.acceptedFiles, accepted);
    appendMatching(files, scu.decompressedFiles, decompressed);
    appendMatching(files, scu.notSentFiles, notSent);

    if (isCancelled(cancel))
        return {false, "Envio cancelado.", {}};
    // Every file given counts, also those the toolkit would not even queue:
    // a send is complete only when all of them were accepted.
    const std::uint64_t count = files.size();
    const bool networkFailure = cond.bad() && cond != NET_EC_NoPresentationContextsDefined;
    if (scu.acceptedCount == 0 && networkFailure)
        return {false, "Falha no envio: " + conditionText(cond), {}};
    const std::uint64_t refused = count - std::min(count, scu.acceptedCount);
    if (refused == 0) {
        if (progress)
            progress(count, count);
        return {true, "Envio concluído: " + std::to_string(count) + " arquivo(s)", {}};
    }
    std::string reason;
    if (networkFailure) {
        reason = "a conexão foi interrompida (" + conditionText(cond) + ")";
    } else if (scu.failedCount > 0) {
        const std::uint16_t status = scu.firstFailureStatus;
        if (status == 0 || status == 0xFFFF)
            reason = "o servidor não aceita esse tipo de imagem";
        else if ((status >> 8) == 0xA7)
            reason = "sem espaço ou recursos no servidor (status 0x" + hex4(status) + ")";
        else
            reason = "recusada(s) pelo servidor (status 0x" + hex4(status) + ")";
    } else {
        reason = "arquivo(s) ilegível(eis) ou sem cabeçalho DICOM";
    }
    return {false,
            "Envio incompleto: " + std::to_string(scu.acceptedCount) + " de " + std::to_string(count) +
                " imagem(ns) aceita(s); " + std::to_string(refused) + " não: " + reason,
            {}};
}

constexpr std::size_t kBatchFiles = 100;
constexpr std::uintmax_t kBatchBytes = 536870911; // 2^29 - 1

} // namespace

Result storeFiles(const LocalAe& local, const Node& node, const std::vector<fs::path>& files,
                  const Progress& progress, CancelFlag cancel, std::vector<fs::path>* accepted,
                  SendNotes* notes)
{
    const SendSyntax* row = findSendSyntax(node.sendSyntax);
    fs::path tempPath;
    if (row != nullptr && row->encodable && !files.empty() && !node.host.empty() && !node.aeTitle.empty())
        tempPath = makeSendTempDir();
    if (tempPath.empty())
        return storeBatch(local, node, files, progress, cancel, accepted, nullptr, nullptr);

    const SendTempDir temp(tempPath);
    SendNotes sendNotes;
    sendNotes.syntaxLabel = row->label;
    const std::size_t total = files.size();
    std::size_t reported = 0;
    std::size_t acceptedSoFar = 0;
    Result lastFailure{true, {}, {}};
    bool firstBatch = true;
    std::size_t start = 0;
    const auto report = [&](std::size_t n) {
        const std::size_t m = std::min(total, n);
        if (m > reported) {
            reported = m;
            if (progress)
                progress(m, total);
        }
    };

    while (start < total && !isCancelled(cancel)) {
        std::vector<fs::path> batch;
        std::map<std::string, fs::path> copyOf; // converted copy -> caller's file
        std::uintmax_t queuedBytes = 0;
        std::size_t end = start;
        bool abandoned = false;
        for (; end < total; ++end) {
            if (batch.size() >= kBatchFiles || queuedBytes > kBatchBytes)
                break;
            if (isCancelled(cancel)) {
                abandoned = true;
                break;
            }
            const fs::path& source = files[end];
            const fs::path copy = tempPath / (std::to_string(end) + ".dcm");
            fs::path queued = source;
            switch (transcodeForSend(source, *row, copy, nullptr)) {
            case TranscodeOutcome::converted:
                ++sendNotes.converted;
                queued = copy;
                copyOf[copy.string()] = source;
                break;
            case TranscodeOutcome::alreadyInSyntax:
                break;
            case TranscodeOutcome::keptLossy:
                ++sendNotes.keptLossy;
                break;
            case TranscodeOutcome::failed:
                ++sendNotes.notConverted;
                break;
            case TranscodeOutcome::noPixelData:
                if (row->lossy)
                    ++sendNotes.nonImageAsStored;
                break;
            }
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(queued, ec);
            queuedBytes += ec ? 0 : size;
            batch.push_back(queued);
        }
        if (abandoned || isCancelled(cancel))
            break;

        const std::size_t batchStart = start;
        const Progress batchProgress = [&](std::uint64_t done, std::uint64_t) { report(batchStart + done); };
        std::vector<fs::path> acceptedList;
        std::vector<fs::path> decompressedList;
        std::vector<fs::path> notSentList;
        Result batchResult = storeBatch(local, node, batch, batchProgress, cancel, &acceptedList,
                                        &decompressedList, &notSentList);

        const auto original = [&](const fs::path& p) {
            const auto it = copyOf.find(p.string());
            return it == copyOf.end() ? p : it->second;
        };
        if (row->compressed) {
            for (const fs::path& p : decompressedList) {
                if (copyOf.count(p.string()))
                    ++sendNotes.sentUncompressed;
            }
        }
        std::vector<fs::path> retry;
        for (const fs::path& p : notSentList) {
            if (copyOf.count(p.string()))
                retry.push_back(copyOf[p.string()]);
        }
        std::vector<fs::path> batchAccepted;
        for (const fs::path& p : acceptedList)
            batchAccepted.push_back(original(p));

        if (!retry.empty() && !isCancelled(cancel)) {
            std::vector<fs::path> acceptedAgain;
            const Result again =
                storeBatch(local, node, retry, batchProgress, cancel, &acceptedAgain, nullptr, nullptr);
            sendNotes.resentAsStored += acceptedAgain.size();
            batchAccepted.insert(batchAccepted.end(), acceptedAgain.begin(), acceptedAgain.end());
            if (batchAccepted.size() == batch.size())
                batchResult = {true, {}, {}};
            else if (!again.ok)
                batchResult = again;
        }
        for (const auto& [copy, source] : copyOf) {
            std::error_code ec;
            fs::remove(copy, ec);
        }
        if (accepted != nullptr)
            accepted->insert(accepted->end(), batchAccepted.begin(), batchAccepted.end());
        report(end);
        acceptedSoFar += batchAccepted.size();
        if (!batchResult.ok) {
            lastFailure = batchResult;
            if (firstBatch && acceptedSoFar == 0)
                break;
        }
        firstBatch = false;
        start = end;
    }

    if (notes != nullptr)
        *notes = sendNotes;
    if (isCancelled(cancel))
        return {false, "Envio cancelado.", {}};
    if (acceptedSoFar == total) {
        report(total);
        return {true, "Envio concluído: " + std::to_string(total) + " arquivo(s)", {}};
    }
    if (acceptedSoFar == 0)
        return lastFailure.ok ? Result{false, "Falha no envio.", {}} : lastFailure;
    std::string reason = lastFailure.message;
    if (reason.rfind("Envio incompleto", 0) == 0) {
        const auto cut = reason.find("; ");
        if (cut != std::string::npos)
            reason = reason.substr(cut + 2);
    }
    if (reason.empty())
        reason = "o servidor recusou as outras";
    return {false,
            "Envio incompleto: " + std::to_string(acceptedSoFar) + " de " + std::to_string(total) +
                " imagem(ns) aceita(s); " + reason,
            {}};
}

} // namespace qd::net
