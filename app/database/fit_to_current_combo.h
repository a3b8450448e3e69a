// A combo box of the study-list filters whose width follows its current text,
// capped at a number of characters, with the full text as tooltip when cut.
#pragma once

#include <QComboBox>

namespace qd::app {

class FitToCurrentCombo : public QComboBox
{
public:
    // maxChars: widest text in widths of 'x'; 0 for no cap.
    FitToCurrentCombo(QWidget* parent, int maxChars);
    ~FitToCurrentCombo() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

public:
    void showPopup() override;

private:
    int maxChars_ = 0;
    QString baseToolTip_;  // tooltip last set from outside
    QString shownToolTip_; // tooltip this combo last set itself
};

} // namespace qd::app
