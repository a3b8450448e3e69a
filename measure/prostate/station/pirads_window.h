// The prostate PI-RADS window.
#pragma once

#include <QWidget>

namespace qd::app {

class PiradsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PiradsWindow(QWidget* parent = nullptr);
};

} // namespace qd::app
