// The report verifier panel.
#include "report/editor/report_verifier_panel.h"

#include "report/checks/report_checks.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qd::app {

namespace rv = qd::report::verificador;

namespace {

QString kindColour(std::uint32_t kind)
{
    switch (kind) {
    case 0:
    case 7:
        return QStringLiteral("#ff6b6b");
    case 5:
        return QStringLiteral("#a0a0a0");
    case 6:
        return QStringLiteral("#5fb7c2");
    default:
        return QStringLiteral("#f5b041");
    }
}

// Tooltips quote report and DICOM text: shown as text, never as markup.
QString plainTip(const QString& text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QToolButton* smallButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setStyleSheet(QStringLiteral("font-size: 11px; color: #a0a0a0;"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

bool validRange(const rv::Aviso& a)
{
    return a.inicio != rv::kNoPosition && a.fim != rv::kNoPosition && a.fim >= a.inicio;
}

void clearLayout(QVBoxLayout* layout, bool keepLastStretch)
{
    const int keep = keepLastStretch ? 1 : 0;
    while (layout->count() > keep) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (QWidget* w = inner->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete inner;
            }
        }
        delete item;
    }
}

} // namespace

ReportVerifierPanel::ReportVerifierPanel(QTextEdit* editor, QWidget* parent) : QFrame(parent), editor_(editor)
{
    setObjectName(QStringLiteral("reportVerifier"));
    setFixedWidth(250);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setStyleSheet(QStringLiteral(
        "QFrame#reportVerifier { background: #242424; border-left: 1px solid #2e2e2e; }QFrame#reportVerifier "
        "QLabel "
        "{ color: #e8e8e8; font-size: 12px; background: transparent; }QFrame#reportVerifier QToolButton { "
        "color: "
        "#a0a0a0; background: transparent; border: none; font-size: 13px; }QFrame#reportVerifier "
        "QToolButton:hover "
        "{ color: white; }QFrame#reportVerifier QScrollArea { background: transparent; border: none; "
        "}QFrame#reportVerifier QPushButton { min-height: 24px; padding: 0 10px; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);
    auto* top = new QHBoxLayout;
    header_ = new QLabel(tr("<b>Conferir</b>"), this);
    header_->setToolTip(
        tr("Conferência do laudo: exame e paciente certos, lado direito/esquerdo (texto, pedido, título "
           "e lado da medida no paciente), números x medidas da imagem, achado crítico sem "
           "comunicação, seções vazias, RADS x formulários e rascunho que sobrou. Só aponta: o texto "
           "nunca muda sozinho e você sempre pode seguir."));
    top->addWidget(header_, 1);
    auto* again = new QToolButton(this);
    again->setText(QStringLiteral("↻"));
    again->setToolTip(tr("Conferir de novo"));
    again->setCursor(Qt::PointingHandCursor);
    connect(again, &QToolButton::clicked, this, &ReportVerifierPanel::recheck);
    top->addWidget(again);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setToolTip(tr("Fechar a conferência"));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &ReportVerifierPanel::closeChecks);
    top->addWidget(close);
    outer->addLayout(top);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    toolSection_ = new QWidget(content);
    toolLayout_ = new QVBoxLayout(toolSection_);
    toolLayout_->setContentsMargins(0, 0, 0, 0);
    toolLayout_->setSpacing(8);
    toolSection_->hide();
    column->addWidget(toolSection_);
    list_ = new QVBoxLayout;
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(8);
    list_->addStretch(1);
    column->addLayout(list_, 1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    continueArea_ = new QWidget(this);
    auto* cont = new QVBoxLayout(continueArea_);
    cont->setContentsMargins(0, 4, 0, 0);
    cont->setSpacing(4);
    continueButton_ = new QPushButton(continueArea_);
    continueButton_->setFocusPolicy(Qt::NoFocus);
    continueButton_->setToolTip(tr("Segue com o laudo como está. Os avisos são só para conferir."));
    connect(continueButton_, &QPushButton::clicked, this, [this] {
        std::function<void()> action = std::move(armedAction_);
        disarm();
        if (action)
            action();
    });
    cont->addWidget(continueButton_);
    auto* orFix = new QLabel(tr("Ou corrija e clique de novo."), continueArea_);
    orFix->setWordWrap(true);
    orFix->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 11px;"));
    cont->addWidget(orFix);
    continueArea_->hide();
    outer->addWidget(continueArea_);
    auto* footer = new QLabel(tr("Sugestão — conferir."), this);
    footer->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 11px;"));
    footer->setToolTip(tr("Botão direito no painel: estruturas que você sempre cita neste tipo de exame."));
    outer->addWidget(footer);

    banner_ = new QFrame(parent);
    banner_->setObjectName(QStringLiteral("conferirLinha"));
    banner_->setStyleSheet(QStringLiteral("QFrame#conferirLinha { background: #2a2416; border-bottom: 1px "
                                          "solid #3a3220; }QFrame#conferirLinha QLabel { "
                                          "color: #f5d58a; font-size: 12px; background: transparent; "
                                          "}QFrame#conferirLinha QToolButton { color: "
                                          "#e8e8e8; background: transparent; border: none; font-size: 12px; "
                                          "padding: 0 6px; }QFrame#conferirLinha "
                                          "QToolButton:hover { color: white; text-decoration: underline; }"));
    auto* strip = new QHBoxLayout(banner_);
    strip->setContentsMargins(8, 2, 6, 2);
    strip->setSpacing(6);
    bannerLabel_ = new QLabel(banner_);
    bannerLabel_->setTextFormat(Qt::PlainText);
    bannerLabel_->setToolTip(tr("Aviso, não bloqueio: o laudo já foi copiado. Clique em Conferir para ver a "
                                "lista. Sugestão — conferir."));
    strip->addWidget(bannerLabel_, 1);
    auto* open = new QToolButton(banner_);
    open->setText(tr("Conferir"));
    open->setToolTip(tr("Abre a lista de pontos para conferir ao lado do texto"));
    connect(open, &QToolButton::clicked, this, &ReportVerifierPanel::showChecks);
    strip->addWidget(open);
    auto* hideStrip = new QToolButton(banner_);
    hideStrip->setText(QStringLiteral("×"));
    hideStrip->setToolTip(tr("Fechar o aviso"));
    connect(hideStrip, &QToolButton::clicked, banner_, &QWidget::hide);
    strip->addWidget(hideStrip);
    banner_->hide();
    hide();
}

int ReportVerifierPanel::documentRevision() const
{
    return editor_ ? editor_->document()->revision() : -1;
}

rv::Entrada ReportVerifierPanel::buildInput()
{
    rv::Entrada in;
    map_.clear();
    if (!editor_)
        return in;
    const ReportCheckLayout layout = layoutProvider ? layoutProvider() : ReportCheckLayout{};
    QTextDocument* document = editor_->document();
    bool inBody = !layout.bodyStart.isValid() || layout.bodyStart == document->begin();
    bool bodyReached = inBody;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (layout.stopBlock.isValid() && b == layout.stopBlock)
            break;
        if (!inBody && b == layout.bodyStart) {
            in.inicioCorpo = in.texto.size();
            inBody = bodyReached = true;
        }
        const QString trimmed = b.text().trimmed();
        if (trimmed.startsWith(QLatin1String("Rascunho gerado por IA")) ||
            trimmed.startsWith(QStringLiteral("Análise gerada por IA")))
            continue;
        const std::uint64_t offset = in.texto.size();
        if (inBody && b.blockFormat().headingLevel() >= 2 && !trimmed.isEmpty())
            in.inicioTitulos.push_back(offset);
        const std::string utf8 = b.text().toStdString();
        in.texto += utf8;
        in.texto += '\n';
        map_.push_back({offset, b.position(), utf8});
    }
    if (!bodyReached)
        in.inicioCorpo = 0;
    if (layout.titleBlock.isValid())
        in.titulo = layout.titleBlock.text().trimmed().toStdString();
    in.exameLaudo = reportExam;
    if (draftMarks) {
        for (const auto& [start, end] : draftMarks()) {
            const long long a = textOffsetOf(start), b = textOffsetOf(end);
            if (a < 0 || b < 0 || b < a)
                in.sugestoes.emplace_back(rv::kNoPosition, rv::kNoPosition);
            else
                in.sugestoes.emplace_back(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
        }
    }
    return in;
}

long long ReportVerifierPanel::textOffsetOf(int position) const
{
    const MapEntry* found = nullptr;
    for (const MapEntry& e : map_)
        if (e.position <= position)
            found = &e;
    if (!found)
        return -1;
    const int d = position - found->position;
    const QString block = QString::fromStdString(found->utf8);
    if (d < 0 || d > block.size())
        return -1;
    return static_cast<long long>(found->offset + block.left(d).toUtf8().size());
}

int ReportVerifierPanel::documentPosition(std::uint64_t offset) const
{
    if (map_.empty() || !editor_)
        return 0;
    const MapEntry* found = &map_.front();
    for (const MapEntry& e : map_)
        if (e.offset <= offset)
            found = &e;
    const std::uint64_t b =
        std::min<std::uint64_t>(offset > found->offset ? offset - found->offset : 0, found->utf8.size());
    const int position = found->position + QString::fromUtf8(found->utf8.data(), static_cast<int>(b)).size();
    return std::clamp(position, 0, std::max(0, editor_->document()->characterCount() - 1));
}

std::vector<rv::Aviso> ReportVerifierPanel::runChecks(rv::Entrada& in)
{
    if (sources.exam)
        in.exameAberto = sources.exam();
    if (sources.savedRads)
        in.radsSalvos = sources.savedRads();
    if (sources.imageMeasures)
        in.medidas = sources.imageMeasures();
    if (sources.orderText)
        in.pedido = sources.orderText();
    if (sources.critical)
        in.critico = sources.critical();
    std::vector<rv::Aviso> findings = rv::runChecks(in);
    if (!ignoredKeys_.isEmpty())
        findings.erase(std::remove_if(findings.begin(), findings.end(),
                                      [&](const rv::Aviso& a) {
                                          return ignoredKeys_.contains(warningKey(a, in.texto));
                                      }),
                       findings.end());
    return findings;
}

QString ReportVerifierPanel::warningKey(const rv::Aviso& a, const std::string& text)
{
    QString key = QString::number(a.tipo) + QLatin1Char('|') + QString::fromStdString(a.titulo);
    if (validRange(a) && a.fim <= text.size()) {
        const std::uint64_t from = a.inicio > 60 ? a.inicio - 60 : 0;
        const std::uint64_t to = std::min<std::uint64_t>(a.fim + 60, text.size());
        key += QLatin1Char('|') + QString::fromUtf8(text.data() + from, static_cast<int>(to - from));
    }
    return key;
}

QWidget* ReportVerifierPanel::rowWidget(int row) const
{
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].widget : nullptr;
}

void ReportVerifierPanel::showChecks()
{
    banner_->hide();
    disarm();
    rv::Entrada in = buildInput();
    if (!editor_)
        return;
    const std::vector<rv::Aviso> findings = runChecks(in);
    showList(findings, in);
}

void ReportVerifierPanel::showList(const std::vector<rv::Aviso>& findings, const rv::Entrada& in)
{
    if (!editor_)
        return;
    closeChecks();
    refreshToolItems(true);
    QList<QTextEdit::ExtraSelection> underlines;
    const int shown = std::min<int>(kMaxRows, static_cast<int>(findings.size()));
    for (int i = 0; i < shown; ++i) {
        const rv::Aviso& a = findings[static_cast<std::size_t>(i)];
        Row row;
        row.medida = a.medida;
        row.critico = a.abreComunicacao;
        row.key = warningKey(a, in.texto);
        row.colour = kindColour(a.tipo);
        if (validRange(a)) {
            row.cursor = QTextCursor(editor_->document());
            row.cursor.setPosition(documentPosition(a.inicio));
            row.cursor.setPosition(documentPosition(a.fim), QTextCursor::KeepAnchor);
            QTextEdit::ExtraSelection underline;
            underline.cursor = row.cursor;
            underline.format.setUnderlineStyle(QTextCharFormat::DotLine);
            underline.format.setUnderlineColor(QColor(row.colour));
            underlines << underline;
        }
        auto* widget = new QWidget(list_->parentWidget());
        auto* column = new QVBoxLayout(widget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        auto* label = new QLabel(widget);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setCursor(Qt::PointingHandCursor);
        label->setText(QStringLiteral("<a href=\"%1\" style=\"color:%4; text-decoration:none;\"><span "
                                      "style=\"color:%2\">%5</span> %3</a>")
                           .arg(i)
                           .arg(row.colour, QString::fromStdString(a.titulo).toHtmlEscaped(),
                                a.sugestao ? QStringLiteral("#b8b8b8") : QStringLiteral("#e8e8e8"),
                                a.sugestao ? QStringLiteral("○") : QStringLiteral("●")));
        QString tip = QString::fromStdString(a.detalhe);
        if (validRange(a) || !a.medida.empty())
            tip += QStringLiteral("\n\n") + (!a.medida.empty() ? tr("Clique para abrir a medida na imagem.")
                                                               : tr("Clique para ir ao trecho."));
        label->setToolTip(plainTip(tip));
        connect(label, &QLabel::linkActivated, this, [this](const QString& link) { goToItem(link.toInt()); });
        column->addWidget(label);
        auto* actions = new QHBoxLayout;
        actions->setContentsMargins(12, 0, 0, 0);
        actions->setSpacing(8);
        QToolButton* go = smallButton(tr("Ir para"), widget);
        const bool canGo =
            validRange(a) || !a.medida.empty() || (a.abreComunicacao && sources.openCriticalRecord);
        go->setEnabled(canGo);
        go->setToolTip(!canGo ? tr("Este aviso vale para o laudo todo; não há trecho para ir")
                       : a.abreComunicacao && sources.openCriticalRecord
                           ? tr("Abre o registro da comunicação do achado crítico")
                       : !a.medida.empty() ? tr("Vai ao trecho e abre a medida na imagem")
                                           : tr("Vai ao trecho no texto"));
        connect(go, &QToolButton::clicked, this, [this, i] { goToItem(i); });
        actions->addWidget(go);
        QToolButton* ignore = smallButton(tr("Ignorar"), widget);
        ignore->setToolTip(tr("Tira este aviso da lista enquanto o laudo estiver aberto. O texto não muda."));
        connect(ignore, &QToolButton::clicked, this, [this, i] { ignoreItem(i); });
        actions->addWidget(ignore);
        actions->addStretch(1);
        if (a.sugestao) {
            auto* note = new QLabel(tr("Sugestão — conferir."), widget);
            note->setStyleSheet(QStringLiteral("font-size: 11px; color: #a0a0a0;"));
            note->setToolTip(plainTip(QString::fromStdString(a.detalhe)));
            actions->addWidget(note);
        }
        column->addLayout(actions);
        row.widget = widget;
        list_->insertWidget(list_->count() - 1, widget);
        rows_.push_back(std::move(row));
    }
    if (static_cast<int>(findings.size()) > kMaxRows) {
        auto* more = new QLabel(tr("e mais %n aviso(s) (corrija estes e revise de novo)", nullptr,
                                   static_cast<int>(findings.size()) - kMaxRows),
                                list_->parentWidget());
        more->setWordWrap(true);
        more->setStyleSheet(QStringLiteral("color: #a0a0a0;"));
        list_->insertWidget(list_->count() - 1, more);
    }
    editor_->setExtraSelections(underlines);
    if (findings.empty()) {
        auto* nothing = new QLabel(tr("Nada a apontar."), list_->parentWidget());
        nothing->setStyleSheet(QStringLiteral("color: #75d8af;"));
        nothing->setVisible(toolCount_ == 0);
        nothingLabel_ = nothing;
        list_->insertWidget(list_->count() - 1, nothing);
    }
    showUsualStructures(in);
    if (shown < static_cast<int>(findings.size()))
        header_->setText(tr("<b>Conferir</b> — %n aviso(s)", nullptr, static_cast<int>(findings.size())));
    else
        updateHeader();
    if (onListShown)
        onListShown();
    show();
}

void ReportVerifierPanel::updateHeader()
{
    const int n =
        static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return !r.ignored; }));
    if (n > 0)
        header_->setText(tr("<b>Conferir</b> — %n aviso(s)", nullptr, n));
    else if (toolCount_ > 0)
        header_->setText(tr("<b>Conferir</b> — %n pendência(s)", nullptr, toolCount_));
    else
        header_->setText(tr("<b>Conferir</b>"));
}

