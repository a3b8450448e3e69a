// Label placement and overlay shapes of the measurement overlay.
#include "view/render/label_layout.h"

#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCoordinate.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

namespace qd::view {
namespace {

constexpr double kPi = 3.14159265358979323846;

int firstOverlap(const std::vector<LabelBox>& placed, double x, double y, double w, double h, double m)
{
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& b = placed[i];
        if (x + w > b.x - m && x < b.x + b.w + m && y + h > b.y - m && y < b.y + b.h + m)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

double avoidLabelOverlap(const std::vector<LabelBox>& placed, double x, double y, double w, double h,
                         double gap, double margin, double viewportHeight)
{
    const double m = gap / 2.0;
    if (firstOverlap(placed, x, y, w, h, m) < 0)
        return y;
    const auto outside = [&](double yy) { return yy < margin || yy + h > viewportHeight - margin; };
    double down = y;
    bool downFailed = false;
    for (int step = 0; step < 30; ++step) {
        const int i = firstOverlap(placed, x, down, w, h, m);
        if (i < 0)
            break;
        const double next = placed[i].y - h - gap;
        if (outside(next)) {
            downFailed = true;
            break;
        }
        down = next;
    }
    if (!downFailed && firstOverlap(placed, x, down, w, h, m) < 0)
        return down;
    double up = y;
    for (int step = 0; step < 30; ++step) {
        const int i = firstOverlap(placed, x, up, w, h, m);
        if (i < 0)
            break;
        const double next = placed[i].y + placed[i].h + gap;
        if (outside(next))
            return y;
        up = next;
    }
    return firstOverlap(placed, x, up, w, h, m) < 0 ? up : y;
}

double avoidLabelOverlap(const OverlapContext& c, double x, double y, double w, double h)
{
    static const std::vector<LabelBox> none;
    return avoidLabelOverlap(c.placed ? *c.placed : none, x, y, w, h, c.gap, c.margin, c.viewportHeight);
}

LabelBox addLabelBackground(LabelBackgroundContext& c, vtkTextActor* label, bool avoidOverlap)
{
    if (!label || !c.renderer || !label->GetVisibility() || !label->GetInput() || !*label->GetInput())
        return {};
    double size[2] = {0, 0};
    label->GetSize(c.renderer, size);
    const double w = size[0], h = size[1];
    if (w <= 0 || h <= 0)
        return {};
    vtkCoordinate* position = label->GetPositionCoordinate();
    const double* shown = position->GetComputedDoubleDisplayValue(c.renderer);
    const double at[2] = {shown[0], shown[1]};
    double x = at[0];
    const double y = at[1];
    if (label->GetTextProperty() && label->GetTextProperty()->GetJustification() == VTK_TEXT_RIGHT)
        x -= w;
    const double p = c.innerMargin;
    LabelBox box{x - p, y - h / 2 - p, w + 2 * p, h + 2 * p};
    if (avoidOverlap) {
        const double moved = avoidLabelOverlap(c.overlap, box.x, box.y, box.w, box.h);
        if (moved != box.y) {
            // Moved in display pixels, whatever system the label was placed in.
            const double shift = moved - box.y;
            position->SetCoordinateSystemToDisplay();
            position->SetValue(at[0], y + shift);
            box.y = moved;
        }
    }
    if (c.points && c.polygons) {
        appendRoundedBox(c.points, c.polygons, box, c.radiusLimit);
        if (c.colours)
            c.colours->InsertNextTypedTuple(c.colour.data());
    }
    if (c.boxes)
        c.boxes->push_back(box);
    return box;
}

void setPolyDataInput(vtkActor2D* actor, vtkPoints* points, vtkCellArray* cells, vtkDataArray* colours,
                      bool polygons)
{
    if (!actor)
        return;
    vtkNew<vtkPolyData> data;
    data->SetPoints(points);
    if (polygons)
        data->SetPolys(cells);
    else
        data->SetLines(cells);
    if (colours)
        data->GetCellData()->SetScalars(colours);
    auto* mapper = vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper());
    if (!mapper) {
        vtkNew<vtkPolyDataMapper2D> made;
        actor->SetMapper(made);
        mapper = made;
    }
    mapper->SetInputData(data);
    mapper->SetScalarVisibility(colours != nullptr);
    if (colours)
        mapper->SetScalarModeToUseCellData();
}

std::vector<std::array<Display2, 2>> dashSegments(const std::vector<Display2>& points, double dash,
                                                  double gap)
{
    std::vector<std::array<Display2, 2>> out;
    if (points.size() < 2)
        return out;
    if (!(dash > 0) || !(gap >= 0)) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            out.push_back({points[i], points[i + 1]});
        return out;
    }
    const double period = dash + gap;
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        total += std::hypot(points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1]);
    if (period < total * 1e-9) {
        // A pattern too fine to advance along the line: draw it solid.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            out.push_back({points[i], points[i + 1]});
        return out;
    }
    // The position within the pattern is carried across segments; a finished
    // dash or gap snaps it to the boundary, so rounding can never leave it a
    // hair short of the end and stop the walk from advancing.
    double phase = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Display2& a = points[i];
        const Display2& b = points[i + 1];
        const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
        if (!(length > 0))
            continue;
        const auto lerp = [&](double t) -> Display2 {
            return {a[0] + (b[0] - a[0]) * t / length, a[1] + (b[1] - a[1]) * t / length};
        };
        double t = 0.0;
        while (t < length) {
            const bool inDash = phase < dash;
            const double remaining = (inDash ? dash : period) - phase;
            if (t + remaining < length) {
                if (inDash)
                    out.push_back({lerp(t), lerp(t + remaining)});
                t += remaining;
                phase = inDash ? dash : 0.0;
            } else {
                if (inDash)
                    out.push_back({lerp(t), lerp(length)});
                phase += length - t;
                t = length;
            }
        }
    }
    return out;
}

