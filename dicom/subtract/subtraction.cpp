// Ordered subtraction of two series: phase ranking from the descriptions,
// trilinear resampling of the subtrahend through patient space, and the
// layer's default window from the enhancement.
#include "dicom/subtract/subtraction.h"

#include "dicom/geometry/volume_geometry.h"

#include <QObject>
#include <QString>

#include <vtkImageData.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace qd::dicom {
namespace {

// Upper-case ASCII letters and digits without accents, anything else a blank,
// so that words are found alike in "Sem contraste", "PRÉ", "Pós-contraste".
std::string foldText(const std::string& utf8)
{
    const QString decomposed = QString::fromUtf8(utf8.c_str()).normalized(QString::NormalizationForm_D);
    std::string out;
    out.reserve(static_cast<std::size_t>(decomposed.size()));
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'z')
            out.push_back(static_cast<char>(u - 'a' + 'A'));
        else if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            out.push_back(static_cast<char>(u));
        else
            out.push_back(' ');
    }
    // A closing blank lets patterns name a whole word ("PRE ").
    out.push_back(' ');
    return out;
}

bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether some word of the text starts with the given (folded) words.
bool hasWordStart(const std::string& text, const std::string& words)
{
    for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1))
        if (at == 0 || !isWordChar(text[at - 1]))
            return true;
    return false;
}

bool anyWordStart(const std::string& text, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (hasWordStart(text, w))
            return true;
    return false;
}

template <typename T> double voxel(const void* base, std::int64_t index)
{
    return static_cast<double>(static_cast<const T*>(base)[index]);
}

using VoxelReader = double (*)(const void*, std::int64_t);

VoxelReader readerFor(int scalarType)
{
    switch (scalarType) {
    case VTK_SHORT:
        return &voxel<short>;
    case VTK_UNSIGNED_SHORT:
        return &voxel<unsigned short>;
    case VTK_FLOAT:
        return &voxel<float>;
    case VTK_DOUBLE:
        return &voxel<double>;
    case VTK_UNSIGNED_CHAR:
        return &voxel<unsigned char>;
    case VTK_CHAR:
    case VTK_SIGNED_CHAR:
        return &voxel<signed char>;
    case VTK_INT:
        return &voxel<int>;
    case VTK_UNSIGNED_INT:
        return &voxel<unsigned int>;
    default:
        return nullptr;
    }
}

struct Grid
{
    int dims[3] = {0, 0, 0};
    double spacing[3] = {1.0, 1.0, 1.0};
    double origin[3] = {0.0, 0.0, 0.0};
    const void* data = nullptr;
    VoxelReader read = nullptr;

    explicit Grid(vtkImageData* image)
    {
        image->GetDimensions(dims);
        image->GetSpacing(spacing);
        image->GetOrigin(origin);
        data = image->GetScalarPointer();
        read = readerFor(image->GetScalarType());
        for (double& s : spacing)
            if (!(std::abs(s) > 1e-9))
                s = 1.0;
    }
    std::int64_t count() const { return std::int64_t(dims[0]) * dims[1] * dims[2]; }
    double at(std::int64_t i, std::int64_t j, std::int64_t k) const
    {
        return read(data, (k * dims[1] + j) * dims[0] + i);
    }
    // Trilinear value at a fractional index; false outside the grid.
    bool sample(const double idx[3], double& value) const
    {
        std::int64_t lo[3];
        double f[3];
        for (int a = 0; a < 3; ++a) {
            const double x = idx[a];
            const double last = dims[a] - 1;
            if (x < -0.5 || x > last + 0.5 || dims[a] < 1)
                return false;
            const double clamped = std::clamp(x, 0.0, last);
            lo[a] = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(clamped)),
                                           std::max<std::int64_t>(dims[a] - 2, 0));
            f[a] = dims[a] > 1 ? clamped - double(lo[a]) : 0.0;
        }
        const std::int64_t hi[3] = {std::min<std::int64_t>(lo[0] + 1, dims[0] - 1),
                                    std::min<std::int64_t>(lo[1] + 1, dims[1] - 1),
                                    std::min<std::int64_t>(lo[2] + 1, dims[2] - 1)};
        const double c00 = at(lo[0], lo[1], lo[2]) * (1 - f[0]) + at(hi[0], lo[1], lo[2]) * f[0];
        const double c10 = at(lo[0], hi[1], lo[2]) * (1 - f[0]) + at(hi[0], hi[1], lo[2]) * f[0];
        const double c01 = at(lo[0], lo[1], hi[2]) * (1 - f[0]) + at(hi[0], lo[1], hi[2]) * f[0];
        const double c11 = at(lo[0], hi[1], hi[2]) * (1 - f[0]) + at(hi[0], hi[1], hi[2]) * f[0];
        const double c0 = c00 * (1 - f[1]) + c10 * f[1];
        const double c1 = c01 * (1 - f[1]) + c11 * f[1];
        value = c0 * (1 - f[2]) + c1 * f[2];
        return true;
    }
};

