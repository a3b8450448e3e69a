// The measure check panel.
#include "report/editor/report_measure_check.h"

#include "report/text/image_measure_text.h"
#include "report/text/measure_check.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qd::app {

namespace {

int utf16Position(const std::string& utf8, std::uint64_t bytes)
{
    return QString::fromUtf8(utf8.data(), static_cast<int>(std::min<std::uint64_t>(bytes, utf8.size())))
        .size();
}

} // namespace

ReportMeasureCheck::ReportMeasureCheck(QTextEdit* editor, QWidget* parent) : QFrame(parent), editor_(editor)
{
    setObjectName(QStringLiteral("measureCheck"));
    setFixedWidth(250);
    setStyleSheet(QStringLiteral(
        "QFrame#measureCheck { background: #242424; border-left: 1px solid #2e2e2e; }QFrame#measureCheck "
        "QLabel { "
        "color: #e8e8e8; font-size: 12px; background: transparent; }QFrame#measureCheck QToolButton { color: "
        "#a0a0a0; background: transparent; border: none; font-size: 13px; }QFrame#measureCheck "
        "QToolButton:hover { color: white; }QFrame#measureCheck QScrollArea { background: transparent; "
        "border: "
        "none; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);
    auto* header = new QHBoxLayout;
    title_ = new QLabel(tr("<b>Medidas</b>"), this);
    title_->setToolTip(
        tr("Confere as medidas citadas no texto com as feitas na imagem deste exame: o número (±1 mm "
           "ou 10%), o lado e o órgão, quando dá para saber. Sem nome na medida, o lado sai da "
           "posição na imagem. É uma sugestão para conferir: o texto nunca muda sozinho."));
    header->addWidget(title_, 1);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setToolTip(tr("Fechar a conferência"));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] {
        pinned_ = false;
        clear();
    });
    header->addWidget(close);
    outer->addLayout(header);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(8);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto* footer = new QLabel(tr("Sugestão — conferir."), this);
    footer->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 11px;"));
    outer->addWidget(footer);
    hide();
}

bool ReportMeasureCheck::isEnabledSetting()
{
    return QSettings().value(QStringLiteral("laudo/conferirMedidas"), false).toBool();
}

void ReportMeasureCheck::setEnabledSetting(bool on)
{
    QSettings().setValue(QStringLiteral("laudo/conferirMedidas"), on);
}

QString ReportMeasureCheck::titleText() const
{
    return title_->text();
}

void ReportMeasureCheck::showCheck()
{
    pinned_ = true;
    runCheck(Full);
}

void ReportMeasureCheck::refresh()
{
    runCheck(pinned_ ? Full : Automatic);
}

void ReportMeasureCheck::checkRange(int from, int to)
{
    if (pinned_)
        runCheck(Full);
    else if (isVisible())
        runCheck(Automatic);
    else
        runCheck(Range, from, to);
}

