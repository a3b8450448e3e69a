// Test-copy recognition, registry and icon.
#include "app/splash/test_copy.h"

#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace qd::app {
namespace {
// Commit time of this build's source, the code time when none is given.
constexpr qint64 kBuildCommitTime = 1796600857;

QString envText(const char* name)
{
    return qEnvironmentVariableIsEmpty(name) ? QString() : qEnvironmentVariable(name);
}
} // namespace

bool isTestCopy()
{
    return !qEnvironmentVariableIsEmpty("QD_TESTE");
}

QString testCopyLabel()
{
    return envText("QD_TESTE").trimmed();
}

qint64 testCopyCommitTime()
{
    if (!isTestCopy())
        return kBuildCommitTime;
    bool ok = false;
    const qint64 t = envText("QD_TESTE_QUANDO").trimmed().toLongLong(&ok);
    return (ok && t > 0) ? t : kBuildCommitTime;
}

QString appBundlePath()
{
    const QString exe = QDir::cleanPath(QCoreApplication::applicationFilePath());
    const int p = exe.indexOf(QStringLiteral(".app/Contents/MacOS/"));
    return p > 0 ? exe.left(p + 4) : exe;
}

QString testCopyMarkerPath(const QString& bundlePath)
{
    return QFileInfo(bundlePath).absolutePath() + QStringLiteral("/.copia-de-teste");
}

QString readTestCopyMarker(const QString& bundlePath)
{
    QFile f(testCopyMarkerPath(bundlePath));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(400);
    const int nl = head.indexOf('\n');
    return QString::fromUtf8(nl >= 0 ? head.left(nl) : head).trimmed();
}

bool parseTestCopyMarker(const QString& text, QString* label, qint64* time)
{
    label->clear();
    *time = 0;
    const QString t = text.trimmed();
    if (t == QLatin1String("local")) {
        *label = t;
        return true;
    }
    static const QRegularExpression re(
        QStringLiteral("^([A-Za-z0-9._/-]{1,120}) ([0-9a-f]{7,40})(?: ([0-9]{9,11}))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return false;
    *label = m.captured(1) + QLatin1Char(' ') + m.captured(2).left(8);
    *time = m.captured(3).toLongLong();
    return true;
}

void prepareTestCopy()
{
    const QString text = readTestCopyMarker(appBundlePath());
    if (!text.isEmpty()) {
        QString label;
        qint64 time = 0;
        const bool parsed = parseTestCopyMarker(text, &label, &time);
        if (qEnvironmentVariableIsEmpty("QD_TESTE")) {
            if (!parsed)
                return;
            qputenv("QD_TESTE", label.toUtf8());
        }
        if (parsed && time > 0 && qEnvironmentVariableIsEmpty("QD_TESTE_QUANDO"))
            qputenv("QD_TESTE_QUANDO", QByteArray::number(time));
    } else if (qEnvironmentVariableIsEmpty("QD_TESTE")) {
        return;
    }
    // A test copy must never replace itself or the installed program.
    if (qEnvironmentVariableIsEmpty("QD_UPDATE_URL"))
        qputenv("QD_UPDATE_URL", "file:///orvane-teste-sem-atualizacao/atualizacao.json");
}

QString testCopyRegistryPath()
{
    QString dir = envText("QD_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return dir + QStringLiteral("/copias-de-teste.json");
}

QList<TestCopyEntry> readTestCopies(const QString& registryPath)
{
    QList<TestCopyEntry> list;
    const std::optional<QJsonDocument> doc = qd::platform::readJsonWithBackup(registryPath);
    if (!doc)
        return list;
    const QJsonArray arr = doc->object().value(QStringLiteral("copias")).toArray();
    for (const auto& v : arr) {
        const QJsonObject o = v.toObject();
        TestCopyEntry e;
        e.path = o.value(QStringLiteral("caminho")).toString();
        e.label = o.value(QStringLiteral("rotulo")).toString();
        e.edition = o.value(QStringLiteral("edicao")).toString();
        e.committedAt = static_cast<qint64>(o.value(QStringLiteral("commit_em")).toDouble());
        e.openedAt = static_cast<qint64>(o.value(QStringLiteral("aberta_em")).toDouble());
        if (!e.path.isEmpty())
            list.append(e);
    }
    return list;
}

bool writeTestCopies(const QString& registryPath, const QList<TestCopyEntry>& entries)
{
    QJsonArray arr;
    for (const auto& e : entries) {
        arr.append(QJsonObject{{QStringLiteral("caminho"), e.path},
                               {QStringLiteral("rotulo"), e.label},
                               {QStringLiteral("edicao"), e.edition},
                               {QStringLiteral("commit_em"), static_cast<double>(e.committedAt)},
                               {QStringLiteral("aberta_em"), static_cast<double>(e.openedAt)}});
    }
    QDir().mkpath(QFileInfo(registryPath).absolutePath());
    return qd::platform::writeJsonAtomically(registryPath,
                                             QJsonDocument(QJsonObject{{QStringLiteral("copias"), arr}}))
        .ok;
}

void registerTestCopy()
{
    if (!isTestCopy())
        return;
    const QString path = testCopyRegistryPath();
    const QString self = appBundlePath();
    QList<TestCopyEntry> list = readTestCopies(path);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const TestCopyEntry& e) {
                                  return QDir::cleanPath(e.path).compare(self, Qt::CaseInsensitive) == 0 ||
                                         !QFileInfo::exists(e.path);
                              }),
               list.end());
    list.append({self, testCopyLabel(), QStringLiteral("medico"), testCopyCommitTime(),
                 QDateTime::currentSecsSinceEpoch()});
    writeTestCopies(path, list);
}

QIcon testCopyIcon()
{
    QIcon icon;
    for (int s : {16, 32, 48, 64, 128, 256, 512}) {
        QPixmap pm(QStringLiteral(":/marca/icone-%1.png").arg(s));
        if (pm.isNull()) {
            pm = QPixmap(s, s);
            pm.fill(Qt::black);
        } else if (pm.width() != s) {
            pm = pm.scaled(s, s, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        const int h = std::max(7, (2 * s) / 5);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect band(0, s - h, s, h);
        p.fillRect(band, QColor(QStringLiteral("#d9480f")));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(std::max(6, (7 * h) / 10));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(band, Qt::AlignCenter, s >= 48 ? QStringLiteral("TESTE") : QStringLiteral("T"));
        p.end();
        icon.addPixmap(pm, QIcon::Normal, QIcon::Off);
    }
    return icon;
}

} // namespace qd::app