std::vector<pendencias::Item> ReportVerifierPanel::pendingToolItems() const
{
    std::vector<pendencias::Item> out;
    if (!sources.pendingItems || !pendencias::conferirAtivo())
        return out;
    for (pendencias::Item& item : sources.pendingItems())
        if (!ignoredTools_.contains(item.titulo))
            out.push_back(std::move(item));
    return out;
}

void ReportVerifierPanel::refreshToolItems(bool force)
{
    const std::vector<pendencias::Item> items = pendingToolItems();
    QStringList signature;
    for (const pendencias::Item& item : items)
        signature << item.titulo + (item.acao ? QStringLiteral("\n1") : QStringLiteral("\n0"));
    if (!force && signature == toolSignature_)
        return;
    toolSignature_ = signature;
    clearLayout(toolLayout_, false);
    toolCount_ = static_cast<int>(items.size());
    toolSection_->setVisible(toolCount_ > 0);
    if (nothingLabel_)
        nothingLabel_->setVisible(toolCount_ == 0);
    if (toolCount_ > 0) {
        auto* title =
            new QLabel(tr("Ferramentas com sugestão — conferir (%n):", nullptr, toolCount_), toolSection_);
        title->setWordWrap(true);
        title->setStyleSheet(QStringLiteral("color: #f5d58a;"));
        title->setToolTip(
            tr("Resultados das ferramentas deste exame que ainda estão como sugestão — conferir. \"Ir\" "
               "leva à ferramenta, ao quadro ou ao corte. Nada é enviado nem alterado sozinho."));
        toolLayout_->addWidget(title);
        for (int i = 0; i < std::min(toolCount_, kMaxToolRows); ++i) {
            const pendencias::Item& item = items[static_cast<std::size_t>(i)];
            auto* widget = new QWidget(toolSection_);
            auto* column = new QVBoxLayout(widget);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(1);
            auto* label = new QLabel(QStringLiteral("<span style=\"color:%1\">●</span> %2")
                                         .arg(QStringLiteral("#5fb7c2"), item.titulo.toHtmlEscaped()),
                                     widget);
            label->setTextFormat(Qt::RichText);
            label->setWordWrap(true);
            label->setToolTip(plainTip(item.detalhe.isEmpty() ? tr("Sugestão — conferir.") : item.detalhe));
            column->addWidget(label);
            auto* actions = new QHBoxLayout;
            actions->setContentsMargins(12, 0, 0, 0);
            actions->setSpacing(8);
            QToolButton* go = smallButton(tr("Ir"), widget);
            go->setEnabled(static_cast<bool>(item.acao));
            go->setToolTip(item.acao
                               ? tr("Abre a ferramenta no visualizador, no quadro e no corte do resultado")
                               : tr("Sem lugar para ir agora: abra a ferramenta no exame do laudo"));
            std::function<void()> action = item.acao;
            connect(go, &QToolButton::clicked, this, [action] {
                if (action)
                    action();
            });
            actions->addWidget(go);
            QToolButton* ignore = smallButton(tr("Ignorar"), widget);
            ignore->setToolTip(
                tr("Tira este item da lista enquanto o laudo estiver aberto. Nada muda na ferramenta."));
            const QString title = item.titulo;
            connect(ignore, &QToolButton::clicked, this, [this, title] {
                ignoredTools_.insert(title);
                QTimer::singleShot(0, this, [this] { refreshToolItems(false); });
            });
            actions->addWidget(ignore);
            actions->addStretch(1);
            column->addLayout(actions);
            toolLayout_->addWidget(widget);
        }
        if (toolCount_ > kMaxToolRows) {
            auto* more =
                new QLabel(tr("e mais %n nas ferramentas", nullptr, toolCount_ - kMaxToolRows), toolSection_);
            more->setWordWrap(true);
            more->setStyleSheet(QStringLiteral("color: #a0a0a0;"));
            toolLayout_->addWidget(more);
        }
    }
    updateHeader();
}

