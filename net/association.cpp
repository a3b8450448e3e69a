// Association set-up, failure texts and the verification service.
#include "net/association.h"

#include <dcmtk/dcmnet/cond.h>
#include <dcmtk/dcmnet/scu.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace qd::net {

namespace {

const char* const kUncompressed[] = {UID_LittleEndianExplicitTransferSyntax,
                                     UID_LittleEndianImplicitTransferSyntax,
                                     UID_BigEndianExplicitTransferSyntax};

const char* const kCompressed[] = {
    UID_JPEGProcess14SV1TransferSyntax, UID_JPEGProcess14TransferSyntax,
    UID_JPEGProcess1TransferSyntax,     UID_JPEGProcess2_4TransferSyntax,
    UID_JPEGLSLosslessTransferSyntax,   UID_JPEGLSLossyTransferSyntax,
    UID_RLELosslessTransferSyntax,      UID_JPEG2000LosslessOnlyTransferSyntax,
    UID_JPEG2000TransferSyntax,         UID_DeflatedExplicitVRLittleEndianTransferSyntax};

} // namespace

OFList<OFString> transferSyntaxes(bool full)
{
    OFList<OFString> list;
    if (full) {
        for (const char* uid : kCompressed)
            list.push_back(uid);
    }
    for (const char* uid : kUncompressed)
        list.push_back(uid);
    return list;
}

const std::vector<std::pair<std::string, std::string>>& transferSyntaxChoices()
{
    static const std::vector<std::pair<std::string, std::string>> choices{
        {"", "Igual ao DICOM"},
        {"explicit", "Explicit Little Endian"},
        {"implicit", "Implicit Little Endian"},
        {"jpegLossless", "JPEG Lossless"},
        {"jpegLsLossless", "JPEG-LS sem perdas"},
        {"jpeg2000Lossless", "JPEG 2000 sem perdas"},
        {"jpeg2000", "JPEG 2000"},
    };
    return choices;
}

std::string cleanAeTitle(std::string_view text)
{
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b <= 0x7E && c != '\\')
            out.push_back(c);
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    out.erase(0, first);
    if (out.size() > 16)
        out.resize(16);
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

void prepareNetwork()
{
    static std::once_flag once;
    std::call_once(once, [] { ::setenv("TCP_NODELAY", "1", 0); });
}

void setupScu(DcmSCU& scu, const LocalAe& local, const Node& node)
{
    prepareNetwork();
    scu.setAETitle(cleanAeTitle(node.localAeTitle.empty() ? local.aeTitle : node.localAeTitle).c_str());
    scu.setPeerAETitle(cleanAeTitle(node.aeTitle).c_str());
    scu.setPeerHostName(node.host.c_str());
    scu.setPeerPort(static_cast<Uint16>(node.port));
    const int timeout = std::max(1, local.timeout);
    scu.setACSETimeout(static_cast<Uint32>(timeout));
    scu.setDIMSETimeout(static_cast<Uint32>(timeout));
    scu.setConnectionTimeout(timeout);
    scu.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    scu.setMaxReceivePDULength(kMaxReceivePdu);
}

std::string conditionText(const OFCondition& condition)
{
    const char* text = condition.text();
    if (text == nullptr || *text == '\0')
        return "erro de rede";
    return text;
}

Result associationFailure(const OFCondition& condition)
{
    if (condition.module() == OFM_dcmnet && condition.code() == DULC_TCPINITERROR)
        return {false,
                "O servidor não respondeu: confira se está ligado e se o endereço e a porta estão certos.",
                {}};
    if (condition == DUL_ASSOCIATIONREJECTED)
        return {
            false,
            "O servidor recusou a conexão (o AE title nosso ou o dele não está cadastrado do outro lado).",
            {}};
    return {false, "O servidor recusou a conexão: " + conditionText(condition), {}};
}

Result connect(DcmSCU& scu)
{
    OFCondition cond = scu.initNetwork();
    if (cond.bad())
        return {false, "Falha ao iniciar a rede: " + conditionText(cond), {}};
    cond = scu.negotiateAssociation();
    if (cond.bad())
        return associationFailure(cond);
    return {true, {}, {}};
}

std::string statusText(std::uint16_t status)
{
    if (status == 0x0000 || status == 0xFF00 || status == 0xFF01 || (status & 0xF000) == 0xB000)
        return {};
    const char* description = nullptr;
    if (status == 0xFE00)
        description = "operação cancelada";
    else if ((status >> 8) == 0xA7)
        description = "servidor sem recursos";
    else if (status == 0xA801)
        description = "destino desconhecido para o servidor";
    else if ((status >> 8) == 0xA9)
        description = "pedido não aceito pelo servidor";
    else if ((status & 0xF000) == 0xC000)
        description = "o servidor não conseguiu processar o pedido";
    else
        description = "recusado pelo servidor";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(status));
    return std::string(description) + " (status 0x" + digits + ")";
}

Result echo(const LocalAe& local, const Node& node)
{
    DcmSCU scu;
    setupScu(scu, local, node);
    scu.addPresentationContext(UID_VerificationSOPClass, transferSyntaxes(false));
    const auto start = std::chrono::steady_clock::now();
    Result connected = connect(scu);
    if (!connected.ok)
        return connected;
    const OFCondition cond = scu.sendECHORequest(0);
    if (cond.bad()) {
        scu.abortAssociation();
        return {false, "O servidor não respondeu ao C-ECHO: " + conditionText(cond), {}};
    }
    scu.releaseAssociation();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return {true, "Conexão OK (" + std::to_string(ms) + " ms)", {}};
}

} // namespace qd::net