struct Difference
{
    vtkSmartPointer<vtkImageData> image;
    double mean = 0.0;
    double width = 1.0;
    std::string error;
};

const char* const kNoOverlap = QT_TRANSLATE_NOOP(
    "QObject",
    "As duas séries não se sobrepõem no paciente: escolha a série pré do mesmo exame e da mesma região.");
const char* const kNoPosition = QT_TRANSLATE_NOOP(
    "QObject",
    "Sem a posição no paciente, a subtração precisa das duas séries com a mesma matriz e o mesmo número de "
    "fatias.");

// minuend − subtrahend on the minuend's grid; voxels the subtrahend does not
// cover are 0 and left out of the statistics.
Difference difference(const Volume& minuend, const Volume& subtrahend)
{
    Difference out;
    const Grid m(minuend.image);
    const Grid s(subtrahend.image);
    const bool mapped = minuend.hasGeometry && subtrahend.hasGeometry;
    if (!mapped && (m.dims[0] != s.dims[0] || m.dims[1] != s.dims[1] || m.dims[2] != s.dims[2])) {
        out.error = QObject::tr(kNoPosition).toStdString();
        return out;
    }
    const Matrix4 t = mapped ? volumeToVolume(minuend, subtrahend) : identityMatrix4();

    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(m.dims);
    image->SetSpacing(minuend.image->GetSpacing());
    image->SetOrigin(minuend.image->GetOrigin());
    image->AllocateScalars(VTK_FLOAT, 1);
    auto* dst = static_cast<float*>(image->GetScalarPointer());

    const std::int64_t total = m.count();
    const std::int64_t stride = std::max<std::int64_t>(1, total / 2000000);
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(std::min<std::int64_t>(total, 2000000) + 1));
    double sum = 0.0;
    std::int64_t covered = 0;
    std::int64_t n = 0;
    for (std::int64_t k = 0; k < m.dims[2]; ++k)
        for (std::int64_t j = 0; j < m.dims[1]; ++j)
            for (std::int64_t i = 0; i < m.dims[0]; ++i, ++n) {
                double other = 0.0;
                bool inside = false;
                if (mapped) {
                    const double p[3] = {m.origin[0] + double(i) * m.spacing[0],
                                         m.origin[1] + double(j) * m.spacing[1],
                                         m.origin[2] + double(k) * m.spacing[2]};
                    double idx[3];
                    for (int a = 0; a < 3; ++a) {
                        const double q =
                            t[a * 4] * p[0] + t[a * 4 + 1] * p[1] + t[a * 4 + 2] * p[2] + t[a * 4 + 3];
                        idx[a] = (q - s.origin[a]) / s.spacing[a];
                    }
                    inside = s.sample(idx, other);
                } else {
                    other = s.at(i, j, k);
                    inside = true;
                }
                if (!inside) {
                    dst[n] = 0.0f;
                    continue;
                }
                const double d = m.at(i, j, k) - other;
                dst[n] = static_cast<float>(d);
                sum += d;
                ++covered;
                if (n % stride == 0)
                    samples.push_back(static_cast<float>(std::max(d, 0.0)));
            }
    if (covered == 0) {
        out.error = QObject::tr(kNoOverlap).toStdString();
        return out;
    }
    out.mean = sum / double(covered);
    if (!samples.empty()) {
        const auto nth = samples.begin() + static_cast<std::ptrdiff_t>(double(samples.size() - 1) * 0.99);
        std::nth_element(samples.begin(), nth, samples.end());
        out.width = std::max(double(*nth), 1.0);
    }
    out.image = image;
    return out;
}

