// The overlay of a slice view drawn for real (Xvfb + Mesa) on a generated CT:
// letters and corner texts clear of the pane's controls, outlined so they
// stay visible on a bright image, redrawn at once after a resize, a
// presentation-mode or a layout change, sized for the screen's DPI, the
// exam-duration line in its own place at the bottom right, and patient names
// in other scripts drawn with their letters.
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/slice_gl_support.h"
#include "tools/samplegen/sample_generator.h"
#include "view/overlay/field_text.h"
#include "view/overlay/overlay_layout.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>

#include <filesystem>
#include <memory>

namespace {

namespace gen = qd::tools::samplegen;
using qd::view::SliceView;
using Box = std::array<double, 4>; // x, y, w, h; display pixels, origin bottom left

class SliceOverlay : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qd::test::useVtkSurfaceFormat();
        static QTemporaryDir files;
        gen::CtOptions options;
        options.columns = 96;
        options.rows = 96;
        options.slices = 30;
        options.sliceSpacing = 4.0;
        const auto written = gen::writeCt(options, files.path().toStdString());
        ASSERT_TRUE(written.error.empty()) << written.error;
        const auto series = qd::dicom::scanFiles(written.files, {}, 2);
        ASSERT_EQ(series.size(), 1u);
        volume_ = new qd::dicom::Volume(qd::dicom::loadVolume(series.front()));
        ASSERT_TRUE(volume_->error.empty()) << volume_->error;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_NE(volume_, nullptr);
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        qd::view::setProcessOverlayLayout(qd::view::defaultOverlayLayout());
        qd::view::setPresentationMode(false);
        view_ = std::make_unique<SliceView>();
        view_->resize(320, 320);
        ASSERT_TRUE(qd::test::showAndWaitForFrames(view_.get()));
        view_->setVolume(*volume_, QStringLiteral("TC"));
        view_->setSliceSliderMode(false); // as the window does: the slice bar at the right edge
        qd::test::settleEvents(50);
    }

    void TearDown() override
    {
        qd::view::setPresentationMode(false);
        qd::view::setProcessOverlayLayout(qd::view::defaultOverlayLayout());
        qd::view::setExamDurationSource({});
    }

    // The view's visible child controls as display boxes.
    std::vector<Box> controls() const
    {
        const double viewHeight = view_->height();
        std::vector<Box> out;
        for (QWidget* w : view_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && w->width() > 0)
                out.push_back({double(w->x()), viewHeight - w->y() - w->height(), double(w->width()),
                               double(w->height())});
        return out;
    }

    static bool overlaps(const Box& a, const Box& b)
    {
        return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
    }

    // Pixels in a box darker than `dark` (sum of channels).
    static int darkPixels(vtkImageData* img, const Box& b, int dark)
    {
        const int* dims = img->GetDimensions();
        int n = 0;
        for (int y = std::max(0, int(b[1])); y < std::min(dims[1], int(b[1] + b[3])); ++y)
            for (int x = std::max(0, int(b[0])); x < std::min(dims[0], int(b[0] + b[2])); ++x) {
                auto* p = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
                n += p[0] + p[1] + p[2] < dark;
            }
        return n;
    }

    static qd::dicom::Volume* volume_;
    QTemporaryDir dir_;
    std::unique_ptr<SliceView> view_;
};

qd::dicom::Volume* SliceOverlay::volume_ = nullptr;

TEST_F(SliceOverlay, LettersAndCornerTextsStayClearOfThePaneControls)
{
    const struct
    {
        int width, height, axis;
    } cases[] = {{320, 320, 2}, {520, 260, 2}, {260, 420, 1}, {900, 600, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " axis " << c.axis);
        // Only what a user does: the pane resized, another plane chosen.
        view_->resize(c.width, c.height);
        view_->setOrientation(c.axis);
        qd::test::settleEvents(50);
        view_->grabImage();
        ASSERT_TRUE(view_->sliceScrollBar()->isVisible());
        ASSERT_TRUE(view_->planeButton(0)->isVisible());
        const auto boxes = controls();
        for (int item = 0; item < 9; ++item) {
            const Box t = view_->overlayTextBox(item);
            if (item < 8) { // letters and the four blocks are all written here
                ASSERT_GT(t[2], 0) << item;
            }
            for (const Box& b : boxes)
                EXPECT_FALSE(overlaps(t, b))
                    << "item " << item << " under a control at " << b[0] << "," << b[1];
            EXPECT_GE(t[0], 0);
            EXPECT_LE(t[0] + t[2], c.width);
        }
        // The right letter still sits at the right edge, beside the slice bar.
        const Box right = view_->overlayTextBox(0);
        EXPECT_GT(right[0] + right[2], c.width - 40);
        EXPECT_NEAR(right[1] + right[3] / 2, c.height / 2.0, 3);
    }
}

