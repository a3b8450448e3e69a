// The PACS panel as the main window sees it today: the signals of retrieval
// and automatic completion it reports. The search and retrieval widgets
// grow inside this class.
#pragma once

#include <QObject>
#include <QStringList>

namespace qd::app {

class PacsPanel : public QObject
{
    Q_OBJECT
public:
    explicit PacsPanel(QObject* parent = nullptr) : QObject(parent) {}

signals:
    void retrieveFinished(bool ok, int images, bool viaMove);
    void studyArriving(const QString& studyUid, bool open);
    void openRequested(const QStringList& studyUids);
    void studyCompleted(const QString& studyUid, int newSeries, int images, const QString& ending);
};

} // namespace qd::app
