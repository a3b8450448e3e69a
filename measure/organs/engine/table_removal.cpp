// Table and splint removal. The work happens on a coarse grid of about
// 1.5 mm cells: dense cells are opened by the body's minimum thickness, so
// table tops, sheets and splints lose their core while the trunk, head and
// limbs keep theirs; the cores that count as the patient are grown back, and
// every dense voxel outside them is removed.
#include "measure/organs/engine/table_removal.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

namespace qd::measure::organs {
namespace {

constexpr std::uint8_t kDense = 1;    // cell mean above the body threshold
constexpr std::uint8_t kGrowable = 2; // cell mean between air and the growth limit

struct Grid
{
    std::array<int, 3> n{0, 0, 0};
    std::size_t size() const { return static_cast<std::size_t>(n[0]) * n[1] * n[2]; }
    std::size_t index(int x, int y, int z) const
    {
        return (static_cast<std::size_t>(z) * n[1] + static_cast<std::size_t>(y)) * n[0] +
               static_cast<std::size_t>(x);
    }
};

// Box widening (grow true) or narrowing (grow false) of a 0/1 array along
// each axis by r[a] cells. Narrowing treats the outside of the grid as set,
// so a patient cut by the field of view keeps its core.
void boxFilter(const Grid& g, std::vector<std::uint8_t>& v, const std::array<int, 3>& r, bool grow)
{
    std::vector<std::uint8_t> line;
    const std::array<std::size_t, 3> stride{1, static_cast<std::size_t>(g.n[0]),
                                            static_cast<std::size_t>(g.n[0]) * g.n[1]};
    for (int a = 0; a < 3; ++a) {
        const int rad = r[static_cast<std::size_t>(a)];
        if (rad <= 0)
            continue;
        const int len = g.n[static_cast<std::size_t>(a)];
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        line.resize(static_cast<std::size_t>(len));
        for (int u = 0; u < g.n[static_cast<std::size_t>(b)]; ++u)
            for (int w = 0; w < g.n[static_cast<std::size_t>(c)]; ++w) {
                const std::size_t start = static_cast<std::size_t>(u) * stride[static_cast<std::size_t>(b)] +
                                          static_cast<std::size_t>(w) * stride[static_cast<std::size_t>(c)];
                const std::size_t step = stride[static_cast<std::size_t>(a)];
                for (int t = 0; t < len; ++t)
                    line[static_cast<std::size_t>(t)] = v[start + static_cast<std::size_t>(t) * step];
                // Count of the wanted value in [t - rad, t + rad]; outside
                // cells count as set when narrowing.
                const std::uint8_t wanted = grow ? 1 : 0;
                int count = 0;
                for (int t = -rad; t < rad; ++t)
                    if (t >= 0 && t < len)
                        count += line[static_cast<std::size_t>(t)] == wanted;
                for (int t = 0; t < len; ++t) {
                    const int enter = t + rad;
                    if (enter < len)
                        count += line[static_cast<std::size_t>(enter)] == wanted;
                    const int leave = t - rad - 1;
                    if (leave >= 0)
                        count -= line[static_cast<std::size_t>(leave)] == wanted;
                    v[start + static_cast<std::size_t>(t) * step] =
                        grow ? (count > 0 ? 1 : 0) : (count > 0 ? 0 : 1);
                }
            }
    }
}

struct Piece
{
    std::size_t seed = 0;
    std::int64_t cells = 0;
    int zMin = 0;
    int zMax = 0;
};

// Pieces (6-connected) of the cells equal to 1; visited cells become 2.
std::vector<Piece> pieces(const Grid& g, std::vector<std::uint8_t>& v)
{
    std::vector<Piece> out;
    std::vector<std::size_t> queue;
    const std::size_t nx = static_cast<std::size_t>(g.n[0]);
    const std::size_t plane = nx * static_cast<std::size_t>(g.n[1]);
    for (std::size_t s = 0; s < v.size(); ++s) {
        if (v[s] != 1)
            continue;
        Piece p;
        p.seed = s;
        p.zMin = p.zMax = static_cast<int>(s / plane);
        queue.clear();
        queue.push_back(s);
        v[s] = 2;
        std::size_t head = 0;
        while (head < queue.size()) {
            const std::size_t i = queue[head++];
            ++p.cells;
            const int z = static_cast<int>(i / plane);
            const int y = static_cast<int>((i % plane) / nx);
            const int x = static_cast<int>(i % nx);
            p.zMin = std::min(p.zMin, z);
            p.zMax = std::max(p.zMax, z);
            const auto visit = [&](std::size_t j) {
                if (v[j] == 1) {
                    v[j] = 2;
                    queue.push_back(j);
                }
            };
            if (x > 0)
                visit(i - 1);
            if (x + 1 < g.n[0])
                visit(i + 1);
            if (y > 0)
                visit(i - nx);
            if (y + 1 < g.n[1])
                visit(i + nx);
            if (z > 0)
                visit(i - plane);
            if (z + 1 < g.n[2])
                visit(i + plane);
            if (head > 65536 && head * 2 > queue.size()) {
                queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
        }
        out.push_back(p);
    }
    return out;
}

// Sets the piece holding `seed` (cells equal to `from`) to `to`.
void paintPiece(const Grid& g, std::vector<std::uint8_t>& v, std::size_t seed, std::uint8_t from,
                std::uint8_t to)
{
    std::vector<std::size_t> stack{seed};
    v[seed] = to;
    const std::size_t nx = static_cast<std::size_t>(g.n[0]);
    const std::size_t plane = nx * static_cast<std::size_t>(g.n[1]);
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        const int z = static_cast<int>(i / plane);
        const int y = static_cast<int>((i % plane) / nx);
        const int x = static_cast<int>(i % nx);
        const auto visit = [&](std::size_t j) {
            if (v[j] == from) {
                v[j] = to;
                stack.push_back(j);
            }
        };
        if (x > 0)
            visit(i - 1);
        if (x + 1 < g.n[0])
            visit(i + 1);
        if (y > 0)
            visit(i - nx);
        if (y + 1 < g.n[1])
            visit(i + nx);
        if (z > 0)
            visit(i - plane);
        if (z + 1 < g.n[2])
            visit(i + plane);
    }
}

template <typename T>
void classifyCells(const T* in, const int dims[3], const std::array<int, 3>& f, const Grid& g,
                   const TableRemovalParams& p, std::vector<std::uint8_t>& cls, double& minimum)
{
    // One coarse layer at a time, so the sums never hold more than a layer.
    const std::size_t layer = static_cast<std::size_t>(g.n[0]) * static_cast<std::size_t>(g.n[1]);
    std::vector<double> sum(layer);
    std::vector<std::uint32_t> count(layer);
    cls.assign(g.size(), 0);
    double lowest = static_cast<double>(in[0]);
    const std::size_t slice = static_cast<std::size_t>(dims[0]) * static_cast<std::size_t>(dims[1]);
    for (int cz = 0; cz < g.n[2]; ++cz) {
        std::fill(sum.begin(), sum.end(), 0.0);
        std::fill(count.begin(), count.end(), 0u);
        for (int z = cz * f[2]; z < std::min(dims[2], (cz + 1) * f[2]); ++z) {
            const T* src = in + static_cast<std::size_t>(z) * slice;
            for (int y = 0; y < dims[1]; ++y) {
                const std::size_t rowCell =
                    static_cast<std::size_t>(y / f[1]) * static_cast<std::size_t>(g.n[0]);
                const T* row = src + static_cast<std::size_t>(y) * static_cast<std::size_t>(dims[0]);
                for (int x = 0; x < dims[0]; ++x) {
                    const double value = static_cast<double>(row[x]);
                    lowest = std::min(lowest, value);
                    const std::size_t c = rowCell + static_cast<std::size_t>(x / f[0]);
                    sum[c] += value;
                    ++count[c];
                }
            }
        }
        for (std::size_t c = 0; c < layer; ++c) {
            const double mean = count[c] ? sum[c] / count[c] : p.airHu;
            std::uint8_t k = 0;
            if (mean > p.bodyHu)
                k |= kDense;
            if (mean > p.airHu && mean <= p.growLimitHu)
                k |= kGrowable;
            cls[static_cast<std::size_t>(cz) * layer + c] = k;
        }
    }
    minimum = lowest;
}

template <typename T>
std::int64_t writeMask(const T* in, const int dims[3], const std::array<int, 3>& f, const Grid& g,
                       const std::vector<std::uint8_t>& patient, double airHu, unsigned char* out)
{
    std::int64_t removed = 0;
    std::size_t v = 0;
    for (int z = 0; z < dims[2]; ++z)
        for (int y = 0; y < dims[1]; ++y) {
            const std::size_t rowCell = g.index(0, y / f[1], z / f[2]);
            for (int x = 0; x < dims[0]; ++x, ++v) {
                const bool outside = !patient[rowCell + static_cast<std::size_t>(x / f[0])];
                const bool gone = outside && static_cast<double>(in[v]) > airHu;
                out[v] = gone ? 0 : 1;
                removed += gone ? 1 : 0;
            }
        }
    return removed;
}

bool supportedType(int type)
{
    switch (type) {
    case VTK_CHAR:
    case VTK_SIGNED_CHAR:
    case VTK_SHORT:
    case VTK_UNSIGNED_SHORT:
    case VTK_INT:
    case VTK_FLOAT:
    case VTK_DOUBLE:
        return true;
    default:
        return false;
    }
}

} // namespace

TableRemovalResult removeTable(vtkImageData* volume, const TableRemovalParams& p)
{
    const auto started = std::chrono::steady_clock::now();
    TableRemovalResult r;
    const auto finish = [&]() -> TableRemovalResult& {
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return r;
    };
    if (!volume || volume->GetNumberOfPoints() <= 0 || !volume->GetScalarPointer() ||
        volume->GetNumberOfScalarComponents() != 1) {
        r.error = "volume vazio";
        return finish();
    }
    int dims[3];
    double s[3];
    volume->GetDimensions(dims);
    volume->GetSpacing(s);
    if (dims[0] < 8 || dims[1] < 8 || dims[2] < 4) {
        r.error = "volume pequeno demais";
        return finish();
    }
    if (!supportedType(volume->GetScalarType())) {
        r.error = "tipo de voxel não suportado";
        return finish();
    }

    std::array<int, 3> f{};
    Grid g;
    std::array<double, 3> cell{};
    for (int a = 0; a < 3; ++a) {
        const double spacing = std::max(1e-3, std::abs(s[a]));
        f[static_cast<std::size_t>(a)] = std::max(1, static_cast<int>(std::lround(p.cellMm / spacing)));
        g.n[static_cast<std::size_t>(a)] =
            (dims[a] + f[static_cast<std::size_t>(a)] - 1) / f[static_cast<std::size_t>(a)];
        cell[static_cast<std::size_t>(a)] = spacing * f[static_cast<std::size_t>(a)];
    }
    std::vector<std::uint8_t> cls;
    double minimum = 0.0;
    switch (volume->GetScalarType()) {
        vtkTemplateMacro(classifyCells(static_cast<const VTK_TT*>(volume->GetScalarPointer()), dims, f, g, p,
                                       cls, minimum));
    default:
        break;
    }
    if (minimum > p.airHu) {
        r.error = "o exame não tem ar em volta do paciente (já recortado?)";
        return finish();
    }

    // Cores: dense cells at least half the minimum thickness from any
    // non-dense cell.
    std::array<int, 3> half{};
    for (int a = 0; a < 3; ++a)
        half[static_cast<std::size_t>(a)] = std::max(
            1, static_cast<int>(std::lround(p.minThicknessMm / 2.0 / cell[static_cast<std::size_t>(a)])));
    std::vector<std::uint8_t> dense(cls.size());
    for (std::size_t c = 0; c < cls.size(); ++c)
        dense[c] = (cls[c] & kDense) ? 1 : 0;
    std::vector<std::uint8_t> core = dense;
    boxFilter(g, core, half, false);

    std::vector<Piece> cores = pieces(g, core);
    std::int64_t largest = 0;
    for (const Piece& piece : cores)
        largest = std::max(largest, piece.cells);
    const double cellMl = cell[0] * cell[1] * cell[2] / 1000.0;
    for (Piece& piece : cores) {
        const bool big =
            static_cast<double>(piece.cells) >= p.fractionOfLargest * static_cast<double>(largest);
        const bool long_ = (piece.zMax - piece.zMin + 1) >= p.fractionOfLength * g.n[2] &&
                           static_cast<double>(piece.cells) * cellMl >= p.largeMinMl;
        const bool accepted = largest > 0 && (big || long_);
        paintPiece(g, core, piece.seed, 2, accepted ? 3 : 0);
        r.patient_pieces += accepted ? 1 : 0;
    }
    if (r.patient_pieces == 0) {
        r.error = "não achei o paciente (nada espesso acima do limiar)";
        return finish();
    }

    // The patient: its cores grown back step by step through dense matter
    // (never across air) far enough to refill what the opening cut from
    // oblique edges, then its edge through soft matter a few cells more.
    std::vector<std::uint8_t> patient(cls.size());
    for (std::size_t c = 0; c < cls.size(); ++c)
        patient[c] = core[c] == 3 ? 1 : 0;
    // 25 mm along dense matter also brings back ribs and processes that a
    // slice shows apart from the wall they belong to.
    const double finest = std::min({cell[0], cell[1], cell[2]});
    const int refill =
        std::max(2 * std::max({half[0], half[1], half[2]}) + 1, static_cast<int>(std::lround(25.0 / finest)));
    const int growSteps = std::max(0, static_cast<int>(std::lround(p.radius)));
    for (int step = 0; step < refill + growSteps; ++step) {
        const std::uint8_t through = step < refill ? kDense : kGrowable;
        std::vector<std::uint8_t> wider = patient;
        boxFilter(g, wider, {1, 1, 1}, true);
        bool grew = false;
        for (std::size_t c = 0; c < cls.size(); ++c)
            if (wider[c] && !patient[c] && (cls[c] & through)) {
                patient[c] = 1;
                grew = true;
            }
        if (!grew && step >= refill)
            break;
    }
    std::int64_t patientCells = 0;
    for (std::uint8_t c : patient)
        patientCells += c;
    r.patient_ml = static_cast<double>(patientCells) * cellMl;

    // Large objects left out: dense matter outside the patient in pieces of
    // at least the large size.
    std::vector<std::uint8_t> rest(cls.size());
    for (std::size_t c = 0; c < cls.size(); ++c)
        rest[c] = dense[c] && !patient[c] ? 1 : 0;
    for (const Piece& piece : pieces(g, rest))
        if (static_cast<double>(piece.cells) * cellMl >= p.largeMinMl)
            ++r.large_objects;

    auto mask = vtkSmartPointer<vtkImageData>::New();
    mask->SetExtent(volume->GetExtent());
    mask->SetOrigin(volume->GetOrigin());
    mask->SetSpacing(volume->GetSpacing());
    mask->SetDirectionMatrix(volume->GetDirectionMatrix());
    mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    auto* out = static_cast<unsigned char*>(mask->GetScalarPointer());
    if (!out) {
        r.error = "memória insuficiente";
        return finish();
    }
    std::int64_t removed = 0;
    switch (volume->GetScalarType()) {
        vtkTemplateMacro(removed = writeMask(static_cast<const VTK_TT*>(volume->GetScalarPointer()), dims, f,
                                             g, patient, p.airHu, out));
    default:
        break;
    }
    r.outside_ml = static_cast<double>(removed) * std::abs(s[0] * s[1] * s[2]) / 1000.0;
    r.mask = mask;
    return finish();
}

} // namespace qd::measure::organs
