// What the screen brings into the exam's report material: the image list of
// a report PDF (kept by an open report window, which registers it here), and
// the exam's report package of structured entries.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>

class QWidget;

namespace qd::app {

// The captioned images of one report PDF, for the study of its report.
class ReportImageList : public QObject
{
    Q_OBJECT
public:
    explicit ReportImageList(const QString& studyUid, QObject* parent = nullptr);

    const QString& studyUid() const { return studyUid_; }
    struct Entry
    {
        QString caption;
        QImage image;
    };
    const QList<Entry>& entries() const { return entries_; }
    int selectedRow() const { return selected_; }
    // Appends the pair unless the image is null and selects the new last row.
    void addImage(const QString& caption, const QImage& image);

signals:
    void changed();

private:
    QString studyUid_;
    QList<Entry> entries_;
    int selected_ = -1;
};

// Report windows register their image list with the window that shows it;
// the most recently registered one that is alive and visible is current.
void registerReportImageList(ReportImageList* list, QWidget* reportWindow);
ReportImageList* currentReportImageList();

// Process-wide: tells when report image lists come or go.
class ReportImagesHub : public QObject
{
    Q_OBJECT
public:
    static ReportImagesHub* instance();

signals:
    void changed();
};

// One entry of the exam's report package.
struct StructuredReport
{
    QString key;
    QString title;
    QString technique;
    QStringList findings;
    QString impression;
    QStringList notes;
    struct Image
    {
        QString caption;
        QImage image;
        bool flag = false;
    };
    QList<Image> images;
};

// The exam's report package: entries by key, in key order.
using ReportPackage = std::map<QString, StructuredReport>;

// "imagem-<ms>", made unique within the package by a counter suffix when two
// captures share a millisecond.
QString screenImageKey(const ReportPackage& package, qint64 msSinceEpoch);

} // namespace qd::app
