// The main window's 3D room: the menu "3D" (presets, smoothing, table
// removal, lighting, pins and measurements, angio-CT modes, views, opacity
// editor, scissors and cuts, region only), the 3D bar with its cinematic
// controls, the cut bar and the handlers of the 3D view's signals. The
// window holds one and forwards to it; the room reaches the window only
// through its host functions.
#pragma once

#include "app/volume3d/cut_session.h"
#include "view/volume/engine/cta.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vtkImageData.h>
#include <vtkWeakPointer.h>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace qd::view {
class SliceView;
class ViewerGrid;
class VolumeView;
} // namespace qd::view

namespace qd::app {

class CinematicPanel;
class StatusLabel;

// What the room needs of its window.
struct Volume3dHost
{
    std::function<qd::view::ViewerGrid*()> grid;
    std::function<StatusLabel*()> status;
    // "3D (volume rendering)": switches the grid to the 3D layout.
    std::function<QAction*()> volumeRenderingAction;
    // "3D cinematográfico (TC)", offered in the cinematic menu.
    std::function<QAction*()> cinematicAction;
    std::function<qd::view::SliceView*()> activeSliceView;
    // Leaves the current reconstruction for the single-pane layout.
    std::function<void()> leaveReconstruction;
    std::function<void()> sayNotAvailable;
    // Subtraction of the non-contrast series (empty while the window has
    // none): mode, options, non-contrast series (-1 find), error, venous
    // series (-1 find, -2 none).
    std::function<QJsonObject(const QString&, const QJsonObject&, int, QString*, int)> subtractNonContrast;
    // The window: parent of dialogs and owner of shortcuts.
    QWidget* window = nullptr;
};

class Volume3dActions : public QObject
{
    Q_OBJECT
public:
    Volume3dActions(Volume3dHost host, QObject* parent);
    ~Volume3dActions() override;

    // Fills the menu "3D" (anything in it before is dropped).
    void buildMenu(QMenu* menu);
    // Builds the 3D bar, its cinematic controls and the cut bar over the
    // grid, hidden, and follows the grid's 3D view.
    void buildBars();
    // Shows, hides and places the bars for the grid's layout.
    void refreshViewBar();

    // ---- menu "3D"
    QMenu* menu() const { return menu_; }
    QAction* presetAction(int preset) const;
    QAction* lightingAction() const { return lighting_; }
    QAction* removeTableAction() const { return removeTable_; }
    QAction* smoothingAction() const { return smoothing_; }
    QAction* scissorsAction() const { return scissors_; }
    QAction* regionOnlyAction() const { return regionOnly_; }
    QAction* panelAction() const { return panelAction_; }
    // Opens the 3D when it is not open; true when it is open afterwards.
    bool ensure3dOpen();
    bool is3dOpen() const;
    void runAngioCtMode(const QString& mode);
    void runAngioSubtraction(bool removeVeins);
    // A separation computed elsewhere for `volume`, handed to the view when
    // the angio command runs on that very volume.
    void setLastCtaSeparation(vtkImageData* volume, const qd::view::CtaParams& params,
                              const qd::view::CtaResult& result);
    // The region of the slice view in the 3D view, or none (the
    // "Mostrar só a região 3D" switch decides).
    void showRegionIn3d(qd::view::SliceView* view);
    void syncMenuChecks();

    // ---- 3D bar and cinematic controls
    QFrame* viewBar() const { return vrBar_; }
    QToolButton* cineQuickButton() const { return cineQuick_; }
    QToolButton* cineToggleButton() const { return cineToggle_; }
    QToolButton* cineSettingsButton() const { return cineSettings_; }
    QToolButton* cutButton() const { return cutButton_; }
    QToolButton* barButton(const QString& text) const;
    CinematicPanel* cinematicPanel() const { return cinePanel_; }
    QMenu* cineQuickMenu() const { return cineQuickMenu_; }
    QMenu* cineSettingsMenu() const { return cineSettingsMenu_; }
    void selectVolumeTool(int tool);
    void selectVolumeMeasureTool(int tool, const QString& status);
    void startPinTool();
    void updateCinematicToggle();
    void updateCinematicPanel();

    // ---- cut bar
    QFrame* cutBar() const { return cutBar_; }
    QLabel* cutHint() const { return cutHint_; }
    QToolButton* cutBarButton(const QString& text) const;
    unsigned cutBaseline() const { return session_.baseline(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qd::view::VolumeView* view() const;
    void showText(const QString& text);
    void showPlain(const QString& text);
    void connectView(qd::view::VolumeView* view);
    void onScissorsToggled(bool on);
    void refreshCutButtons();
    void setCutHint(const QString& text);
    void popupMenu3d(QToolButton* button);
    void syncCineMenu(QMenu* menu, bool withTools);

    Volume3dHost host_;
    QPointer<qd::view::VolumeView> connectedView_;
    CutSession session_;

    QMenu* menu_ = nullptr;
    QActionGroup* presets_ = nullptr;
    std::vector<QAction*> presetActions_;
    QAction* smoothing_ = nullptr;
    QAction* removeTable_ = nullptr;
    QAction* lighting_ = nullptr;
    QAction* scissors_ = nullptr;
    QAction* regionOnly_ = nullptr;
    QAction* panelAction_ = nullptr;
    std::vector<QAction*> dragTools_;

    QFrame* vrBar_ = nullptr;
    std::vector<QToolButton*> barButtons_;
    QToolButton* cutButton_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QToolButton* cineQuick_ = nullptr;
    QToolButton* cineToggle_ = nullptr;
    QToolButton* cineSettings_ = nullptr;
    QMenu* cineQuickMenu_ = nullptr;
    QMenu* cineSettingsMenu_ = nullptr;
    CinematicPanel* cinePanel_ = nullptr;

    QFrame* cutBar_ = nullptr;
    QLabel* cutHint_ = nullptr;
    QString cutHintPrefix_;
    std::vector<QToolButton*> cutButtons_;

    // Held weakly with its modification time: a new image at a reused
    // address never takes an old separation.
    struct Separation
    {
        vtkWeakPointer<vtkImageData> volume;
        vtkMTimeType volumeTime = 0;
        qd::view::CtaParams params;
        qd::view::CtaResult result;
    };
    std::shared_ptr<Separation> lastCtaSeparation_;
};

} // namespace qd::app
