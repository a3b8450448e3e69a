// The cinematic panel of the 3D view: light direction, intensity, warmth and
// fill, material, exposure, tone mapping, background and sampling quality,
// applied to the view as the user moves them; a held "Luz de fábrica" shows
// the preset's factory look.
#pragma once

#include "view/volume/render_presets.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QSlider;
class QPushButton;

namespace qd::view {
class VolumeView;
}

namespace qd::app {

// The setting "cinematic/painel" (default true): show the panel beside the
// 3D bar while the look is in effect.
bool cinematicPanelEnabled();
void setCinematicPanelEnabled(bool on);

class CinematicPanel : public QFrame
{
    Q_OBJECT
public:
    CinematicPanel(qd::view::VolumeView* view, QWidget* parent);

    void setView(qd::view::VolumeView* view);
    // Loads the view's settings into the controls, their signals blocked.
    void syncFromView();
    // Under the anchor's last pixel row, 6 px lower, in the parent's
    // coordinates.
    void placeBelow(const QWidget* anchor);
    // Called after the panel changed the view's look.
    std::function<void()> onChanged;

    QSlider* slider(const QString& field) const;
    QComboBox* backgroundBox() const { return background_; }
    QCheckBox* toneMappingBox() const { return toneMapping_; }
    QPushButton* factoryButton() const { return factory_; }

private:
    void apply();
    qd::view::CinematicSettings fromControls() const;

    QPointer<qd::view::VolumeView> view_;
    std::map<QString, QSlider*> sliders_;
    QComboBox* background_ = nullptr;
    QComboBox* quality_ = nullptr;
    QCheckBox* toneMapping_ = nullptr;
    QPushButton* factory_ = nullptr;
    qd::view::CinematicSettings beforeFactory_;
};

} // namespace qd::app
