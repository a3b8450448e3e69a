// Association set-up, failure and status texts, character sets of query
// identifiers and answers, and C-ECHO against real and misbehaving peers.
#include "net/association.h"
#include "net/dimse_text.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmnet/scu.h>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

using namespace qd::net;
using namespace qd::net::test;

TEST(NetStatusText, DescribesFailuresAndStaysEmptyOtherwise)
{
    const struct
    {
        std::uint16_t status;
        const char* text;
    } cases[] = {
        {0x0000, ""},
        {0xFF00, ""},
        {0xFF01, ""},
        {0xB000, ""},
        {0xB007, ""},
        {0xFE00, "operação cancelada (status 0xFE00)"},
        {0xA700, "servidor sem recursos (status 0xA700)"},
        {0xA801, "destino desconhecido para o servidor (status 0xA801)"},
        {0xA900, "pedido não aceito pelo servidor (status 0xA900)"},
        {0xC123, "o servidor não conseguiu processar o pedido (status 0xC123)"},
        {0x0122, "recusado pelo servidor (status 0x0122)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusText(c.status), c.text) << std::hex << c.status;
}

TEST(NetAeTitle, CleanedByBytesToSixteen)
{
    EXPECT_EQ(cleanAeTitle("  ORVANE  "), "ORVANE");
    EXPECT_EQ(cleanAeTitle("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOP");
    // Non-ASCII bytes and the backslash cannot travel in an AE title; what
    // is left still fits 16 bytes.
    EXPECT_EQ(cleanAeTitle("S\xC3\xA3O_PAULO_RADIOLOGIA"), "SO_PAULO_RADIOLO");
    EXPECT_EQ(cleanAeTitle("A\\B\tC"), "ABC");
    EXPECT_EQ(cleanAeTitle("ABCDEFGHIJKLMNO Q"), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(cleanAeTitle("   "), "");
}

TEST(NetSetup, CallingTitleTimeoutsAndPdu)
{
    LocalAe local;
    Node node = nodeAt("PACS", 104);
    DcmSCU scu;
    setupScu(scu, local, node);
    EXPECT_EQ(std::string(scu.getAETitle().c_str()), "ORVANE");
    EXPECT_EQ(std::string(scu.getPeerAETitle().c_str()), "PACS");
    EXPECT_EQ(scu.getACSETimeout(), 30u);
    EXPECT_EQ(scu.getDIMSETimeout(), 30u);
    EXPECT_EQ(scu.getConnectionTimeout(), 30);
    EXPECT_EQ(scu.getDIMSEBlockingMode(), DIMSE_NONBLOCKING);
    EXPECT_EQ(scu.getMaxReceivePDULength(), 131072u);

    node.localAeTitle = "SALA2";
    DcmSCU other;
    setupScu(other, local, node);
    EXPECT_EQ(std::string(other.getAETitle().c_str()), "SALA2");
}

TEST(NetSyntaxes, ListsInOrder)
{
    std::vector<std::string> full;
    for (const OFString& uid : transferSyntaxes(true))
        full.emplace_back(uid.c_str());
    ASSERT_EQ(full.size(), 13u);
    EXPECT_EQ(full.front(), "1.2.840.10008.1.2.4.70");
    EXPECT_EQ(full[9], "1.2.840.10008.1.2.1.99");
    EXPECT_EQ(full[10], "1.2.840.10008.1.2.1");
    EXPECT_EQ(full.back(), "1.2.840.10008.1.2.2");
    EXPECT_EQ(transferSyntaxes(false).size(), 3u);
    ASSERT_EQ(transferSyntaxChoices().size(), 7u);
    EXPECT_EQ(transferSyntaxChoices()[0].second, "Igual ao DICOM");
    EXPECT_EQ(transferSyntaxChoices()[6].first, "jpeg2000");
}

TEST(NetQueryText, OneCharacterSetPerIdentifier)
{
    const auto valueOf = [](DcmDataset& ds, const DcmTagKey& tag) {
        OFString v;
        ds.findAndGetOFStringArray(tag, v);
        return std::string(v.c_str(), v.length());
    };
    {
        DcmDataset ds;
        putQueryTexts(ds, {{DCM_PatientName, "Jos\xC3\xA9"}, {DCM_PatientID, "123"}});
        EXPECT_EQ(valueOf(ds, DCM_PatientName), "Jos\xE9");
        EXPECT_EQ(valueOf(ds, DCM_SpecificCharacterSet), "ISO_IR 100");
    }
    {
        // The name needs UTF-8 (a character above 255): the ID, which would
        // fit ISO 8859-1, goes as UTF-8 too.
        DcmDataset ds;
        putQueryTexts(ds, {{DCM_PatientName, "\xC5\x81ukasz"}, {DCM_PatientID, "Jo\xC3\xA3o"}});
        EXPECT_EQ(valueOf(ds, DCM_PatientName), "\xC5\x81ukasz");
        EXPECT_EQ(valueOf(ds, DCM_PatientID), "Jo\xC3\xA3o");
        EXPECT_EQ(valueOf(ds, DCM_SpecificCharacterSet), "ISO_IR 192");
    }
    {
        DcmDataset ds;
        putQueryTexts(ds, {{DCM_PatientName, "SILVA^ANA"}, {DCM_PatientID, ""}});
        EXPECT_FALSE(ds.tagExists(DCM_SpecificCharacterSet));
    }
}

TEST(NetAnswerText, Utf8Latin1AndCharacterSets)
{
    DcmDataset ds;
    ds.putAndInsertString(DCM_PatientName, "Jos\xE9");
    ds.putAndInsertString(DCM_StudyDescription, "Cr\xC3\xA2nio");
    ds.putAndInsertString(DCM_ModalitiesInStudy, "CT\\SR");
    ds.putAndInsertString(DCM_NumberOfStudyRelatedInstances, " 12");
    EXPECT_EQ(tagText(&ds, DCM_PatientName), "Jos\xC3\xA9");
    EXPECT_EQ(tagText(&ds, DCM_StudyDescription), "Cr\xC3\xA2nio");
    EXPECT_EQ(tagText(&ds, DCM_ModalitiesInStudy), "CT\\SR");
    EXPECT_EQ(tagText(&ds, DCM_AccessionNumber), "");
    EXPECT_EQ(tagText(nullptr, DCM_PatientName), "");
    EXPECT_EQ(tagInt(&ds, DCM_NumberOfStudyRelatedInstances), 12);
    EXPECT_EQ(tagInt(&ds, DCM_NumberOfStudyRelatedSeries), 0);

    // ISO 2022 with Korean escape sequences, and a single-byte Cyrillic set:
    // decoded by the answer's own Specific Character Set, not guessed.
    const QString charsets = qd::test::pydicomTestFiles() + "/../charset_files/";
    const struct
    {
        const char* file;
        const char* part;
    } cases[] = {{"chrI2.dcm", "\xED\x99\x8D^\xEA\xB8\xB8\xEB\x8F\x99"}, // 홍^길동
                 {"chrRuss.dcm", "\xD0\x9B\xD1\x8E\xD0\xBA"}};           // Люк
    for (const auto& c : cases) {
        DcmFileFormat file;
        ASSERT_TRUE(file.loadFile((charsets + c.file).toStdString().c_str()).good()) << c.file;
        decodeToUtf8(*file.getDataset());
        const std::string name = tagText(file.getDataset(), DCM_PatientName);
        EXPECT_NE(name.find(c.part), std::string::npos) << c.file << ": " << name;
    }
}

TEST(NetEcho, AnswersWithElapsedMilliseconds)
{
    qd::test::StoreScp peer;
    ASSERT_TRUE(peer.start()) << peer.errorText().toStdString();
    const Result r = echo(LocalAe{}, nodeAt(peer.aet(), peer.port()));
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(std::regex_match(r.message, std::regex("Conexão OK \\([0-9]+ ms\\)"))) << r.message;
}

TEST(NetEcho, FailuresHaveOneSentenceEach)
{
    LocalAe local;
    local.timeout = 2;
    // Nobody on the port.
    const Result closed = echo(local, nodeAt("X", qd::test::freeTcpPort()));
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(closed.message,
              "O servidor não respondeu: confira se está ligado e se o endereço e a porta estão certos.");

    // A peer that rejects the association.
    qd::test::StoreScp refusing;
    refusing.setExtraArguments({QStringLiteral("--refuse")});
    ASSERT_TRUE(refusing.start()) << refusing.errorText().toStdString();
    const Result rejected = echo(local, nodeAt(refusing.aet(), refusing.port()));
    EXPECT_FALSE(rejected.ok);
    EXPECT_EQ(rejected.message,
              "O servidor recusou a conexão (o AE title nosso ou o dele não está cadastrado do outro lado).");

    // A peer that accepts the connection and never answers: the ACSE
    // time-out ends the wait.
    SilentServer silent;
    const auto start = std::chrono::steady_clock::now();
    const Result mute = echo(local, nodeAt("MUDO", silent.port()));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(mute.ok);
    EXPECT_EQ(mute.message.rfind("O servidor recusou a conexão: ", 0), 0u) << mute.message;
    EXPECT_LT(took, std::chrono::seconds(8));
}