void ReportVerifierPanel::showUsualStructures(const rv::Entrada& in)
{
    if (!usualStructures)
        return;
    const qd::report::habituais::Resultado r = usualStructures(in);
    if (r.situacao != 3 && r.situacao != 4)
        return;
    auto* widget = new QWidget(list_->parentWidget());
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(1);
    QStringList names;
    for (const std::string& n : r.naoCitadas)
        names << QString::fromStdString(n);
    auto* label =
        new QLabel(r.situacao == 4 ? tr("Habituais não citados: %1").arg(names.join(QStringLiteral(", ")))
                                   : tr("Habituais: todos citados."),
                   widget);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 11px;"));
    label->setToolTip(r.situacao == 4
                          ? tr("Estruturas que você costuma citar neste exame e que o texto não menciona "
                               "(acento, maiúsculas, plural e sinônimos não importam; \"sem alterações\" "
                               "sozinho não conta). Sugestão — conferir: o texto não muda e nada impede de "
                               "seguir.")
                          : tr("Todas as estruturas da sua lista deste exame aparecem no texto."));
    column->addWidget(label);
    if (editUsualStructures) {
        auto* actions = new QHBoxLayout;
        actions->setContentsMargins(12, 0, 0, 0);
        QToolButton* edit = smallButton(tr("Editar lista"), widget);
        edit->setToolTip(
            tr("Escolha as estruturas que você sempre cita neste tipo de exame e os sinônimos. Vale para "
               "os próximos laudos; o texto não muda."));
        connect(edit, &QToolButton::clicked, this, &ReportVerifierPanel::editUsualStructureList);
        actions->addWidget(edit);
        actions->addStretch(1);
        column->addLayout(actions);
    }
    list_->insertWidget(list_->count() - 1, widget);
}

