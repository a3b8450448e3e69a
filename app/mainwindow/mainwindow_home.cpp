// The home page (home bar and study list), the series column and the side
// docks of the main window.
#include "app/audit/audit.h"
#include "app/database/database_panel.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/report/report_room.h"
#include "app/series/column_icons.h"
#include "app/series/series_thumb_list.h" // series column
#include "app/series/study_card.h"        // series column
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
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::app {
namespace {

constexpr int kSeriesRole = 256;

} // namespace

void MainWindow::buildHomePage()
{
    d_->homePage_ = new QWidget(this);
    d_->homePage_->setObjectName(QStringLiteral("homePage"));
    auto* layout = new QVBoxLayout(d_->homePage_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d_->homeBar_ = new QWidget(d_->homePage_);
    d_->homeBar_->setObjectName(QStringLiteral("homeBar"));
    d_->homeBar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(d_->homeBar_);
    d_->homePage_->setMinimumWidth(320);

    d_->centralStack_ = new QStackedWidget(this);
    d_->centralStack_->addWidget(d_->homePage_);
    d_->centralStack_->addWidget(d_->viewerGrid_);
    setCentralWidget(d_->centralStack_);
    setAcceptDrops(true);
}

void MainWindow::buildDatabase()
{
    d_->databaseDock_ = new QDockWidget(tr("Banco de estudos"), this);
    d_->databaseDock_->setObjectName(QStringLiteral("databaseDock"));
    d_->databaseDock_->setWidget(new QWidget(d_->databaseDock_));
    addDockWidget(Qt::LeftDockWidgetArea, d_->databaseDock_);
    d_->databaseDock_->hide();

    // The study list reaches the log and presentation mode through these.
    DatabasePanel::setLogWriter([](const QString& line) { logLine(line); });
    DatabasePanel::setAuditWriter([](const QString& action, const exclusao::AuditSubject& s,
                                     const QString& destination, bool success, const QString& detail) {
        audit::record(action, audit::Object{s.studyUid, s.accession, s.patientId, s.modality, s.description},
                      destination, success, detail);
    });
    DatabasePanel::setPresentationNames([] { return qd::view::presentationMode(); },
                                        [](const QString& name) { return qd::view::demoPatientName(name); });
    d_->databasePanel_ = new DatabasePanel(qd::db::dataFolder(), this);
    d_->databasePanel_->setMinimumWidth(260);
    d_->homePage_->layout()->addWidget(d_->databasePanel_);
    connect(d_->databasePanel_, &DatabasePanel::studyActivated, this, &MainWindow::openStudyQuick);
    connect(d_->databasePanel_, &DatabasePanel::busy, this,
            [this](const QString& m) { showStatusPlain(m, true); });
    connect(d_->databasePanel_, &DatabasePanel::progress, this,
            [this](int done, int total) { showBusyBar(done, total); });
    connect(d_->databasePanel_, &DatabasePanel::deletionFinished, this, [this](const QString& m) {
        hideBusyBar();
        showStatusPlain(m);
    });
    connect(d_->databasePanel_, &DatabasePanel::sendRequested, this,
            [this](const QString& uid) { sendStudy(uid, -1); });
    for (auto signal : {&DatabasePanel::anonymizeRequested, &DatabasePanel::exportRequested,
                        &DatabasePanel::downloadRequested, &DatabasePanel::reconSessionsRequested})
        connect(d_->databasePanel_, signal, this, [this](const QString&) { sayNotAvailable(); });
    connect(d_->databasePanel_, &DatabasePanel::reportRequested, this,
            [this](const QString& uid) { ReportRoom::of(this)->openForStudy(uid); });
    // Entries of the list whose feature is not in this build: disc burning, the
    // search in the reports, the critical-finding marks, the preview.
    connect(d_->databasePanel_, &DatabasePanel::burnRequested, this, [this] { sayNotAvailable(); });
    connect(d_->databasePanel_, &DatabasePanel::reportSearchRequested, this, [this] { sayNotAvailable(); });
    connect(d_->databasePanel_, &DatabasePanel::notAvailable, this, &MainWindow::sayNotAvailable);
    // import completion (finished) and the PACS refresh (updateRequested):
    // mainwindow_imports.cpp
    connectImportSignals();
    connect(d_->databaseDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible && d_->databasePanel_ && d_->databasePanel_->parentWidget() != d_->homePage_ &&
            !d_->databaseDock_->isVisible()) {
            d_->homePage_->layout()->addWidget(d_->databasePanel_);
            d_->databasePanel_->show();
        }
    });
}

