// The cinematic panel of the 3D view.
#include "app/volume3d/cinematic_panel.h"

#include "view/volume_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace qd::app {
namespace {

// A slider's field, its range and the factor from the record to steps.
struct Field
{
    const char* key;
    const char* label;
    double low;
    double high;
    double scale;
};

constexpr Field kFields[] = {
    {"lightAzimuth", QT_TRANSLATE_NOOP("qd::app::CinematicPanel", "Luz: direção"), -180, 180, 1},
    {"lightElevation", QT_TRANSLATE_NOOP("qd::app::CinematicPanel", "Luz: altura"), -85, 85, 1},
    {"intensity", QT_TRANSLATE_NOOP("qd::app::CinematicPanel", "Intensidade"), 0.1, 3, 100},
    {"warmth", QT_TRANSLATE_NOOP("qd::app::CinematicPanel", "Cor da luz (fria a quente)"), -1, 1, 100},
    {"fill", QT_TRANSLATE_NOOP("qd::app::CinematicPanel", "Luz de preenchimento"), 0, 1, 100},
    {"ambient", QT_TRANSLATE_NOOP("qd::app::CinematicPanel", "Luz ambiente"), 0, 1, 100},
    {"specular", QT_TRANSLATE_NOOP("qd::app::CinematicPanel", "Brilho"), 0, 1, 100},
    {"gloss", QT_TRANSLATE_NOOP("qd::app::CinematicPanel", "Polimento"), 2, 128, 1},
    {"exposure", QT_TRANSLATE_NOOP("qd::app::CinematicPanel", "Exposição"), 0.2, 4, 100},
};

double* fieldOf(qd::view::CinematicSettings& s, const QString& key)
{
    if (key == QLatin1String("lightAzimuth"))
        return &s.lightAzimuth;
    if (key == QLatin1String("lightElevation"))
        return &s.lightElevation;
    if (key == QLatin1String("intensity"))
        return &s.intensity;
    if (key == QLatin1String("warmth"))
        return &s.warmth;
    if (key == QLatin1String("fill"))
        return &s.fill;
    if (key == QLatin1String("ambient"))
        return &s.ambient;
    if (key == QLatin1String("specular"))
        return &s.specular;
    if (key == QLatin1String("gloss"))
        return &s.gloss;
    return &s.exposure;
}

const char* const kBackgrounds[] = {"estudio", "preto", "forense", "claro"};

} // namespace

bool cinematicPanelEnabled()
{
    return QSettings().value(QStringLiteral("cinematic/painel"), true).toBool();
}

void setCinematicPanelEnabled(bool on)
{
    QSettings().setValue(QStringLiteral("cinematic/painel"), on);
}

