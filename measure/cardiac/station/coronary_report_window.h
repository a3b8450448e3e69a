// The coronary CT angiography report window.
#pragma once

#include <QWidget>

namespace qd::app {

class CoronaryReportWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CoronaryReportWindow(QWidget* parent = nullptr);
};

} // namespace qd::app
