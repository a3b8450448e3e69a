// The ordered subtraction of two volumes: phase ranking, order, values
// through patient space, the layer window and every refusal.
#include "dicom/subtract/subtraction.h"

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <functional>

namespace {

using qd::dicom::Volume;

// A short volume of dims voxels at 1 mm whose voxel (i, j, k) holds value(i, j, k);
// the patient origin moves the whole grid along z.
Volume makeVolume(const std::string& description, std::array<int, 3> dims,
                  const std::function<double(int, int, int)>& value, double zOrigin = 0.0,
                  int type = VTK_SHORT)
{
    Volume v;
    v.description = description;
    v.image = vtkSmartPointer<vtkImageData>::New();
    v.image->SetDimensions(dims[0], dims[1], dims[2]);
    v.image->SetSpacing(1.0, 1.0, 1.0);
    v.image->AllocateScalars(type, 1);
    for (int k = 0; k < dims[2]; ++k)
        for (int j = 0; j < dims[1]; ++j)
            for (int i = 0; i < dims[0]; ++i)
                v.image->SetScalarComponentFromDouble(i, j, k, 0, value(i, j, k));
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.origin = {0, 0, zOrigin};
    v.hasGeometry = true;
    return v;
}

double at(const Volume& v, int i, int j, int k)
{
    return v.image->GetScalarComponentAsDouble(i, j, k, 0);
}

TEST(SubtractRank, DescriptionsTellThePhase)
{
    const struct
    {
        const char* text;
        int rank;
    } cases[] = {
        {"SEM CONTRASTE", -1}, {"Pré", -1},        {"AXIAL S/C 5mm", -1}, {"Pós-contraste", 1},
        {"ARTERIAL", 1},       {"Fase venosa", 1}, {"AXIAL 5mm", 0},      {"PRE e POS", 0},
        {"FASE PRECOCE", 0},   {"Posterior", 0},   {"T1 unenhanced", -1}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qd::dicom::contrastPhaseRank(c.text), c.rank) << c.text;
}

TEST(Subtract, LaterPhaseMinusEarlierInEitherOrder)
{
    const std::array<int, 3> dims{6, 5, 4};
    const Volume pre = makeVolume("SEM CONTRASTE", dims, [](int i, int, int) { return 40 + i; });
    const Volume post = makeVolume("ARTERIAL", dims, [](int i, int j, int) { return 140 + i + 10 * j; });
    const Volume plainLow = makeVolume("AXIAL", dims, [](int i, int, int) { return 40 + i; });
    const Volume plainHigh = makeVolume("AXIAL B", dims, [](int i, int j, int) { return 140 + i + 10 * j; });

    const struct
    {
        const Volume& loaded;
        const Volume& pane;
        bool swapped;
        const char* name;
    } cases[] = {
        {post, pre, false, "Subtração: ARTERIAL − SEM CONTRASTE"},
        {pre, post, true, "Subtração: ARTERIAL − SEM CONTRASTE"},
        // No phase words: the order whose mean difference is not negative.
        {plainLow, plainHigh, true, "Subtração: AXIAL B − AXIAL"},
        {plainHigh, plainLow, false, "Subtração: AXIAL B − AXIAL"},
    };
    for (const auto& c : cases) {
        std::string error = "antes";
        bool swapped = !c.swapped;
        const Volume d = qd::dicom::subtractInOrder(c.loaded, c.pane, error, &swapped);
        ASSERT_TRUE(d.image) << error;
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(swapped, c.swapped) << c.name;
        EXPECT_EQ(d.description, c.name);
        for (int k = 0; k < dims[2]; ++k)
            for (int j = 0; j < dims[1]; ++j)
                for (int i = 0; i < dims[0]; ++i)
                    ASSERT_DOUBLE_EQ(at(d, i, j, k), 100 + 10 * j) << i << ' ' << j << ' ' << k;
        // The layer window runs from 0 to the strong enhancement.
        EXPECT_GE(d.windowWidth, 100.0);
        EXPECT_LE(d.windowWidth, 140.0);
        EXPECT_DOUBLE_EQ(d.windowCenter, d.windowWidth / 2);
    }
}

TEST(Subtract, ResamplesThroughPatientSpaceAndLeavesUncoveredVoxelsAtZero)
{
    // The pre series starts 2 mm further along z: the post's slice k meets the
    // pre's slice k − 2, and slices 0 and 1 are not covered.
    const Volume post = makeVolume("POS", {4, 4, 8}, [](int, int, int k) { return 100 + 10 * k; });
    const Volume pre = makeVolume(
        "PRE", {4, 4, 8}, [](int, int, int k) { return 10 * k; }, 2.0);
    std::string error;
    const Volume d = qd::dicom::subtractInOrder(post, pre, error);
    ASSERT_TRUE(d.image) << error;
    for (int k = 0; k < 8; ++k)
        EXPECT_DOUBLE_EQ(at(d, 1, 2, k), k < 2 ? 0.0 : 100.0 + 20.0) << k;
    // Half-way positions are interpolated.
    const Volume half = makeVolume(
        "PRE", {4, 4, 8}, [](int, int, int k) { return 10 * k; }, 0.5);
    const Volume e = qd::dicom::subtractInOrder(post, half, error);
    ASSERT_TRUE(e.image) << error;
    EXPECT_DOUBLE_EQ(at(e, 0, 0, 3), 130.0 - 25.0);
}

TEST(Subtract, RefusalsKeepTheirSentences)
{
    const std::array<int, 3> dims{4, 4, 3};
    const auto flat = [](int, int, int) { return 5.0; };
    const Volume pre = makeVolume("PRE", dims, flat);
    Volume empty;
    Volume colour = makeVolume("POS", dims, flat);
    colour.colourImage = vtkSmartPointer<vtkImageData>::New();
    Volume noGeometry = makeVolume("POS", {4, 4, 5}, flat);
    noGeometry.hasGeometry = false;
    Volume sameMatrixNoGeometry = makeVolume("POS", dims, [](int, int, int) { return 9.0; });
    sameMatrixNoGeometry.hasGeometry = false;
    const Volume oddType = makeVolume("POS", dims, flat, 0.0, VTK_LONG_LONG);
    const Volume far = makeVolume("POS", dims, flat, 500.0);

    const struct
    {
        const Volume& loaded;
        const char* error;
    } cases[] = {
        {empty, "Abra as duas séries (pós e pré contraste) antes de subtrair."},
        {colour, "A subtração é só para imagens em tons de cinza."},
        {noGeometry,
         "Sem a posição no paciente, a subtração precisa das duas séries com a mesma matriz e o mesmo "
         "número de fatias."},
        {oddType, "Tipo de voxel não suportado na subtração."},
        {far, "As duas séries não se sobrepõem no paciente: escolha a série pré do mesmo exame e da mesma "
              "região."},
    };
    for (const auto& c : cases) {
        std::string error;
        const Volume d = qd::dicom::subtractInOrder(c.loaded, pre, error);
        EXPECT_FALSE(d.image);
        EXPECT_EQ(error, c.error);
    }
    // Without positions the same matrix is enough: voxel by voxel.
    std::string error;
    const Volume d = qd::dicom::subtractInOrder(sameMatrixNoGeometry, pre, error);
    ASSERT_TRUE(d.image) << error;
    EXPECT_DOUBLE_EQ(at(d, 3, 3, 2), 4.0);
}

} // namespace
