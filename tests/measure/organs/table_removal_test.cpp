// Table removal on the generator's CT phantom with its table, read through
// the real DICOM path: the table goes, the patient stays; and the failures.
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "measure/organs/engine/table_removal.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <cmath>

namespace {

namespace gen = qd::tools::samplegen;
using qd::measure::organs::removeTable;
using qd::measure::organs::TableRemovalParams;

TEST(TableRemoval, RemovesTheTableAndKeepsThePatient)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    gen::CtOptions ct;
    ct.columns = 160;
    ct.rows = 160;
    ct.slices = 30;
    ct.sliceSpacing = 3;
    ct.fieldOfView = 400;
    ct.table = true;
    ct.outsideField = true;
    ct.signedPixels = true;
    const auto written = gen::writeCt(ct, (dir.path() + "/ct").toStdString());
    ASSERT_TRUE(written.error.empty()) << written.error;
    const auto series = qd::dicom::scanFolder((dir.path() + "/ct").toStdString(), {}, 1);
    ASSERT_EQ(series.size(), 1u);
    const qd::dicom::Volume v = qd::dicom::loadVolume(series[0]);
    ASSERT_NE(v.image, nullptr) << v.error;
    double range[2];
    v.image->GetScalarRange(range);
    EXPECT_DOUBLE_EQ(range[0], -3024.0); // the outside-field ring came through

    const auto r = removeTable(v.image, TableRemovalParams{});
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_NE(r.mask, nullptr);
    EXPECT_EQ(r.patient_pieces, 1);
    EXPECT_GE(r.large_objects, 1); // the table slab

    // Walk the voxels with their patient positions: table voxels removed,
    // body voxels kept, air kept.
    const int* d = v.image->GetDimensions();
    long tableVoxels = 0, tableRemoved = 0, bodyVoxels = 0, bodyRemoved = 0, coreVoxels = 0, coreRemoved = 0;
    const auto* mask = static_cast<const unsigned char*>(r.mask->GetScalarPointer());
    double spacing[3];
    v.image->GetSpacing(spacing);
    for (int k = 0; k < d[2]; ++k)
        for (int j = 0; j < d[1]; ++j)
            for (int i = 0; i < d[0]; ++i) {
                // Patient position: origin + x r - y c + z n (rows stored bottom-up).
                const double x =
                    v.origin[0] + i * spacing[0] * v.rowDirection[0] - j * spacing[1] * v.columnDirection[0];
                const double y =
                    v.origin[1] + i * spacing[0] * v.rowDirection[1] - j * spacing[1] * v.columnDirection[1];
                const std::size_t idx = (static_cast<std::size_t>(k) * d[1] + j) * d[0] + i;
                const bool kept = mask[idx] != 0;
                if (y > gen::kTableFrontY + 2 && y < gen::kTableBackY - 2 &&
                    std::abs(x) < gen::kTableHalfWidth - 2) {
                    ++tableVoxels;
                    tableRemoved += !kept;
                } else if (std::pow(x / 160.0, 2) + std::pow(y / 110.0, 2) < 1.0) {
                    ++bodyVoxels;
                    bodyRemoved += !kept;
                    // The spine, the aorta and the skin and wall: never removed.
                    if (std::hypot(x, y - 55) < 18 || std::hypot(x - 28, y - 32) < 10 ||
                        std::pow(x / 150.0, 2) + std::pow(y / 100.0, 2) > 1.0) {
                        ++coreVoxels;
                        coreRemoved += !kept;
                    }
                }
            }
    ASSERT_GT(tableVoxels, 100);
    EXPECT_EQ(tableRemoved, tableVoxels);
    EXPECT_EQ(coreRemoved, 0);
    EXPECT_GT(coreVoxels, 5000);
    // The phantom's ribs cross its lungs in places, leaving rib pieces that
    // touch nothing of the patient; those few may go.
    EXPECT_LT(bodyRemoved, bodyVoxels / 200);
    EXPECT_GT(r.outside_ml, 0.5 * tableVoxels * spacing[0] * spacing[1] * spacing[2] / 1000.0);
    EXPECT_GT(r.patient_ml, 1000.0);
    EXPECT_GE(r.seconds, 0.0);
}

TEST(TableRemoval, FailuresNameTheirReason)
{
    const auto make = [](int type, int nx, int ny, int nz, double value) {
        auto img = vtkSmartPointer<vtkImageData>::New();
        img->SetDimensions(nx, ny, nz);
        img->AllocateScalars(type, 1);
        for (vtkIdType i = 0; i < img->GetNumberOfPoints(); ++i)
            img->GetPointData()->GetScalars()->SetComponent(i, 0, value);
        return img;
    };
    EXPECT_EQ(removeTable(nullptr, {}).error, "volume vazio");
    EXPECT_EQ(removeTable(make(VTK_SHORT, 8, 8, 3, -1000), {}).error, "volume pequeno demais");
    EXPECT_EQ(removeTable(make(VTK_UNSIGNED_INT, 8, 8, 4, 0), {}).error, "tipo de voxel não suportado");
    EXPECT_EQ(removeTable(make(VTK_SHORT, 16, 16, 8, 40), {}).error,
              "o exame não tem ar em volta do paciente (já recortado?)");
    EXPECT_EQ(removeTable(make(VTK_SHORT, 16, 16, 8, -1000), {}).error,
              "não achei o paciente (nada espesso acima do limiar)");
    const auto failed = removeTable(make(VTK_SHORT, 16, 16, 8, -1000), {});
    EXPECT_EQ(failed.mask, nullptr);
}

} // namespace