bool outlineCrossesBox(const std::vector<Display2>& outline, const LabelBox& box, double dpr)
{
    const double grow = 3.0 * dpr;
    const double x0 = box.x - grow, x1 = box.x + box.w + grow;
    const double y0 = box.y - grow, y1 = box.y + box.h + grow;
    const auto inside = [&](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    if (outline.size() == 1)
        return inside(outline[0][0], outline[0][1]);
    const double step = 1.5 * dpr;
    for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
        const auto& a = outline[k];
        const auto& b = outline[k + 1];
        const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
        const int n = std::max(1, static_cast<int>(std::floor(length / step)));
        for (int i = 0; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            if (inside(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])))
                return true;
        }
    }
    return false;
}

Display2 placeLabel(const LabelPlacementInput& in, const std::vector<LabelBox>& placed)
{
    const double d = in.dpr;
    const double p = 4.0 * d, g = 8.0 * d;
    const double boxWidth = in.width, boxHeight = in.height;
    const double backingWidth = boxWidth + 2 * p, backingHeight = boxHeight + 2 * p;
    double ax = in.anchor[0];
    const double ay = in.anchor[1];
    if (in.rightJustified)
        ax -= boxWidth;

    Display2 minX{0, 0}, maxX{0, 0};
    double minY = 0, maxY = 0;
    if (!in.outline.empty()) {
        minX = maxX = in.outline.front();
        minY = maxY = in.outline.front()[1];
        for (const auto& q : in.outline) {
            if (q[0] < minX[0])
                minX = q;
            if (q[0] > maxX[0])
                maxX = q;
            minY = std::min(minY, q[1]);
            maxY = std::max(maxY, q[1]);
        }
    }
    const double midX = (minX[0] + maxX[0]) / 2.0;
    const std::array<Display2, 5> candidates{{
        {ax - p, ay - boxHeight / 2 - p},
        {maxX[0] + g, maxX[1] - backingHeight / 2},
        {minX[0] - g - backingWidth, minX[1] - backingHeight / 2},
        {midX - backingWidth / 2, maxY + g},
        {midX - backingWidth / 2, minY - g - backingHeight},
    }};
    const double margin = 4.0 * d;
    std::array<LabelBox, 5> boxes;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const double y = avoidLabelOverlap(placed, candidates[i][0], candidates[i][1], backingWidth,
                                           backingHeight, 6.0 * d, margin, in.viewportHeight);
        boxes[i] = {candidates[i][0], y, backingWidth, backingHeight};
    }
    const auto within = [&](const LabelBox& b) {
        return b.x >= margin && b.y >= margin && b.x + b.w <= in.viewportWidth - margin &&
               b.y + b.h <= in.viewportHeight - margin;
    };
    const LabelBox* chosen = nullptr;
    for (const auto& b : boxes)
        if (within(b) && !outlineCrossesBox(in.outline, b, d)) {
            chosen = &b;
            break;
        }
    if (!chosen)
        for (const auto& b : boxes)
            if (!outlineCrossesBox(in.outline, b, d)) {
                chosen = &b;
                break;
            }
    if (!chosen)
        chosen = &boxes[4];
    return {in.rightJustified ? chosen->x + backingWidth - p : chosen->x + p, chosen->y + backingHeight / 2};
}

