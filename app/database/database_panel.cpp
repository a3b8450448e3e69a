// Construction of the study-list panel: filter row, study tree, row and
// column menus, preview pane, timers and the wiring of the import queue.
#include "app/database/database_panel.h"

#include "app/database/fit_to_current_combo.h"
#include "app/database/period_presets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qd::app {

namespace {

const QString kAssistant = QStringLiteral("Sovra");

// The little lens of the "search the reports" action in the search field.
QIcon lensIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 3.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(5, 5, 15, 15));
    painter.drawLine(QPointF(18, 18), QPointF(27, 27));
    painter.end();
    return QIcon(pixmap);
}

// Selects the item whose data is key; the first item when it is missing.
void selectByKey(QComboBox* combo, const QString& key)
{
    combo->setCurrentIndex(std::max(0, combo->findData(key)));
}

} // namespace

QList<QPointer<DatabasePanel>>& livePanels()
{
    static QList<QPointer<DatabasePanel>> panels;
    return panels;
}

DeletingStudies& deletingStudyUids()
{
    static DeletingStudies record;
    return record;
}

DatabasePanel::DatabasePanel(const std::filesystem::path& dataDir, QWidget* parent)
    : QWidget(parent), dataDir_(dataDir), previewCancel_(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("painelBanco"));
    livePanels().removeAll(QPointer<DatabasePanel>());
    livePanels().append(this);

    importQueue_ = new qd::db::ImportQueue(dataDir, this);
    importQueue_->setDeletionRunning([] { return deletingStudyUids().running; });

    QSettings settings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 2);
    buildFilters(layout, settings);
    buildTree();
    buildRowMenu(settings);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(1);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: #303030; }"));
    splitter->addWidget(tree_);
    // The preview of the current row's series; hidden until a preview is loaded.
    preview_ = new QWidget(splitter);
    preview_->setObjectName(QStringLiteral("previaEstudo"));
    preview_->hide();
    splitter->addWidget(preview_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    emptyLabel_ = new QLabel(this);
    setImportAction(nullptr);
    emptyLabel_->setObjectName(QStringLiteral("bancoVazio"));
    emptyLabel_->setTextFormat(Qt::RichText);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setStyleSheet(QStringLiteral("color: #a0a0a0; padding: 24px;"));
    emptyLabel_->hide();
    layout->addWidget(emptyLabel_, 1);

    // Every filter change is saved at once and refreshes the list.
    connect(searchEdit_, &QLineEdit::textChanged, this, &DatabasePanel::onFilterChanged);
    connect(registrationEdit_, &QLineEdit::textChanged, this, &DatabasePanel::onFilterChanged);
    for (QComboBox* combo : {static_cast<QComboBox*>(dateCombo_), static_cast<QComboBox*>(modalityCombo_),
                             static_cast<QComboBox*>(periodCombo_)})
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &DatabasePanel::onFilterChanged);
    connect(fromDateEdit_, &QDateEdit::dateChanged, this, &DatabasePanel::onFilterChanged);
    connect(toDateEdit_, &QDateEdit::dateChanged, this, &DatabasePanel::onFilterChanged);

    QHeaderView* header = tree_->header();
    const QByteArray state = settings.value(QStringLiteral("banco/colunas_lt")).toByteArray();
    if (!state.isEmpty())
        header->restoreState(state);
    if (header->sectionSize(ColSovra) <= 169)
        header->resizeSection(ColSovra, 200);
    if (!header->isSectionHidden(ColDeadline) && header->sectionSize(ColDeadline) <= 119)
        header->resizeSection(ColDeadline, 190);
    // A layout saved while these columns cut their dates comes back readable.
    widenTimeColumns();

    deadlineTimer_ = new QTimer(this);
    deadlineTimer_->setInterval(60000);
    connect(deadlineTimer_, &QTimer::timeout, this,
            [this] { recountDeadlines(QDateTime::currentSecsSinceEpoch(), true); });
    deadlineTimer_->start();

    refreshDebounce_ = new QTimer(this);
    refreshDebounce_->setSingleShot(true);
    refreshDebounce_->setInterval(150);
    connect(refreshDebounce_, &QTimer::timeout, this, [this] { refresh(currentStudyUid()); });

    connect(header, &QHeaderView::sectionResized, this, &DatabasePanel::saveColumnState);
    connect(header, &QHeaderView::sectionMoved, this, &DatabasePanel::saveColumnState);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &DatabasePanel::saveColumnState);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, &DatabasePanel::showColumnMenu);

    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &DatabasePanel::updateDeleteActionText);
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        if (item)
            emit studyActivated(item->data(ColName, Qt::UserRole).toString());
    });

    // The import queue reports through the panel's own signals.
    connect(importQueue_, &qd::db::ImportQueue::busy, this, &DatabasePanel::busy);
    connect(importQueue_, &qd::db::ImportQueue::progress, this, &DatabasePanel::progress);
    connect(importQueue_, &qd::db::ImportQueue::resultReady, this, &DatabasePanel::handleImportResult);
    connect(importQueue_, &qd::db::ImportQueue::finished, this, [this](const QString& message, bool quiet) {
        quietFinish_ = quiet;
        emit finished(message);
    });
    connect(importQueue_, &qd::db::ImportQueue::imported, this, &DatabasePanel::imported);
    connect(importQueue_, &qd::db::ImportQueue::logLine, this, [](const QString& line) { writeLog(line); });

    // The GUI thread never waits beyond SQLite's own busy timeout.
    db_.setBusyRetryMs(0);
    const bool opened = db_.open(dataDir / "estudos.sqlite");
    if (!opened) {
        const QString message =
            tr("Não foi possível abrir o banco de estudos: %1").arg(QString::fromStdString(db_.lastError()));
        QTimer::singleShot(0, this, [this, message] {
            quietFinish_ = false;
            emit finished(message);
        });
    }

    // First run: no limit for a library that already holds studies, 20 GB for
    // a new one. An unreadable database says nothing about that, so the
    // choice waits for a start at which it opens.
    if (opened && !settings.contains(QStringLiteral("banco/limiteGb")))
        settings.setValue(QStringLiteral("banco/limiteGb"), db_.listStudies(std::string()).empty() ? 20 : 0);

    refresh(QString());
}

