// Texts and ordering rules of the series column.
#include "app/series/series_items.h"

#include "dicom/text/dicom_date.h"
#include "dicom/text/dicom_text.h"
#include "dicom/text/latin1.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace qd::app {

namespace {

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::MainWindow)
};

} // namespace

namespace {

// UTF-8 by its lead and continuation bytes, every sequence whole.
bool readsAsUtf8(const std::string& bytes)
{
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t more = 0;
        if (lead < 0x80)
            more = 0;
        else if (lead >= 0xC0 && lead <= 0xDF)
            more = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            more = 2;
        else if (lead >= 0xF0 && lead <= 0xF7)
            more = 3;
        else
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            if (i + k >= n)
                return false;
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (c < 0x80 || c > 0xBF)
                return false;
        }
        i += more + 1;
    }
    return true;
}

} // namespace

QString fromDicomText(const std::string& bytes)
{
    const std::string utf8 = readsAsUtf8(bytes) ? bytes : qd::dicom::latin1ToUtf8(bytes);
    return QString::fromStdString(utf8).replace(QLatin1Char('^'), QLatin1Char(' ')).trimmed();
}

QString formatDicomDate(const QString& dicomDate)
{
    return qd::dicom::dayFirstDate(dicomDate.toStdString(), true);
}

QString normalizeExamDescription(const QString& description, const QString& modalities)
{
    Q_UNUSED(modalities);
    return description;
}

bool isMarkedDescription(const QString& description)
{
    for (const QChar c : description) {
        if (c.isSpace())
            continue;
        return c == QLatin1Char('*');
    }
    return false;
}

QString seriesCardTitle(const qd::dicom::SeriesInfo& series)
{
    const QString description = fromDicomText(series.description);
    if (!description.isEmpty())
        return description;
    return Tr::tr("Série %1").arg(series.seriesNumber);
}

QString seriesCardSecondLine(const qd::dicom::SeriesInfo& series)
{
    const int n = qd::dicom::imageCount(series);
    const QString count = n == 1 ? Tr::tr("1 imagem") : Tr::tr("%1 imagens").arg(n);
    QString line = QStringLiteral("%1 · %2").arg(QString::fromStdString(series.modality), count);
    const int phases = qd::dicom::imagesPerPosition(series);
    if (phases > 1)
        line += Tr::tr(" · 4D %1 fases").arg(phases);
    return line;
}

bool seriesCardBefore(bool markedA, int numberA, bool markedB, int numberB, bool ascending)
{
    if (markedA != markedB)
        return markedA;
    return ascending ? numberA < numberB : numberA > numberB;
}

StudySummary studySummary(const std::vector<qd::dicom::SeriesInfo>& series, const std::string& studyUid)
{
    QStringList modalities;
    StudySummary summary;
    for (const auto& s : series) {
        if (s.studyUid != studyUid)
            continue;
        summary.images += qd::dicom::imageCount(s);
        const QString modality = QString::fromStdString(s.modality);
        if (!modality.isEmpty() && !modalities.contains(modality))
            modalities.append(modality);
    }
    summary.modalities = modalities.join(QLatin1Char('/'));
    return summary;
}

StudyCardContent studyCardContent(const std::vector<qd::dicom::SeriesInfo>& series, bool presentation)
{
    StudyCardContent card;
    if (series.empty())
        return card;
    const qd::dicom::SeriesInfo& first = series.front();
    const StudySummary summary = studySummary(series, first.studyUid);
    card.modalities = summary.modalities;
    card.imageCount = QString::number(summary.images);
    const QString date = formatDicomDate(QString::fromStdString(first.studyDate));
    card.date = date;
    const QString description = fromDicomText(first.studyDescription);
    card.title = normalizeExamDescription(description, card.modalities);
    if (presentation)
        return card;
    // One format for the whole tooltip: rich text with every data text escaped.
    QStringList details;
    const QString id = fromDicomText(first.patientId);
    if (!id.isEmpty())
        details.append(QStringLiteral("ID %1").arg(id.toHtmlEscaped()));
    if (!date.isEmpty())
        details.append(date.toHtmlEscaped());
    if (!description.isEmpty())
        details.append(description.toHtmlEscaped());
    card.tooltip =
        QStringLiteral("<qt>%1<br>%2</qt>")
            .arg(fromDicomText(first.patientName).toHtmlEscaped(), details.join(QStringLiteral(" · ")));
    return card;
}

std::vector<int> examGroupOrder(const QStringList& keys)
{
    std::vector<int> order(static_cast<std::size_t>(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        const QString& ka = keys.at(a);
        const QString& kb = keys.at(b);
        if (ka.isEmpty() != kb.isEmpty())
            return kb.isEmpty();
        return QString::compare(ka, kb, Qt::CaseSensitive) > 0;
    });
    return order;
}

QString examTooltip(const QString& description, const QString& hint)
{
    const QString simplified = description.simplified();
    return simplified.isEmpty() ? hint : simplified + QLatin1Char('\n') + hint;
}

double priorSeriesScore(const qd::dicom::SeriesInfo& candidate, const qd::dicom::SeriesInfo& reference)
{
    const auto normalOf = [](const qd::dicom::SeriesInfo& s) {
        return s.images.empty() ? qd::dicom::sliceNormal(qd::dicom::ImageEntry{})
                                : qd::dicom::sliceNormal(s.images.front());
    };
    const auto name = [](const qd::dicom::SeriesInfo& s) {
        return fromDicomText(s.description).simplified().toUpper();
    };
    const std::array<double, 3> a = normalOf(candidate);
    const std::array<double, 3> b = normalOf(reference);
    double score = std::min(qd::dicom::imageCount(candidate) / 1000.0, 1.0);
    if (std::abs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) > 0.9)
        score += 2;
    if (candidate.modality == reference.modality)
        score += 4;
    if (name(candidate) == name(reference))
        score += 3;
    return score;
}

QSize grownGrid(int panes)
{
    // Rows × columns as a size: width = columns, height = rows.
    if (panes <= 0)
        return {1, 1};
    if (panes == 1)
        return {2, 1};
    if (panes == 2)
        return {3, 1};
    if (panes == 3)
        return {2, 2};
    if (panes <= 5)
        return {3, 2};
    if (panes <= 7)
        return {4, 2};
    if (panes <= 11)
        return {4, 3};
    return {};
}

QRect layerDropZoneRect(const QRect& frame)
{
    const int w = frame.width() < 288 ? 96 : std::min(frame.width() / 3, 140);
    const int h = frame.height() < 288 ? 72 : std::min(frame.height() / 4, 110);
    return {frame.x() + frame.width() - 13 - w, frame.y() + 44, w, h};
}

QImage thumbnailImage(const qd::dicom::Thumbnail& thumbnail)
{
    if (thumbnail.empty())
        return {};
    const int channels = thumbnail.channels == 3 ? 3 : 1;
    const qsizetype needed = static_cast<qsizetype>(thumbnail.width) * thumbnail.height * channels;
    if (static_cast<qsizetype>(thumbnail.pixels.size()) < needed)
        return {};
    const QImage view(thumbnail.pixels.data(), thumbnail.width, thumbnail.height, thumbnail.width * channels,
                      channels == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    return view.copy();
}

} // namespace qd::app