void MainWindow::buildPacsDock()
{
    d_->pacsDock_ = new QDockWidget(tr("Rede DICOM (PACS)"), this);
    d_->pacsDock_->setObjectName(QStringLiteral("pacsDock"));
    addDockWidget(Qt::LeftDockWidgetArea, d_->pacsDock_);
    d_->pacsDock_->hide();
    wirePacsPanel(); // mainwindow_pacs.cpp
}

void MainWindow::buildSeriesColumn()
{
    d_->seriesColumn_ = new QWidget(this);
    auto* column = new QVBoxLayout(d_->seriesColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(d_->seriesColumn_);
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
    d_->previousExamButton_ = navButton(QStringLiteral("‹"), tr("Exame anterior"), 28);
    d_->nextExamButton_ = navButton(QStringLiteral("›"), tr("Próximo exame"), 28);
    const auto stepExam = [this](int offset) {
        if (!d_->databasePanel_)
            return;
        const QString current = d_->seriesList_.empty()
                                    ? d_->databasePanel_->currentStudyUid()
                                    : QString::fromStdString(d_->seriesList_.front().studyUid);
        const QString next = d_->databasePanel_->studyUidAt(current, offset);
        if (next.isEmpty() || next == current)
            showStatusText(offset < 0 ? tr("Este é o primeiro exame da lista.")
                                      : tr("Este é o último exame da lista."));
        else
            openStudyQuick(next);
    };
    connect(d_->previousExamButton_, &QToolButton::clicked, this, [stepExam] { stepExam(-1); });
    connect(d_->nextExamButton_, &QToolButton::clicked, this, [stepExam] { stepExam(1); });
    auto* collapse = navButton(QStringLiteral("«"), tr("Recolher o painel"), 28);
    connect(collapse, &QToolButton::clicked, this, [this] { collapseSeriesColumn(true); });
    row->addWidget(protocol);
    row->addStretch();
    row->addWidget(d_->previousExamButton_);
    row->addWidget(d_->nextExamButton_);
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

    auto* card = new StudyCardLabel(d_->seriesColumn_);
    card->onToggled = [this](bool) { applySeriesCollapse(); };
    d_->patientHeader_ = card;

    auto* list = new SeriesThumbList(d_->seriesColumn_);
    d_->seriesThumbs_ = list;
    // series column: row clicks by kind, the context menu and the panes' layer buttons
    connect(d_->seriesThumbs_, &QListWidget::itemClicked, this, &MainWindow::onSeriesRowClicked);
    connect(d_->seriesThumbs_, &QWidget::customContextMenuRequested, this, &MainWindow::onSeriesContextMenu);
    wireLayerButtons();
    connect(asList, &QToolButton::toggled, this, [list](bool on) {
        list->setListMode(on);
        QSettings().setValue(QStringLiteral("series/lista"), on);
    });
    connect(sort, &QToolButton::clicked, this, [this, sort] {
        const bool ascending = !d_->seriesSortAscending_;
        sort->setIcon(columnIcon(ascending ? QStringLiteral("sort-asc") : QStringLiteral("sort-desc"), 17));
        sortSeriesCards(ascending);
    });

    column->addWidget(top);
    column->addWidget(d_->patientHeader_);
    column->addWidget(d_->seriesThumbs_, 1);

    d_->collapsedStrip_ = new QWidget(this);
    d_->collapsedStrip_->setObjectName(QStringLiteral("studyBrowserTop"));
    d_->collapsedStrip_->setFixedWidth(33);
    auto* strip = new QVBoxLayout(d_->collapsedStrip_);
    strip->setContentsMargins(4, 8, 4, 8);
    auto* expand = new QToolButton(d_->collapsedStrip_);
    expand->setObjectName(QStringLiteral("seriesPanelExpand"));
    expand->setProperty("papel", QStringLiteral("nav"));
    expand->setText(QStringLiteral("»"));
    expand->setFixedSize(24, 24);
    expand->setToolTip(tr("Abrir o painel de séries"));
    connect(expand, &QToolButton::clicked, this, [this] { collapseSeriesColumn(false); });
    strip->addWidget(expand);
    strip->addStretch();
    d_->collapsedStrip_->hide();

    auto* holder = new QWidget(this);
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    holderLayout->addWidget(d_->seriesColumn_);
    holderLayout->addWidget(d_->collapsedStrip_);

    d_->seriesDock_ = new QDockWidget(tr("Séries"), this);
    d_->seriesDock_->setObjectName(QStringLiteral("seriesDock"));
    d_->seriesDock_->setTitleBarWidget(new QWidget(d_->seriesDock_));
    d_->seriesDock_->setWidget(holder);
    addDockWidget(Qt::LeftDockWidgetArea, d_->seriesDock_);
}

void MainWindow::collapseSeriesColumn(bool collapsed)
{
    d_->seriesColumn_->setVisible(!collapsed);
    d_->collapsedStrip_->setVisible(collapsed);
    resizeDocks({d_->seriesDock_}, {collapsed ? 33 : 140}, Qt::Horizontal);
}

void MainWindow::onSeriesItemClicked(int seriesIndex)
{
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(d_->seriesList_.size()))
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
    d_->homeBar_->setStyleSheet(QStringLiteral(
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
    d_->homeBarLayout_ = new QHBoxLayout(d_->homeBar_);
    d_->homeBarLayout_->setContentsMargins(12, 8, 12, 8);
    d_->homeBarLayout_->setSpacing(6);
    auto* brand = new QLabel(QStringLiteral("Orvane Pro"), d_->homeBar_);
    brand->setObjectName(QStringLiteral("marcaPelmark"));
    brand->setContentsMargins(0, 0, 16, 0);
    d_->homeBarLayout_->addWidget(brand);
    d_->homeBarLayout_->addStretch();

    const auto withStudy = [this](const std::function<void(const QString&)>& fn) {
        return [this, fn] {
            const QString uid = d_->databasePanel_ ? d_->databasePanel_->currentStudyUid() : QString();
            if (uid.isEmpty()) {
                QMessageBox::information(this, windowTitle(), tr("Selecione um exame na lista."));
                return;
            }
            fn(uid);
        };
    };
    const auto add = [this](const QString& text, const QString& tip, const std::function<void()>& click) {
        auto* b = new QToolButton(d_->homeBar_);
        b->setText(text);
        b->setToolTip(tip);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("qdHomeItem", true);
        if (click)
            connect(b, &QToolButton::clicked, this, click);
        d_->homeBarLayout_->addWidget(b);
        d_->homeItemNames_.append(text);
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
            if (d_->databasePanel_)
                d_->databasePanel_->refresh(d_->databasePanel_->currentStudyUid());
        });
    auto* settings = add(QStringLiteral("⚙"), tr("Configurações"), {});
    settings->setStyleSheet(QStringLiteral("font-size: 18px;"));
    menuOf({QStringLiteral("preferencias"), QStringLiteral("configurarRede"),
            QStringLiteral("rotinasEncaminhamento"), QStringLiteral("enviosPendentesPacs")},
           settings);
}

void MainWindow::showDatabasePage()
{
    if (!d_->homePage_)
        return;
    if (d_->databasePanel_) {
        d_->databasePanel_->refresh(d_->databasePanel_->currentStudyUid());
        if (d_->databasePanel_->parentWidget() != d_->homePage_ && d_->databaseDock_ &&
            !d_->databaseDock_->isFloating()) {
            d_->homePage_->layout()->addWidget(d_->databasePanel_);
            d_->databasePanel_->show();
        }
    }
    d_->centralStack_->setCurrentWidget(d_->homePage_);
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("toolsBar"), Qt::FindDirectChildrenOnly))
        bar->hide();
    if (d_->seriesDock_)
        d_->seriesDock_->hide();
    if (d_->pacsDockWanted_ && d_->pacsDock_ && d_->pacsDock_->isHidden())
        d_->pacsDock_->show();
    if (d_->databasePanel_)
        d_->databasePanel_->setFocus();
}

void MainWindow::showViewerPage()
{
    QWidget* grid = d_->aiWorkspaceActive_ && d_->aiGrid_ ? d_->aiGrid_ : d_->viewerGrid_;
    const bool changed = d_->centralStack_->currentWidget() != grid;
    d_->centralStack_->setCurrentWidget(grid);
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("toolsBar"), Qt::FindDirectChildrenOnly))
        bar->show();
    if (!d_->seriesList_.empty() && d_->seriesDock_)
        d_->seriesDock_->show();
    if (changed)
        QTimer::singleShot(0, this, [this] {
            for (int i = 0; i < kPanes; ++i)
                if (auto* v = d_->viewerGrid_->pane(i))
                    v->update();
        });
}

} // namespace qd::app