DatabasePanel::~DatabasePanel()
{
    // The running job must drop its result before anything it reports to goes.
    delete importQueue_;
    importQueue_ = nullptr;
    previewCancel_->store(true);
}

void DatabasePanel::buildFilters(QVBoxLayout* layout, QSettings& settings)
{
    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("lista-pesquisa"));
    searchEdit_->setPlaceholderText(tr("Paciente, exame, data, acesso, modalidade..."));
    searchEdit_->setClearButtonEnabled(true);
    searchEdit_->setMinimumWidth(22 * searchEdit_->fontMetrics().horizontalAdvance(QLatin1Char('x')));
    searchEdit_->setText(settings.value(QStringLiteral("banco/filtros/pesquisa")).toString());
    QAction* reportSearch = searchEdit_->addAction(lensIcon(), QLineEdit::TrailingPosition);
    reportSearch->setObjectName(QStringLiteral("lista-buscar-nos-laudos"));
    reportSearch->setText(tr("Buscar nos laudos"));
    const QString reportSearchTip =
        tr("Buscar estas palavras nos laudos deste computador (ex.: hamartoma). Nada é enviado.");
    reportSearch->setToolTip(reportSearchTip);
    reportSearch->setStatusTip(reportSearchTip);
    connect(reportSearch, &QAction::triggered, this,
            [this] { emit reportSearchRequested(searchEdit_->text()); });

    registrationEdit_ = new QLineEdit(this);
    registrationEdit_->setObjectName(QStringLiteral("lista-registro"));
    registrationEdit_->setClearButtonEnabled(true);
    registrationEdit_->setText(settings.value(QStringLiteral("banco/filtros/registro")).toString());

    dateCombo_ = new FitToCurrentCombo(this, 28);
    dateCombo_->setObjectName(QStringLiteral("lista-data"));
    for (const PeriodPreset& preset : periodPresets(QDateTime::currentDateTime()))
        dateCombo_->addItem(QIcon(), preset.label, preset.key);
    dateCombo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    selectByKey(dateCombo_,
                settings.value(QStringLiteral("banco/filtros/data"), QStringLiteral("nenhum")).toString());

    const QDate today = QDate::currentDate();
    fromDateEdit_ = new QDateEdit(this);
    toDateEdit_ = new QDateEdit(this);
    fromDateEdit_->setObjectName(QStringLiteral("lista-inicio"));
    toDateEdit_->setObjectName(QStringLiteral("lista-fim"));
    for (QDateEdit* edit : {fromDateEdit_, toDateEdit_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    const QDate from = settings.value(QStringLiteral("banco/filtros/inicio")).toDate();
    const QDate to = settings.value(QStringLiteral("banco/filtros/fim")).toDate();
    fromDateEdit_->setDate(from.isValid() ? from : today.addDays(-7));
    toDateEdit_->setDate(to.isValid() ? to : today);
    dateRangeBox_ = new QWidget(this);
    dateRangeBox_->setObjectName(QStringLiteral("lista-intervalo"));
    auto* rangeLayout = new QHBoxLayout(dateRangeBox_);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->addWidget(fromDateEdit_, 1);
    rangeLayout->addWidget(new QLabel(tr("até"), dateRangeBox_), 0);
    rangeLayout->addWidget(toDateEdit_, 1);
    updateRangeBox();

    modalityCombo_ = new FitToCurrentCombo(this, 0);
    modalityCombo_->setObjectName(QStringLiteral("lista-modalidade"));
    modalityCombo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    modalityCombo_->addItem(tr("Todas modalidades"), QString());
    for (const char* code : {"AU", "CR", "CT", "DR", "DX", "BMD", "ES", "SC", "MG", "MR", "NM",
                             "OT", "PT", "PX", "RF", "RG", "SR",  "VL", "US", "XA", "XC"})
        modalityCombo_->addItem(QString::fromLatin1(code), QString::fromLatin1(code));
    selectByKey(modalityCombo_, settings.value(QStringLiteral("banco/filtros/modalidade")).toString());

    periodCombo_ = new FitToCurrentCombo(this, 0);
    periodCombo_->setObjectName(QStringLiteral("lista-mostrar"));
    periodCombo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    periodCombo_->addItem(tr("Todos"), QStringLiteral("todos"));
    periodCombo_->addItem(tr("Paciente atual"), QStringLiteral("atual"));
    periodCombo_->addItem(tr("Recentes"), QStringLiteral("recentes"));
    periodCombo_->addItem(tr("Adicionados hoje"), QStringLiteral("hoje"));
    periodCombo_->addItem(tr("Adicionados em 7 dias"), QStringLiteral("7"));
    periodCombo_->addItem(tr("Adicionados em 30 dias"), QStringLiteral("30"));
    periodCombo_->addItem(tr("Achados críticos primeiro"), QStringLiteral("criticos"));
    periodCombo_->addItem(tr("Prioridade e prazo primeiro"), QStringLiteral("prioridade"));
    periodCombo_->setItemData(
        periodCombo_->count() - 1,
        tr("Todos os exames: urgentes, pronto-socorro e internados no alto, o prazo que "
           "acaba antes primeiro. Só com dado de prioridade do RIS ou do DICOM. A ordem só "
           "muda ao escolher ou atualizar a lista."),
        Qt::ToolTipRole);
    periodCombo_->addItem(tr("Só atrasados e vencendo"), QStringLiteral("urgentes-atrasados"));
    periodCombo_->setItemData(
        periodCombo_->count() - 1,
        tr("Os mesmos exames do contador do rodapé: dos últimos 7 dias, sem laudo salvo "
           "neste visualizador, com o prazo estourado ou que vencem em breve, na ordem de "
           "prioridade e prazo. Os outros filtros não valem aqui. O limite de \"vence em "
           "breve\" fica em Preferências › Armazenamento."),
        Qt::ToolTipRole);
    periodCombo_->setToolTip(
        tr("Paciente atual: todos os exames do paciente aberto. Recentes: abertos por último. Adicionados: "
           "pela data em que entraram no banco. Achados críticos primeiro: todos os exames, com os de achado "
           "crítico (linha vermelha) no alto. Prioridade e prazo primeiro: urgentes, pronto-socorro e "
           "internados no alto. Só atrasados e vencendo: os exames do contador de prazo do rodapé."));
    selectByKey(periodCombo_,
                settings.value(QStringLiteral("banco/periodo"), QStringLiteral("todos")).toString());

    auto* clearButton = new QPushButton(tr("Limpar filtro"), this);
    clearButton->setObjectName(QStringLiteral("lista-limpar"));
    clearButton->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 10px; }"));
    clearButton->setToolTip(tr("Limpar filtros"));
    connect(clearButton, &QPushButton::clicked, this, &DatabasePanel::clearFilters);

    sovraReportButton_ = new QPushButton(QStringLiteral("✦ ") + tr("Laudar com o %1").arg(kAssistant), this);
    sovraReportButton_->setObjectName(QStringLiteral("lista-laudar-sovra"));
    sovraReportButton_->setStyleSheet(QStringLiteral(
        "QPushButton { color: #29aeaa; padding: 4px 10px; } QPushButton:disabled { color: #656565; }"));
    sovraReportButton_->hide();
    connect(sovraReportButton_, &QPushButton::clicked, this, [this] {
        const QStringList uids = selectedStudyUids();
        if (!uids.isEmpty())
            emit sovraRequested(uids);
    });
    sovraPanelButton_ = new QPushButton(tr("Laudos do %1").arg(kAssistant), this);
    sovraPanelButton_->setObjectName(QStringLiteral("lista-laudos-sovra"));
    sovraPanelButton_->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 10px; }"));
    sovraPanelButton_->setToolTip(
        tr("Todos os exames do laudo automático: prontos para revisar, na fila, não laudados e falhas."));
    sovraPanelButton_->hide();
    connect(sovraPanelButton_, &QPushButton::clicked, this, &DatabasePanel::sovraPanelRequested);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    const QStringList captions = {tr("Pesquisa"), tr("Número de Registro"), tr("Data do Estudo"),
                                  tr("Modalidades"), tr("Mostrar")};
    for (int column = 0; column < captions.size(); ++column) {
        auto* caption = new QLabel(captions.at(column), this);
        caption->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 11px;"));
        grid->addWidget(caption, 0, column);
    }
    grid->addWidget(searchEdit_, 1, 0);
    grid->addWidget(registrationEdit_, 1, 1);
    grid->addWidget(dateCombo_, 1, 2);
    grid->addWidget(modalityCombo_, 1, 3);
    grid->addWidget(periodCombo_, 1, 4);
    grid->addWidget(clearButton, 1, 5);
    grid->addWidget(sovraReportButton_, 1, 6);
    grid->addWidget(sovraPanelButton_, 1, 7);
    grid->addWidget(dateRangeBox_, 2, 2);
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid, 0);
}