void ReportVerifierPanel::editUsualStructureList()
{
    if (!editUsualStructures)
        return;
    const rv::Entrada in = buildInput();
    if (editUsualStructures(in))
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                recheck();
        });
}

void ReportVerifierPanel::contextMenuEvent(QContextMenuEvent* event)
{
    if (!editUsualStructures)
        return;
    QMenu menu(this);
    menu.setToolTipsVisible(true);
    QAction* item = menu.addAction(tr("Estruturas habituais deste exame…"));
    const QString tip =
        tr("Escolha as estruturas que você sempre cita neste tipo de exame e os sinônimos. Vale para os "
           "próximos laudos; o texto não muda.");
    item->setToolTip(tip);
    item->setStatusTip(tip);
    if (menu.exec(event->globalPos()) == item)
        editUsualStructureList();
}

void ReportVerifierPanel::goToItem(int index)
{
    if (index < 0 || index >= rowCount() || !editor_)
        return;
    const Row& row = rows_[static_cast<std::size_t>(index)];
    if (row.critico && sources.openCriticalRecord) {
        sources.openCriticalRecord();
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                showChecks();
        });
        return;
    }
    if (!row.medida.empty() && sources.openMeasure)
        sources.openMeasure(row.medida);
    if (!row.cursor.isNull()) {
        editor_->setTextCursor(row.cursor);
        editor_->ensureCursorVisible();
        if (row.medida.empty())
            editor_->setFocus(Qt::OtherFocusReason);
    }
}

