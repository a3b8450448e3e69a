// Every entry of the main window's menus (the View menu has its own tests)
// and of the study list either works or says that it is not available yet;
// none does nothing silently.
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "db/study_database.h"
#include "dicom/series_info.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qd::app::MainWindow;

const QString kNotAvailable =
    QStringLiteral("Esta função ainda não está disponível nesta versão do Orvane Pro.");

void leaves(QMenu* menu, QList<QAction*>& out)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            leaves(a->menu(), out);
        else
            out.append(a);
    }
}

// Says the sentence when triggered (the status line is cleared first).
bool saysNotAvailable(MainWindow& window, QAction* action)
{
    window.statusLabel()->showPlain(QString());
    action->trigger();
    return window.statusLabel()->text() == kNotAvailable;
}

TEST(MainWindowMenus, EveryEntryWorksOrSaysItIsNotAvailable)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    MainWindow window;
    // Entries that do their work (dialogs, opening, import, deletion, the
    // RIS push, quitting, tools); each has tests of its own.
    const QSet<QString> working = {
        QStringLiteral("abrirExame"),
        QStringLiteral("abrirPasta"),
        QStringLiteral("importarPasta"),
        QStringLiteral("importarCompactado"),
        QStringLiteral("enviarImagemLaudo"),
        QStringLiteral("laudosPortal"),
        QStringLiteral("excluirEstudo"),
        QStringLiteral("enviarEstudoPacs"),
        QStringLiteral("buscarPacs"),
        QStringLiteral("configurarRede"),
        QStringLiteral("preferencias"),
        QStringLiteral("modeloPdf"),
        QStringLiteral("laudoEstudo"),
        QStringLiteral("modelosLaudo"),
        QStringLiteral("historicoLaudo"),
        QStringLiteral("sair"),
        QStringLiteral("medidaInteligenteLiga"),
        QStringLiteral("apagarTodasMedidas"),
        QStringLiteral("opcoesRotulagemColuna"),
        QStringLiteral("anonimizarEstudo"),
        // measurements and key images to the report
        QStringLiteral("medida-para-laudo"),
        QStringLiteral("marcarChave"),
        // the menu "3D"
        QStringLiteral("suavizarGranulado"),
        QStringLiteral("removerMesa"),
        QStringLiteral("iluminacaoCinematografica"),
        QStringLiteral("apagarPontosFixados"),
        QStringLiteral("apagarMedidas3d"),
        QStringLiteral("editorOpacidade"),
        QStringLiteral("tesoura3d"),
        QStringLiteral("desfazerCorte"),
        QStringLiteral("restaurarVolume"),
        QStringLiteral("mostrarRegiao3d"),
        // the menu "Projeção"
        QStringLiteral("espessuraContinua"),
        // "Laudos estruturados"
        QStringLiteral("pacoteVazio"),
        QStringLiteral("imagemTelaLaudo"),
    };
    const QStringList workingPrefixes = {
        QStringLiteral("preset3d-"), QStringLiteral("angio-"), QStringLiteral("visao3d-"),
        QStringLiteral("projecao-"), QStringLiteral("espessura-"),
        // the Window, Cine and Fusion menus
        QStringLiteral("janela"), QStringLiteral("lut"), QStringLiteral("cine"), QStringLiteral("fusao"),
        QStringLiteral("fundirSerie"), QStringLiteral("removerFusao"), QStringLiteral("layoutPetCt")};
    // Working entries that carry no object name: the measurement edits and
    // the spine commands.
    const QSet<QString> workingTexts = {
        QStringLiteral("Copiar medida"),
        QStringLiteral("Colar medida"),
        QStringLiteral("Desfazer medida"),
        QStringLiteral("Refazer medida"),
        QStringLiteral("Coluna: fixar o nível de um ponto (renumera os demais)..."),
        QStringLiteral("Coluna: subir os nomes um nível (L4 vira L3)"),
        QStringLiteral("Coluna: descer os nomes um nível (L4 vira L5)"),
        QStringLiteral("Coluna: tirar o primeiro nível"),
        QStringLiteral("Coluna: tirar o último nível"),
        QStringLiteral("Inverter ordem da coluna")};
    const QList<QAction*> tools = window.mouseToolGroup()->actions();
    int pending = 0;
    for (QAction* top : window.menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu || menu == window.viewMenu())
            continue;
        QList<QAction*> entries;
        leaves(menu, entries);
        EXPECT_FALSE(entries.isEmpty()) << menu->title().toStdString(); // no empty menu
        for (QAction* a : entries) {
            const std::string name = (menu->title() + QStringLiteral(" › ") + a->text()).toStdString();
            if (a->property("qdIndisponivel").toBool()) {
                ++pending;
                if (a->isEnabled()) {
                    EXPECT_TRUE(saysNotAvailable(window, a)) << name;
                }
                continue;
            }
            const bool prefixed =
                std::any_of(workingPrefixes.begin(), workingPrefixes.end(),
                            [&](const QString& p) { return a->objectName().startsWith(p); });
            EXPECT_TRUE(working.contains(a->objectName()) || prefixed || tools.contains(a) ||
                        workingTexts.contains(a->text()) ||
                        a->objectName() == QLatin1String("medida-para-laudo"))
                << name << " does what?";
        }
    }
    EXPECT_GT(pending, 0);
    EXPECT_FALSE(window.helpMenu()->actions().isEmpty());

    // The PDF model entry opens the clinic's branding dialog.
    QString opened;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    window.findChild<QAction*>(QStringLiteral("modeloPdf"))->trigger();
    EXPECT_EQ(opened, QStringLiteral("qd::app::ReportBrandingDialog"));
    qunsetenv("QD_DATA_DIR");
}

