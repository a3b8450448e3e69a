// Bringing what the screen shows into the report: a pane's image into the
// open report PDF (the "+ Laudo" button over the active pane, or the pane
// menu), a picture of the image area into the exam's report package, and the
// menu "Laudos estruturados" listing that package.
#pragma once

#include "app/panemenu/report_images.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <vector>

class QMenu;
class QToolButton;
class QWidget;

namespace qd::dicom {
struct SeriesInfo;
}
namespace qd::view {
class SliceView;
class ViewerGrid;
} // namespace qd::view

namespace qd::app {

class StatusLabel;

struct ReportImageHost
{
    std::function<qd::view::ViewerGrid*()> grid;
    std::function<StatusLabel*()> status;
    // The series shown in a pane (null for none).
    std::function<const qd::dicom::SeriesInfo*(int pane)> paneSeries;
    // The grid is in MPR, a layout with the 3D view or the cinematic view.
    std::function<bool()> reconstructionLayout;
    // The central image area of the window.
    std::function<QWidget*()> imageArea;
    std::function<void()> sayNotAvailable;
};

class ReportImageActions : public QObject
{
    Q_OBJECT
public:
    ReportImageActions(ReportImageHost host, QObject* parent);

    // One "+ Laudo" button per pane, placed by the pane's show and resize,
    // slice changes, report lists coming or going and the active pane.
    void createReportButtons();
    void placeReportButtons();
    QToolButton* reportButton(int pane) const;
    void addPaneImageToReportPdf(int pane);

    // The submenu "Laudos estruturados" of `tools`, refilled as it opens.
    QMenu* buildStructuredReportsMenu(QMenu* tools);
    void rebuildStructuredReportsMenu();
    void addScreenImageToReportPackage();
    // Files an entry under its key (replacing one of that key); an entry
    // without image gets the active pane's picture.
    void addToReportPackage(StructuredReport entry, bool open);
    const ReportPackage& package() const { return package_; }
    void openStructuredReport(const QString& key);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void notice(const QString& text);

    ReportImageHost host_;
    std::vector<QPointer<QToolButton>> buttons_;
    QMenu* reportsMenu_ = nullptr;
    ReportPackage package_;
};

} // namespace qd::app
