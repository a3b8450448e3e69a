// The study card above the series column (modalities, image count, date and
// title; a click folds the open study's series) and its painter, which the
// study rows of the column share, with the interface font.
#pragma once

#include <QFont>
#include <QLabel>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace qd::app {

// The interface font family (Inter from the resources), resolved once per
// process; empty when none of the bundled files registers.
QString uiFontFamily();
// A copy of `base` at `pixelSize` and `weight` (CSS weights 100..900), in the
// interface family when there is one.
QFont uiFont(const QFont& base, int pixelSize, int weight);

// One study card painted into `rect`.
void paintStudyCard(QPainter& painter, const QRectF& rect, const QFont& base, const QString& modalities,
                    const QString& imageCount, const QString& date, const QString& title, bool hovered,
                    bool expanded);

class StudyCardLabel : public QLabel
{
    Q_OBJECT
public:
    explicit StudyCardLabel(QWidget* parent = nullptr);

    void setTexts(const QString& modalities, const QString& imageCount, const QString& date,
                  const QString& title);
    QString modalities() const { return modalities_; }
    QString imageCount() const { return imageCount_; }
    QString date() const { return date_; }
    QString title() const { return title_; }

    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    // Called with the new value after a left click flipped the flag.
    std::function<void(bool)> onToggled;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString modalities_;
    QString imageCount_;
    QString date_;
    QString title_;
    bool expanded_ = true;
};

} // namespace qd::app