void DatabasePanel::buildTree()
{
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("listaEstudos"));
    tree_->setColumnCount(ColumnCount);
    tree_->setHeaderLabels({tr("Nome do Paciente"), tr("ID do Paciente"), tr("Modalidade"), tr("Nascimento"),
                            tr("Sexo"), tr("Idade"), tr("Adquirido"), tr("Adicionado"),
                            tr("Última Visualização"), tr("Descrição"), tr("Imagens"), kAssistant,
                            tr("Prazo")});
    tree_->headerItem()->setToolTip(
        ColDeadline, tr("Prioridade e tempo até o prazo do laudo (âmbar: perto; vermelho: atrasado). Só com "
                        "dado do RIS ou do DICOM. Prazos em Preferências › Armazenamento. Botão direito no "
                        "cabeçalho esconde a coluna."));
    tree_->setRootIsDecorated(false);
    tree_->setAlternatingRowColors(true);
    // Every row is one line: the view need not measure thousands of them.
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView* header = tree_->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(36);
    header->setSectionResizeMode(ColName, QHeaderView::Interactive);
    header->resizeSection(ColName, 240);
    header->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    widenTimeColumns();
    tree_->setSortingEnabled(true);
    tree_->sortByColumn(ColName, Qt::AscendingOrder);
    tree_->setContextMenuPolicy(Qt::ActionsContextMenu);
    tree_->setStyleSheet(
        QStringLiteral(
            "QTreeView::item:selected, QTreeView::item:selected:hover { background: %1; color: white; }")
            .arg(QColor(0x29, 0xae, 0xaa).name()));
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);
}