void ReportVerifierPanel::ignoreItem(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    Row& row = rows_[static_cast<std::size_t>(index)];
    if (row.ignored)
        return;
    row.ignored = true;
    ignoredKeys_.insert(row.key);
    if (row.widget)
        row.widget->hide();
    reapplyUnderlines();
    updateHeader();
}

void ReportVerifierPanel::reapplyUnderlines()
{
    if (!editor_)
        return;
    QList<QTextEdit::ExtraSelection> underlines;
    for (const Row& row : rows_) {
        if (row.ignored || row.cursor.isNull())
            continue;
        QTextEdit::ExtraSelection underline;
        underline.cursor = row.cursor;
        underline.format.setUnderlineStyle(QTextCharFormat::DotLine);
        underline.format.setUnderlineColor(QColor(row.colour));
        underlines << underline;
    }
    editor_->setExtraSelections(underlines);
}

void ReportVerifierPanel::disarm()
{
    armedId_.clear();
    armedRevision_ = -1;
    armedAction_ = nullptr;
    continueArea_->hide();
}

void ReportVerifierPanel::armContinue(const QString& actionId, const QString& label,
                                      std::function<void()> action)
{
    armedId_ = actionId;
    armedRevision_ = documentRevision();
    armedAction_ = std::move(action);
    const QString suffix = tr(" mesmo assim");
    continueButton_->setText(label.endsWith(suffix) ? label : label + suffix);
    continueArea_->show();
}

