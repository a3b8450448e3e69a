// The measurement-cards strip of the report window.
#include "report/editor/measure_cards_panel.h"

#include "report/document/output_copy.h"
#include "report/editor/report_services.h"
#include "report/store/card_store.h"
#include "report/text/card_sentence.h"
#include "report/text/card_vocabulary.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qd::app {

namespace mlaudo = qd::report::medidalaudo;

namespace {

constexpr int kSaveDelayMs = 400;
constexpr int kRowTextWidth = 420;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

QString rgb(unsigned packed)
{
    return QColor(int((packed >> 16) & 0xFF), int((packed >> 8) & 0xFF), int(packed & 0xFF)).name();
}

QString suggestionStyle(bool suggested)
{
    return suggested ? QStringLiteral("color: %1;").arg(rgb(0x40a8e0)) : QString();
}

// A label that runs a callback when pressed.
class ClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (onClick)
            onClick();
        QLabel::mousePressEvent(event);
    }
};

QToolButton* flatButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QToolButton* suggestionMark(const QString& tip, QWidget* parent)
{
    QToolButton* b = flatButton(QStringLiteral("?"), tip, parent);
    b->setStyleSheet(reportLabelStyle(3, 12, true));
    return b;
}

} // namespace

void applyDocumentFont(QTextDocument* document, const QFont& font)
{
    if (!document)
        return;
    document->setDefaultFont(font);
    document->setDefaultStyleSheet(QStringLiteral("body { font-family: '%1'; font-size: %2pt; }")
                                       .arg(font.family(), QString::number(font.pointSizeF(), 'g', 6)));
}

MeasureCardsPanel::MeasureCardsPanel(const QString& storePath, QWidget* parent)
    : QFrame(parent), storePath_(storePath)
{
    setObjectName(QStringLiteral("medidasLaudo"));
    setStyleSheet(QStringLiteral("QFrame#medidasLaudo { background: %1; border-bottom: 1px solid %2; }"
                                 "QFrame#medidasLaudo QLabel { color: %3; }"
                                 "QFrame#medidasLaudo QToolButton { border: none; color: %4; padding: 0 3px; }"
                                 "QFrame#medidasLaudo QToolButton:hover { color: %3; }")
                      .arg(rgb(0x212121), rgb(0x333333), rgb(0xcccccc), rgb(0xa0a0a0)));
    saveTimer_ = new QTimer(this);
    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(kSaveDelayMs);
    connect(saveTimer_, &QTimer::timeout, this, &MeasureCardsPanel::saveNow);
    buildWidgets();

    cards_ = mlaudo::loadCards(storePath_);
    for (const Cartao& c : cards_)
        nextArrival_ = std::max<qint64>(nextArrival_, c.ordem + 1);
    current_ = cards_.empty() ? -1 : 0;
    updateHeader();
    setVisible(!cards_.empty());
}

MeasureCardsPanel::~MeasureCardsPanel()
{
    if (saveTimer_->isActive())
        saveNow();
}