Volume resultVolume(const Volume& minuend, const Volume& subtrahend, const Difference& d)
{
    Volume v;
    v.image = d.image;
    v.modality = minuend.modality;
    v.studyUid = minuend.studyUid;
    v.studyDescription = minuend.studyDescription;
    v.frameOfReferenceUid = minuend.frameOfReferenceUid;
    v.description =
        QObject::tr("Subtração: %1 − %2")
            .arg(QString::fromStdString(minuend.description), QString::fromStdString(subtrahend.description))
            .toStdString();
    v.sliceUids = minuend.sliceUids;
    v.slicePaths = minuend.slicePaths;
    v.slicePositions = minuend.slicePositions;
    v.rowDirection = minuend.rowDirection;
    v.columnDirection = minuend.columnDirection;
    v.normal = minuend.normal;
    v.origin = minuend.origin;
    v.hasGeometry = minuend.hasGeometry;
    v.sliceMatrices = minuend.sliceMatrices;
    v.inclinationBlocks = minuend.inclinationBlocks;
    v.sliceStep = minuend.sliceStep;
    v.calibration = minuend.calibration;
    v.windowWidth = d.width;
    v.windowCenter = d.width / 2.0;
    return v;
}

} // namespace

int contrastPhaseRank(const std::string& description)
{
    std::string text = foldText(description);
    const bool pre = anyWordStart(text, {"PRE ", "SEM CONTRAST", "SEM C ", "S C ", "SC ", "NATIV",
                                         "NAO CONTRAST", "PLAIN", "NON CONTRAST", "NONCONTRAST", "UNENHANC",
                                         "BASAL", "MASK ", "MASCARA", "WO ", "W O "});
    // "Sem contraste" holds the word of the contrasted phases too: it is
    // taken out before those are looked for.
    for (const char* negated : {"SEM CONTRAST", "NAO CONTRAST", "NON CONTRAST", "NONCONTRAST"})
        for (std::size_t at = text.find(negated); at != std::string::npos; at = text.find(negated, at))
            text.replace(at, std::char_traits<char>::length(negated), std::char_traits<char>::length(negated),
                         ' ');
    const bool post =
        anyWordStart(text, {"POS ",   "POST ", "CONTRAST", "COM C ",  "C C ",  "ARTER",  "VENO",
                            "PORTAL", "TARDI", "DELAY",    "EQUILIB", "NEFRO", "NEPHRO", "EXCRET",
                            "ANGIO",  "GADO",  "GD ",      "ENHANC",  "DINAM", "DYNAM"});
    if (pre == post)
        return 0;
    return pre ? -1 : 1;
}

Volume subtractInOrder(const Volume& loaded, const Volume& pane, std::string& error, bool* swapped)
{
    error.clear();
    if (swapped)
        *swapped = false;
    try {
        if (!loaded.image || !pane.image) {
            error = QObject::tr("Abra as duas séries (pós e pré contraste) antes de subtrair.").toStdString();
            return {};
        }
        if (loaded.colourImage || pane.colourImage || loaded.image->GetNumberOfScalarComponents() != 1 ||
            pane.image->GetNumberOfScalarComponents() != 1) {
            error = QObject::tr("A subtração é só para imagens em tons de cinza.").toStdString();
            return {};
        }
        if (!readerFor(loaded.image->GetScalarType()) || !readerFor(pane.image->GetScalarType()) ||
            !loaded.image->GetScalarPointer() || !pane.image->GetScalarPointer()) {
            error = QObject::tr("Tipo de voxel não suportado na subtração.").toStdString();
            return {};
        }
        const int rankLoaded = contrastPhaseRank(loaded.description);
        const int rankPane = contrastPhaseRank(pane.description);
        bool paneFirst = rankLoaded < rankPane;
        Difference d = paneFirst ? difference(pane, loaded) : difference(loaded, pane);
        if (d.image && rankLoaded == rankPane && d.mean < 0.0) {
            paneFirst = true;
            d = difference(pane, loaded);
        }
        if (!d.image) {
            error = d.error;
            return {};
        }
        if (swapped)
            *swapped = paneFirst;
        return paneFirst ? resultVolume(pane, loaded, d) : resultVolume(loaded, pane, d);
    } catch (const std::bad_alloc&) {
        error =
            QObject::tr(
                "Faltou memória para subtrair as séries. Feche outras séries ou programas e tente de novo.")
                .toStdString();
    } catch (...) {
        error = QObject::tr("Não deu para subtrair essas séries.").toStdString();
    }
    return {};
}

} // namespace qd::dicom
