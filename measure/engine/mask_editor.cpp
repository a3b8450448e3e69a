// Mask editor: cylinder brush footprints, run-length stroke records and the
// undo, redo, take-back and baseline history that replays them.
#include "measure/engine/mask_editor.h"

#include <vtkPointData.h>

#include <algorithm>
#include <cmath>

namespace qd::measure {

void MaskBox::unite(const MaskBox& o)
{
    if (o.empty())
        return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    z0 = std::min(z0, o.z0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
    z1 = std::max(z1, o.z1);
}

void appendVarint(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

bool readVarint(const std::vector<std::uint8_t>& in, std::size_t& pos, std::uint64_t& value)
{
    value = 0;
    for (int i = 0; i < 10; ++i) {
        if (pos >= in.size())
            return false;
        const std::uint8_t b = in[pos++];
        value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

void MaskEditor::attach(std::uint8_t* labels, int nx, int ny, int nz, double sx, double sy, double sz,
                        std::weak_ptr<const void> owner)
{
    // A weak handle that never pointed at anything guards nothing.
    const std::weak_ptr<const void> none;
    const bool guarded = owner.owner_before(none) || none.owner_before(owner);
    if (labels && labels == labels_ && nx == nx_ && ny == ny_ && nz == nz_ && std::fabs(sx) == sx_ &&
        std::fabs(sy) == sy_ && std::fabs(sz) == sz_ && !image_ && guarded == guarded_ &&
        (!guarded || (!owner_.owner_before(owner) && !owner.owner_before(owner_))))
        return;
    reset();
    const auto badSpacing = [](double s) { return s == 0.0 || std::isnan(s); };
    if (!labels || nx <= 0 || ny <= 0 || nz <= 0 || badSpacing(sx) || badSpacing(sy) || badSpacing(sz))
        return;
    if (guarded && owner.expired())
        return;
    labels_ = labels;
    nx_ = nx;
    ny_ = ny;
    nz_ = nz;
    sx_ = std::fabs(sx);
    sy_ = std::fabs(sy);
    sz_ = std::fabs(sz);
    guarded_ = guarded;
    owner_ = std::move(owner);
}

void MaskEditor::attachImage(vtkImageData* mask)
{
    vtkDataArray* scalars = mask && mask->GetPointData() ? mask->GetPointData()->GetScalars() : nullptr;
    if (!scalars || mask->GetScalarType() != VTK_UNSIGNED_CHAR || mask->GetNumberOfScalarComponents() != 1) {
        reset();
        return;
    }
    int d[3];
    double s[3];
    mask->GetDimensions(d);
    mask->GetSpacing(s);
    auto* buffer = static_cast<std::uint8_t*>(mask->GetScalarPointer());
    if (static_cast<std::int64_t>(scalars->GetNumberOfTuples()) <
        static_cast<std::int64_t>(d[0]) * d[1] * d[2]) {
        reset();
        return;
    }
    if (image_ == mask && imageScalars_ == scalars && buffer == labels_ && d[0] == nx_ && d[1] == ny_ &&
        d[2] == nz_ && std::fabs(s[0]) == sx_ && std::fabs(s[1]) == sy_ && std::fabs(s[2]) == sz_)
        return;
    attach(buffer, d[0], d[1], d[2], s[0], s[1], s[2]);
    if (labels_) {
        image_ = mask;
        imageScalars_ = scalars;
    }
}

bool MaskEditor::usable()
{
    if (!labels_)
        return false;
    bool gone = guarded_ && owner_.expired();
    if (!gone && (image_ || imageScalars_)) {
        vtkImageData* image = image_.GetPointer();
        vtkDataArray* scalars = imageScalars_.GetPointer();
        gone = !image || !scalars || image->GetPointData()->GetScalars() != scalars ||
               scalars->GetVoidPointer(0) != labels_ ||
               static_cast<std::int64_t>(scalars->GetNumberOfTuples()) < total();
        if (!gone) {
            int d[3];
            image->GetDimensions(d);
            gone = d[0] != nx_ || d[1] != ny_ || d[2] != nz_;
        }
    }
    if (gone)
        reset();
    return !gone;
}

void MaskEditor::reset()
{
    labels_ = nullptr;
    nx_ = ny_ = nz_ = 0;
    guarded_ = false;
    owner_.reset();
    image_ = nullptr;
    imageScalars_ = nullptr;
    reader_ = {};
    strokeActive_ = false;
    hasPrevious_ = false;
    std::vector<Change>().swap(changes_);
    kept_ = {};
    keptValid_ = false;
    keptIsUndoTop_ = false;
    std::vector<Record>().swap(undo_);
    std::vector<Record>().swap(redo_);
    undoBytes_ = redoBytes_ = 0;
    baselineValid_ = false;
    std::vector<std::uint8_t>().swap(baseline_);
    version_ = 0;
}

void MaskEditor::setRange(bool on, double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    rangeOn_ = on;
    rangeLow_ = std::min(a, b);
    rangeHigh_ = std::max(a, b);
}

void MaskEditor::setRadius(double mm)
{
    if (std::isfinite(mm))
        radius_ = std::clamp(mm, 0.5, 50.0);
}

double MaskEditor::stepRadius(int steps)
{
    double r = radius_;
    const bool grow = steps > 0;
    const double factor = grow ? 1.2 : 1.0 / 1.2;
    for (int i = 0; i < std::abs(steps); ++i) {
        const double c = std::round(r * factor * 2.0) / 2.0;
        r = grow ? std::max(c, r + 0.5) : std::min(c, r - 0.5);
    }
    if (std::isfinite(r))
        radius_ = std::clamp(r, 0.5, 50.0);
    return radius_;
}

void MaskEditor::setSpread(int slices)
{
    spread_ = std::clamp(slices, 0, 20);
}

void MaskEditor::setUndoLimits(std::uint64_t bytes, std::uint64_t steps)
{
    byteLimit_ = bytes;
    stepLimit_ = steps;
    trim();
}

void MaskEditor::trim()
{
    std::size_t drop = 0;
    while (drop < undo_.size() &&
           (undo_.size() - drop > stepLimit_ || undoBytes_ + redoBytes_ > byteLimit_)) {
        undoBytes_ -= std::min(undoBytes_, undo_[drop].charge());
        ++drop;
    }
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(drop));
    drop = 0;
    while (drop < redo_.size() &&
           (redo_.size() - drop > stepLimit_ || undoBytes_ + redoBytes_ > byteLimit_)) {
        redoBytes_ -= std::min(redoBytes_, redo_[drop].charge());
        ++drop;
    }
    redo_.erase(redo_.begin(), redo_.begin() + static_cast<std::ptrdiff_t>(drop));
}

MaskBox MaskEditor::boxOf(std::int64_t index) const
{
    const std::int64_t plane = static_cast<std::int64_t>(nx_) * ny_;
    const auto z = static_cast<std::int32_t>(index / plane);
    const std::int64_t rest = index % plane;
    const auto y = static_cast<std::int32_t>(rest / nx_);
    const auto x = static_cast<std::int32_t>(rest % nx_);
    return {x, y, z, x, y, z};
}

MaskEditor::Record MaskEditor::encodeChanges(std::vector<Change> changes) const
{
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.index < b.index; });
    Record r;
    std::int64_t position = 0;
    std::size_t i = 0;
    while (i < changes.size()) {
        std::size_t j = i + 1;
        while (j < changes.size() && changes[j].index == changes[j - 1].index + 1 &&
               changes[j].oldValue == changes[i].oldValue && changes[j].newValue == changes[i].newValue)
            ++j;
        appendVarint(r.bytes, static_cast<std::uint64_t>(changes[i].index - position));
        appendVarint(r.bytes, static_cast<std::uint64_t>(j - i));
        r.bytes.push_back(changes[i].oldValue);
        r.bytes.push_back(changes[i].newValue);
        position = changes[i].index + static_cast<std::int64_t>(j - i);
        if (nx_ > 0 && ny_ > 0)
            for (std::size_t k = i; k < j; ++k)
                r.box.unite(boxOf(changes[k].index));
        i = j;
    }
    r.bytes.shrink_to_fit();
    return r;
}

void MaskEditor::storeBaseline()
{
    std::vector<std::uint8_t>().swap(baseline_);
    if (!usable()) {
        baselineValid_ = false;
        return;
    }
    const std::int64_t n = total();
    std::int64_t position = 0;
    std::int64_t i = 0;
    while (i < n) {
        if (labels_[i] == 0) {
            ++i;
            continue;
        }
        std::int64_t j = i + 1;
        while (j < n && labels_[j] == labels_[i])
            ++j;
        appendVarint(baseline_, static_cast<std::uint64_t>(i - position));
        appendVarint(baseline_, static_cast<std::uint64_t>(j - i));
        baseline_.push_back(labels_[i]);
        position = j;
        i = j;
    }
    baseline_.shrink_to_fit();
    baselineValid_ = true;
    version_ = 0;
}

void MaskEditor::beginStroke(bool invert)
{
    strokeActive_ = usable();
    strokeErases_ = invert != eraser_;
    hasPrevious_ = false;
    changes_.clear();
    added_ = removed_ = 0;
    keptValid_ = false;
}

MaskBox MaskEditor::stamp(const std::array<double, 3>& p, int a)
{
    MaskBox box;
    if (a < 0 || a > 2 || !usable())
        return box;
    const int u = a == 0 ? 1 : 0;
    const int v = a == 2 ? 1 : 2;
    if (!std::isfinite(p[u]) || !std::isfinite(p[v]) || !std::isfinite(p[a]))
        return box;
    const std::int64_t n[3] = {nx_, ny_, nz_};
    const double s[3] = {sx_, sy_, sz_};
    const double reach = std::max(0.5 * std::max(s[u], s[v]), radius_);
    // Ranges are worked out in doubles and clamped to the grid before any
    // integer conversion, so points far outside cannot overflow.
    const auto clampRange = [](double lo, double hi, std::int64_t count, std::int64_t& first,
                               std::int64_t& last) {
        first = static_cast<std::int64_t>(std::clamp(lo, 0.0, static_cast<double>(count)));
        last = static_cast<std::int64_t>(std::clamp(hi, -1.0, static_cast<double>(count - 1)));
    };
    const double k0 = std::round(p[a]);
    std::int64_t z0, z1;
    clampRange(k0 - spread_, k0 + spread_, n[a], z0, z1);
    std::int64_t r0, r1;
    clampRange(std::ceil(p[v] - reach / s[v]), std::floor(p[v] + reach / s[v]), n[v], r0, r1);
    const std::uint8_t target = strokeErases_ ? 0 : label_;
    for (std::int64_t k = z0; k <= z1; ++k) {
        for (std::int64_t j = r0; j <= r1; ++j) {
            const double d = (static_cast<double>(j) - p[v]) * s[v];
            if (reach * reach - d * d < 0.0)
                continue;
            const double half = std::sqrt(reach * reach - d * d) / s[u];
            std::int64_t c0, c1;
            clampRange(std::ceil(p[u] - half), std::floor(p[u] + half), n[u], c0, c1);
            for (std::int64_t i = c0; i <= c1; ++i) {
                std::int64_t idx3[3];
                idx3[u] = i;
                idx3[v] = j;
                idx3[a] = k;
                const std::int64_t index =
                    (idx3[2] * ny_ + idx3[1]) * static_cast<std::int64_t>(nx_) + idx3[0];
                const std::uint8_t old = labels_[index];
                if (old == target)
                    continue;
                if (!strokeErases_ && old != 0 && !paintOverOtherLabels_)
                    continue;
                if (strokeErases_ && (old == 0 || (eraseOwnLabelOnly_ && old != label_)))
                    continue;
                if (rangeOn_ && reader_) {
                    const double value = reader_(index);
                    if (!(value >= rangeLow_ && value <= rangeHigh_))
                        continue;
                }
                changes_.push_back({index, old, target});
                labels_[index] = target;
                if (old == 0)
                    ++added_;
                else if (target == 0)
                    ++removed_;
                const auto x = static_cast<std::int32_t>(idx3[0]);
                const auto y = static_cast<std::int32_t>(idx3[1]);
                const auto z = static_cast<std::int32_t>(idx3[2]);
                box.unite({x, y, z, x, y, z});
            }
        }
    }
    return box;
}

MaskBox MaskEditor::strokeTo(const std::array<double, 3>& p, int a)
{
    MaskBox box;
    if (!strokeActive_ || !usable() || a < 0 || a > 2)
        return box;
    const int u = a == 0 ? 1 : 0;
    const int v = a == 2 ? 1 : 2;
    const double s[3] = {sx_, sy_, sz_};
    if (hasPrevious_ && a == previousAxis_ && std::round(previous_[a]) == std::round(p[a])) {
        const std::array<double, 3> q = previous_;
        const double m = std::hypot((p[u] - q[u]) * s[u], (p[v] - q[v]) * s[v]);
        const double step = std::max(0.5 * std::min(s[u], s[v]), 0.35 * radius_);
        const double wanted = std::ceil(m / step);
        const int n = std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 1.0, 4096.0)) : 1;
        for (int k = 1; k <= n; ++k) {
            const double t = static_cast<double>(k) / n;
            box.unite(
                stamp({q[0] + t * (p[0] - q[0]), q[1] + t * (p[1] - q[1]), q[2] + t * (p[2] - q[2])}, a));
        }
    } else {
        box = stamp(p, a);
    }
    previous_ = p;
    previousAxis_ = a;
    hasPrevious_ = true;
    return box;
}