void MeasureCardsPanel::buildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    title_ = new QLabel(this);
    title_->setStyleSheet(reportLabelStyle(0, 12, true));
    title_->setToolTip(tr("Medidas enviadas da imagem, esperando o seu clique. Nada entra no laudo sozinho; "
                          "as pendentes ficam guardadas com o exame."));
    header->addWidget(title_);
    header->addStretch(1);
    pull_ = flatButton(QStringLiteral("⇊"), QString(), this);
    pull_->setFixedSize(18, 18);
    header->addWidget(pull_);
    copy_ = flatButton(tr("Copiar tudo"), QString(), this);
    header->addWidget(copy_);
    insertMarked_ = new QPushButton(this);
    insertMarked_->setFocusPolicy(Qt::NoFocus);
    header->addWidget(insertMarked_);
    hide_ = flatButton(QStringLiteral("×"), tr("Esconder (as medidas pendentes ficam guardadas)"), this);
    header->addWidget(hide_);
    layout->addLayout(header);

    listArea_ = new QScrollArea(this);
    listArea_->setFrameShape(QFrame::NoFrame);
    listArea_->setWidgetResizable(true);
    listArea_->setMaximumHeight(118);
    listArea_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } QScrollArea > QWidget > "
                                            "QWidget { background: transparent; }"));
    auto* listWidget = new QWidget(listArea_);
    listLayout_ = new QVBoxLayout(listWidget);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(1);
    listArea_->setWidget(listWidget);
    layout->addWidget(listArea_);

    editor_ = new QWidget(this);
    auto* grid = new QGridLayout(editor_);
    grid->setContentsMargins(0, 2, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    const auto caption = [&](const QString& text, const QString& tip, int row, Qt::Alignment align = {}) {
        auto* label = new QLabel(text, editor_);
        label->setToolTip(tip);
        grid->addWidget(label, row, 0, align);
    };
    const QString typeTip = tr("Tipo do achado: escolha na lista ou escreva. Diagnóstico só se você escrever.");
    caption(tr("Tipo"), typeTip, 0);
    type_ = new QComboBox(editor_);
    type_->setEditable(true);
    type_->setInsertPolicy(QComboBox::NoInsert);
    type_->setToolTip(typeTip);
    grid->addWidget(type_, 0, 1);
    typeMark_ = suggestionMark(tr("Sugestão — conferir. Clique para confirmar ou troque o tipo."), editor_);
    grid->addWidget(typeMark_, 0, 2);

    const QString placeTip = tr("Local: escolha na lista ou escreva.");
    caption(tr("Local"), placeTip, 1);
    place_ = new QComboBox(editor_);
    place_->setEditable(true);
    place_->setInsertPolicy(QComboBox::NoInsert);
    place_->setToolTip(placeTip);
    grid->addWidget(place_, 1, 1);
    placeMark_ = suggestionMark(tr("Sugestão — conferir. Clique para confirmar ou troque o local."), editor_);
    grid->addWidget(placeMark_, 1, 2);

    const QString measureTip =
        tr("Medida como vai no laudo. Pode editar; o valor medido na imagem fica ao lado.");
    caption(tr("Medida"), measureTip, 2);
    auto* measureRow = new QHBoxLayout;
    measureRow->setSpacing(6);
    measure_ = new QLineEdit(editor_);
    measure_->setToolTip(measureTip);
    measureRow->addWidget(measure_, 1);
    measured_ = new QLabel(editor_);
    measureRow->addWidget(measured_);
    grid->addLayout(measureRow, 2, 1, 1, 2);

    prior_ = new QLabel(editor_);
    prior_->setStyleSheet(reportLabelStyle(2, 11, false));
    prior_->setToolTip(tr("Medida da mesma lesão no exame anterior, da comparação aberta"));
    grid->addWidget(prior_, 3, 1, 1, 2);

    const QString phraseTip =
        tr("Frase que vai para o laudo. Pode editar à vontade; depois disso ela não muda sozinha.");
    caption(tr("Frase"), phraseTip, 4, Qt::AlignTop);
    phrase_ = new QPlainTextEdit(editor_);
    phrase_->setTabChangesFocus(true);
    phrase_->setToolTip(phraseTip);
    phrase_->setFixedHeight(QFontMetrics(phrase_->font()).lineSpacing() * 3 + 12);
    grid->addWidget(phrase_, 4, 1);
    redo_ = flatButton(QStringLiteral("↻"), tr("Refazer a frase pelos campos (troca a sua edição)"), editor_);
    grid->addWidget(redo_, 4, 2, Qt::AlignTop);

    auto* bottom = new QHBoxLayout;
    legend_ = new QLabel(editor_);
    legend_->setStyleSheet(reportLabelStyle(3, 11, false));
    bottom->addWidget(legend_);
    bottom->addStretch(1);
    cancel_ = new QPushButton(tr("Cancelar"), editor_);
    cancel_->setToolTip(tr("Tira esta medida da lista (o laudo não muda)"));
    bottom->addWidget(cancel_);
    insert_ = new QPushButton(tr("Inserir"), editor_);
    bottom->addWidget(insert_);
    grid->addLayout(bottom, 5, 0, 1, 3);
    layout->addWidget(editor_);

    connect(pull_, &QToolButton::clicked, this, [this] { pullAll(); });
    connect(copy_, &QToolButton::clicked, this, &MeasureCardsPanel::copyAll);
    connect(insertMarked_, &QPushButton::clicked, this, [this] { insertMarked(); });
    connect(hide_, &QToolButton::clicked, this, &MeasureCardsPanel::hideByUser);
    connect(cancel_, &QPushButton::clicked, this, [this] { removeCard(current_); });
    connect(insert_, &QPushButton::clicked, this, [this] { insertCard(current_); });
    connect(typeMark_, &QToolButton::clicked, this, [this] { confirmSuggestion(true); });
    connect(placeMark_, &QToolButton::clicked, this, [this] { confirmSuggestion(false); });
    connect(type_, &QComboBox::currentTextChanged, this, &MeasureCardsPanel::onTypeEdited);
    connect(place_, &QComboBox::currentTextChanged, this, &MeasureCardsPanel::onPlaceEdited);
    connect(measure_, &QLineEdit::textEdited, this, &MeasureCardsPanel::onMeasureEdited);
    connect(phrase_, &QPlainTextEdit::textChanged, this, &MeasureCardsPanel::onPhraseEdited);
    connect(redo_, &QToolButton::clicked, this, &MeasureCardsPanel::redoPhrase);
}

