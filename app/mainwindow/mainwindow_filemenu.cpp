// The File menu ("&Arquivo"): opening and importing exams, and the entries of
// the subsystems that come later (they say so when chosen).
#include "app/database/database_panel.h"
#include "app/launch/launch_opener.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/pacs/pacs_panel.h"
#include "app/report/report_room.h"
#include "platform/archive_tools.h"
#include "report/widgets/report_branding_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace qd::app {

void MainWindow::buildFileMenu()
{
    d_->fileMenu_ = menuBar()->addMenu(tr("&Arquivo"));
    d_->fileMenu_->setObjectName(QStringLiteral("menuArquivo"));
    QMenu* m = d_->fileMenu_;
    const auto entry = [this, m](const QString& text, const QString& name, const QKeySequence& key,
                                 void (MainWindow::*slot)()) {
        QAction* a = m->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    entry(tr("Abrir exame (.zip, DICOMDIR ou arquivos)..."), QStringLiteral("abrirExame"), QKeySequence::Open,
          &MainWindow::openExamDialog);
    entry(tr("Abrir pasta..."), QStringLiteral("abrirPasta"), QKeySequence(QStringLiteral("Ctrl+Shift+O")),
          &MainWindow::openFolderDialog);
    QAction* importEntry =
        entry(tr("Importar pasta ou CD para o banco..."), QStringLiteral("importarPasta"),
              QKeySequence(QStringLiteral("Ctrl+Shift+I")), &MainWindow::importFolderDialog);
    if (d_->databasePanel_)
        d_->databasePanel_->setImportAction(importEntry);
    QAction* portal = m->addAction(tr("Laudos do portal do paciente"));
    portal->setObjectName(QStringLiteral("laudosPortal"));
    portal->setEnabled(false);
    portal->setToolTip(tr("Disponível quando o exame é aberto pelo RIS ou portal com os laudos do paciente"));
    connect(portal, &QAction::triggered, this, [this] {
        // Checked again: only the patient portal's report pages open.
        const QUrl url = launchOpener()->context().lastPortalReportsUrl;
        if (qd::secure::isPatientPortalReportUrl(url))
            QDesktopServices::openUrl(url);
    });
    QAction* archive = m->addAction(tr("Importar .zip ou .rar para o banco..."));
    archive->setObjectName(QStringLiteral("importarCompactado"));
    connect(archive, &QAction::triggered, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, tr("Importar arquivo compactado"), QString(),
            tr("Exames compactados (%1)").arg(qd::platform::archiveNamePatterns()));
        if (!file.isEmpty())
            openZip(file, {}, true, QString());
    });
    QAction* toRis =
        addPendingEntry(m, tr("Enviar imagem para o laudo (RIS)"), QStringLiteral("enviarImagemLaudo"));
    toRis->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    addAction(toRis);
    // image push to the RIS report: the entry is live
    toRis->setProperty("qdIndisponivel", false);
    disconnect(toRis, &QAction::triggered, this, &MainWindow::sayNotAvailable);
    connect(toRis, &QAction::triggered, this, [this] { pushImageToRis(RisPush{}); });
    d_->deleteEntry_ = m->addAction(tr("Excluir estudo selecionado do banco..."));
    d_->deleteEntry_->setObjectName(QStringLiteral("excluirEstudo"));
    d_->deleteEntry_->setProperty("qdTextoPt", QStringLiteral("Excluir estudo selecionado do banco..."));
    connect(d_->deleteEntry_, &QAction::triggered, this, [this] {
        if (d_->databasePanel_)
            d_->databasePanel_->deleteSelectedStudy();
    });
    m->addSeparator();
    addPendingEntry(m, tr("Atualizar exame do RIS/PACS"), QStringLiteral("atualizarExame"))
        ->setEnabled(false);
    QAction* pacs = m->addAction(tr("Buscar no PACS..."));
    pacs->setObjectName(QStringLiteral("buscarPacs"));
    pacs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    connect(pacs, &QAction::triggered, this, &MainWindow::showPacsPanel);
    addPendingEntry(m, tr("Worklist (exames agendados)..."), QStringLiteral("worklist"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+W")));
    QAction* send = m->addAction(tr("Enviar estudo selecionado para PACS..."));
    send->setObjectName(QStringLiteral("enviarEstudoPacs"));
    connect(send, &QAction::triggered, this, [this] {
        sendStudy(d_->databasePanel_ ? d_->databasePanel_->currentStudyUid() : QString(), -1);
    });
    addPendingEntry(m->addMenu(tr("Enviar ao PACS")), tr("Imagem ativa"), QStringLiteral("enviarPacsImagem"));
    addPendingEntry(m->addMenu(tr("Segunda opinião")), tr("Pedir segunda opinião..."),
                    QStringLiteral("segundaOpiniao"));
    QAction* network = m->addAction(tr("Configurar rede DICOM..."));
    network->setObjectName(QStringLiteral("configurarRede"));
    network->setMenuRole(QAction::NoRole);
    connect(network, &QAction::triggered, this, [this] { d_->pacsPanel_->configure(); });
    addPendingEntry(m, tr("Rotinas de encaminhamento DICOM..."), QStringLiteral("rotinasEncaminhamento"));
    QAction* pending =
        addPendingEntry(m, tr("Envios pendentes ao PACS..."), QStringLiteral("enviosPendentesPacs"));
    pending->setProperty("qdTextoPt", QStringLiteral("Envios pendentes ao PACS..."));
    m->addSeparator();
    // The report entries: the window's report room does the work.
    QAction* report = m->addAction(tr("Laudo do estudo aberto..."));
    report->setObjectName(QStringLiteral("laudoEstudo"));
    report->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    report->setProperty("qdBuscaTexto", tr("Abrir o laudo do exame aberto"));
    connect(report, &QAction::triggered, this, [this] { ReportRoom::of(this)->openForActive(); });
    QAction* templates = m->addAction(tr("Modelos de laudo (frases e máscaras)..."));
    templates->setObjectName(QStringLiteral("modelosLaudo"));
    connect(templates, &QAction::triggered, this, [this] { ReportRoom::of(this)->openTemplates(); });
    addPendingEntry(m->addMenu(tr("Rascunho do Sovra no laudo")), tr("Revisar rascunho"),
                    QStringLiteral("rascunhoSovra"));
    QAction* history = m->addAction(tr("Histórico do laudo..."));
    history->setObjectName(QStringLiteral("historicoLaudo"));
    connect(history, &QAction::triggered, this, [this] { ReportRoom::of(this)->openHistoryForActive(); });
    m->addSeparator();
    addPendingEntry(m, tr("Salvar sessão de reconstrução..."), QStringLiteral("salvarSessaoReconstrucao"));
    addPendingEntry(m->addMenu(tr("Achado crítico")), tr("Registrar achado crítico..."),
                    QStringLiteral("achadoCritico"));
    m->addSeparator();
    addPendingEntry(m, tr("Filme: imprimir ou salvar PDF..."), QStringLiteral("filme"))
        ->setShortcut(QKeySequence::Print);
    addPendingEntry(m, tr("Anonimizar estudo selecionado..."), QStringLiteral("anonimizarEstudo"));
    addPendingEntry(m->addMenu(tr("Ensino")), tr("Salvar como caso de ensino..."),
                    QStringLiteral("casoEnsino"));
    addPendingEntry(m, tr("Pesquisar casos nos laudos..."), QStringLiteral("pesquisarCasos"));
    QMenu* exportMenu = m->addMenu(tr("Exportar"));
    exportMenu->setObjectName(QStringLiteral("menuExportar"));
    addPendingEntry(exportMenu, tr("Imagem atual (PNG ou JPEG)..."), QStringLiteral("exportarImagem"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    addPendingEntry(exportMenu, tr("Série como imagens..."), QStringLiteral("exportarSerie"));
    addPendingEntry(exportMenu, tr("Imagens-chave da série..."), QStringLiteral("exportarChave"));
    addPendingEntry(exportMenu, tr("Série como filme (MP4 ou AVI)..."), QStringLiteral("exportarFilme"));
    addPendingEntry(exportMenu, tr("Vídeo da lesão..."), QStringLiteral("videoLesao"));
    addPendingEntry(exportMenu, tr("Estudo para CD ou pendrive (DICOMDIR)..."),
                    QStringLiteral("exportarMidia"));
    m->addSeparator();
    QAction* pdfModel = m->addAction(tr("Modelo dos laudos em PDF (logo e dados da clínica)..."));
    pdfModel->setObjectName(QStringLiteral("modeloPdf"));
    connect(pdfModel, &QAction::triggered, this, [this] {
        ReportBrandingDialog dialog(this);
        dialog.exec();
    });
    QAction* prefs = m->addAction(tr("Preferências..."));
    prefs->setObjectName(QStringLiteral("preferencias"));
    prefs->setShortcut(QKeySequence::Preferences);
    prefs->setMenuRole(QAction::PreferencesRole);
    connect(prefs, &QAction::triggered, this, [this] { openPreferences(false); });
    QAction* quit = m->addAction(tr("Sair"));
    quit->setObjectName(QStringLiteral("sair"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [this] {
        MainWindow* target = d_->primaryWindow_ ? d_->primaryWindow_.data() : this;
        target->d_->quitRequested_ = true;
        // closing: the program ends on the next turn once the close went through
        if (target->close())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    connect(m, &QMenu::aboutToShow, this, &MainWindow::updateDeleteEntryText);
}

void MainWindow::updateDeleteEntryText()
{
    if (!d_->databasePanel_ || !d_->deleteEntry_)
        return;
    d_->deleteEntry_->setText(d_->databasePanel_->deleteActionText(true));
    d_->deleteEntry_->setProperty("qdTextoPt", d_->databasePanel_->deleteActionText(false));
}

void MainWindow::openExamDialog()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("Abrir exame"), QString(),
        tr("Exames (%1 *.dcm DICOMDIR);;Todos os arquivos (*)").arg(qd::platform::archiveNamePatterns()));
    if (!files.isEmpty())
        openPaths(files, {}, false);
}

void MainWindow::openFolderDialog()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Abrir pasta com DICOM"), QString());
    if (!folder.isEmpty())
        openFolder(folder, {});
}

void MainWindow::importFolderDialog()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Importar pasta ou CD com DICOM"), QString());
    if (!folder.isEmpty() && d_->databasePanel_)
        d_->databasePanel_->importFolder(folder);
}

} // namespace qd::app