CinematicPanel::CinematicPanel(qd::view::VolumeView* view, QWidget* parent) : QFrame(parent), view_(view)
{
    setObjectName(QStringLiteral("cinePanel"));
    setStyleSheet(QStringLiteral("QFrame#cinePanel { background: rgba(20,20,20,230); border-radius: 12px; }"
                                 "QLabel, QCheckBox { color: #e8e8e8; font-size: 11px; }"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(10, 8, 10, 8);
    for (const Field& f : kFields) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setRange(static_cast<int>(std::lround(f.low * f.scale)),
                    static_cast<int>(std::lround(f.high * f.scale)));
        s->setMinimumWidth(140);
        form->addRow(tr(f.label), s);
        sliders_[QString::fromLatin1(f.key)] = s;
        connect(s, &QSlider::valueChanged, this, &CinematicPanel::apply);
    }
    background_ = new QComboBox(this);
    background_->addItem(tr("Estúdio"), QStringLiteral("estudio"));
    background_->addItem(tr("Preto"), QStringLiteral("preto"));
    background_->addItem(tr("Forense"), QStringLiteral("forense"));
    background_->addItem(tr("Claro"), QStringLiteral("claro"));
    form->addRow(tr("Fundo"), background_);
    connect(background_, qOverload<int>(&QComboBox::currentIndexChanged), this, &CinematicPanel::apply);
    quality_ = new QComboBox(this);
    quality_->addItem(tr("Rápida"), 0);
    quality_->addItem(tr("Normal"), 1);
    quality_->addItem(tr("Alta"), 2);
    form->addRow(tr("Qualidade"), quality_);
    connect(quality_, qOverload<int>(&QComboBox::currentIndexChanged), this, &CinematicPanel::apply);
    toneMapping_ = new QCheckBox(tr("Tom fílmico"), this);
    form->addRow(QString(), toneMapping_);
    connect(toneMapping_, &QCheckBox::toggled, this, &CinematicPanel::apply);
    factory_ = new QPushButton(tr("Luz de fábrica"), this);
    factory_->setToolTip(tr("Segure para ver o visual de fábrica desta predefinição"));
    form->addRow(QString(), factory_);
    // Held: the factory look; released: the user's own again.
    connect(factory_, &QPushButton::pressed, this, [this] {
        if (!view_)
            return;
        beforeFactory_ = view_->cinematicSettings();
        qd::view::CinematicSettings factory = view_->factoryCinematicSettings();
        factory.enabled = beforeFactory_.enabled;
        view_->setCineLook(factory);
    });
    connect(factory_, &QPushButton::released, this, [this] {
        if (view_)
            view_->setCineLook(beforeFactory_);
    });
    syncFromView();
}

void CinematicPanel::setView(qd::view::VolumeView* view)
{
    view_ = view;
    syncFromView();
}

QSlider* CinematicPanel::slider(const QString& field) const
{
    const auto it = sliders_.find(field);
    return it == sliders_.end() ? nullptr : it->second;
}

void CinematicPanel::syncFromView()
{
    if (!view_)
        return;
    qd::view::CinematicSettings s = view_->cinematicSettings();
    for (const Field& f : kFields) {
        QSlider* slider = sliders_[QString::fromLatin1(f.key)];
        const QSignalBlocker block(slider);
        slider->setValue(static_cast<int>(std::lround(*fieldOf(s, QString::fromLatin1(f.key)) * f.scale)));
    }
    {
        const QSignalBlocker block(background_);
        const QString name = s.background.toLower();
        int index = 0;
        for (int i = 0; i < 4; ++i)
            if (name.startsWith(QString::fromLatin1(kBackgrounds[i]).left(3)))
                index = i;
        if (name == QLatin1String("black"))
            index = 1;
        if (name == QLatin1String("white"))
            index = 3;
        background_->setCurrentIndex(index);
    }
    {
        const QSignalBlocker block(quality_);
        quality_->setCurrentIndex(s.quality < 1 ? 0 : (s.quality == 1 ? 1 : 2));
    }
    const QSignalBlocker block(toneMapping_);
    toneMapping_->setChecked(s.toneMapping);
}

qd::view::CinematicSettings CinematicPanel::fromControls() const
{
    qd::view::CinematicSettings s = view_ ? view_->cinematicSettings() : qd::view::CinematicSettings{};
    for (const Field& f : kFields)
        *fieldOf(s, QString::fromLatin1(f.key)) = sliders_.at(QString::fromLatin1(f.key))->value() / f.scale;
    s.background = background_->currentData().toString();
    s.quality = quality_->currentData().toInt();
    s.toneMapping = toneMapping_->isChecked();
    return s;
}

void CinematicPanel::apply()
{
    if (!view_)
        return;
    view_->setCineLook(fromControls());
    if (onChanged)
        onChanged();
}

void CinematicPanel::placeBelow(const QWidget* anchor)
{
    if (!anchor || !parentWidget())
        return;
    adjustSize();
    const QPoint bottomLeft = anchor->mapTo(parentWidget(), QPoint(0, anchor->height() - 1));
    int x = anchor->mapTo(parentWidget(), QPoint(anchor->width(), 0)).x() - width();
    x = std::clamp(x, 0, std::max(0, parentWidget()->width() - width()));
    move(x, bottomLeft.y() + 6);
    raise();
}

} // namespace qd::app
