// On-image controls of the slice view: what pressing them emits, the badge
// that lets clicks through, the scroll bar kept in step, and the icons drawn
// from SVG path data.
#include "view/controls/pane_icon.h"
#include "view/slice_view.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>
#include <vtkImageData.h>

namespace {

using qd::view::SliceView;

qd::dicom::Volume stack(int slices)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(16, 16, slices);
    image->AllocateScalars(VTK_SHORT, 1);
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.studyUid = "1.2";
    v.seriesUid = "1.2.1";
    v.hasGeometry = true;
    return v;
}

class SliceControls : public ::testing::Test
{
protected:
    void SetUp() override { qputenv("QD_DATA_DIR", dir_.path().toUtf8()); }
    QTemporaryDir dir_;
};

TEST_F(SliceControls, PlaneButtonsActivateBeforeAskingForTheirPlane)
{
    SliceView view;
    QStringList order;
    QObject::connect(&view, &SliceView::activated, [&] { order << QStringLiteral("activated"); });
    QObject::connect(&view, &SliceView::orientationRequested,
                     [&](int axis) { order << QStringLiteral("axis %1").arg(axis); });
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(view.planeButton(i), nullptr);
        EXPECT_TRUE(view.planeButton(i)->isHidden());
        view.planeButton(i)->click();
    }
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("activated"), QStringLiteral("axis 2"), QStringLiteral("activated"),
                           QStringLiteral("axis 0"), QStringLiteral("activated"), QStringLiteral("axis 1")}));

    QSignalSpy series(&view, &SliceView::seriesStepRequested);
    view.previousSeriesButton()->click();
    view.nextSeriesButton()->click();
    ASSERT_EQ(series.count(), 2);
    EXPECT_EQ(series[0][0].toInt(), -1);
    EXPECT_EQ(series[1][0].toInt(), 1);

    QSignalSpy closing(&view, &SliceView::closeRequested);
    view.closeButton()->click();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(view.closeButton()->focusPolicy(), Qt::NoFocus);
}

TEST_F(SliceControls, BadgeLetsClicksThroughAndStylesNameTheirFont)
{
    SliceView view;
    EXPECT_TRUE(view.metalZBadge()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(view.metalZBadge()->objectName(), QStringLiteral("metalZSelo"));
    // Without the bundled face the pane buttons keep their style with an
    // empty font-family part.
    const QString style = view.curveButton()->styleSheet();
    EXPECT_TRUE(style.startsWith(QStringLiteral("QToolButton { background: rgba(16,16,16,0.72);")));
    EXPECT_FALSE(style.contains(QStringLiteral("%1")));
    EXPECT_TRUE(view.closeButton()->styleSheet().endsWith(
        QStringLiteral("QToolButton:hover { background: rgba(239,68,68,0.55); }")));
    EXPECT_EQ(view.glowLevelButtons(0).size(), 5u);
    EXPECT_EQ(view.glowLevelButtons(1).size(), 5u);
}

TEST_F(SliceControls, ZuraRowsFollowTheirRules)
{
    SliceView view;
    view.setVolume(stack(4), QStringLiteral("S"));
    view.glowLevelButtons(0)[3]->click(); // vessels "Forte"
    EXPECT_TRUE(view.glow().on);
    EXPECT_EQ(view.glow().tissues, 0);
    EXPECT_EQ(view.glow().vesselLevel, 3);
    view.glowLevelButtons(1)[1]->click(); // parenchyma "Suave": both
    EXPECT_EQ(view.glow().tissues, 2);
    EXPECT_EQ(view.glow().parenchymaLevel, 1);
    view.glowLevelButtons(0)[0]->click(); // vessels off: parenchyma only
    EXPECT_TRUE(view.glow().on);
    EXPECT_EQ(view.glow().tissues, 1);
    view.glowOffButton()->click();
    EXPECT_FALSE(view.glow().on);
}

TEST_F(SliceControls, ScrollBarFollowsTheStackAndMovesTheSlice)
{
    SliceView view;
    view.setVolume(stack(12), QStringLiteral("S"));
    view.setSlice(5);
    QScrollBar* bar = view.sliceScrollBar();
    EXPECT_EQ(bar->maximum(), 11);
    EXPECT_EQ(bar->value(), 5);
    bar->setValue(8);
    EXPECT_EQ(view.sliceIndex(), 8);
    // A mini-localizer that has never been placed moves nothing.
    view.miniLocalizerClicked(0.1);
    EXPECT_EQ(view.sliceIndex(), 8);
    view.clear();
    EXPECT_TRUE(bar->isHidden());
}

TEST(SliceIcons, PathsWithPackedNumbersAndAllIconSizes)
{
    // "14.635.417" is two numbers; "-.136.157" two more.
    const QPainterPath p =
        qd::view::parseSvgPath(QStringLiteral("M19.48 5.56C18.51 4.46 14.635.417 10 .417z"));
    ASSERT_EQ(p.elementCount(), 5); // move, cubic (3 elements), close line
    EXPECT_DOUBLE_EQ(p.elementAt(2).x, 14.635);
    EXPECT_DOUBLE_EQ(p.elementAt(2).y, 0.417);
    EXPECT_DOUBLE_EQ(p.elementAt(3).x, 10);
    const QPainterPath rel = qd::view::parseSvgPath(QStringLiteral("M1 1c.5-.5 1 0 1 1H5L6 6 7 7"));
    EXPECT_DOUBLE_EQ(rel.currentPosition().x(), 7);
    EXPECT_DOUBLE_EQ(rel.elementAt(3).y, 2); // relative end point 1 + 1

    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(index);
        const QIcon icon = qd::view::paneIcon(index, Qt::white, QColor(0xc2, 0xdb, 0xe8));
        EXPECT_EQ(icon.availableSizes(QIcon::Normal, QIcon::Off).size(), 3);
        const QImage image = icon.pixmap(QSize(32, 32), QIcon::Normal, QIcon::On).toImage();
        ASSERT_EQ(image.width(), 32);
        int lit = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                lit += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(lit, 15);
        EXPECT_LT(lit, 32 * 32 / 2);
    }
}

} // namespace