TEST_F(SliceOverlay, TextsKeepAnOutlineOnABrightImage)
{
    // Every voxel far above the window: the image is white.
    view_->setWindowLevel(10, -3000);
    auto img = view_->grabImage();
    for (int item = 0; item < 8; ++item) {
        const Box b = view_->overlayTextBox(item);
        ASSERT_GT(b[2], 0) << item;
        // Without an outline a near-white text on white leaves no dark pixel.
        EXPECT_GT(darkPixels(img, b, 500), 6) << "item " << item;
    }
    // Away from the texts the image is white.
    EXPECT_EQ(darkPixels(img, {140, 120, 40, 40}, 500), 0);
}

TEST_F(SliceOverlay, OverlayFollowsAResizeWithoutASliceChange)
{
    view_->setWindowLevel(100, 3000); // black image: only the overlay is lit
    view_->leaveFitToWindow();        // as after a zoom by hand
    view_->grabImage();
    const int slice = view_->sliceIndex();
    view_->resize(220, 170); // what a change of the grid layout does to a pane
    qd::test::settleEvents(150);
    EXPECT_EQ(view_->sliceIndex(), slice);
    const Box right = view_->overlayTextBox(0), bottom = view_->overlayTextBox(3);
    EXPECT_LE(right[0] + right[2], 220);
    EXPECT_GT(right[0] + right[2], 220 - 40);
    EXPECT_NEAR(right[1] + right[3] / 2, 85, 3);
    EXPECT_NEAR(bottom[0] + bottom[2] / 2, 110, 3);
    // What the pane shows now (the last frame, not a new render) has the
    // letters where the layout put them for the new size.
    const QImage frame = view_->grabFramebuffer();
    ASSERT_EQ(frame.height(), 170);
    const auto lit = [&](const Box& b) {
        int n = 0;
        for (int y = int(b[1]); y < int(b[1] + b[3]); ++y)
            for (int x = int(b[0]); x < int(b[0] + b[2]); ++x)
                n += x >= 0 && x < frame.width() && y >= 0 && y < 170 && qGray(frame.pixel(x, 169 - y)) > 150;
        return n;
    };
    for (int item : {0, 1, 2, 3, 4, 6})
        EXPECT_GT(lit(view_->overlayTextBox(item)), 4) << "item " << item;
}

TEST_F(SliceOverlay, PresentationModeAndHiddenInformationRedrawAtOnce)
{
    const QString name = view_->cornerText(0);
    ASSERT_TRUE(name.contains(QStringLiteral("FANTOMA"))) << name.toStdString();
    qd::view::setPresentationMode(true);
    EXPECT_FALSE(view_->cornerText(0).contains(QStringLiteral("FANTOMA")));
    EXPECT_TRUE(view_->cornerText(0).contains(QStringLiteral("PACIENTE DEMO")));
    qd::view::setPresentationMode(false);
    EXPECT_TRUE(view_->cornerText(0).contains(QStringLiteral("FANTOMA")));

    qd::view::OverlayLayout hidden = qd::view::processOverlayLayout();
    hidden.visible = false;
    qd::view::setProcessOverlayLayout(hidden);
    EXPECT_TRUE(view_->cornerText(0).isEmpty());
    EXPECT_TRUE(view_->cornerText(1).isEmpty());
    EXPECT_TRUE(view_->cornerText(3).isEmpty());
    // The information toggle says what pressing it does.
    EXPECT_EQ(view_->infoButton()->toolTip(), QStringLiteral("Mostrar informações"));
}

TEST_F(SliceOverlay, ExamDurationLineSitsUnderTheBottomRightBlock)
{
    qd::view::OverlayLayout layout = qd::view::defaultOverlayLayout();
    layout.corners[3] = QStringList{QStringLiteral("Modality"), QStringLiteral("ExamDuration")};
    qd::view::setExamDurationSource({[](const std::string&, bool idle) {
                                         return idle ? QStringLiteral("Exame 12 min (pausa 9 min)")
                                                     : QStringLiteral("Exame 12 min");
                                     },
                                     [](const std::string&) { return false; }});
    qd::view::setProcessOverlayLayout(layout);
    view_->grabImage();
    const Box line = view_->overlayTextBox(8), block = view_->overlayTextBox(7);
    ASSERT_GT(line[2], 0);
    ASSERT_GT(block[2], 0);
    const double viewWidth = view_->width();
    EXPECT_NEAR(line[0] + line[2], viewWidth - 18, 3); // right-aligned at viewWidth − 18
    EXPECT_NEAR(line[1], 31, 3);                       // bottom at 31
    EXPECT_GE(block[1], line[1] + line[3] - 2);        // the block stands above it
    EXPECT_NEAR(block[0] + block[2], viewWidth - 18, 3);
    EXPECT_FALSE(view_->cornerText(3).contains(QStringLiteral("Exame")));
}