void ReportMeasureCheck::clear()
{
    warnings_.clear();
    uncited_.clear();
    if (editor_)
        editor_->setExtraSelections({});
    while (QLayoutItem* item = list_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    hide();
}

void ReportMeasureCheck::addLabel(const QString& text, const QString& colour)
{
    auto* label = new QLabel(text, list_->parentWidget());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    list_->addWidget(label);
}

void ReportMeasureCheck::addLink(const QString& html, const QString& tip)
{
    auto* label = new QLabel(html, list_->parentWidget());
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(tip);
    connect(label, &QLabel::linkActivated, this, &ReportMeasureCheck::activate);
    list_->addWidget(label);
}

void ReportMeasureCheck::activate(const QString& link)
{
    const int index = link.mid(2).toInt();
    if (link.startsWith(QLatin1String("w:")))
        goToWarning(index);
    else if (link.startsWith(QLatin1String("o:")) && index >= 0 &&
             index < static_cast<int>(uncited_.size()) && openMeasure)
        openMeasure(uncited_[static_cast<std::size_t>(index)]);
}

void ReportMeasureCheck::runCheck(Mode mode, int from, int to)
{
    if (!editor_ || !imageMeasures)
        return;
    const std::string text = editor_->document()->toPlainText().toStdString();
    const std::vector<qd::report::medidas::MedidaImagem> measures = imageMeasures();
    const qd::report::ConferenciaMedidas result = qd::report::compareCitedMeasures(text, measures);
    clear();
    QList<QTextEdit::ExtraSelection> underlines;
    QStringList lines;
    for (const qd::report::ItemConferencia& item : result.itens) {
        if (item.veredito == qd::report::confere || item.citada < 0 ||
            item.citada >= static_cast<std::int32_t>(result.citadas.size()))
            continue;
        const auto& cited = result.citadas[static_cast<std::size_t>(item.citada)];
        const int start = utf16Position(text, cited.inicio);
        const int end = utf16Position(text, cited.fim);
        if (mode == Range && !(end > from && start < to))
            continue;
        QTextCursor cursor(editor_->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        QTextEdit::ExtraSelection underline;
        underline.cursor = cursor;
        underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        underline.format.setUnderlineColor(QColor(0xf5, 0xb0, 0x41));
        underlines << underline;
        std::string reference;
        if (item.medida >= 0 && item.medida < static_cast<std::int32_t>(measures.size()))
            reference = measures[static_cast<std::size_t>(item.medida)].id;
        warnings_.emplace_back(cursor, reference);
        lines << QString::fromStdString(item.texto);
    }
    editor_->setExtraSelections(underlines);
    if (mode != Full && warnings_.empty()) {
        hide();
        return;
    }
    title_->setText(warnings_.empty() ? tr("<b>Medidas</b>")
                                      : tr("<b>Medidas</b> — %n aviso(s)", nullptr, warningCount()));
    if (measures.empty())
        addLabel(tr("Nenhuma medida feita na imagem deste exame para conferir."), QStringLiteral("#a0a0a0"));
    for (int i = 0; i < lines.size(); ++i)
        addLink(QStringLiteral("<a href=\"w:%1\" style=\"color:#f5b041; text-decoration:none;\">⚠ %2</a>")
                    .arg(i)
                    .arg(lines[i].toHtmlEscaped()),
                warnings_[static_cast<std::size_t>(i)].second.empty()
                    ? tr("Clique para ir ao trecho do texto. O texto não muda: você decide.")
                    : tr("Clique para abrir a medida na imagem e ir ao trecho do texto. O texto não muda: "
                         "você decide."));
    if (mode == Full && !measures.empty()) {
        if (warnings_.empty())
            addLabel(result.itens.empty() ? tr("O texto não cita medidas para conferir.")
                                          : tr("As medidas do texto conferem com a imagem."),
                     QStringLiteral("#75d8af"));
        if (!result.naoCitadas.empty()) {
            addLabel(tr("Na imagem, fora do texto:"), QStringLiteral("#a0a0a0"));
            for (std::int32_t index : result.naoCitadas) {
                if (index < 0 || index >= static_cast<std::int32_t>(measures.size()))
                    continue;
                const auto& m = measures[static_cast<std::size_t>(index)];
                QString description = QString::fromStdString(qd::report::medidas::imageMeasureText(m));
                if (!m.rotulo.empty())
                    description += QStringLiteral(" — ") + QString::fromStdString(m.rotulo);
                addLink(
                    QStringLiteral("<a href=\"o:%1\" style=\"color:#7fd1cf; text-decoration:none;\">%2</a>")
                        .arg(uncited_.size())
                        .arg(description.toHtmlEscaped()),
                    tr("Medida feita na imagem que o laudo não cita. Clique para abrir na imagem."));
                uncited_.push_back(m.id);
            }
        }
    }
    list_->addStretch(1);
    show();
}

void ReportMeasureCheck::goToWarning(int index)
{
    if (index < 0 || index >= static_cast<int>(warnings_.size()) || !editor_)
        return;
    const auto& [cursor, reference] = warnings_[static_cast<std::size_t>(index)];
    if (!cursor.isNull() && cursor.hasSelection()) {
        editor_->setTextCursor(cursor);
        editor_->ensureCursorVisible();
    }
    if (!reference.empty() && openMeasure)
        openMeasure(reference);
}

} // namespace qd::app
