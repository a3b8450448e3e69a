// The generic RADS classification report window.
#pragma once

#include <QWidget>

namespace qd::app {

class RadsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit RadsWindow(QWidget* parent = nullptr);
};

} // namespace qd::app
