// Placement of the curved layout's cross-sections along straight and bent
// paths, and where the marking bar sits inside its pane.
#include "app/curved/curved_cuts.h"
#include "app/curved/curved_layout.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

TEST(CurvedCuts, PositionsFollowThePathLength)
{
    const struct
    {
        double length;
        double a, b, c;
    } cases[] = {{100, 20, 50, 80}, {40, 2, 20, 38}};
    for (const auto& k : cases) {
        const auto placement = placeCuts({{0, 0, 0}, {0, k.length / 2, 0}, {0, k.length, 0}}, {0, 0, 1});
        ASSERT_TRUE(placement) << k.length;
        EXPECT_DOUBLE_EQ(placement->length, k.length);
        EXPECT_NEAR(placement->cuts[0].arcPosition, k.a, 1e-9);
        EXPECT_NEAR(placement->cuts[1].arcPosition, k.b, 1e-9);
        EXPECT_NEAR(placement->cuts[2].arcPosition, k.c, 1e-9);
        EXPECT_NEAR(placement->cuts[0].point[1], k.a, 1e-9);
        // Tangent along the path, X across it in the plane.
        EXPECT_NEAR(placement->cuts[1].tangent[1], 1.0, 1e-12);
        EXPECT_NEAR(std::abs(placement->cuts[1].axisX[0]), 1.0, 1e-12);
    }
    EXPECT_FALSE(placeCuts({{0, 0, 0}, {0, 3, 0}}, {0, 0, 1}));
    EXPECT_FALSE(placeCuts({{0, 0, 0}}, {0, 0, 1}));
}

TEST(CurvedCuts, SegmentAlongTheNormalTakesTheFixedAxis)
{
    // Two points at one place on different slices: the middle segment runs
    // along the plane normal.
    const auto placement = placeCuts({{0, 0, 0}, {0, 0, 40}, {0, 0, 40.0001}}, {0, 0, 1});
    ASSERT_TRUE(placement);
    const CurvedCut& b = placement->cuts[1];
    EXPECT_NEAR(b.tangent[2], 1.0, 1e-9);
    // T × (1, 0, 0) for T = z: the y axis.
    EXPECT_NEAR(std::abs(b.axisX[1]), 1.0, 1e-9);
    const auto m = cutMatrix(b);
    EXPECT_NEAR(m[8] * b.tangent[0] + m[9] * b.tangent[1] + m[10] * b.tangent[2], 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(m[3], 0.0);
    const auto q = cutPointAt(b, 5);
    EXPECT_NEAR(q[2], b.point[2] + 5, 1e-9);
}

TEST(CurvedCuts, MarkingBarStaysInsideItsPane)
{
    QWidget pane;
    pane.resize(600, 400);
    auto* bar = new CurvoBar(&pane);
    auto* box = new QBoxLayout(QBoxLayout::LeftToRight, bar);
    for (int i = 0; i < 4; ++i)
        box->addWidget(new QPushButton(QStringLiteral("Botão %1").arg(i), bar));
    placeCurvoBar(bar);
    EXPECT_EQ(bar->x(), 600 - bar->width() - 24);
    EXPECT_EQ(bar->y(), 132);
    EXPECT_EQ(box->direction(), QBoxLayout::LeftToRight);
    const int wide = bar->width();

    // Dragged far to the right: 4 px inside.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(5000, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    EXPECT_EQ(bar->x(), 600 - bar->width() - 4);

    // A pane narrower than the bar + 17 px stacks the buttons.
    pane.resize(wide + 10, 400);
    placeCurvoBar(bar);
    EXPECT_EQ(box->direction(), QBoxLayout::TopToBottom);
    EXPECT_LT(bar->width(), wide);
}

} // namespace