bool MaskEditor::endStroke(const MaskListener& listener)
{
    if (!strokeActive_)
        return false;
    strokeActive_ = false;
    hasPrevious_ = false;
    if (changes_.empty())
        return false;
    if (listener)
        for (const Change& c : changes_)
            listener(c.index, c.oldValue, c.newValue);
    bool pushed = false;
    if (stepLimit_ > 0 || keepLastStroke_) {
        Record r = encodeChanges(changes_);
        r.versionBefore = version_;
        r.versionAfter = version_ + 1;
        if (keepLastStroke_) {
            kept_ = r;
            keptValid_ = true;
        }
        if (stepLimit_ > 0) {
            std::vector<Record>().swap(redo_);
            redoBytes_ = 0;
            undoBytes_ += r.charge();
            undo_.push_back(std::move(r));
            trim();
            pushed = true;
        }
    }
    keptIsUndoTop_ = pushed && keptValid_ && !undo_.empty() && undo_.back().bytes == kept_.bytes;
    ++version_;
    changes_.clear();
    if (changes_.capacity() * sizeof(Change) > 16777216)
        std::vector<Change>().swap(changes_);
    return true;
}

void MaskEditor::apply(const Record& record, bool newValues, const MaskListener& listener)
{
    if (!labels_ || record.bytes.empty())
        return;
    const std::uint64_t count = static_cast<std::uint64_t>(total());
    const std::vector<std::uint8_t>& b = record.bytes;
    std::size_t pos = 0;
    std::uint64_t position = 0;
    while (pos < b.size()) {
        std::uint64_t gap = 0, length = 0;
        if (!readVarint(b, pos, gap) || !readVarint(b, pos, length) || b.size() - pos < 2)
            return;
        const std::uint8_t oldValue = b[pos++];
        const std::uint8_t newValue = b[pos++];
        const std::uint8_t value = newValues ? newValue : oldValue;
        // Saturating sums: a damaged record cannot wrap around into the grid.
        const std::uint64_t start = gap > count - position ? count : position + gap;
        const std::uint64_t end = length > count - start ? count : start + length;
        for (std::uint64_t i = start; i < end; ++i) {
            const std::uint8_t before = labels_[i];
            if (before == value)
                continue;
            labels_[i] = value;
            if (listener)
                listener(static_cast<std::int64_t>(i), before, value);
        }
        position = end;
        if (position >= count)
            return;
    }
}

