// Key images of the main window and their way into the report window.
#include "app/keyimages/key_image_room.h"

#include "app/keyimages/web_viewer_link.h"
#include "app/mainwindow/status_label.h"
#include "app/report/bridge_host.h"
#include "app/report/report_room.h"
#include "db/study_database.h"
#include "dicom/text/latin1.h"
#include "report/editor/report_dialog.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QSettings>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace qd::app {

namespace chave = qd::report::chave;
using qd::view::SliceView;

namespace {

const char* const kPendingProperty = "qdChaveLaudoPendente";

QString text(const std::string& bytes)
{
    return QString::fromStdString(qd::dicom::toUtf8(bytes));
}

// The study date of the last series of the study in the list.
std::string studyDateOf(const std::vector<qd::dicom::SeriesInfo>& series, const std::string& studyUid)
{
    std::string date;
    for (const qd::dicom::SeriesInfo& s : series)
        if (s.studyUid == studyUid)
            date = s.studyDate;
    return date;
}

std::string studyOfSeries(const std::vector<qd::dicom::SeriesInfo>& series, const std::string& seriesUid)
{
    for (const qd::dicom::SeriesInfo& s : series)
        if (s.seriesUid == seriesUid)
            return s.studyUid;
    return {};
}

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void tagKeyImage(QImage& image, const std::string& key, bool presentation)
{
    if (image.isNull())
        return;
    image.setText(QStringLiteral("qd-chave"), QString::fromStdString(key));
    image.setText(QStringLiteral("qd-anonimo"), presentation ? QStringLiteral("1") : QStringLiteral("0"));
}

int keyImageReportLimit()
{
    return clampKeyImageLimit(QSettings().value(QStringLiteral("chave/limiteLaudo"), 3).toInt());
}

KeyImageRoom::KeyImageRoom(BridgeHost* host) : QObject(host), window_(host)
{
    setObjectName(QStringLiteral("imagensChave"));
    marks_.load(QString::fromStdString((qd::db::dataFolder() / "imagens-chave.txt").string()));
    QPointer<KeyImageRoom> room(this);
    if (qd::view::ViewerGrid* grid = host->viewerGrid())
        for (int i = 0; i < qd::view::ViewerGrid::kPaneCount; ++i)
            if (SliceView* view = grid->pane(i))
                view->setKeyImageTest(
                    [room](const std::string& key) { return room && room->marks_.contains(key); });
}

KeyImageRoom* KeyImageRoom::of(MainWindow* window)
{
    BridgeHost* host = BridgeHost::of(window);
    if (!host)
        return nullptr;
    if (auto* room =
            host->findChild<KeyImageRoom*>(QStringLiteral("imagensChave"), Qt::FindDirectChildrenOnly))
        return room;
    return new KeyImageRoom(host);
}

std::vector<chave::Exame> KeyImageRoom::exams() const
{
    std::vector<chave::Exame> list;
    for (const qd::dicom::SeriesInfo& s : window_->seriesList()) {
        if (std::any_of(list.begin(), list.end(),
                        [&](const chave::Exame& e) { return e.estudo == s.studyUid; }))
            continue;
        list.push_back({s.studyUid, s.patientId, s.studyDate, qd::dicom::toUtf8(s.patientName), s.birthDate});
    }
    return list;
}

chave::Escopo KeyImageRoom::keyImageReportScope() const
{
    const BridgeHost::RisLaunch ris = window_->risLaunch();
    const QString launch = ris.exam.isEmpty() ? QString() : ris.study;
    return chave::chooseReportExam(
        exams(), window_->activeStudyUid().toStdString(), launch.toStdString(),
        QSettings().value(QStringLiteral("chave/anteriorNoLaudo"), false).toBool());
}

std::vector<chave::Item> KeyImageRoom::reportKeyImageList(const chave::Escopo& scope,
                                                          const QString& risExam) const
{
    std::vector<chave::Marca> marks;
    std::set<std::string> sent;
    for (const KeyImageEntry& e : marks_.entries()) {
        marks.push_back({e.studyUid, e.seriesKey, e.imageKey});
        if (!risExam.isEmpty() && sentMarks_.count(chave::sentMark(risExam.toStdString(), e.imageKey)) > 0)
            sent.insert(e.imageKey);
    }
    return chave::buildList(marks, scope.estudos, keyImageReportLimit(), sent);
}

QString KeyImageRoom::reportRisExam(const std::string& studyUid, QString* priorCaption,
                                    QString* priorDate) const
{
    if (priorCaption)
        priorCaption->clear();
    if (priorDate)
        priorDate->clear();
    const BridgeHost::RisLaunch ris = window_->risLaunch();
    std::vector<std::pair<std::string, std::string>> table;
    for (auto it = ris.examByStudy.begin(); it != ris.examByStudy.end(); ++it)
        table.emplace_back(it.key().toStdString(), it.value().toStdString());
    std::vector<std::string> linked;
    for (const QString& uid : ris.studies)
        linked.push_back(uid.toStdString());
    const chave::AlvoRis target =
        chave::risTarget(studyUid, exams(), table, ris.exam.toStdString(), linked, ris.study.toStdString());
    if (target.peloPaciente) {
        if (priorCaption)
            *priorCaption = priorExamCaption(studyUid);
        if (priorDate)
            *priorDate =
                QString::fromStdString(chave::displayDate(studyDateOf(window_->seriesList(), studyUid)));
    }
    return QString::fromStdString(target.exame);
}

QString KeyImageRoom::seriesLabel(const std::string& seriesUid) const
{
    for (const qd::dicom::SeriesInfo& s : window_->seriesList())
        if (s.seriesUid == seriesUid)
            return text(s.description).replace(QLatin1Char('^'), QLatin1Char(' ')).trimmed();
    return {};
}

QString KeyImageRoom::priorExamCaption(const std::string& studyUid) const
{
    return tr("Exame anterior (%1)")
        .arg(QString::fromStdString(chave::displayDate(studyDateOf(window_->seriesList(), studyUid))));
}

QString KeyImageRoom::priorExamLabel(const std::string& studyUid, const QString& caption) const
{
    const QString prior = priorExamCaption(studyUid);
    return caption.isEmpty() ? prior : prior + QStringLiteral(", ") + caption;
}

std::vector<KeyImageRoom::Capture> KeyImageRoom::captureKeyImages(const std::set<std::string>* only)
{
    std::vector<Capture> captures;
    qd::view::ViewerGrid* grid = window_->viewerGrid();
    const auto& seriesList = window_->seriesList();
    const std::string firstStudy = seriesList.empty() ? std::string() : seriesList.front().studyUid;
    std::set<std::string> seriesDone;
    for (int i = 0; grid && i < grid->paneCount(); ++i) {
        SliceView* view = grid->pane(i);
        if (!view || !view->hasVolume() || !view->isVisible() || view->axis() != 2 || view->isOblique())
            continue;
        const qd::dicom::Volume& volume = view->volume();
        if (!seriesDone.insert(volume.seriesUid).second)
            continue;
        const int before = view->sliceIndex();
        for (std::size_t s = 0; s < volume.sliceUids.size(); ++s) {
            const std::string& key = volume.sliceUids[s];
            if (!marks_.contains(key) || (only && only->count(key) == 0))
                continue;
            view->setSlice(static_cast<int>(s));
            Capture c;
            c.image = view->renderToQImage();
            if (c.image.isNull())
                continue;
            c.key = key;
            c.study = volume.studyUid.empty() ? studyOfSeries(seriesList, volume.seriesUid) : volume.studyUid;
            c.link = webViewerLink(view, static_cast<int>(s));
            c.caption = tr("%1, imagem %2").arg(seriesLabel(volume.seriesUid)).arg(s + 1);
            if (!firstStudy.empty() && !c.study.empty() && c.study != firstStudy)
                c.caption =
                    tr("Exame anterior (%1), %2")
                        .arg(QString::fromStdString(chave::displayDate(studyDateOf(seriesList, c.study))),
                             c.caption);
            captures.push_back(std::move(c));
        }
        if (view->sliceIndex() != before)
            view->setSlice(before);
    }
    return captures;
}

QList<QPair<QString, QImage>> KeyImageRoom::collectReportKeyImages(QStringList* links, bool rerender)
{
    const chave::Escopo scope = keyImageReportScope();
    const std::vector<chave::Item> list = reportKeyImageList(scope, QString());
    const std::vector<std::string> wanted = chave::keysWithinLimit(list);
    if (rerender)
        cache_.clear();
    std::set<std::string> missing;
    for (const std::string& key : wanted)
        if (cache_.count(key) == 0)
            missing.insert(key);
    if (!missing.empty()) {
        const std::string firstStudy =
            window_->seriesList().empty() ? std::string() : window_->seriesList().front().studyUid;
        for (Capture& c : captureKeyImages(&missing)) {
            QString caption = c.caption;
            if (!c.study.empty() && c.study == firstStudy && c.study != scope.exame)
                caption = priorExamLabel(c.study, caption);
            tagKeyImage(c.image, c.key, qd::view::presentationMode());
            cache_[c.key] = Cached{caption, c.image, c.link};
        }
    }
    for (auto it = cache_.begin(); it != cache_.end();)
        it = contains(wanted, it->first) ? std::next(it) : cache_.erase(it);
    QList<QPair<QString, QImage>> images;
    if (links)
        links->clear();
    for (const std::string& key : wanted) {
        const auto it = cache_.find(key);
        if (it == cache_.end())
            continue;
        images.append({it->second.caption, it->second.image});
        if (links)
            links->append(it->second.link);
    }
    return images;
}

QImage KeyImageRoom::renderReportKeyImage(const std::string& key)
{
    const std::set<std::string> only{key};
    for (Capture& c : captureKeyImages(&only)) {
        if (c.key != key)
            continue;
        tagKeyImage(c.image, key, qd::view::presentationMode());
        if (auto it = cache_.find(key); it != cache_.end())
            it->second.image = c.image;
        return c.image;
    }
    return {};
}

void KeyImageRoom::markReportKeyImagesPending()
{
    if (window_->windowWidget()->property(kPendingProperty).toBool())
        return;
    window_->windowWidget()->setProperty(kPendingProperty, true);
    QTimer::singleShot(0, this, &KeyImageRoom::runPendingUpdate);
}

void KeyImageRoom::runPendingUpdate()
{
    window_->windowWidget()->setProperty(kPendingProperty, false);
    const chave::Escopo scope = keyImageReportScope();
    ReportDialog* dialog =
        scope.exame.empty() ? nullptr : ReportRoom::openDialogFor(QString::fromStdString(scope.exame));
    if (!dialog)
        return;
    QStringList links;
    QList<QPair<QString, QImage>> images = collectReportKeyImages(&links, false);
    dialog->setKeyImages(std::move(images), std::move(links));
}

void KeyImageRoom::hookReportDialog(ReportDialog* dialog, const QString& studyUid)
{
    if (!dialog)
        return;
    // Only the report of the report exam takes the images: another exam's
    // report (an older one of the patient, another patient) gets none.
    if (!studyUid.isEmpty() && keyImageReportScope().exame == studyUid.toStdString()) {
        QStringList links;
        QList<QPair<QString, QImage>> images = collectReportKeyImages(&links, true);
        dialog->setKeyImages(std::move(images), std::move(links));
    }
    QPointer<KeyImageRoom> room(this);
    dialog->setKeyImageResolver([room](const QString& key) {
        return room ? room->renderReportKeyImage(key.toStdString()) : QImage();
    });
}

void KeyImageRoom::toggleKeyImage()
{
    StatusLabel* label = window_->statusLabel();
    const auto say = [label](const QString& t) {
        if (label)
            label->showText(t);
    };
    SliceView* view = window_->activeView();
    if (window_->seriesList().empty() || !view || !view->hasVolume()) {
        say(tr("Abra uma série para marcar imagens-chave."));
        return;
    }
    const std::string key = view->currentSliceLabel().toStdString();
    if (key.empty()) {
        say(tr("Marque a imagem-chave no plano original da série: vistas reformatadas e 3D ainda não entram "
               "como imagem-chave."));
        return;
    }
    const qd::dicom::Volume& volume = view->volume();
    const bool marked = marks_.add(key, volume.seriesUid, volume.studyUid);
    const int image = view->sliceIndex() + 1;
    QString message;
    if (marked) {
        message = tr("Imagem %1 marcada como chave (%2 no estudo).")
                      .arg(image)
                      .arg(marks_.keysOfStudy(volume.studyUid).size());
        const chave::Escopo scope = keyImageReportScope();
        const std::vector<chave::Item> list = reportKeyImageList(scope, QString());
        const auto row =
            std::find_if(list.begin(), list.end(), [&](const chave::Item& i) { return i.chave == key; });
        if (row == list.end())
            message += QLatin1Char(' ') + tr("É do exame anterior: não vai com o laudo deste (Preferências › "
                                             "Medidas leva também).");
        else if (!row->noLimite)
            message +=
                QLatin1Char(' ') + tr("Passa do limite de %1 do laudo: esta não vai com ele (Preferências › "
                                      "Medidas).")
                                       .arg(keyImageReportLimit());
    } else {
        message = tr("Imagem %1 deixou de ser chave.").arg(image);
    }
    say(message);
    markReportKeyImagesPending();
    if (qd::view::ViewerGrid* grid = window_->viewerGrid())
        for (int i = 0; i < qd::view::ViewerGrid::kPaneCount; ++i)
            if (SliceView* pane = grid->pane(i))
                pane->refresh();
}

} // namespace qd::app
