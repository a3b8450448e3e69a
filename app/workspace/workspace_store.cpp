// Layout snapshots as JSON in the settings, one per study key, at most 300.
#include "app/workspace/workspace_store.h"

#include "app/log/program_log.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qd::app::session {
namespace {

const QString kGroup = QStringLiteral("workspace/estudos");

bool finiteNumber(const QJsonValue& v)
{
    return v.isDouble() && std::isfinite(v.toDouble());
}

// An optional number: absent is fine, present must be a finite number.
bool optionalNumber(const QJsonObject& o, const QString& key)
{
    return !o.contains(key) || finiteNumber(o.value(key));
}

} // namespace

QJsonObject toJson(const Layout& layout)
{
    QJsonObject o;
    o.insert(QStringLiteral("linhas"), layout.rows);
    o.insert(QStringLiteral("colunas"), layout.columns);
    o.insert(QStringLiteral("reconstrucao"), layout.reconstruction);
    o.insert(QStringLiteral("assimetrico"), layout.asymmetric);
    o.insert(QStringLiteral("ativo"), layout.active);
    o.insert(QStringLiteral("estudo"), layout.study);
    QJsonArray frames;
    for (const Frame& f : layout.frames) {
        QJsonObject fo;
        fo.insert(QStringLiteral("serie"), f.series);
        fo.insert(QStringLiteral("fatia"), f.slice);
        fo.insert(QStringLiteral("ww"), f.windowWidth);
        fo.insert(QStringLiteral("wc"), f.windowCenter);
        if (f.zoom) {
            fo.insert(QStringLiteral("zoom"), *f.zoom);
            if (f.centre)
                fo.insert(QStringLiteral("centro"),
                          QJsonArray{(*f.centre)[0], (*f.centre)[1], (*f.centre)[2]});
        }
        frames.append(fo);
    }
    o.insert(QStringLiteral("quadros"), frames);
    return o;
}

std::optional<Layout> fromJson(const QJsonObject& o)
{
    const auto isInt = [&o](const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        return finiteNumber(v) && v.toDouble() == std::floor(v.toDouble());
    };
    if (!isInt("linhas") || !isInt("colunas") || !o.value(QStringLiteral("quadros")).isArray())
        return std::nullopt;
    if (o.contains(QStringLiteral("ativo")) && !isInt("ativo"))
        return std::nullopt;
    for (const char* text : {"reconstrucao", "assimetrico", "estudo"})
        if (o.contains(QLatin1String(text)) && !o.value(QLatin1String(text)).isString())
            return std::nullopt;
    Layout layout;
    layout.rows = std::max(1, o.value(QStringLiteral("linhas")).toInt());
    layout.columns = std::max(1, o.value(QStringLiteral("colunas")).toInt());
    layout.reconstruction = o.value(QStringLiteral("reconstrucao")).toString();
    layout.asymmetric = o.value(QStringLiteral("assimetrico")).toString();
    layout.active = o.value(QStringLiteral("ativo")).toInt();
    layout.study = o.value(QStringLiteral("estudo")).toString();
    for (const QJsonValue& value : o.value(QStringLiteral("quadros")).toArray()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject fo = value.toObject();
        if (!fo.value(QStringLiteral("serie")).isString() || !optionalNumber(fo, QStringLiteral("fatia")) ||
            !optionalNumber(fo, QStringLiteral("ww")) || !optionalNumber(fo, QStringLiteral("wc")) ||
            !optionalNumber(fo, QStringLiteral("zoom")))
            return std::nullopt;
        Frame f;
        f.series = fo.value(QStringLiteral("serie")).toString();
        f.slice = fo.value(QStringLiteral("fatia")).toInt();
        f.windowWidth = fo.value(QStringLiteral("ww")).toDouble();
        f.windowCenter = fo.value(QStringLiteral("wc")).toDouble();
        if (const double zoom = fo.value(QStringLiteral("zoom")).toDouble(); zoom > 0)
            f.zoom = zoom;
        if (fo.contains(QStringLiteral("centro"))) {
            const QJsonArray c = fo.value(QStringLiteral("centro")).toArray();
            if (c.size() != 3 || !finiteNumber(c[0]) || !finiteNumber(c[1]) || !finiteNumber(c[2]))
                return std::nullopt;
            f.centre = std::array<double, 3>{c[0].toDouble(), c[1].toDouble(), c[2].toDouble()};
        }
        layout.frames.push_back(std::move(f));
    }
    return layout;
}

void saveStudyWorkspace(const QString& key, const Layout& layout)
{
    if (key.isEmpty())
        return;
    QSettings settings;
    settings.beginGroup(kGroup);
    QJsonObject o = toJson(layout);
    o.insert(QStringLiteral("salvoEm"), QDateTime::currentMSecsSinceEpoch());
    // Keys hold "/" only inside the study UID's own text, never: UIDs are digits and dots.
    settings.setValue(key, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    const QStringList keys = settings.childKeys();
    if (keys.size() <= kMaxStoredWorkspaces) {
        settings.endGroup();
        return;
    }
    std::vector<std::pair<qint64, QString>> ages;
    for (const QString& k : keys) {
        const QJsonObject stored = QJsonDocument::fromJson(settings.value(k).toString().toUtf8()).object();
        ages.emplace_back(static_cast<qint64>(stored.value(QStringLiteral("salvoEm")).toDouble()), k);
    }
    std::sort(ages.begin(), ages.end());
    for (std::size_t i = 0; i + kMaxStoredWorkspaces < ages.size(); ++i)
        settings.remove(ages[i].second);
    settings.endGroup();
}

std::optional<Layout> loadStudyWorkspace(const QString& key)
{
    if (key.isEmpty())
        return std::nullopt;
    QSettings settings;
    const QVariant stored = settings.value(kGroup + QLatin1Char('/') + key);
    if (!stored.isValid())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
    std::optional<Layout> layout;
    if (error.error == QJsonParseError::NoError && doc.isObject())
        layout = fromJson(doc.object());
    if (!layout)
        logLine(QStringLiteral("Espaço de trabalho salvo ilegível, ignorado | chave: %1").arg(key));
    return layout;
}

QString workspaceKey(const QString& studyUid, bool monitorWindow, const QString& screenName)
{
    if (!monitorWindow || studyUid.isEmpty())
        return studyUid;
    QString screen = screenName;
    for (QChar& c : screen)
        if (!c.isLetterOrNumber() || (c.unicode() < 128 && !QChar::isLetterOrNumber(c.unicode())))
            c = QLatin1Char('_');
    return studyUid + QStringLiteral("#tela-") + screen;
}

} // namespace qd::app::session