bool MaskEditor::undo(MaskBox* box, const MaskListener& listener)
{
    keptValid_ = false;
    if (undo_.empty() || strokeActive_ || !usable())
        return false;
    Record r = std::move(undo_.back());
    undo_.pop_back();
    undoBytes_ -= std::min(undoBytes_, r.charge());
    apply(r, false, listener);
    version_ = r.versionBefore;
    if (box)
        *box = r.box;
    redoBytes_ += r.charge();
    redo_.push_back(std::move(r));
    trim();
    return true;
}

bool MaskEditor::redo(MaskBox* box, const MaskListener& listener)
{
    keptValid_ = false;
    if (redo_.empty() || strokeActive_ || !usable())
        return false;
    Record r = std::move(redo_.back());
    redo_.pop_back();
    redoBytes_ -= std::min(redoBytes_, r.charge());
    apply(r, true, listener);
    version_ = r.versionAfter;
    if (box)
        *box = r.box;
    undoBytes_ += r.charge();
    undo_.push_back(std::move(r));
    trim();
    return true;
}

bool MaskEditor::undoLastStroke(MaskBox* box, const MaskListener& listener)
{
    if (!keptValid_ || strokeActive_ || !usable())
        return false;
    keptValid_ = false;
    apply(kept_, false, listener);
    version_ = kept_.versionBefore;
    if (box)
        *box = kept_.box;
    if (keptIsUndoTop_ && !undo_.empty()) {
        undoBytes_ -= std::min(undoBytes_, undo_.back().charge());
        undo_.pop_back();
    }
    keptIsUndoTop_ = false;
    kept_ = {};
    return true;
}