void DatabasePanel::widenTimeColumns()
{
    // Date and time columns are wide enough for a whole "dd/MM/yyyy HH:mm"
    // and their header, selected or not: fitted to their texts alone, the
    // selected row's time is cut off.
    QHeaderView* header = tree_->header();
    const QFontMetrics metrics(tree_->font());
    const int padding = 24; // the cell's margins each side, and room to spare
    const struct
    {
        int column;
        const char* sample;
    } timed[] = {{ColBirth, "00/00/0000"},
                 {ColAcquired, "00/00/0000"},
                 {ColAdded, "00/00/0000 00:00"},
                 {ColViewed, "00/00/0000 00:00"}};
    // The samples written with the font's widest digit.
    QChar widest = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(d);
    for (const auto& t : timed) {
        const QString sample = QString::fromLatin1(t.sample).replace(QLatin1Char('0'), widest);
        const int wanted =
            std::max(metrics.horizontalAdvance(sample),
                     header->fontMetrics().horizontalAdvance(tree_->headerItem()->text(t.column))) +
            padding;
        header->resizeSection(t.column, std::max(header->sectionSize(t.column), wanted));
    }
}

void DatabasePanel::buildRowMenu(QSettings&)
{
    auto addAction = [this](const QString& text, const QString& objectName = QString(),
                            const QString& toolTip = QString()) {
        auto* action = new QAction(text, tree_);
        if (!objectName.isEmpty())
            action->setObjectName(objectName);
        if (!toolTip.isEmpty())
            action->setToolTip(toolTip);
        tree_->addAction(action);
        return action;
    };
    auto exactlyOne = [this]() -> QString {
        const QStringList uids = selectedStudyUids();
        return uids.size() == 1 ? uids.first() : QString();
    };

    openReportAction_ =
        addAction(tr("Abrir o laudo"), QStringLiteral("lista-abrir-laudo"),
                  tr("Abre o exame e a janela do laudo dele: o laudo salvo ou o rascunho do %1 "
                     "(sugestão — conferir). Sem laudo, fica cinza.")
                      .arg(kAssistant));
    openReportAction_->setEnabled(false);
    connect(openReportAction_, &QAction::triggered, this, [this, exactlyOne] {
        const QString uid = exactlyOne();
        if (!uid.isEmpty())
            emit reportRequested(uid);
    });

    sovraThisStudyAction_ =
        addAction(tr("Laudar este exame com o %1").arg(kAssistant), QStringLiteral("lista-laudar-de-novo"));
    sovraThisStudyAction_->setVisible(false);
    connect(sovraThisStudyAction_, &QAction::triggered, this, [this, exactlyOne] {
        const QString uid = exactlyOne();
        if (uid.isEmpty())
            return;
        const int kind = sovraThisStudyAction_->data().toInt();
        if (kind == 1)
            emit sovraRequested({uid});
        else if (kind == 2)
            emit sovraBatchRequested({uid});
    });

    sovraReportMoreAction_ = addAction(tr("Laudar com o %1...").arg(kAssistant));
    sovraReportMoreAction_->setVisible(false);
    connect(sovraReportMoreAction_, &QAction::triggered, this, [this] {
        const QStringList uids = selectedStudyUids();
        if (!uids.isEmpty())
            emit sovraRequested(uids);
    });

    sovraDraftsAction_ = addAction(
        tr("Preparar rascunhos do %1...").arg(kAssistant), QString(),
        tr("O %1 prepara em segundo plano o rascunho do laudo dos exames selecionados. O rascunho aparece no "
           "editor de laudo ao abrir o exame, marcado \"sugestão — conferir\"; nada é salvo nem enviado.")
            .arg(kAssistant));
    sovraDraftsAction_->setVisible(false);
    connect(sovraDraftsAction_, &QAction::triggered, this, [this] {
        const QStringList uids = selectedStudyUids();
        if (!uids.isEmpty())
            emit sovraBatchRequested(uids);
    });

    sovraSeparator_ = addAction(QString());
    sovraSeparator_->setSeparator(true);
    sovraSeparator_->setVisible(false);

    markCriticalAction_ =
        addAction(tr("Marcar achado crítico"), QStringLiteral("lista-marcar-critico"),
                  tr("A linha do exame fica vermelha na lista. Só neste computador; nada vai "
                     "para o RIS e ninguém é avisado."));
    unmarkCriticalAction_ =
        addAction(tr("Tirar marca de achado crítico"), QStringLiteral("lista-tirar-critico"),
                  tr("A linha volta ao normal. Se a marca veio da leitura do laudo, ela não "
                     "volta sozinha neste exame."));
    // The critical-finding marks are not in this build yet: the entries say so.
    for (QAction* action : {markCriticalAction_, unmarkCriticalAction_})
        connect(action, &QAction::triggered, this, &DatabasePanel::notAvailable);
    addAction(QString())->setSeparator(true);

    deleteAction_ =
        addAction(tr("Excluir estudo..."), QStringLiteral("lista-excluir"),
                  tr("Tira da lista deste computador e apaga os arquivos baixados e o laudo gravado "
                     "aqui. Não apaga do PACS nem do RIS. Pede confirmação."));
    deleteAction_->setShortcut(QKeySequence::Delete);
    deleteAction_->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteAction_, &QAction::triggered, this, &DatabasePanel::deleteSelectedStudy);

    auto forCurrent = [this](QAction* action, auto emitter) {
        connect(action, &QAction::triggered, this, [this, emitter] {
            const QString uid = currentStudyUid();
            if (!uid.isEmpty())
                emitter(uid);
        });
    };
    forCurrent(addAction(tr("Enviar para PACS...")), [this](const QString& uid) { emit sendRequested(uid); });
    forCurrent(addAction(tr("Atualizar do PACS (séries novas)")),
               [this](const QString& uid) { emit updateRequested(uid); });
    forCurrent(
        addAction(tr("Sessões salvas..."), QString(),
                  tr("Reconstruções salvas deste exame (planos, curvas, cortes do 3D): escolha uma para "
                     "abrir o exame como estava.")),
        [this](const QString& uid) { emit reconSessionsRequested(uid); });
    forCurrent(addAction(tr("Anonimizar...")), [this](const QString& uid) { emit anonymizeRequested(uid); });
    forCurrent(addAction(tr("Baixar DICOM (zip)..."), QString(),
                         tr("Salva as imagens DICOM do exame num arquivo .zip (com DICOMDIR), na pasta "
                            "Downloads ou onde você escolher")),
               [this](const QString& uid) { emit downloadRequested(uid); });
    forCurrent(addAction(tr("Exportar para CD ou pendrive (DICOMDIR)...")),
               [this](const QString& uid) { emit exportRequested(uid); });
    forCurrent(addAction(tr("Gravar em CD/DVD...")),
               [this](const QString& uid) { emit burnRequested(uid, false); });
    forCurrent(addAction(tr("Salvar imagem ISO do CD...")),
               [this](const QString& uid) { emit burnRequested(uid, true); });

    // The study preview is not in this build yet: the entry carries no tick
    // that would promise one, says so when chosen, and leaves the stored
    // choice ("banco/previa") for when the preview comes.
    previewAction_ = addAction(tr("Mostrar prévia ao selecionar"), QStringLiteral("lista-previa"));
    connect(previewAction_, &QAction::triggered, this, &DatabasePanel::notAvailable);
}