QList<QWidget*> MeasureCardsPanel::rows() const
{
    return rows_;
}

MeasureCardsPanel::Cartao* MeasureCardsPanel::currentCard()
{
    if (current_ < 0 || current_ >= static_cast<int>(cards_.size()))
        return nullptr;
    return &cards_[static_cast<std::size_t>(current_)];
}

void MeasureCardsPanel::saveNow()
{
    saveTimer_->stop();
    // A failed write keeps the cards here; the next change writes them again.
    mlaudo::saveCards(storePath_, cards_);
}

void MeasureCardsPanel::saveLater()
{
    saveTimer_->start();
}

void MeasureCardsPanel::flush()
{
    saveNow();
}

void MeasureCardsPanel::compose(Cartao& card) const
{
    card.frase = mlaudo::composePhrase(card, mlaudo::reportLanguage(), mlaudo::seriesInPhrase());
}

void MeasureCardsPanel::setCurrent(int index)
{
    if (index < 0 || index >= static_cast<int>(cards_.size()))
        return;
    current_ = index;
    updateHeader();
}

void MeasureCardsPanel::updateHeader()
{
    const int n = static_cast<int>(cards_.size());
    if (current_ >= n)
        current_ = n - 1;
    if (current_ < 0 && n > 0)
        current_ = 0;
    const int marked = static_cast<int>(std::count_if(cards_.begin(), cards_.end(), [](const Cartao& c) {
        return c.marcado;
    }));
    title_->setText(n >= 2 ? tr("Medidas → laudo (%1)").arg(n) : tr("Medida → laudo"));
    insertMarked_->setText(tr("Inserir %1 marcadas").arg(marked));
    insertMarked_->setToolTip(marked > 0 ? tr("Insere as frases marcadas em \"Achados:\", no cursor ou no fim "
                                              "da seção")
                                         : tr("Marque ao menos uma frase para inserir"));
    insertMarked_->setVisible(n >= 2);
    insertMarked_->setEnabled(marked > 0);
    copy_->setEnabled(marked > 0);
    copy_->setToolTip(marked > 0 ? tr("Copia as frases marcadas, uma por linha, para colar no laudo")
                                 : tr("Marque ao menos uma frase para copiar"));
    pull_->setEnabled(static_cast<bool>(pullCards));
    pull_->setToolTip(pullCards ? tr("Puxar todas as medidas do exame")
                                : tr("Puxar todas as medidas do exame (abra o exame no visualizador)"));
    listArea_->setVisible(n >= 2);
    rebuildList();
    editor_->setVisible(current_ >= 0);
    loadEditor(nullptr);
}

