// The main window's key images and the report: the marks (K), which marked
// images go with the report of the exam on screen, their rendering from the
// panes with captions and tags, and the one queued update of the open report
// window when the marks change.
#pragma once

#include "app/keyimages/key_image_set.h"
#include "report/text/key_image_list.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qd::app {

class BridgeHost;
class MainWindow;
class ReportDialog;

// Writes "qd-chave" (the key) and "qd-anonimo" ("1" in presentation mode)
// into the image; a null image is left alone.
void tagKeyImage(QImage& image, const std::string& key, bool presentation);
// "chave/limiteLaudo" through clampKeyImageLimit (default 3).
int keyImageReportLimit();

class KeyImageRoom : public QObject
{
    Q_OBJECT
public:
    // The room of a window, made on first use (a child of its bridge host); it reads the marks
    // from "imagens-chave.txt" of the data folder.
    static KeyImageRoom* of(MainWindow* window);

    KeyImageSet& marks() { return marks_; }

    // The window's exams, first series of each study in list order.
    std::vector<qd::report::chave::Exame> exams() const;
    // The report exam (the newest of the patient on screen, or the one the
    // RIS link named) and the studies whose key images go with it.
    qd::report::chave::Escopo keyImageReportScope() const;
    std::vector<qd::report::chave::Item> reportKeyImageList(const qd::report::chave::Escopo& scope,
                                                            const QString& risExam) const;
    // The RIS exam that the study's images go to: the link's exam of the
    // study, else the launch exam when a study the link named is of the same
    // patient (then the prior-exam caption and date are given); else empty.
    QString reportRisExam(const std::string& studyUid, QString* priorCaption, QString* priorDate) const;
    // The series description with "^" as blanks; empty for a series not open.
    QString seriesLabel(const std::string& seriesUid) const;
    // "Exame anterior (DD/MM/YYYY)", and the same with ", " and a caption.
    QString priorExamCaption(const std::string& studyUid) const;
    QString priorExamLabel(const std::string& studyUid, const QString& caption) const;

    struct Capture
    {
        QString caption;
        QImage image;
        QString link;
        std::string key;
        std::string study;
    };
    // The marked images of the series on the visible panes (each series
    // once, rising slice), rendered as the pane shows them; with `only`,
    // just those keys.
    std::vector<Capture> captureKeyImages(const std::set<std::string>* only);
    // The report's key images (inside the limit), from the cache and fresh
    // renders; `rerender` empties the cache first.
    QList<QPair<QString, QImage>> collectReportKeyImages(QStringList* links, bool rerender);
    QImage renderReportKeyImage(const std::string& key);
    // One update of the open report window's key images per event-loop pass.
    void markReportKeyImagesPending();
    // Gives a new report window its key images and the way to fetch one.
    void hookReportDialog(ReportDialog* dialog, const QString& studyUid);
    // The K key on the active pane: marks or unmarks the image on screen.
    void toggleKeyImage();

private:
    explicit KeyImageRoom(BridgeHost* host);
    void runPendingUpdate();

    struct Cached
    {
        QString caption;
        QImage image;
        QString link;
    };

    BridgeHost* window_ = nullptr; // the owning window, as the bridges see it
    KeyImageSet marks_;
    std::map<std::string, Cached> cache_;
    std::set<std::string> sentMarks_;
};

} // namespace qd::app
