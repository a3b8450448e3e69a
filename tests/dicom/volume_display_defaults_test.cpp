// Default window, sigmoid flag and localizer flag of a loaded volume.
#include "dicom/display/display_defaults.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace qd::dicom;

namespace {

vtkSmartPointer<vtkImageData> floatImage(int count, const std::function<float(int)>& value)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetExtent(0, count - 1, 0, 0, 0, 0);
    image->AllocateScalars(VTK_FLOAT, 1);
    auto* p = static_cast<float*>(image->GetScalarPointer());
    for (int i = 0; i < count; ++i)
        p[i] = value(i);
    return image;
}

std::string writeFile(const QTemporaryDir& dir, const char* name,
                      const std::vector<std::pair<DcmTagKey, const char*>>& tags)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, UID_DigitalXRayImageStorageForPresentation);
    ds->putAndInsertString(DCM_SOPInstanceUID, "1.2.3.4");
    for (const auto& [tag, value] : tags)
        ds->putAndInsertString(tag, value);
    const std::string path = dir.filePath(name).toStdString();
    EXPECT_TRUE(file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
    return path;
}

SeriesInfo seriesWith(const std::string& modality, const std::string& path, double centre, double width)
{
    SeriesInfo s;
    s.modality = modality;
    s.windowCenter = centre;
    s.windowWidth = width;
    ImageEntry e;
    e.path = path;
    s.images.push_back(e);
    return s;
}

} // namespace

TEST(VolumeDisplayDefaults, HistogramWindow)
{
    double c = 0, w = 0;
    ASSERT_TRUE(histogramWindow(floatImage(10000, [](int i) { return float(i); }), c, w));
    EXPECT_DOUBLE_EQ(c, 5000);
    EXPECT_DOUBLE_EQ(w, 9800);

    // A background filling 40 % of the samples at the lowest value is dropped
    // before the percentiles are taken.
    ASSERT_TRUE(
        histogramWindow(floatImage(10000, [](int i) { return i < 4000 ? 0.f : float(1000 + i); }), c, w));
    EXPECT_DOUBLE_EQ(c, (5060 + 10940) / 2.0);
    EXPECT_DOUBLE_EQ(w, 10940 - 5060);

    EXPECT_FALSE(histogramWindow(floatImage(10000, [](int) { return 3.f; }), c, w));
    EXPECT_FALSE(histogramWindow(floatImage(31, [](int i) { return float(i); }), c, w));
    EXPECT_FALSE(histogramWindow(nullptr, c, w));
    // NaN voxels are left out instead of breaking the sort.
    EXPECT_TRUE(histogramWindow(floatImage(10000, [](int i) { return i % 7 ? float(i) : NAN; }), c, w));
}

TEST(VolumeDisplayDefaults, LocalizerWords)
{
    EXPECT_TRUE(isLocalizerText("ORIGINAL\\PRIMARY\\LOCALIZER", ""));
    EXPECT_TRUE(isLocalizerText("", "Topograma"));
    EXPECT_TRUE(isLocalizerText("", "Survey lat"));
    EXPECT_TRUE(isLocalizerText("", "Scanogram AP"));
    EXPECT_FALSE(isLocalizerText("ORIGINAL\\PRIMARY\\AXIAL", "Torax"));
}

TEST(VolumeDisplayDefaults, WindowRules)
{
    QTemporaryDir dir;
    const std::string plain = writeFile(dir, "plain.dcm", {{DCM_PhotometricInterpretation, "MONOCHROME2"}});
    const std::string sigmoid = writeFile(dir, "sigmoid.dcm", {{DCM_VOILUTFunction, "SIGMOID"}});
    const std::string logPositive = writeFile(dir, "log.dcm",
                                              {{DCM_PixelIntensityRelationship, "LOG"},
                                               {DCM_PixelIntensityRelationshipSign, "1"},
                                               {DCM_PhotometricInterpretation, "MONOCHROME2"}});
    const std::string logNegative = writeFile(dir, "logneg.dcm",
                                              {{DCM_PixelIntensityRelationship, "LOG"},
                                               {DCM_PixelIntensityRelationshipSign, "-1"},
                                               {DCM_PhotometricInterpretation, "MONOCHROME2"}});
    auto ramp = floatImage(10000, [](int i) { return float(i); });

    struct Case
    {
        const char* name;
        SeriesInfo series;
        vtkSmartPointer<vtkImageData> image;
        double centre, width;
        bool sigmoid;
    };
    const Case cases[] = {
        {"CT stored window", seriesWith("CT", plain, 40, 400), ramp, 40, 400, false},
        {"stored window, SIGMOID", seriesWith("DX", sigmoid, 2000, 4000), ramp, 2000, 4000, true},
        {"MR range", seriesWith("MR", plain, 0, 0), floatImage(100, [](int i) { return i * 12.f; }), 594,
         1188, false},
        {"flat", seriesWith("MR", plain, 0, 0), floatImage(100, [](int) { return 7.f; }), 7, 1, false},
        {"DX positive log", seriesWith("DX", logPositive, 2000, 4000), ramp, 5000, 9800, false},
        {"DX negative log", seriesWith("DX", logNegative, 2000, 4000), ramp, 2000, 4000, false},
        {"MG without window", seriesWith("MG", plain, 0, 0), ramp, 5000, 9800, false},
        {"unreadable file", seriesWith("DX", dir.filePath("absent.dcm").toStdString(), 10, 20), ramp, 10, 20,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Volume v;
        v.image = c.image;
        setDefaultWindow(v, c.series);
        EXPECT_DOUBLE_EQ(v.windowCenter, c.centre);
        EXPECT_DOUBLE_EQ(v.windowWidth, c.width);
        EXPECT_EQ(v.sigmoidVoi, c.sigmoid);
    }
}
