// Sending by C-STORE to DCMTK's storescp (as stored, converted, to a peer
// that takes only uncompressed data, one that refuses, drops or stays
// silent) and to a scripted provider for refusal statuses.
#include "net/send_syntax.h"
#include "net/store.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcxfer.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace qd::net;
using namespace qd::net::test;

namespace {

E_TransferSyntax storedSyntax(const QString& file)
{
    DcmFileFormat ff;
    return ff.loadFile(file.toStdString().c_str()).good() ? ff.getDataset()->getOriginalXfer() : EXS_Unknown;
}

struct StoreFixture
{
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
};

} // namespace

TEST(Store, PlainSendIsCompleteOnlyWhenEveryFileIsAccepted)
{
    StoreFixture fx;
    qd::test::StoreScp peer;
    ASSERT_TRUE(peer.start()) << peer.errorText().toStdString();
    const Node node = nodeAt(peer.aet(), peer.port(), "arquivo");
    auto files = writeSmallCt(fx.root / "ct", 3, "qd-store-a");

    std::vector<fs::path> accepted;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    SendNotes notes;
    notes.converted = 42; // a plain send leaves the caller's notes alone
    Result r = storeFiles(
        LocalAe{}, node, files, [&](std::uint64_t d, std::uint64_t t) { progress.emplace_back(d, t); },
        nullptr, &accepted, &notes);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.message, "Envio concluído: 3 arquivo(s)");
    EXPECT_EQ(accepted, files);
    EXPECT_EQ(peer.receivedFiles().size(), 3);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(std::uint64_t(3), std::uint64_t(3)));
    EXPECT_EQ(notes.converted, 42u);

    // A file the toolkit cannot even queue is counted, never dropped silently.
    const fs::path junk = fx.root / "nao-dicom.dcm";
    std::ofstream(junk) << "isto não é DICOM";
    files.insert(files.begin() + 1, junk);
    accepted.clear();
    r = storeFiles(LocalAe{}, node, files, {}, nullptr, &accepted, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Envio incompleto: 3 de 4 imagem(ns) aceita(s); 1 não: arquivo(s) ilegível(eis) ou "
                         "sem cabeçalho DICOM");
    EXPECT_EQ(accepted.size(), 3u);

    // The same in a converting send.
    Node converting = node;
    converting.sendSyntax = "jpegLsLossless";
    r = storeFiles(LocalAe{}, converting, files, {}, nullptr, nullptr, &notes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind("Envio incompleto: 3 de 4 imagem(ns) aceita(s); ", 0), 0u) << r.message;
    EXPECT_EQ(notes.converted, 3u);
    EXPECT_EQ(notes.notConverted, 1u);
}

TEST(Store, NothingToSendOrNowhereToSendIt)
{
    Node node = nodeAt("PACS", 104, "PACS web");
    node.sendSyntax = "jpeg2000Lossless";
    Result r = storeFiles(LocalAe{}, node, {}, {}, nullptr, nullptr, nullptr);
    EXPECT_EQ(r.message, "Nada para enviar.");
    node.host.clear();
    SendNotes notes;
    r = storeFiles(LocalAe{}, node, {"/nao/existe.dcm"}, {}, nullptr, nullptr, &notes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              "PACS web: sem AE title ou endereço para enviar por C-STORE (servidor só DICOMweb?).");
    EXPECT_EQ(notes.converted + notes.notConverted, 0u);
}

TEST(Store, RefusalStatusesAreCountedAndNamed)
{
    StoreFixture fx;
    ScpThread<ScriptedStoreScp> peer("SCRIPT");
    peer.scp.statuses = {0x0000, 0xA700, 0xB000, 0xA700, 0x0000, 0xA700, 0x0000, 0x0000, 0x0000, 0x0000};
    peer.start();
    const auto files = writeSmallCt(fx.root / "ct", 10, "qd-store-b", 16);
    std::vector<fs::path> accepted;
    const Result r =
        storeFiles(LocalAe{}, nodeAt("SCRIPT", peer.port()), files, {}, nullptr, &accepted, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              "Envio incompleto: 7 de 10 imagem(ns) aceita(s); 3 não: sem espaço ou recursos no servidor "
              "(status 0xA700)");
    EXPECT_EQ(accepted.size(), 7u); // the warning counts as accepted
}

