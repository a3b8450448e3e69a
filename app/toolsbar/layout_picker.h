// The popup of the tools bar's layout button: grid cells (up to 3 rows by 4
// columns), the asymmetric layouts by name, and the way to the protocols.
#pragma once

#include <QFrame>
#include <QStringList>

#include <functional>

class QGridLayout;

namespace qd::app {

class LayoutPicker : public QFrame
{
    Q_OBJECT
public:
    explicit LayoutPicker(QWidget* parent = nullptr);

    // Asymmetric layouts offered as tiles: names and their descriptions.
    void setPresets(const QStringList& names, const QStringList& descriptions);
    // Shows the picker at a global point; `current` ("2x3" or a layout
    // name) is marked.
    void popup(const QPoint& globalPosition, const QString& current);
    QString currentText() const { return current_; }

    std::function<void(int rows, int columns)> onGrid;
    std::function<void(const QString& name)> onPreset;
    std::function<void()> onEditProtocols;

private:
    void mark();

    QGridLayout* cells_ = nullptr;
    QGridLayout* presets_ = nullptr;
    QString current_;
};

} // namespace qd::app
