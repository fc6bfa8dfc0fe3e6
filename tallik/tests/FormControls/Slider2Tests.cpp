/*
 * Drives a Slider2 with synthetic mouse events and checks the value it reports, the value it holds
 * and the rectangles it draws. The fixture builds one slider at 0.5 on a 200 px track and collects
 * each reported value in reports, so one pixel of track is worth 0.005. Values reach the slider
 * either from the pointer, which reports them, or from the setters, which do not.
 */
#include "FormControlsFixture.h"
#include "Tallik/Widgets/Controls/Slider2.h"

#include <QTest>

#include <memory>
#include <vector>

using namespace Tallik::Widgets;

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returning false lets the event go on to the widget, so counting a paint does not suppress
    // it.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

class SliderTest : public FormControlsFixture {
protected:
    void SetUp() override
    {
        FormControlsFixture::SetUp();
        // A 200 px track inside the thumb's margins.
        slider = std::make_unique<Slider2>(0.5, [this](double v) { reports.push_back(v); });
        slider->resize(200 + Slider2::kLeadMargin + Slider2::kTrailMargin, Slider2::kHeight);
        slider->show();
    }
    // Converts a track offset to widget coordinates. Offsets below 0 or above 200 are allowed and
    // serve to test the clamping.
    QPoint atTrack(double x) const { return QPoint(int(Slider2::kLeadMargin + x), 5); }

    std::unique_ptr<Slider2> slider;
    std::vector<double> reports;
};

TEST_F(SliderTest, APressSetsTheValueFromThePointerClampedToTheTrack)
{
    const struct {
        int x; // relative to the track's start
        double value;
    } cases[] = {{-3, 0.0}, {0, 0.0}, {50, 0.25}, {100, 0.5}, {200, 1.0}, {206, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        reports.clear();
        QTest::mousePress(slider.get(), Qt::LeftButton, {}, atTrack(c.x));
        EXPECT_TRUE(slider->dragging());
        QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, atTrack(c.x));
        EXPECT_FALSE(slider->dragging());
        // The release at the same spot must add no second report, hence exactly one value for a
        // press and release.
        EXPECT_EQ(reports, std::vector<double>{c.value});
        EXPECT_DOUBLE_EQ(slider->val1(), c.value);
    }
}

TEST_F(SliderTest, EveryMoveOfADragReportsAndMovesWithoutADragDoNot)
{
    QTest::mouseMove(slider.get(), atTrack(20));
    EXPECT_TRUE(reports.empty());
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, atTrack(20));
    QTest::mouseMove(slider.get(), atTrack(40));
    // This point lies left of the widget itself. The drag still receives the move and clamps it to
    // 0.
    QTest::mouseMove(slider.get(), atTrack(-50));
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, atTrack(-50));
    EXPECT_EQ(reports, (std::vector<double>{0.1, 0.2, 0.0}));
    EXPECT_DOUBLE_EQ(slider->thumbRect().x(), Slider2::kLeadMargin - 3);
}

TEST_F(SliderTest, AnyButtonsReleaseEndsTheDrag)
{
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, atTrack(20));
    QTest::mousePress(slider.get(), Qt::RightButton, {}, atTrack(30));
    QTest::mouseRelease(slider.get(), Qt::RightButton, {}, atTrack(30));
    EXPECT_FALSE(slider->dragging());
    // The left button was never released here, yet the drag is over, so neither this move nor the
    // left release below may add to the single 0.1 from 20 / 200.
    QTest::mouseMove(slider.get(), atTrack(60));
    EXPECT_EQ(reports, std::vector<double>{0.1});
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, atTrack(60));
    EXPECT_DOUBLE_EQ(slider->val1(), 0.1);
}

TEST_F(SliderTest, ASecondaryPressDoesNotMoveTheThumb)
{
    QTest::mousePress(slider.get(), Qt::RightButton, {}, atTrack(10));
    QTest::mouseRelease(slider.get(), Qt::RightButton, {}, atTrack(10));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(slider->dragging());
    EXPECT_DOUBLE_EQ(slider->val1(), 0.5);
}

TEST_F(SliderTest, TheLevelBarSpansItsShareOfTheTrack)
{
    const struct {
        double level;
        QRectF bar;
    } cases[] = {{0, {}}, {0.5, {3, 3, 100, 4}}, {1, {3, 3, 200, 4}}};
    // The bar's width is level times 200, so 0.5 gives 100. Level 0 expects a null rectangle
    // rather than one of zero width at the track's start.
    for (const auto& c : cases) {
        slider->setVal2(c.level);
        EXPECT_EQ(slider->levelRect(), c.bar);
    }
    EXPECT_EQ(slider->trackRect(), QRectF(3, 3, 200, 4));
    slider->setVal1(1);
    // The track ends at 3 + 200 = 203 and the thumb starts 3 px before its point, which puts its
    // left edge at 200.
    EXPECT_EQ(slider->thumbRect(), QRectF(200, 0, 10, 10)); // the whole thumb inside the control
    EXPECT_TRUE(reports.empty());                           // the owner's value is not reported back
}

TEST_F(SliderTest, SettingTheCurrentValueDoesNotRedraw)
{
    PaintCounter counter;
    slider->installEventFilter(&counter);
    // Drains the paints caused by showing the slider, which would otherwise be counted against the
    // setters.
    QCoreApplication::processEvents();
    counter.paints = 0;
    slider->setVal1(0.5);
    slider->setVal2(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    slider->setVal1(0.6);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
}
