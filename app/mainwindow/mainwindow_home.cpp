// The home page (home bar and study list), the series column and the side
// docks of the main window.
#include "app/audit/audit.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/report/report_room.h"
#include "app/series/column_icons.h"
#include "app/series/series_thumb_list.h" // series column
#include "app/series/study_card.h"        // series column
#include "db/panel/database_panel.h"
#include "db/study_database.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QButtonGroup> // series column
#include <QDockWidget>
#include <QFrame> // series column
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::app {
namespace {

constexpr int kSeriesRole = 256;

} // namespace

void MainWindow::buildHomePage()
{
    homePage_ = new QWidget(this);
    homePage_->setObjectName(QStringLiteral("homePage"));
    auto* layout = new QVBoxLayout(homePage_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    homeBar_ = new QWidget(homePage_);
    homeBar_->setObjectName(QStringLiteral("homeBar"));
    homeBar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(homeBar_);
    homePage_->setMinimumWidth(320);

    centralStack_ = new QStackedWidget(this);
    centralStack_->addWidget(homePage_);
    centralStack_->addWidget(viewerGrid_);
    setCentralWidget(centralStack_);
    setAcceptDrops(true);
}

void MainWindow::buildDatabase()
{
    databaseDock_ = new QDockWidget(tr("Banco de estudos"), this);
    databaseDock_->setObjectName(QStringLiteral("databaseDock"));
    databaseDock_->setWidget(new QWidget(databaseDock_));
    addDockWidget(Qt::LeftDockWidgetArea, databaseDock_);
    databaseDock_->hide();

    // The study list reaches the log and presentation mode through these.
    DatabasePanel::setLogWriter([](const QString& line) { logLine(line); });
    DatabasePanel::setAuditWriter([](const QString& action, const exclusao::AuditSubject& s,
                                     const QString& destination, bool success, const QString& detail) {
        audit::record(action, audit::Object{s.studyUid, s.accession, s.patientId, s.modality, s.description},
                      destination, success, detail);
    });
    DatabasePanel::setPresentationNames([] { return qd::view::presentationMode(); },
                                        [](const QString& name) { return qd::view::demoPatientName(name); });
    databasePanel_ = new DatabasePanel(qd::db::dataFolder(), this);
    databasePanel_->setMinimumWidth(260);
    homePage_->layout()->addWidget(databasePanel_);
    connect(databasePanel_, &DatabasePanel::studyActivated, this, &MainWindow::openStudyQuick);
    connect(databasePanel_, &DatabasePanel::busy, this,
            [this](const QString& m) { showStatusPlain(m, true); });
    connect(databasePanel_, &DatabasePanel::progress, this,
            [this](int done, int total) { showBusyBar(done, total); });
    connect(databasePanel_, &DatabasePanel::deletionFinished, this, [this](const QString& m) {
        hideBusyBar();
        showStatusPlain(m);
    });
    connect(databasePanel_, &DatabasePanel::sendRequested, this,
            [this](const QString& uid) { sendStudy(uid, -1); });
    for (auto signal : {&DatabasePanel::anonymizeRequested, &DatabasePanel::exportRequested,
                        &DatabasePanel::downloadRequested, &DatabasePanel::reconSessionsRequested})
        connect(databasePanel_, signal, this, [this](const QString&) { sayNotAvailable(); });
    connect(databasePanel_, &DatabasePanel::reportRequested, this,
            [this](const QString& uid) { ReportRoom::of(this)->openForStudy(uid); });
    // Entries of the list whose feature is not in this build: disc burning, the
    // search in the reports, the critical-finding marks, the preview.
    connect(databasePanel_, &DatabasePanel::burnRequested, this, [this] { sayNotAvailable(); });
    connect(databasePanel_, &DatabasePanel::reportSearchRequested, this, [this] { sayNotAvailable(); });
    connect(databasePanel_, &DatabasePanel::notAvailable, this, &MainWindow::sayNotAvailable);
    // import completion (finished) and the PACS refresh (updateRequested):
    // mainwindow_imports.cpp
    connectImportSignals();
    connect(databaseDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible && databasePanel_ && databasePanel_->parentWidget() != homePage_ &&
            !databaseDock_->isVisible()) {
            homePage_->layout()->addWidget(databasePanel_);
            databasePanel_->show();
        }
    });
}