void MeasureCardsPanel::rebuildList()
{
    // Rows go later: the sender of this rebuild may be one of their buttons.
    for (QWidget* row : rows_) {
        listLayout_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    while (QLayoutItem* item = listLayout_->takeAt(0))
        delete item;
    QWidget* host = listArea_->widget();
    for (int i = 0; i < static_cast<int>(cards_.size()); ++i) {
        const Cartao& card = cards_[static_cast<std::size_t>(i)];
        auto* row = new QWidget(host);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(2, 0, 2, 0);
        line->setSpacing(4);
        auto* check = new QCheckBox(row);
        check->setChecked(card.marcado);
        check->setToolTip(card.marcado
                              ? tr("Marcada: entra em \"Inserir marcadas\" e em \"Copiar tudo\"")
                              : tr("Desmarcada: fica na lista, fora de \"Inserir marcadas\" e de \"Copiar tudo\""));
        line->addWidget(check);
        auto* label = new ClickLabel(row);
        const QString phrase = q(card.frase);
        label->setText(label->fontMetrics().elidedText(phrase, Qt::ElideRight, kRowTextWidth));
        label->setToolTip(phrase + QLatin1Char('\n') + tr("Clique para editar"));
        label->setCursor(Qt::PointingHandCursor);
        const bool suggested = card.tipoSugerido || card.localSugerido;
        label->setStyleSheet(reportLabelStyle(suggested ? 3 : (i == current_ ? 0 : 1), 12, i == current_));
        line->addWidget(label, 1);
        QToolButton* remove = flatButton(QStringLiteral("×"), tr("Tirar da lista (o laudo não muda)"), row);
        line->addWidget(remove);
        listLayout_->addWidget(row);
        rows_.append(row);
        label->onClick = [this, i] {
            if (i < static_cast<int>(cards_.size())) {
                current_ = i;
                updateHeader();
            }
        };
        connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
            if (i >= static_cast<int>(cards_.size()))
                return;
            cards_[static_cast<std::size_t>(i)].marcado = on;
            saveLater();
            updateHeader();
        });
        connect(remove, &QToolButton::clicked, this, [this, i] { removeCard(i); });
    }
    listLayout_->addStretch(1);
}

void MeasureCardsPanel::loadEditor(QWidget* except)
{
    Cartao* card = currentCard();
    if (!card)
        return;
    const mlaudo::Lingua lingua = mlaudo::reportLanguage();
    loading_ = true;
    if (except != type_) {
        type_->clear();
        for (const std::string& key : mlaudo::lesionTypesForOrgan(card->chaveDoLocal))
            type_->addItem(q(mlaudo::lesionTypeWord(key, lingua)));
        type_->setCurrentIndex(-1);
        type_->setEditText(q(card->tipo));
    }
    type_->setStyleSheet(suggestionStyle(card->tipoSugerido));
    typeMark_->setVisible(card->tipoSugerido);
    if (except != place_) {
        place_->clear();
        for (const mlaudo::Orgao& o : mlaudo::organTable())
            place_->addItem(q(mlaudo::organName(o.chave, lingua)));
        place_->setCurrentIndex(-1);
        place_->setEditText(q(card->local));
    }
    place_->setStyleSheet(suggestionStyle(card->localSugerido));
    placeMark_->setVisible(card->localSugerido);
    const QString measuredText = q(mlaudo::formatMeasured(card->medidoMm, lingua));
    if (except != measure_)
        measure_->setText(card->medida.empty() ? measuredText : q(card->medida));
    const bool differs =
        mlaudo::textDiffersFromMeasured(measure_->text().toStdString(), card->medidoMm, lingua);
    measured_->setText(differs ? tr("editado — medido: %1").arg(measuredText)
                               : tr("medido: %1").arg(measuredText));
    measured_->setStyleSheet(reportLabelStyle(differs ? 3 : 2, 11, false));
    measured_->setToolTip(differs ? tr("A medida do texto difere do valor medido na imagem")
                                  : tr("Valor medido na imagem"));
    prior_->setText(q(card->anterior));
    prior_->setVisible(!card->anterior.empty());
    if (phrase_->toPlainText() != q(card->frase))
        phrase_->setPlainText(q(card->frase));
    redo_->setVisible(card->fraseEditada);
    legend_->setText(card->daIa ? tr("Medida feita pela IA: sugestão — conferir") : tr("? = sugestão — conferir"));
    legend_->setToolTip(card->daIa ? tr("A medida foi feita pelo Sovra. A frase entra no laudo marcada "
                                        "\"sugestão — conferir\".")
                                   : tr("Campos com ? foram sugeridos pelo programa. Confira antes de inserir."));
    legend_->setVisible(card->daIa || card->tipoSugerido || card->localSugerido);
    insert_->setEnabled(!card->frase.empty());
    insert_->setToolTip(!card->frase.empty() ? tr("Insere a frase em \"Achados:\", no cursor ou no fim da seção. "
                                                  "Nada mais no laudo muda.")
                                             : tr("Escreva a frase para poder inserir"));
    loading_ = false;
}

