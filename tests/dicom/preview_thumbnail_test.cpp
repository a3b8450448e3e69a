// Preview decodes of generated CT files: modality values in HU, spacing and
// its kind read from the file (a file without PixelSpacing is uncalibrated
// whatever the series record says), square output pixels and the reduced flag.

#include "dicom/preview/thumbnail.h"
#include "dicom/scan/file_scan.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using qd::dicom::decodeThumbnail;
namespace gen = qd::tools::samplegen;

class PreviewThumbnail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        options.columns = 128;
        options.rows = 128;
        options.slices = 3;
        options.fieldOfView = 360; // 2.8125 mm pixels
        options.signedPixels = true;
        const auto written = gen::writeCt(options, folder());
        ASSERT_TRUE(written.error.empty()) << written.error;
        files = written.files;
    }
    std::filesystem::path folder() const { return std::filesystem::path(dir.path().toStdString()) / "ct"; }
    qd::dicom::SeriesInfo scanned() const
    {
        const auto series = qd::dicom::scanFolder(folder(), {}, 1);
        EXPECT_EQ(series.size(), 1u);
        return series.empty() ? qd::dicom::SeriesInfo{} : series.front();
    }

    QTemporaryDir dir;
    gen::CtOptions options;
    std::vector<std::filesystem::path> files;
};

TEST_F(PreviewThumbnail, ValuesAreHounsfieldUnitsAndSpacingComesFromTheFile)
{
    const qd::dicom::SeriesInfo series = scanned();
    const qd::dicom::Thumbnail t = decodeThumbnail(series, 1, 512, true);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.width, 128);
    EXPECT_EQ(t.height, 128);
    EXPECT_FALSE(t.reduced);
    EXPECT_NEAR(t.mmPerPixel, 2.8125, 1e-6);
    EXPECT_EQ(t.calibrationKind, 0);
    ASSERT_EQ(t.values.size(), 128u * 128u);
    // The centre of the body is muscle (50 HU), the corners are air.
    EXPECT_FLOAT_EQ(t.values[64 * 128 + 64], static_cast<float>(gen::huOf(gen::Tissue::Muscle)));
    EXPECT_FLOAT_EQ(t.values[0], -1000.0f);
    EXPECT_GT(t.windowWidth, 0.0);

    // Without values the cards get the same picture size and no values.
    const qd::dicom::Thumbnail card = decodeThumbnail(series, 1, 512);
    EXPECT_EQ(card.width, 128);
    EXPECT_TRUE(card.values.empty());
}

TEST_F(PreviewThumbnail, ReducedPicturesSayTheirScale)
{
    const qd::dicom::Thumbnail t = decodeThumbnail(scanned(), 0, 64, true);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.width, 64);
    EXPECT_TRUE(t.reduced);
    EXPECT_NEAR(t.mmPerPixel, 2.8125 * 2, 1e-6);
    EXPECT_EQ(t.values.size(), 64u * 64u);
}

TEST_F(PreviewThumbnail, MissingPixelSpacingIsUncalibratedNotOneMillimetre)
{
    for (const auto& file : files) {
        DcmFileFormat f;
        ASSERT_TRUE(f.loadFile(file.c_str()).good());
        f.loadAllDataIntoMemory(); // the file is rewritten in place
        f.getDataset()->findAndDeleteElement(DCM_PixelSpacing);
        ASSERT_TRUE(f.saveFile(file.c_str()).good());
    }
    const qd::dicom::SeriesInfo series = scanned();
    // The series record keeps its default of 1 mm ...
    EXPECT_EQ(series.rowSpacing, 1.0);
    // ... which the preview must not take as a calibration.
    const qd::dicom::Thumbnail t = decodeThumbnail(series, 0, 512, true);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.mmPerPixel, 0.0);
    EXPECT_EQ(t.calibrationKind, 6);
}

TEST_F(PreviewThumbnail, SeriesThumbnailIsTheMiddleImage)
{
    const qd::dicom::SeriesInfo series = scanned();
    const qd::dicom::Thumbnail middle = qd::dicom::seriesThumbnail(series, 40);
    const qd::dicom::Thumbnail direct = decodeThumbnail(series, 1, 40);
    ASSERT_FALSE(middle.empty());
    EXPECT_EQ(middle.pixels, direct.pixels);
    EXPECT_LE(std::max(middle.width, middle.height), 40);
}

} // namespace
