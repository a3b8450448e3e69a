// Plane measurement geometry: lengths, areas, angles, inclusion, thinning and
// the long-and-short-axis, TA-GT and angled-ellipse constructions.
#include "measure/engine/measure_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qd::measure;

namespace {

void expectNear(const Point2& a, const Point2& b, double tol = 1e-9)
{
    EXPECT_NEAR(a[0], b[0], tol);
    EXPECT_NEAR(a[1], b[1], tol);
}

} // namespace

TEST(MeasureGeometry, LengthsAreasAndAngles)
{
    EXPECT_DOUBLE_EQ(distance2d({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(distance2d({3, 4}, {0, 0}), 5.0);
    EXPECT_TRUE(std::isfinite(distance2d({-1e200, 0}, {1e200, 1e200})));
    EXPECT_TRUE(std::isnan(distance2d({std::nan(""), 0}, {0, 0})));

    EXPECT_EQ(polylineLength({{1, 1}}, 1, 1), 0.0);
    EXPECT_DOUBLE_EQ(polylineLength({{0, 0}, {1, 0}, {1, 1}}, 2, 3), 5.0);

    const std::vector<Point2> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Point2> cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_DOUBLE_EQ(polygonArea(ccw), 1.0);
    EXPECT_DOUBLE_EQ(polygonArea(cw), 1.0);
    EXPECT_EQ(polygonArea({}), 0.0);

    struct AngleCase
    {
        Point2 p1, v, p2;
        double degrees;
    };
    for (const AngleCase& c :
         {AngleCase{{1, 0}, {0, 0}, {0, 1}, 90.0}, AngleCase{{1, 0}, {0, 0}, {-1, 0}, 180.0},
          AngleCase{{0, 0}, {0, 0}, {1, 0}, 0.0}, AngleCase{{2, 0}, {0, 0}, {1, 1}, 45.0}})
        EXPECT_NEAR(vertexAngle(c.p1, c.v, c.p2), c.degrees, 1e-9);
    // Lines meeting at 120 degrees form an acute angle of 60.
    const double r = 120.0 * M_PI / 180.0;
    EXPECT_NEAR(lineAngle({0, 0}, {1, 0}, {0, 0}, {std::cos(r), std::sin(r)}), 60.0, 1e-9);
    EXPECT_EQ(lineAngle({0, 0}, {0, 0}, {0, 0}, {1, 0}), 0.0);
}

TEST(MeasureGeometry, PointInPolygonEvenOdd)
{
    const std::vector<Point2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // A bow tie: the even-odd rule puts both lobes inside, the crossing's
    // neighbourhood along the axis too.
    const std::vector<Point2> bowTie{{0, 0}, {4, 4}, {4, 0}, {0, 4}};
    struct Case
    {
        std::vector<Point2> polygon;
        Point2 p;
        bool inside;
    };
    const Case cases[] = {
        {square, {2, 2}, true},   {square, {5, 2}, false},   {square, {-0.1, 2}, false},
        {bowTie, {0.5, 2}, true}, {bowTie, {2, 0.5}, false}, {{{0, 0}, {1, 1}}, {0.5, 0.5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointInPolygon(c.polygon, c.p), c.inside) << c.p[0] << "," << c.p[1];
}

TEST(MeasureGeometry, ResampleKeepsBothEnds)
{
    EXPECT_EQ(resamplePolyline({{0, 0}, {0.1, 0}, {0.2, 0}}, 1.0), (std::vector<Point2>{{0, 0}, {0.2, 0}}));
    const std::vector<Point2> line{{0, 0}, {0.6, 0}, {1.2, 0}, {1.8, 0}, {2.1, 0}};
    // 1.2 is kept; the end lies 0.9 from it, so it replaces it.
    EXPECT_EQ(resamplePolyline(line, 1.0), (std::vector<Point2>{{0, 0}, {2.1, 0}}));
    EXPECT_EQ(resamplePolyline(line, 0.0), line);
    const std::vector<Point2> far{{0, 0}, {1, 0}, {2, 0}, {3.5, 0}};
    EXPECT_EQ(resamplePolyline(far, 1.0), far);
}

TEST(MeasureGeometry, RecistCrossFollowsItsLongAxis)
{
    std::vector<Point2> p = recistCross({0, 0}, {4, 0});
    ASSERT_EQ(p.size(), 4u);
    expectNear(p[2], {2, 1});
    expectNear(p[3], {2, -1});
    EXPECT_EQ(recistCross({1, 1}, {1, 1}), (std::vector<Point2>{{1, 1}, {1, 1}, {1, 1}, {1, 1}}));

    // Turn the long axis by 90 degrees and double it: the short axis stays at
    // the middle, keeps its length and turns with it.
    const Point2 oldA = p[0], oldB = p[1];
    p[1] = {0, 8};
    recistFollowLongAxis(p, oldA, oldB);
    expectNear(p[2], {-1, 4});
    expectNear(p[3], {1, 4});

    recistMoveShortEnd(p, 2, {-3, 6}); // foot stays where the other end stands
    expectNear(p[2], {-3, 4});
    const auto before = p;
    recistMoveShortEnd(p, 1, {9, 9});
    EXPECT_EQ(p, before);
}

TEST(MeasureGeometry, TagtTemplateFeetAndSideTexts)
{
    std::vector<Point2> p = tagtTemplate({0, 0}, {10, 0});
    ASSERT_EQ(p.size(), 6u);
    expectNear(p[2], {3.5, 0});
    expectNear(p[3], {3.5, 3.5});
    expectNear(p[4], {6.5, 0});
    expectNear(p[5], {6.5, 3.5});

    tagtMoveTip(p, 3, {8, 2});
    expectNear(p[3], {8, 2});
    expectNear(p[2], {8, 0});
    p[5] = {1, -4};
    tagtSnapFeet(p);
    expectNear(p[4], {1, 0});

    // First foot (8) further along the base than the second (1).
    using Lines = std::vector<std::string>;
    EXPECT_EQ(tagtSideTexts(p, "TA-GT|lat:+1|nota"), (Lines{"tuberosidade lateral ao sulco", "nota"}));
    EXPECT_EQ(tagtSideTexts(p, "TA-GT|lat:-1"), (Lines{"tuberosidade medial ao sulco"}));
    EXPECT_EQ(tagtSideTexts(p, "TA-GT|lat:?"),
              (Lines{"lado não determinado (sem fíbula nem o outro joelho)"}));
    EXPECT_TRUE(tagtSideTexts(p, "TAGT|lat:+1").empty());
    EXPECT_TRUE(tagtSideTexts({{0, 0}, {1, 0}}, "TA-GT|nota").empty());
    p[4] = p[2];
    EXPECT_EQ(tagtSideTexts(p, "TA-GT|lat:+1||x"), (Lines{"x"}));
}

TEST(MeasureGeometry, MirroredSegmentFoot)
{
    // Segment (-4,0)→(4,0): q nearer to c, r's foot clamped to the end.
    const auto r = mirroredSegmentFoot({0, 0}, {4, 0}, {-3, 1}, {9, 5});
    expectNear(r[0], {-4, 0});
    expectNear(r[1], {4, 0});
    const auto tie = mirroredSegmentFoot({0, 0}, {4, 0}, {0, 3}, {1, 2});
    expectNear(tie[0], {-4, 0});
    expectNear(tie[1], {1, 0});
}

TEST(MeasureGeometry, EllipseRimMarkersAndAngle)
{
    std::vector<Point2> p{{-1, -1}, {1, 1}};
    ellipseRimMarkers(p);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(ellipseRimAngle(p), 60.0, 1e-9);
    const double t10 = 10.0 * M_PI / 180.0, t350 = 350.0 * M_PI / 180.0;
    EXPECT_NEAR(
        ellipseRimAngle({{-1, -1}, {1, 1}, {std::cos(t10), std::sin(t10)}, {std::cos(t350), std::sin(t350)}}),
        20.0, 1e-9);
    EXPECT_EQ(ellipseRimAngle({{0, 0}, {1, 1}, {1, 0}}), 0.0);

    // A marker off the rim is put back on it along its scaled angle.
    std::vector<Point2> q{{0, 0}, {4, 2}, {4, 1}, {-3, 1}};
    ellipseRimMarkers(q);
    expectNear(q[2], {4, 1});
    expectNear(q[3], {0, 1});
    expectNear(projectOntoEllipse({0, 0}, {0, 2}, {5, 5}), {0, 1});

    // Stretching the box carries the markers along at their angles.
    std::vector<Point2> e{{-1, -1}, {1, 1}};
    ellipseRimMarkers(e);
    ellipseMovePoint(e, 1, {3, 1});
    expectNear(e[2], {1 + 2 * 0.8660254037844387, -0.5}, 1e-9);
    ellipseMovePoint(e, 3, {7, 7});
    expectNear(e[3], {7, 7});
    const auto kept = e;
    ellipseMovePoint(e, 4, {0, 0});
    EXPECT_EQ(e, kept);
}