void MeasureCardsPanel::onTypeEdited(const QString& text)
{
    Cartao* card = loading_ ? nullptr : currentCard();
    if (!card)
        return;
    card->tipo = text.trimmed().toStdString();
    card->tipoSugerido = false;
    if (!card->fraseEditada)
        compose(*card);
    loadEditor(type_);
    rebuildList();
    saveLater();
}

void MeasureCardsPanel::onPlaceEdited(const QString& text)
{
    Cartao* card = loading_ ? nullptr : currentCard();
    if (!card)
        return;
    const std::string typed = text.trimmed().toStdString();
    card->local = typed;
    card->chaveDoLocal.clear();
    for (const mlaudo::Orgao& o : mlaudo::organTable())
        if (typed == o.nome || typed == o.nomeEn || typed == o.nomeEs) {
            card->chaveDoLocal = o.chave;
            break;
        }
    card->localSugerido = false;
    if (!card->fraseEditada)
        compose(*card);
    loadEditor(place_);
    rebuildList();
    saveLater();
}

void MeasureCardsPanel::onMeasureEdited(const QString& text)
{
    Cartao* card = loading_ ? nullptr : currentCard();
    if (!card)
        return;
    card->medida = text.toStdString();
    card->medidaEditada = card->medida != mlaudo::formatMeasured(card->medidoMm, mlaudo::reportLanguage());
    if (!card->fraseEditada)
        compose(*card);
    loadEditor(measure_);
    rebuildList();
    saveLater();
}

void MeasureCardsPanel::onPhraseEdited()
{
    Cartao* card = loading_ ? nullptr : currentCard();
    if (!card)
        return;
    card->frase = phrase_->toPlainText().toStdString();
    card->fraseEditada = true;
    redo_->setVisible(true);
    insert_->setEnabled(!card->frase.empty());
    rebuildList();
    saveLater();
}

void MeasureCardsPanel::confirmSuggestion(bool type)
{
    Cartao* card = loading_ ? nullptr : currentCard();
    if (!card)
        return;
    (type ? card->tipoSugerido : card->localSugerido) = false;
    if (!card->fraseEditada)
        compose(*card);
    loadEditor(nullptr);
    rebuildList();
    saveLater();
}

void MeasureCardsPanel::redoPhrase()
{
    Cartao* card = loading_ ? nullptr : currentCard();
    if (!card)
        return;
    card->fraseEditada = false;
    compose(*card);
    loadEditor(nullptr);
    rebuildList();
    saveLater();
}

void MeasureCardsPanel::afterListChange()
{
    saveNow();
    updateHeader();
    if (!cards_.empty())
        hiddenByUser_ = false;
    setVisible(!cards_.empty());
    emit countChanged(static_cast<int>(cards_.size()));
}

void MeasureCardsPanel::addCards(std::vector<Cartao> arriving)
{
    const std::set<std::string> known = mlaudo::cardUids(cards_);
    const mlaudo::Lingua lingua = mlaudo::reportLanguage();
    int chosen = -1;
    for (Cartao& card : arriving) {
        const bool duplicate = std::any_of(card.uids.begin(), card.uids.end(),
                                           [&](const std::string& id) { return known.count(id) > 0; });
        if (duplicate) {
            if (chosen < 0)
                for (int i = 0; i < static_cast<int>(cards_.size()) && chosen < 0; ++i)
                    for (const std::string& id : cards_[static_cast<std::size_t>(i)].uids)
                        if (std::find(card.uids.begin(), card.uids.end(), id) != card.uids.end()) {
                            chosen = i;
                            break;
                        }
            continue;
        }
        card.ordem = nextArrival_++;
        if (card.medida.empty())
            card.medida = mlaudo::formatMeasured(card.medidoMm, lingua);
        if (!card.fraseEditada)
            compose(card);
        cards_.push_back(std::move(card));
        if (chosen < 0)
            chosen = static_cast<int>(cards_.size()) - 1;
    }
    if (chosen >= 0)
        current_ = chosen;
    afterListChange();
}

