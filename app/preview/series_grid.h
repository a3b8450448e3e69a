// The painted pieces of the study preview: the scrollable grid of series
// tiles, its two buttons and the soft drop shadow under tiles and panels.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QPainter;

namespace qd::app {

// Four widening translucent rounded layers below `rect`, moved down by offset.
void drawSoftShadow(QPainter& painter, const QRectF& rect, int alpha, double radius, double offset,
                    double spread);

class SeriesGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    struct Tile
    {
        QString title;
        QString subtitle;
        int imageCount = 0;
        QImage thumbnail;
    };

    explicit SeriesGrid(QWidget* parent = nullptr);

    // A click on a tile selects it; a double click asks to open the study.
    void setOnSelect(std::function<void(int)> fn) { onSelect_ = std::move(fn); }
    void setOnOpen(std::function<void()> fn) { onOpen_ = std::move(fn); }

    void setTiles(QList<Tile> tiles);
    const QList<Tile>& tiles() const { return tiles_; }
    void setTile(int index, const Tile& tile);
    void setMessage(const QString& message);
    QString message() const { return message_; }
    void setSelected(int index);
    int selected() const { return selected_; }
    void setHover(int index);
    int hover() const { return hover_; }

    int columns() const;
    double tileWidth() const;
    QRectF tileRect(int index) const;
    int tileAt(const QPoint& viewportPoint) const;
    void updateScrollRange();

    static constexpr int kColumnWidth = 144;
    static constexpr int kRowHeight = 130;
    static constexpr int kTileHeight = 122;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::function<void(int)> onSelect_;
    std::function<void()> onOpen_;
    QList<Tile> tiles_;
    QString message_;
    int selected_ = -1;
    int hover_ = -1;
    int pressed_ = -1;
    bool dragging_ = false;
    int dragStartY_ = 0;
    int dragStartValue_ = 0;
};

// The preview's "Abrir" button (Text) and its close button (Close).
class PreviewButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum Kind { Text = 0, Close = 1 };
    PreviewButton(Kind kind, const QString& text, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }
    QSize sizeHint() const override;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
};

} // namespace qd::app