// The study list's entries whose feature is not in this build say so in the
// window: disc burning, the ISO image, the search in the reports, the
// critical-finding marks.
TEST(MainWindowMenus, StudyListEntriesWithoutTheirFeatureSaySo)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    {
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        qd::dicom::SeriesInfo s;
        s.studyUid = "1.2.3";
        s.seriesUid = "1.2.3.1";
        s.patientName = "NOME";
        qd::dicom::ImageEntry image;
        image.path = "/nada/1.dcm";
        image.sopInstanceUid = "1.2.3.1.1";
        s.images.push_back(image);
        ASSERT_GT(db.addSeries({s}), 0);
    }
    MainWindow window;
    qd::app::DatabasePanel* panel = window.databasePanel();
    panel->refresh(QString());
    auto* tree = panel->findChild<QTreeWidget*>(QStringLiteral("listaEstudos"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->setCurrentItem(tree->topLevelItem(0));
    const auto entry = [&](const QString& text) -> QAction* {
        for (QAction* a : tree->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    for (const QString& text :
         {QStringLiteral("Gravar em CD/DVD..."), QStringLiteral("Salvar imagem ISO do CD..."),
          QStringLiteral("Marcar achado crítico"), QStringLiteral("Tirar marca de achado crítico"),
          QStringLiteral("Sessões salvas..."), QStringLiteral("Baixar DICOM (zip)..."),
          QStringLiteral("Exportar para CD ou pendrive (DICOMDIR)...")}) {
        QAction* a = entry(text);
        ASSERT_NE(a, nullptr) << text.toStdString();
        EXPECT_TRUE(saysNotAvailable(window, a)) << text.toStdString();
    }
    // Anonymising asks how, in its dialog.
    QString asked;
    QTimer::singleShot(0, [&asked] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = modal->windowTitle();
            modal->close();
        }
    });
    entry(QStringLiteral("Anonimizar..."))->trigger();
    EXPECT_EQ(asked, QStringLiteral("Anonimizar estudo"));
    // Sending works; with no node configured it opens the network settings.
    QString opened;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->windowTitle();
            modal->close();
        }
    });
    entry(QStringLiteral("Enviar para PACS..."))->trigger();
    EXPECT_EQ(opened, QStringLiteral("Configurar rede DICOM"));
    // The PACS refresh works; with no node configured it says where to add one.
    entry(QStringLiteral("Atualizar do PACS (séries novas)"))->trigger();
    EXPECT_EQ(window.statusLabel()->text(),
              QStringLiteral("Nenhum servidor PACS cadastrado: use Arquivo › Configurar rede DICOM..."));
    QAction* lens = panel->findChild<QAction*>(QStringLiteral("lista-buscar-nos-laudos"));
    ASSERT_NE(lens, nullptr);
    EXPECT_TRUE(saysNotAvailable(window, lens));
    qunsetenv("QD_DATA_DIR");
}

// A refusal names the pane in Portuguese, never as a "viewport".
TEST(MainWindowMenus, CineWithoutASeriesSaysSoInPortuguese)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    MainWindow window;
    window.toggleCine();
    EXPECT_EQ(window.statusLabel()->text(),
              QStringLiteral("O cine precisa de uma série com várias imagens no painel ativo."));
    ASSERT_NE(window.playAction(), nullptr);
    EXPECT_FALSE(window.playAction()->isChecked());
    qunsetenv("QD_DATA_DIR");
}

} // namespace
