// The window's key images and image links: capturing the marked images from
// the panes, the web-viewer link of one image, following such a link back to
// the image on screen, and opening the report of a frame's exam.
#include "app/keyimages/key_image_room.h"
#include "app/keyimages/web_viewer_link.h"
#include "app/log/program_log.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/report/report_room.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QPointer>
#include <QUrl>

namespace qd::app {

QList<QPair<QString, QImage>> MainWindow::captureKeyImages(QStringList* links, QStringList* keys,
                                                           QStringList* studies, const QSet<QString>* wanted)
{
    std::set<std::string> only;
    if (wanted)
        for (const QString& key : *wanted)
            only.insert(key.toStdString());
    QList<QPair<QString, QImage>> images;
    KeyImageRoom* room = KeyImageRoom::of(this);
    if (!room)
        return images;
    for (KeyImageRoom::Capture& c : room->captureKeyImages(wanted ? &only : nullptr)) {
        images.append({c.caption, c.image});
        if (links)
            links->append(c.link);
        if (keys)
            keys->append(QString::fromStdString(c.key));
        if (studies)
            studies->append(QString::fromStdString(c.study));
    }
    return images;
}

QString MainWindow::webViewerLink(const qd::view::SliceView* view, int index)
{
    return qd::app::webViewerLink(view, index);
}

bool MainWindow::openImageLink(const QUrl& url)
{
    // A link that names none of the exams on screen goes to the browser,
    // but only when it is the web viewer's: report text (drafts, templates,
    // pasted anchors) must not launch other schemes or hosts.
    const auto outside = [this, &url] {
        if (openWebViewerExternally(url))
            return true;
        logLine(QStringLiteral("Link de imagem recusado: não é do visualizador web."));
        if (StatusLabel* label = statusLabel())
            label->showText(tr("Link não aberto: daqui só se abrem imagens do visualizador web."));
        return false;
    };
    const WebViewerTarget link = parseWebViewerUrl(url);
    const auto& series = seriesList();
    if (link.study.isEmpty() || series.empty())
        return outside();
    int target = -1;
    for (std::size_t i = 0; i < series.size(); ++i)
        if (QString::fromStdString(series[i].studyUid) == link.study &&
            (link.series.isEmpty() || QString::fromStdString(series[i].seriesUid) == link.series))
            target = static_cast<int>(i);
    if (target < 0)
        return outside();
    qd::view::SliceView* view = activeView();
    if (view && view->hasVolume() && view->volume().seriesUid == series[std::size_t(target)].seriesUid) {
        goToLinkedImage(link.sop);
        return true;
    }
    QPointer<MainWindow> self(this);
    const QString sop = link.sop;
    loadSeries(target, [self, sop](bool ok) {
        if (self && ok)
            self->goToLinkedImage(sop);
    });
    return true;
}

void MainWindow::goToLinkedImage(const QString& sopInstanceUid)
{
    qd::view::SliceView* view = activeView();
    if (!view || sopInstanceUid.isEmpty())
        return;
    if (view->hasVolume()) {
        const std::string sop = sopInstanceUid.toStdString();
        const std::vector<std::string>& keys = view->volume().sliceUids;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i].substr(0, keys[i].find('#')) == sop) {
                view->setSlice(static_cast<int>(i));
                break;
            }
    }
    raise();
    activateWindow();
}

void MainWindow::openReportFor(int seriesIndex)
{
    const auto& series = seriesList();
    qd::view::SliceView* view = activeView();
    if (seriesIndex < 0 && view && view->hasVolume() && viewerGrid()) {
        const int pane = viewerGrid()->activePane();
        if (pane >= 0 && pane < kPanes)
            seriesIndex = paneSeries()[std::size_t(pane)];
    }
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(series.size())) {
        if (StatusLabel* label = statusLabel())
            label->showText(tr("Abra um estudo para escrever o laudo."));
        return;
    }
    ReportRoom::of(this)->openForStudy(QString::fromStdString(series[std::size_t(seriesIndex)].studyUid));
}

} // namespace qd::app