// Writes copies of `files` into `folder` with the PatientName and
// SpecificCharacterSet of `sample`, byte for byte as they stand there.
std::vector<std::filesystem::path> withNameOf(const std::string& sample,
                                              const std::vector<std::filesystem::path>& files,
                                              const std::string& folder)
{
    DcmFileFormat from;
    EXPECT_TRUE(from.loadFile(sample.c_str()).good()) << sample;
    DcmElement* name = nullptr;
    char* raw = nullptr;
    OFString charset;
    from.getDataset()->findAndGetOFStringArray(DCM_SpecificCharacterSet, charset);
    if (from.getDataset()->findAndGetElement(DCM_PatientName, name).bad() || name->getString(raw).bad())
        ADD_FAILURE() << sample;
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> out;
    for (const auto& file : files) {
        DcmFileFormat copy;
        EXPECT_TRUE(copy.loadFile(file.c_str()).good());
        copy.getDataset()->putAndInsertString(DCM_SpecificCharacterSet, charset.c_str());
        copy.getDataset()->putAndInsertString(DCM_PatientName, raw ? raw : "");
        const std::string path = folder + "/" + file.filename().string();
        EXPECT_TRUE(copy.saveFile(path.c_str(), EXS_LittleEndianExplicit).good());
        out.push_back(path);
    }
    return out;
}

TEST_F(SliceOverlay, PatientNamesInOtherScriptsShowTheirLetters)
{
    QTemporaryDir files;
    gen::CtOptions options;
    options.columns = options.rows = 48;
    options.slices = 2;
    const auto written = gen::writeCt(options, files.path().toStdString());
    ASSERT_TRUE(written.error.empty()) << written.error;
    qd::view::OverlayLayout layout;
    layout.corners[0] = QStringList{QStringLiteral("PatientName")};
    qd::view::setProcessOverlayLayout(layout);

    const std::string samples = "/usr/lib/python3/dist-packages/pydicom/data/charset_files/";
    const struct
    {
        const char* file;
        const char* name; // as the corner writes it: the first group, in capitals
    } cases[] = {
        {"chrArab.dcm", "قباني لنزار"},   {"chrHbrw.dcm", "שרון דבורה"},
        {"chrH31.dcm", "YAMADA TAROU"},   {"chrH32.dcm", "ﾔﾏﾀﾞ ﾀﾛｳ"},
        {"chrI2.dcm", "HONG GILDONG"},    {"chrJapMulti.dcm", "やまだ たろう"},
        {"chrKoreanMulti.dcm", "김희중"}, {"chrX1.dcm", "WANG XIAODONG"},
        {"chrX2.dcm", "WANG XIAODONG"},   {"chrGreek.dcm", "ΔΙΟΝΥΣΙΟΣ"},
        {"chrRuss.dcm", "ЛЮКCEМБYPГ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto copies = withNameOf(samples + c.file, written.files,
                                       files.filePath(QString::fromUtf8(c.file)).toStdString());
        const auto series = qd::dicom::scanFiles(copies, {}, 2);
        ASSERT_EQ(series.size(), 1u);
        const qd::dicom::Volume volume = qd::dicom::loadVolume(series.front());
        ASSERT_TRUE(volume.error.empty()) << volume.error;
        view_->setVolume(volume, QStringLiteral("TC"));
        view_->setWindowLevel(100, 3000); // a black image: only the overlay is lit
        qd::test::settleEvents(20);
        EXPECT_EQ(view_->cornerText(0), QString::fromUtf8(c.name));

        // Glyph pixels where the name stands, across its whole width.
        auto img = view_->grabImage();
        const Box b = view_->overlayTextBox(4);
        ASSERT_GT(b[2], 20);
        const int* dims = img->GetDimensions();
        int left = 0, right = 0;
        for (int y = std::max(0, int(b[1])); y < std::min(dims[1], int(b[1] + b[3])); ++y)
            for (int x = std::max(0, int(b[0])); x < std::min(dims[0], int(b[0] + b[2])); ++x) {
                auto* p = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
                if (p[0] + p[1] + p[2] > 240)
                    ++(x < b[0] + b[2] / 2 ? left : right);
            }
        EXPECT_GT(left, 20);
        EXPECT_GT(right, 20);
    }
}

TEST_F(SliceOverlay, TextSizeFollowsTheDpiDownToTheSmallestFont)
{
    auto* window = vtkGenericOpenGLRenderWindow::SafeDownCast(view_->renderWindow());
    ASSERT_NE(window, nullptr);
    // Height of the top letter's glyphs per pixel of font size: its box less
    // the outline (dpi / 72 pixels each side), over the pixel size the sizing
    // rule gives, max(6, round(13 × 72 / dpi)) points at dpi.
    const auto perPixel = [&](int dpi) {
        window->SetDPI(dpi);
        view_->refresh();
        view_->grabImage();
        const double outline = std::max(1.0, std::round(dpi / 72.0));
        const double points = std::max(6.0, std::round(13.0 * 72.0 / dpi));
        return (view_->overlayTextBox(2)[3] - 2 * outline) / (points * dpi / 72.0);
    };
    const double base = perPixel(72);
    ASSERT_GT(base, 0.5);
    for (int dpi : {96, 144, 288}) // 288: the 6-point floor doubles the pixels
        EXPECT_NEAR(perPixel(dpi) / base, 1.0, 0.12) << dpi;
    window->SetDPI(72);
}

} // namespace