void DatabasePanel::setImportAction(QAction* action)
{
    // The empty list teaches the shortcut the import entry really has, and
    // follows it when the user binds another one.
    if (action && action != importAction_) {
        importAction_ = action;
        connect(action, &QAction::changed, this, [this] { setImportAction(importAction_); });
    }
    const QKeySequence key = importAction_ ? importAction_->shortcut() : QKeySequence();
    const QString text = key.isEmpty()
                             ? tr("Nenhum estudo no banco ainda.<br><br>Importe uma pasta ou CD,<br>"
                                  "arraste arquivos para a janela<br>ou baixe do PACS.")
                             : tr("Nenhum estudo no banco ainda.<br><br>Importe uma pasta ou CD (%1),<br>"
                                  "arraste arquivos para a janela<br>ou baixe do PACS.")
                                   .arg(key.toString(QKeySequence::NativeText).toHtmlEscaped());
    emptyLabel_->setText(text);
}

void DatabasePanel::updateRangeBox()
{
    dateRangeBox_->setVisible(dateCombo_->currentData().toString() == QLatin1String("personalizado"));
}

void DatabasePanel::onFilterChanged()
{
    updateRangeBox();
    saveFilters();
    refresh(currentStudyUid());
}

void DatabasePanel::showColumnMenu(const QPoint& pos)
{
    QHeaderView* header = tree_->header();
    QMenu menu(this);
    for (int column = 1; column < ColumnCount; ++column) {
        QAction* entry = menu.addAction(tree_->headerItem()->text(column));
        entry->setCheckable(true);
        entry->setChecked(!header->isSectionHidden(column));
        connect(entry, &QAction::toggled, this, [this, column](bool shown) {
            tree_->header()->setSectionHidden(column, !shown);
            saveColumnState();
        });
    }
    menu.exec(header->mapToGlobal(pos));
}