bool MaskEditor::restore(MaskBox* box, const MaskListener& listener)
{
    keptValid_ = false;
    if (!baselineValid_ || strokeActive_ || !usable())
        return false;
    const std::int64_t n = total();
    std::vector<Change> diff;
    std::int64_t position = 0;
    const auto clearUpTo = [&](std::int64_t end) {
        for (; position < end; ++position)
            if (labels_[position] != 0)
                diff.push_back({position, labels_[position], 0});
    };
    std::size_t pos = 0;
    while (pos < baseline_.size()) {
        std::uint64_t gap = 0, length = 0;
        if (!readVarint(baseline_, pos, gap) || !readVarint(baseline_, pos, length) ||
            pos >= baseline_.size())
            break;
        const std::uint8_t value = baseline_[pos++];
        const std::int64_t start =
            std::min<std::uint64_t>(gap, static_cast<std::uint64_t>(n - position)) + position;
        clearUpTo(start);
        const std::int64_t end =
            start +
            static_cast<std::int64_t>(std::min<std::uint64_t>(length, static_cast<std::uint64_t>(n - start)));
        for (; position < end; ++position)
            if (labels_[position] != value)
                diff.push_back({position, labels_[position], value});
    }
    clearUpTo(n);
    if (diff.empty())
        return false;
    Record r = encodeChanges(std::move(diff));
    r.versionBefore = version_;
    r.versionAfter = 0;
    apply(r, true, listener);
    if (box)
        *box = r.box;
    if (stepLimit_ > 0) {
        std::vector<Record>().swap(redo_);
        redoBytes_ = 0;
        undoBytes_ += r.charge();
        undo_.push_back(std::move(r));
        trim();
    }
    version_ = 0;
    return true;
}

} // namespace qd::measure