TEST(Store, ConvertingSendsAndPeersThatTakeOnlyUncompressedData)
{
    StoreFixture fx;
    const auto ct = writeSmallCt(fx.root / "ct", 3, "qd-store-c");

    // A peer that takes JPEG-LS gets the verified copies.
    qd::test::StoreScp all;
    ASSERT_TRUE(all.start()) << all.errorText().toStdString();
    Node node = nodeAt(all.aet(), all.port());
    node.sendSyntax = "jpegLsLossless";
    SendNotes notes;
    std::vector<fs::path> accepted;
    Result r = storeFiles(LocalAe{}, node, ct, {}, nullptr, &accepted, &notes);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(notes.syntaxLabel, "JPEG-LS Lossless");
    EXPECT_EQ(notes.converted, 3u);
    EXPECT_EQ(accepted, ct); // the caller's own paths, never the copies
    for (const QString& f : all.receivedFiles())
        EXPECT_EQ(storedSyntax(f), EXS_JPEGLSLossless);

    // Only uncompressed accepted: lossless copies go decompressed...
    qd::test::StoreScp plain;
    plain.setAcceptCompressed(false);
    ASSERT_TRUE(plain.start()) << plain.errorText().toStdString();
    node = nodeAt(plain.aet(), plain.port());
    node.sendSyntax = "jpegLsLossless";
    r = storeFiles(LocalAe{}, node, ct, {}, nullptr, nullptr, &notes);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(notes.sentUncompressed, 3u);

    // ...lossy ones cannot be: the files go again as stored.
    node.sendSyntax = "jpegLsNear";
    accepted.clear();
    r = storeFiles(LocalAe{}, node, ct, {}, nullptr, &accepted, &notes);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(notes.converted, 3u);
    EXPECT_EQ(notes.resentAsStored, 3u);
    EXPECT_EQ(accepted, ct);
}

TEST(Store, BatchesOfAHundredWithProgressThatNeverGoesBack)
{
    StoreFixture fx;
    qd::test::StoreScp peer;
    peer.setExtraArguments({QStringLiteral("--ignore")});
    ASSERT_TRUE(peer.start()) << peer.errorText().toStdString();
    const auto files = writeSmallCt(fx.root / "ct", 250, "qd-store-d", 16);
    Node node = nodeAt(peer.aet(), peer.port());
    node.sendSyntax = "rle";
    std::vector<std::uint64_t> reports;
    SendNotes notes;
    const Result r = storeFiles(
        LocalAe{}, node, files,
        [&](std::uint64_t done, std::uint64_t total) {
            EXPECT_EQ(total, 250u);
            reports.push_back(done);
        },
        nullptr, nullptr, &notes);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(notes.converted, 250u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(std::adjacent_find(reports.begin(), reports.end()), reports.end());
    for (std::uint64_t mark : {100u, 200u, 250u})
        EXPECT_NE(std::find(reports.begin(), reports.end(), mark), reports.end()) << mark;
}

TEST(Store, PeersThatRefuseDropOrStaySilent)
{
    StoreFixture fx;
    const auto files = writeSmallCt(fx.root / "ct", 5, "qd-store-e", 16);
    LocalAe local;
    local.timeout = 2;

    qd::test::StoreScp refusing;
    refusing.setExtraArguments({QStringLiteral("--refuse")});
    ASSERT_TRUE(refusing.start());
    Node node = nodeAt(refusing.aet(), refusing.port());
    node.sendSyntax = "jpegLsLossless";
    Result r = storeFiles(local, node, files, {}, nullptr, nullptr, nullptr);
    EXPECT_EQ(r.message,
              "O servidor recusou a conexão (o AE title nosso ou o dele não está cadastrado do outro lado).");

    // Drops the association while receiving the first object.
    qd::test::StoreScp dropping;
    dropping.setExtraArguments({QStringLiteral("--abort-during")});
    ASSERT_TRUE(dropping.start());
    r = storeFiles(local, nodeAt(dropping.aet(), dropping.port()), files, {}, nullptr, nullptr, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind("Envio conclu", 0), std::string::npos) << r.message;

    // Accepts the connection and never answers.
    SilentServer silent;
    const auto start = std::chrono::steady_clock::now();
    r = storeFiles(local, nodeAt("MUDO", silent.port()), files, {}, nullptr, nullptr, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

TEST(Store, CancelStopsAfterTheCurrentObject)
{
    StoreFixture fx;
    qd::test::StoreScp peer;
    ASSERT_TRUE(peer.start());
    const auto files = writeSmallCt(fx.root / "ct", 20, "qd-store-f", 16);
    std::atomic<bool> cancel{false};
    std::vector<fs::path> accepted;
    const Result r = storeFiles(
        LocalAe{}, nodeAt(peer.aet(), peer.port()), files,
        [&](std::uint64_t done, std::uint64_t) {
            if (done >= 3)
                cancel = true;
        },
        &cancel, &accepted, nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Envio cancelado.");
    EXPECT_EQ(accepted.size(), 3u);
}