void ReportVerifierPanel::checkBeforeAction(const QString& actionId, const QString& label,
                                            std::function<void()> proceed)
{
    if (!editor_) {
        proceed();
        return;
    }
    if (isVisible() && armedId_ == actionId && armedRevision_ == documentRevision()) {
        disarm();
        proceed();
        return;
    }
    rv::Entrada in = buildInput();
    const std::vector<rv::Aviso> findings = runChecks(in);
    if (findings.empty()) {
        closeChecks();
        proceed();
        return;
    }
    if (std::all_of(findings.begin(), findings.end(), [](const rv::Aviso& a) { return a.sugestao; })) {
        closeChecks();
        QPointer<ReportVerifierPanel> self(this);
        const int n = static_cast<int>(findings.size());
        proceed();
        if (self) {
            bannerLabel_->setText(tr("%n ponto(s) para conferir.", nullptr, n));
            banner_->show();
        }
        return;
    }
    showList(findings, in);
    armContinue(actionId, label, std::move(proceed));
}

void ReportVerifierPanel::checkAfterCopy(const QString& message, std::function<void()> copy)
{
    QPointer<ReportVerifierPanel> self(this);
    copy();
    if (!self || !editor_ || isVisible())
        return;
    rv::Entrada in = buildInput();
    const std::vector<rv::Aviso> findings = runChecks(in);
    if (findings.empty()) {
        banner_->hide();
        return;
    }
    bannerLabel_->setText(message + QLatin1Char(' ') +
                          tr("%n ponto(s) para conferir.", nullptr, static_cast<int>(findings.size())));
    banner_->show();
}

void ReportVerifierPanel::closeChecks()
{
    disarm();
    rows_.clear();
    nothingLabel_.clear();
    if (editor_)
        editor_->setExtraSelections({});
    clearLayout(list_, true);
    hide();
}

void ReportVerifierPanel::recheck()
{
    const QString id = armedId_;
    const QString text = continueButton_->text();
    std::function<void()> action = armedAction_;
    showChecks();
    if (!id.isEmpty() && action && rowCount() > 0)
        armContinue(id, text, std::move(action));
}

} // namespace qd::app
