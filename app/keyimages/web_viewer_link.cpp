// Web-viewer links of key images.
#include "app/keyimages/web_viewer_link.h"

#include "dicom/volume.h"
#include "view/slice_view.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>

namespace qd::app {

namespace {

const char* const kDefaultBase = "https://visualizador.orvane.com.br/viewer";

bool isUid(const QString& text)
{
    static const QRegularExpression uid(QStringLiteral("^[0-9.]{1,64}$"));
    return uid.match(text).hasMatch();
}

QString beforeHash(const QString& key)
{
    const int hash = key.indexOf(QLatin1Char('#'));
    return hash < 0 ? key : key.left(hash);
}

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::function<bool(const QUrl&)>& externalOpener()
{
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

} // namespace

QString webViewerBase()
{
    return QSettings()
        .value(QStringLiteral("laudo/visualizadorWeb"), QString::fromLatin1(kDefaultBase))
        .toString()
        .trimmed();
}

QString webViewerUrl(const QString& base, const QString& study, const QString& series, const QString& sop)
{
    QUrl url(base, QUrl::StrictMode);
    if (study.isEmpty() || !url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return {};
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("StudyInstanceUIDs"), study);
    if (!series.isEmpty())
        query.addQueryItem(QStringLiteral("initialSeriesInstanceUID"), series);
    const QString image = beforeHash(sop);
    if (!image.isEmpty())
        query.addQueryItem(QStringLiteral("initialSOPInstanceUID"), image);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

WebViewerTarget parseWebViewerUrl(const QUrl& url)
{
    WebViewerTarget target;
    const QUrlQuery query(url);
    bool study = false, series = false, sop = false;
    for (const auto& [key, raw] : query.queryItems(QUrl::FullyDecoded)) {
        const QString name = key.toLower();
        const QString& value = raw;
        if (name == QLatin1String("studyinstanceuids") && !study) {
            study = true;
            const QString first = value.section(QLatin1Char(','), 0, 0).trimmed();
            if (isUid(first))
                target.study = first;
        } else if (name == QLatin1String("initialseriesinstanceuid") && !series) {
            series = true;
            if (isUid(value))
                target.series = value;
        } else if (name == QLatin1String("initialsopinstanceuid") && !sop) {
            sop = true;
            if (isUid(value))
                target.sop = value;
        }
    }
    return target;
}

bool isWebViewerAddress(const QUrl& url, const QString& base)
{
    const QUrl home(base, QUrl::StrictMode);
    if (!url.isValid() || !home.isValid() || home.host().isEmpty() || url.host().isEmpty())
        return false;
    if (!url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != home.scheme().toLower())
        return false;
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopback(url.host())))
        return false;
    if (url.host().compare(home.host(), Qt::CaseInsensitive) != 0)
        return false;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.port(defaultPort) != home.port(defaultPort))
        return false;
    // Paths compare as written ("/viewer/../admin" is not under "/viewer").
    const QString homePath = home.path(QUrl::FullyEncoded);
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.contains(QLatin1String("..")) || path.contains(QLatin1String("%2e"), Qt::CaseInsensitive))
        return false;
    if (homePath.isEmpty() || homePath == QLatin1String("/"))
        return true;
    const QString prefix = homePath.endsWith(QLatin1Char('/')) ? homePath : homePath + QLatin1Char('/');
    return path == homePath || path.startsWith(prefix);
}

QString webViewerLink(const qd::view::SliceView* view, int index)
{
    if (!view || !view->hasVolume() || view->currentSliceLabel().isEmpty())
        return {};
    const qd::dicom::Volume& volume = view->volume();
    if (index < 0)
        index = view->sliceIndex();
    QString sop;
    if (index >= 0 && static_cast<std::size_t>(index) < volume.sliceUids.size())
        sop = QString::fromStdString(volume.sliceUids[static_cast<std::size_t>(index)]);
    return webViewerUrl(webViewerBase(), QString::fromStdString(volume.studyUid),
                        QString::fromStdString(volume.seriesUid), sop);
}

bool openWebViewerExternally(const QUrl& url)
{
    if (!isWebViewerAddress(url, webViewerBase()))
        return false;
    const std::function<bool(const QUrl&)>& opener = externalOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

void setExternalUrlOpener(std::function<bool(const QUrl&)> opener)
{
    externalOpener() = std::move(opener);
}

} // namespace qd::app
