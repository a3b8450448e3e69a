// Sending from the PACS panel by C-STORE to DCMTK's storescp: the choice of
// the node, the audit event, a refusing peer and a node reached only by
// DICOMweb.
#include "app/audit/audit.h"
#include "app/pacs/pacs_panel.h"
#include "tests/app/pacs_fixtures.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"

#include <QComboBox>
#include <QInputDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qd::app::PacsConfig;
using qd::app::PacsPanel;

TEST(PacsSend, ToTheChosenNodeAudited)
{
    QSettings().clear();
    qd::test::StoreScp first(QStringLiteral("PRIMEIRO")), second(QStringLiteral("SEGUNDO"));
    second.setExtraArguments({QStringLiteral("+uf")}); // every object its own file
    ASSERT_TRUE(first.start()) << first.errorText().toStdString();
    ASSERT_TRUE(second.start()) << second.errorText().toStdString();
    QTemporaryDir source;
    const auto files = qd::net::test::writeSmallCt(fs::path(source.path().toStdString()), 3, "envio");
    PacsConfig config;
    config.listen = false;
    config.nodes = {qd::net::test::nodeAt(first.aet(), first.port(), "Primeiro"),
                    qd::net::test::nodeAt(second.aet(), second.port(), "Segundo")};
    ASSERT_TRUE(qd::app::savePacsConfig(config));
    QTemporaryDir incoming;
    PacsPanel panel(fs::path(incoming.path().toStdString()));
    QSignalSpy finished(&panel, &PacsPanel::finished);
    QSignalSpy answered(&panel, &PacsPanel::answered);
    std::vector<qd::app::audit::Event> events;
    qd::app::audit::setObserver([&events](const qd::app::audit::Event& e) { events.push_back(e); });

    // Two nodes: the user picks the second in the list.
    QString prompt;
    QTimer::singleShot(0, [&prompt] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        prompt = dialog->labelText();
        dialog->setTextValue(QStringLiteral("Segundo"));
        dialog->accept();
    });
    panel.chooseNodeAndSend(files, QStringLiteral("a série"), -1);
    EXPECT_EQ(prompt, QStringLiteral("Enviar a série para:"));
    ASSERT_TRUE(qd::test::waitFor([&] { return answered.count() == 1; }));
    EXPECT_TRUE(answered.at(0).at(0).toBool());
    EXPECT_EQ(finished.last().at(0).toString().left(17), QStringLiteral("Envio concluído: "));
    EXPECT_EQ(second.receivedFiles().size(), 3);
    EXPECT_EQ(first.receivedFiles().size(), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, QStringLiteral("enviar-pacs"));
    EXPECT_TRUE(events[0].success);
    EXPECT_EQ(events[0].destination,
              QStringLiteral("PACS Segundo (SEGUNDO@127.0.0.1:%1)").arg(second.port()));
    EXPECT_EQ(events[0].detail, QStringLiteral("3 arquivo(s)"));

    // A node index past the end means the last node; no question asked.
    panel.chooseNodeAndSend({files[0]}, QStringLiteral("a imagem"), 7);
    ASSERT_TRUE(qd::test::waitFor([&] { return answered.count() == 2; }));
    EXPECT_EQ(second.receivedFiles().size(), 4);

    // A node reached only by DICOMweb is told apart, nothing is sent.
    qd::net::Node web;
    web.name = "Web";
    web.useWado = true;
    web.wadoUrl = "https://web/dicom-web";
    panel.sendNow(web, files, QStringLiteral("a série"));
    EXPECT_EQ(finished.last().at(0).toString(),
              QStringLiteral("Web só recebe por DICOMweb (STOW-RS), que esta versão ainda não envia."));
    qd::app::audit::setObserver(nullptr);
}

TEST(PacsSend, ARefusingPeerIsAFailure)
{
    QSettings().clear();
    qd::test::StoreScp refusing(QStringLiteral("RECUSA"));
    refusing.setExtraArguments({QStringLiteral("--refuse")});
    ASSERT_TRUE(refusing.start()) << refusing.errorText().toStdString();
    QTemporaryDir source, incoming;
    const auto files = qd::net::test::writeSmallCt(fs::path(source.path().toStdString()), 1, "recusa");
    PacsConfig config;
    config.listen = false;
    config.nodes = {qd::net::test::nodeAt(refusing.aet(), refusing.port(), "Recusa")};
    ASSERT_TRUE(qd::app::savePacsConfig(config));
    PacsPanel panel(fs::path(incoming.path().toStdString()));
    QSignalSpy finished(&panel, &PacsPanel::finished);
    QSignalSpy answered(&panel, &PacsPanel::answered);
    panel.chooseNodeAndSend(files, QStringLiteral("a imagem"), -1);
    ASSERT_TRUE(qd::test::waitFor([&] { return answered.count() == 1; }));
    EXPECT_FALSE(answered.at(0).at(0).toBool());
    EXPECT_TRUE(finished.last().at(0).toString().contains(QStringLiteral("recusou")))
        << finished.last().at(0).toString().toStdString();
}

} // namespace