void DatabasePanel::updateDeleteActionText()
{
    const int count = static_cast<int>(tree_->selectedItems().size());
    deleteAction_->setText(deleteEntryText(count, true));
    deleteAction_->setProperty("qdTextoPt", deleteEntryText(count, false));
}

QString DatabasePanel::deleteActionText(bool translated) const
{
    return deleteMenuText(static_cast<int>(tree_->selectedItems().size()), translated);
}

QString DatabasePanel::currentStudyUid() const
{
    const QTreeWidgetItem* item = tree_ ? tree_->currentItem() : nullptr;
    return item ? item->data(ColName, Qt::UserRole).toString() : QString();
}

QStringList DatabasePanel::selectedStudyUids() const
{
    QStringList uids;
    for (const QTreeWidgetItem* item : tree_->selectedItems()) {
        const QString uid = item->data(ColName, Qt::UserRole).toString();
        if (!uid.isEmpty() && !uids.contains(uid))
            uids.append(uid);
    }
    if (uids.isEmpty()) {
        const QString current = currentStudyUid();
        if (!current.isEmpty())
            uids.append(current);
    }
    return uids;
}

QList<QAction*> DatabasePanel::paletteActions()
{
    QList<QAction*> actions;
    for (QAction* action : {openReportAction_, sovraThisStudyAction_}) {
        if (!action->isVisible())
            continue;
        action->setProperty("qdBuscaCaminho", QStringLiteral("Lista de exames › "));
        actions.append(action);
    }
    return actions;
}

bool DatabasePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && tree_ && (watched == tree_ || watched == tree_->viewport()))
        updateDeleteActionText();
    return QWidget::eventFilter(watched, event);
}

void DatabasePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (refreshPending_ && !isImportRunning()) {
        QString uid = pendingSelection_;
        pendingSelection_.clear();
        if (uid.isEmpty())
            uid = currentStudyUid();
        refresh(uid);
    }
}

} // namespace qd::app
