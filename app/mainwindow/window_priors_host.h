// The main window as the remote prior search sees it: forwarding lines only.
#pragma once

#include "app/priors/remote_priors.h"

namespace qd::app {

class MainWindow;

class WindowPriorsHost : public PriorsHost
{
public:
    explicit WindowPriorsHost(MainWindow& window) : window_(window) {}
    QString openStudyUid() const override;
    QString patientId() const override;
    QString firstImagePath() const override;
    QString requestKeyFor(const QString& studyUid) const override;
    bool isLocalStudy(const QString& studyUid) const override;
    qd::net::LocalAe localAe() const override;
    std::vector<qd::net::Node> nodes() const override;
    bool risDownloadRunning() const override;
    void whenRisDownloadDone(const QString& key, std::function<void()> action) override;
    void showRemotePriors(const QList<RemotePrior>& added) override;
    void shareRemotePriors(const QList<RemotePrior>& priors) override;

private:
    MainWindow& window_;
};

} // namespace qd::app