void appendCircle(vtkPoints* points, vtkCellArray* cells, double x, double y, double r)
{
    vtkIdType ids[21];
    for (int k = 0; k <= 20; ++k)
        ids[k] = points->InsertNextPoint(x + r * std::cos(2 * kPi * k / 20),
                                         y + r * std::sin(2 * kPi * k / 20), 0.0);
    cells->InsertNextCell(21, ids);
}

void appendRoundedBox(vtkPoints* points, vtkCellArray* cells, const LabelBox& box, double radiusLimit)
{
    const double r = std::max(0.0, std::min({box.h / 2, box.w / 2, radiusLimit}));
    const std::array<Display2, 4> centres{{{box.x + box.w - r, box.y + box.h - r},
                                           {box.x + r, box.y + box.h - r},
                                           {box.x + r, box.y + r},
                                           {box.x + box.w - r, box.y + r}}};
    vtkIdType ids[24];
    int n = 0;
    for (int q = 0; q < 4; ++q)
        for (int k = 0; k < 6; ++k) {
            const double a = (q * 90.0 + k * 18.0) * kPi / 180.0;
            ids[n++] = points->InsertNextPoint(centres[q][0] + r * std::cos(a),
                                               centres[q][1] + r * std::sin(a), 0.0);
        }
    cells->InsertNextCell(24, ids);
}

bool nearestFrameMidpoint(const std::vector<Display2>& points, const LabelBox& f, Display2& from,
                          Display2& to)
{
    const std::array<Display2, 4> mids{
        {{f.x, f.y + f.h / 2}, {f.x + f.w, f.y + f.h / 2}, {f.x + f.w / 2, f.y}, {f.x + f.w / 2, f.y + f.h}}};
    double best = -1.0;
    for (const auto& p : points)
        for (const auto& m : mids) {
            const double dist = std::hypot(m[0] - p[0], m[1] - p[1]);
            if (best < 0 || dist < best) {
                best = dist;
                from = p;
                to = m;
            }
        }
    return best >= 0;
}

std::vector<std::array<Display2, 2>> dashedLine(const Display2& from, const Display2& to, double dash,
                                                double period)
{
    std::vector<std::array<Display2, 2>> out;
    const double length = std::hypot(to[0] - from[0], to[1] - from[1]);
    if (!(length > 0) || !(dash > 0) || !(period > 0))
        return out;
    const double ux = (to[0] - from[0]) / length, uy = (to[1] - from[1]) / length;
    for (double t = 0; t < length; t += period) {
        const double e = std::min(t + dash, length);
        out.push_back({{{from[0] + t * ux, from[1] + t * uy}, {from[0] + e * ux, from[1] + e * uy}}});
    }
    return out;
}

void setRoundedShape(vtkActor2D* actor, const LabelBox& box, double radius, bool filled)
{
    auto points = vtkSmartPointer<vtkPoints>::New();
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    appendRoundedBox(points, cells, box, radius);
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    if (filled) {
        poly->SetPolys(cells);
    } else {
        auto line = vtkSmartPointer<vtkCellArray>::New();
        std::vector<vtkIdType> ids;
        for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
            ids.push_back(i);
        ids.push_back(0);
        line->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
        poly->SetLines(line);
    }
    vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper())->SetInputData(poly);
}

} // namespace qd::view