int MeasureCardsPanel::pullAll()
{
    if (!pullCards)
        return 0;
    std::vector<Cartao> arrived = pullCards(mlaudo::cardUids(cards_));
    if (arrived.empty()) {
        pull_->setToolTip(tr("Puxar todas as medidas do exame (nenhuma nova)"));
        return 0;
    }
    const int count = static_cast<int>(arrived.size());
    const Cartao* before = currentCard();
    const std::string currentId = before ? before->id : std::string();
    addCards(std::move(arrived));
    mlaudo::sortCards(cards_);
    current_ = 0;
    if (!currentId.empty())
        for (int i = 0; i < static_cast<int>(cards_.size()); ++i)
            if (cards_[static_cast<std::size_t>(i)].id == currentId) {
                current_ = i;
                break;
            }
    saveNow();
    updateHeader();
    return count;
}

void MeasureCardsPanel::rememberType(const Cartao& card) const
{
    if (card.chaveDoLocal.empty() || card.tipoSugerido)
        return;
    mlaudo::rememberType(card.chaveDoLocal, mlaudo::lesionTypeKey(card.tipo));
}

void MeasureCardsPanel::removeAt(int index)
{
    cards_.erase(cards_.begin() + index);
    if (current_ >= index && current_ > 0)
        --current_;
}

int MeasureCardsPanel::insertCard(int index)
{
    if (index < 0 || index >= static_cast<int>(cards_.size()) || !insertPhrases)
        return 0;
    const Cartao card = cards_[static_cast<std::size_t>(index)];
    if (card.frase.empty())
        return 0;
    const int n = insertPhrases({q(card.frase)}, {card.daIa});
    if (n < 1)
        return 0;
    rememberType(card);
    removeAt(index);
    afterListChange();
    return n;
}

int MeasureCardsPanel::insertMarked()
{
    if (!insertPhrases)
        return 0;
    QList<QString> phrases;
    QList<bool> flags;
    for (const Cartao& c : cards_)
        if (c.marcado && !c.frase.empty()) {
            phrases << q(c.frase);
            flags << c.daIa;
        }
    if (phrases.isEmpty())
        return 0;
    const int n = insertPhrases(phrases, flags);
    if (n < 1)
        return 0;
    std::vector<Cartao> kept;
    for (const Cartao& c : cards_) {
        if (c.marcado && !c.frase.empty())
            rememberType(c);
        else
            kept.push_back(c);
    }
    cards_ = std::move(kept);
    current_ = cards_.empty() ? -1 : 0;
    afterListChange();
    return n;
}

void MeasureCardsPanel::removeCard(int index)
{
    if (index < 0 || index >= static_cast<int>(cards_.size()))
        return;
    removeAt(index);
    afterListChange();
}

void MeasureCardsPanel::copyAll()
{
    QStringList lines;
    for (const Cartao& c : cards_)
        if (c.marcado && !c.frase.empty())
            lines << q(c.frase);
    const QString text = lines.join(QLatin1Char('\n'));
    if (text.isEmpty())
        return;
    QTextDocument document;
    applyDocumentFont(&document, QFont(QStringLiteral("Arial"), 12));
    QTextCursor cursor(&document);
    bool first = true;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!first)
            cursor.insertBlock();
        cursor.insertText(line);
        first = false;
    }
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(clipboardHtml(&document, 0, true, 12));
    QClipboard* clipboard =
        reportServices().clipboardFrom ? reportServices().clipboardFrom(this) : QApplication::clipboard();
    clipboard->setMimeData(data, QClipboard::Clipboard);
    copy_->setToolTip(tr("Copiado: %1 frases. Cole no laudo.").arg(lines.size()));
}

void MeasureCardsPanel::revealIfAny()
{
    if (!cards_.empty())
        hiddenByUser_ = false;
    setVisible(!cards_.empty());
}

void MeasureCardsPanel::revealIfPending()
{
    if (!hiddenByUser_ && !cards_.empty())
        show();
}

void MeasureCardsPanel::hideByUser()
{
    saveNow();
    hiddenByUser_ = true;
    hide();
}

} // namespace qd::app
