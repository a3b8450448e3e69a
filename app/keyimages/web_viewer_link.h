// Links that open one image of an exam in the web viewer: building them for
// the key images of a report, reading them back, and the check that keeps a
// clicked link from opening anything but the web viewer.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace qd::view {
class SliceView;
}

namespace qd::app {

// "laudo/visualizadorWeb", default the maker's web viewer.
QString webViewerBase();

// base?StudyInstanceUIDs=…&initialSeriesInstanceUID=…&initialSOPInstanceUID=…
// (the last two only when given; the SOP without any "#frame" suffix), fully
// encoded; empty without a study or with a base that is not an address.
QString webViewerUrl(const QString& base, const QString& study, const QString& series, const QString& sop);

struct WebViewerTarget
{
    QString study; // the first of a comma list
    QString series;
    QString sop;
};
// Keys in any case; values that are not UIDs read as absent.
WebViewerTarget parseWebViewerUrl(const QUrl& url);

// The address is the web viewer's: https (http only on loopback), no user
// or password, the same host and port as `base`, and a path under its path.
bool isWebViewerAddress(const QUrl& url, const QString& base);

// The image `index` of the view (negative: the one on screen) as a web-viewer
// link; empty when the view shows no volume or no acquisition-plane image.
QString webViewerLink(const qd::view::SliceView* view, int index);

// Hands a web-viewer address to the desktop (tests replace the desktop);
// any other address is refused and false returned.
bool openWebViewerExternally(const QUrl& url);
void setExternalUrlOpener(std::function<bool(const QUrl&)> opener);

} // namespace qd::app
