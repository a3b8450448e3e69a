// Connected pieces and widening of byte masks.
#include "view/volume/engine/mask_pieces.h"

#include <algorithm>

namespace qd::view {
namespace {

constexpr std::uint8_t kVisited = 2;
constexpr std::uint8_t kKept = 3;

// Breadth-first walk over the 6-neighbours holding `from`, turning them into
// `to`; returns the voxels walked. The queue drops its consumed front so it
// holds about one front of the piece, not the whole piece.
std::int64_t walk(MaskGrid& m, std::size_t seed, std::uint8_t from, std::uint8_t to)
{
    const std::int64_t nx = m.dims[0];
    const std::int64_t ny = m.dims[1];
    const std::int64_t nz = m.dims[2];
    const std::int64_t plane = nx * ny;
    std::vector<std::size_t> queue;
    std::size_t head = 0;
    m.values[seed] = to;
    queue.push_back(seed);
    std::int64_t count = 0;
    while (head < queue.size()) {
        const std::size_t v = queue[head++];
        ++count;
        const std::int64_t z = static_cast<std::int64_t>(v) / plane;
        const std::int64_t rest = static_cast<std::int64_t>(v) - z * plane;
        const std::int64_t y = rest / nx;
        const std::int64_t x = rest - y * nx;
        const auto visit = [&](std::int64_t idx) {
            auto& value = m.values[static_cast<std::size_t>(idx)];
            if (value == from) {
                value = to;
                queue.push_back(static_cast<std::size_t>(idx));
            }
        };
        const std::int64_t i = static_cast<std::int64_t>(v);
        if (x > 0)
            visit(i - 1);
        if (x + 1 < nx)
            visit(i + 1);
        if (y > 0)
            visit(i - nx);
        if (y + 1 < ny)
            visit(i + nx);
        if (z > 0)
            visit(i - plane);
        if (z + 1 < nz)
            visit(i + plane);
        if (head > 65536 && head * 2 > queue.size()) {
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
    }
    return count;
}

} // namespace

int filterPieces(MaskGrid& mask, const std::function<bool(std::int64_t)>& keep)
{
    struct Piece
    {
        std::size_t seed;
        std::int64_t size;
    };
    std::vector<Piece> pieces;
    for (std::size_t v = 0; v < mask.size(); ++v)
        if (mask.values[v] == 1)
            pieces.push_back({v, walk(mask, v, 1, kVisited)});
    int kept = 0;
    for (const Piece& p : pieces) {
        const bool k = keep(p.size);
        kept += k ? 1 : 0;
        walk(mask, p.seed, kVisited, k ? kKept : 0);
    }
    for (auto& value : mask.values)
        value = value == kKept ? 1 : 0;
    return kept;
}

std::int64_t keepLargestPiece(MaskGrid& mask)
{
    std::size_t bestSeed = 0;
    std::int64_t best = 0;
    for (std::size_t v = 0; v < mask.size(); ++v)
        if (mask.values[v] == 1) {
            const std::int64_t n = walk(mask, v, 1, kVisited);
            if (n > best) {
                best = n;
                bestSeed = v;
            }
        }
    if (best > 0)
        walk(mask, bestSeed, kVisited, kKept);
    for (auto& value : mask.values)
        value = value == kKept ? 1 : 0;
    return best;
}

void widenMask(MaskGrid& mask, const std::array<int, 3>& radius)
{
    const std::array<std::size_t, 3> n{static_cast<std::size_t>(mask.dims[0]),
                                       static_cast<std::size_t>(mask.dims[1]),
                                       static_cast<std::size_t>(mask.dims[2])};
    const std::array<std::size_t, 3> stride{1, n[0], n[0] * n[1]};
    std::vector<std::uint8_t> line;
    for (int a = 0; a < 3; ++a) {
        const int r = radius[static_cast<std::size_t>(a)];
        if (r <= 0)
            continue;
        const std::size_t len = n[static_cast<std::size_t>(a)];
        const std::size_t step = stride[static_cast<std::size_t>(a)];
        line.resize(len);
        // The lines along axis a start where coordinate a is 0.
        std::vector<std::size_t> starts;
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        starts.reserve(n[static_cast<std::size_t>(b)] * n[static_cast<std::size_t>(c)]);
        for (std::size_t u = 0; u < n[static_cast<std::size_t>(b)]; ++u)
            for (std::size_t w = 0; w < n[static_cast<std::size_t>(c)]; ++w)
                starts.push_back(u * stride[static_cast<std::size_t>(b)] +
                                 w * stride[static_cast<std::size_t>(c)]);
        for (const std::size_t start : starts) {
            for (std::size_t t = 0; t < len; ++t)
                line[t] = mask.values[start + t * step];
            // A running count of 1-voxels in the window [t - r, t + r].
            std::int64_t inWindow = 0;
            for (std::size_t t = 0; t < std::min<std::size_t>(len, static_cast<std::size_t>(r)); ++t)
                inWindow += line[t];
            for (std::size_t t = 0; t < len; ++t) {
                const std::size_t enter = t + static_cast<std::size_t>(r);
                if (enter < len)
                    inWindow += line[enter];
                if (t > static_cast<std::size_t>(r))
                    inWindow -= line[t - static_cast<std::size_t>(r) - 1];
                mask.values[start + t * step] = inWindow > 0 ? 1 : 0;
            }
        }
    }
}

} // namespace qd::view