void MainWindow::buildPacsDock()
{
    pacsDock_ = new QDockWidget(tr("Rede DICOM (PACS)"), this);
    pacsDock_->setObjectName(QStringLiteral("pacsDock"));
    addDockWidget(Qt::LeftDockWidgetArea, pacsDock_);
    pacsDock_->hide();
    wirePacsPanel(); // mainwindow_pacs.cpp
}

void MainWindow::buildSeriesColumn()
{
    seriesColumn_ = new QWidget(this);
    auto* column = new QVBoxLayout(seriesColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(seriesColumn_);
    top->setObjectName(QStringLiteral("studyBrowserTop"));
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(8, 4, 8, 4);
    topLayout->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    const auto navButton = [top](const QString& text, const QString& tip, int side) {
        auto* b = new QToolButton(top);
        b->setProperty("papel", QStringLiteral("nav"));
        b->setText(text);
        b->setToolTip(tip);
        b->setFixedSize(side, side);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    auto* protocol = navButton(
        QStringLiteral("▦"), tr("Séries do protocolo: escolher quais séries abrem sozinhas nos quadros"), 22);
    protocol->setObjectName(QStringLiteral("protocoloSeriesBotao"));
    connect(protocol, &QToolButton::clicked, this, &MainWindow::sayNotAvailable);
    previousExamButton_ = navButton(QStringLiteral("‹"), tr("Exame anterior"), 28);
    nextExamButton_ = navButton(QStringLiteral("›"), tr("Próximo exame"), 28);
    const auto stepExam = [this](int offset) {
        if (!databasePanel_)
            return;
        const QString current = seriesList_.empty() ? databasePanel_->currentStudyUid()
                                                    : QString::fromStdString(seriesList_.front().studyUid);
        const QString next = databasePanel_->studyUidAt(current, offset);
        if (next.isEmpty() || next == current)
            showStatusText(offset < 0 ? tr("Este é o primeiro exame da lista.")
                                      : tr("Este é o último exame da lista."));
        else
            openStudyQuick(next);
    };
    connect(previousExamButton_, &QToolButton::clicked, this, [stepExam] { stepExam(-1); });
    connect(nextExamButton_, &QToolButton::clicked, this, [stepExam] { stepExam(1); });
    auto* collapse = navButton(QStringLiteral("«"), tr("Recolher o painel"), 28);
    connect(collapse, &QToolButton::clicked, this, [this] { collapseSeriesColumn(true); });
    row->addWidget(protocol);
    row->addStretch();
    row->addWidget(previousExamButton_);
    row->addWidget(nextExamButton_);
    row->addStretch();
    row->addWidget(collapse);
    topLayout->addLayout(row);

    // Sort direction and list mode of the cards.
    auto* pill = new QFrame(top);
    pill->setObjectName(QStringLiteral("browserPill"));
    pill->setFixedWidth(132);
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(2);
    // Icon-only buttons: their words are the tool tips.
    const auto iconButton = [&navButton](const QString& icon, const QString& tip, int iconSide) {
        auto* b = navButton(QString(), tip, 26);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIcon(columnIcon(icon, iconSide));
        b->setIconSize(QSize(iconSide, iconSide));
        return b;
    };
    auto* sort = iconButton(QStringLiteral("sort-asc"), tr("Ordenar"), 17);
    sort->setObjectName(QStringLiteral("ordenarSeries"));
    const bool listMode = QSettings().value(QStringLiteral("series/lista"), false).toBool();
    auto* asList = iconButton(QStringLiteral("view-list"), tr("Lista"), 18);
    asList->setObjectName(QStringLiteral("seriesLista"));
    auto* asThumbs = iconButton(QStringLiteral("view-thumbs"), tr("Miniaturas"), 18);
    asThumbs->setObjectName(QStringLiteral("seriesMiniaturas"));
    auto* modes = new QButtonGroup(pill);
    modes->setExclusive(true);
    for (QToolButton* b : {asList, asThumbs}) {
        b->setCheckable(true);
        modes->addButton(b);
    }
    (listMode ? asList : asThumbs)->setChecked(true);
    pillRow->addWidget(sort);
    pillRow->addWidget(asList);
    pillRow->addWidget(asThumbs);
    topLayout->addWidget(pill, 0, Qt::AlignHCenter);

    auto* card = new StudyCardLabel(seriesColumn_);
    card->onToggled = [this](bool) { applySeriesCollapse(); };
    patientHeader_ = card;

    auto* list = new SeriesThumbList(seriesColumn_);
    seriesThumbs_ = list;
    // series column: row clicks by kind, the context menu and the panes' layer buttons
    connect(seriesThumbs_, &QListWidget::itemClicked, this, &MainWindow::onSeriesRowClicked);
    connect(seriesThumbs_, &QWidget::customContextMenuRequested, this, &MainWindow::onSeriesContextMenu);
    wireLayerButtons();
    connect(asList, &QToolButton::toggled, this, [list](bool on) {
        list->setListMode(on);
        QSettings().setValue(QStringLiteral("series/lista"), on);
    });
    connect(sort, &QToolButton::clicked, this, [this, sort] {
        const bool ascending = !seriesSortAscending_;
        sort->setIcon(columnIcon(ascending ? QStringLiteral("sort-asc") : QStringLiteral("sort-desc"), 17));
        sortSeriesCards(ascending);
    });

    column->addWidget(top);
    column->addWidget(patientHeader_);
    column->addWidget(seriesThumbs_, 1);

    collapsedStrip_ = new QWidget(this);
    collapsedStrip_->setObjectName(QStringLiteral("studyBrowserTop"));
    collapsedStrip_->setFixedWidth(33);
    auto* strip = new QVBoxLayout(collapsedStrip_);
    strip->setContentsMargins(4, 8, 4, 8);
    auto* expand = new QToolButton(collapsedStrip_);
    expand->setObjectName(QStringLiteral("seriesPanelExpand"));
    expand->setProperty("papel", QStringLiteral("nav"));
    expand->setText(QStringLiteral("»"));
    expand->setFixedSize(24, 24);
    expand->setToolTip(tr("Abrir o painel de séries"));
    connect(expand, &QToolButton::clicked, this, [this] { collapseSeriesColumn(false); });
    strip->addWidget(expand);
    strip->addStretch();
    collapsedStrip_->hide();

    auto* holder = new QWidget(this);
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    holderLayout->addWidget(seriesColumn_);
    holderLayout->addWidget(collapsedStrip_);

    seriesDock_ = new QDockWidget(tr("Séries"), this);
    seriesDock_->setObjectName(QStringLiteral("seriesDock"));
    seriesDock_->setTitleBarWidget(new QWidget(seriesDock_));
    seriesDock_->setWidget(holder);
    addDockWidget(Qt::LeftDockWidgetArea, seriesDock_);
}

void MainWindow::collapseSeriesColumn(bool collapsed)
{
    seriesColumn_->setVisible(!collapsed);
    collapsedStrip_->setVisible(collapsed);
    resizeDocks({seriesDock_}, {collapsed ? 33 : 140}, Qt::Horizontal);
}

void MainWindow::onSeriesItemClicked(int seriesIndex)
{
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(seriesList_.size()))
        return;
    runWithBusyFlag([this, seriesIndex] { loadSeries(seriesIndex, {}, -1); });
}

void MainWindow::fillSeriesColumn()
{
    // The cards, their thumbnails and the study card (mainwindow_series.cpp).
    updatePriorsBar();
}

void MainWindow::buildHomeBar()
{
    homeBar_->setStyleSheet(QStringLiteral(
        "QWidget#homeBar { background: #242424; border-bottom: 1px solid #2e2e2e; }QWidget#homeBar "
        "QToolButton { "
        "color: #f4f4f4; font-size: 12px; font-weight: 600; border: 1px solid rgba(0,0,0,0.55); "
        "border-radius: 9px; "
        "padding: 5px 11px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #333333, stop:0.52 "
        "#2a2a2a, stop:1 #1e1e1e); }QWidget#homeBar QToolButton:hover { background: qlineargradient(x1:0, "
        "y1:0, "
        "x2:0, y2:1, stop:0 #3a3a3a, stop:0.52 #2e2e2e, stop:1 #212121); }QWidget#homeBar "
        "QToolButton:disabled { "
        "color: #656565; background: #171717; }QWidget#homeBar QToolButton::menu-indicator { image: none; "
        "width: 0; }"));
    homeBarLayout_ = new QHBoxLayout(homeBar_);
    homeBarLayout_->setContentsMargins(12, 8, 12, 8);
    homeBarLayout_->setSpacing(6);
    auto* brand = new QLabel(QStringLiteral("Orvane Pro"), homeBar_);
    brand->setObjectName(QStringLiteral("marcaPelmark"));
    brand->setContentsMargins(0, 0, 16, 0);
    homeBarLayout_->addWidget(brand);
    homeBarLayout_->addStretch();

    const auto withStudy = [this](const std::function<void(const QString&)>& fn) {
        return [this, fn] {
            const QString uid = databasePanel_ ? databasePanel_->currentStudyUid() : QString();
            if (uid.isEmpty()) {
                QMessageBox::information(this, windowTitle(), tr("Selecione um exame na lista."));
                return;
            }
            fn(uid);
        };
    };
    const auto add = [this](const QString& text, const QString& tip, const std::function<void()>& click) {
        auto* b = new QToolButton(homeBar_);
        b->setText(text);
        b->setToolTip(tip);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("qdHomeItem", true);
        if (click)
            connect(b, &QToolButton::clicked, this, click);
        homeBarLayout_->addWidget(b);
        homeItemNames_.append(text);
        return b;
    };
    const auto menuOf = [this](const QStringList& names, QToolButton* button) {
        auto* menu = new QMenu(button);
        for (const QString& name : names)
            if (QAction* a = findChild<QAction*>(name))
                menu->addAction(a);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    };
    add(tr("Buscar PACS"), tr("Consultar e baixar exames do PACS"), [this] { showPacsPanel(); });
    add(tr("Recentes"), tr("Exames abertos recentemente"), [this] { sayNotAvailable(); });
    menuOf({QStringLiteral("importarPasta"), QStringLiteral("importarCompactado")},
           add(tr("Upload"), tr("Importar exames para o banco (pasta, CD, .zip)"), {}));
    add(tr("Gravar CD/DVD"), tr("Gravar o exame selecionado em CD ou DVD"),
        withStudy([this](const QString&) { sayNotAvailable(); }));
    add(tr("DICOM Print"), tr("Imprimir filme ou salvar PDF do exame selecionado"),
        withStudy([this](const QString&) { sayNotAvailable(); }));
    add(tr("Anonimizar"), tr("Anonimizar o exame selecionado"),
        withStudy([this](const QString&) { sayNotAvailable(); }));
    add(tr("Enviar DICOM"), tr("Enviar o exame selecionado para um PACS"),
        withStudy([this](const QString& uid) { sendStudy(uid, -1); }));
    add(tr("Atualizar"), tr("Recarregar a lista (e buscar séries novas do exame selecionado no PACS)"),
        [this] {
            if (databasePanel_)
                databasePanel_->refresh(databasePanel_->currentStudyUid());
        });
    auto* settings = add(QStringLiteral("⚙"), tr("Configurações"), {});
    settings->setStyleSheet(QStringLiteral("font-size: 18px;"));
    menuOf({QStringLiteral("preferencias"), QStringLiteral("configurarRede"),
            QStringLiteral("rotinasEncaminhamento"), QStringLiteral("enviosPendentesPacs")},
           settings);
}

void MainWindow::showDatabasePage()
{
    if (!homePage_)
        return;
    if (databasePanel_) {
        databasePanel_->refresh(databasePanel_->currentStudyUid());
        if (databasePanel_->parentWidget() != homePage_ && databaseDock_ && !databaseDock_->isFloating()) {
            homePage_->layout()->addWidget(databasePanel_);
            databasePanel_->show();
        }
    }
    centralStack_->setCurrentWidget(homePage_);
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("toolsBar"), Qt::FindDirectChildrenOnly))
        bar->hide();
    if (seriesDock_)
        seriesDock_->hide();
    if (pacsDockWanted_ && pacsDock_ && pacsDock_->isHidden())
        pacsDock_->show();
    if (databasePanel_)
        databasePanel_->setFocus();
}

void MainWindow::showViewerPage()
{
    QWidget* grid = aiWorkspaceActive_ && aiGrid_ ? aiGrid_ : viewerGrid_;
    const bool changed = centralStack_->currentWidget() != grid;
    centralStack_->setCurrentWidget(grid);
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("toolsBar"), Qt::FindDirectChildrenOnly))
        bar->show();
    if (!seriesList_.empty() && seriesDock_)
        seriesDock_->show();
    if (changed)
        QTimer::singleShot(0, this, [this] {
            for (int i = 0; i < kPanes; ++i)
                if (auto* v = viewerGrid_->pane(i))
                    v->update();
        });
}

} // namespace qd::app
