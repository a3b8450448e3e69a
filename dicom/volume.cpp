// Plane names and direction letters of a loaded volume, and its voxel buffer.
#include "dicom/volume.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace qd::dicom {

PartialVolume::PartialVolume(std::uint64_t slices) : sliceCount(slices), sliceStates(slices)
{
    for (auto& state : sliceStates)
        state.store(SliceNotDecoded, std::memory_order_relaxed);
    requestedSlice.store(slices, std::memory_order_relaxed);
}

namespace {

constexpr const char* kPlaneNames[3] = {"Sagital", "Coronal", "Axial"};

bool isLetterByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || std::isalpha(c) != 0;
}

// The plane a series description names (table position), or −1.
int describedPlane(const std::string& description)
{
    auto matches = [](const std::string& w) -> int {
        if (w.rfind("SAG", 0) == 0)
            return 0;
        if (w == "COR" || w.rfind("CORON", 0) == 0)
            return 1;
        if (w == "AX" || w == "AXI" || w.rfind("AXIAL", 0) == 0 || w == "TRA" || w.rfind("TRANSV", 0) == 0)
            return 2;
        return -1;
    };
    std::string word;
    for (std::size_t i = 0; i <= description.size(); ++i) {
        const bool end = i == description.size();
        const auto c = end ? '\0' : static_cast<unsigned char>(description[i]);
        if (!end && isLetterByte(c)) {
            word.push_back(static_cast<char>(std::toupper(c)));
            continue;
        }
        if (!word.empty()) {
            if (const int p = matches(word); p >= 0)
                return p;
            word.clear();
        }
    }
    return -1;
}

} // namespace

std::string planeName(const Volume& volume, int axis)
{
    axis = std::clamp(axis, 0, 2);
    const std::array<double, 3>& d =
        axis == 0 ? volume.rowDirection : (axis == 1 ? volume.columnDirection : volume.normal);
    const double ax = std::abs(d[0]), ay = std::abs(d[1]), az = std::abs(d[2]);

    int plane;
    if (az > std::max(ax, ay))
        plane = 2;
    else if (ay > ax)
        plane = 1;
    else if (ax == 0.0 && ay == 0.0)
        plane = axis;
    else
        plane = 0;

    if (const int described = describedPlane(volume.description); described >= 0) {
        if (axis == 2) {
            plane = described;
        } else {
            const int i = (described + 2) % 3;
            const int j = (described + 1) % 3;
            const auto& r = volume.rowDirection;
            const auto& c = volume.columnDirection;
            const double a = std::abs(r[j]) + std::abs(c[i]);
            const double b = std::abs(c[j]) + std::abs(r[i]);
            if (axis == 0)
                plane = a >= b ? j : i;
            else
                plane = a < b ? j : i;
        }
    }

    std::string name = kPlaneNames[plane];
    const double largest = std::max({ax, ay, az});
    if (largest > 0.0 && largest < 0.9)
        name += " oblíquo";
    return name;
}

std::string orientationLetters(const std::array<double, 3>& v)
{
    std::array<int, 3> order{0, 1, 2};
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return std::abs(v[a]) > std::abs(v[b]); });
    static constexpr char kPositive[] = "LPS";
    static constexpr char kNegative[] = "RAI";
    std::string letters;
    for (int rank = 0; rank < 3; ++rank) {
        const int i = order[rank];
        const double m = std::abs(v[i]);
        const bool write = rank == 0 ? m > 1e-6 : (m > 0.25 || (m > 1e-6 && letters.empty()));
        if (write)
            letters.push_back(v[i] > 0 ? kPositive[i] : kNegative[i]);
    }
    return letters;
}

void* voxelMemory(vtkImageData* image)
{
    if (image == nullptr || image->GetPointData() == nullptr)
        return nullptr;
    vtkDataArray* scalars = image->GetPointData()->GetScalars();
    if (scalars == nullptr || scalars->GetNumberOfTuples() == 0)
        return nullptr;
    return scalars->GetVoidPointer(0);
}

} // namespace qd::dicom
