#include "ConfFixture.h"
#include "Tallik/Conf/VideoArea.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using Tallik::Conf::ConfTextures;
using Tallik::Conf::VideoArea;

namespace ConfTest {

namespace {

// A texture source that counts where frames are read (the GUI thread or a worker) and can hold a
// worker's read until the test lets it go.
class VideoAreaTest : public ConfFixture {
protected:
    void SetUp() override
    {
        ConfFixture::SetUp();
        ConfTextures::of(*two).setSource([this](int64_t id) {
            if (QThread::currentThread() == qApp->thread()) {
                ++guiReads;
            } else {
                ++workerReads;
                std::unique_lock<std::mutex> lock(m);
                held.wait_for(lock, std::chrono::seconds(10), [this] { return !hold; });
            }
            if (id == 101) return quadrants(rgbaFrames);
            if (id == 102 || id == 103) return pattern(id == 103);
            if (id == 104) {
                // White to x 80 of 640, black after: under a 400-wide backdrop the edge falls at x 50.
                QImage edge(640, 360, QImage::Format_RGB32);
                edge.fill(Qt::black);
                for (int y = 0; y < 360; ++y)
                    for (int x = 0; x < 80; ++x) edge.setPixel(x, y, qRgb(255, 255, 255));
                return edge;
            }
            if (id != 100) return QImage();
            QImage frame(640, 360, QImage::Format_RGBA8888);
            frame.fill(QColor::fromRgb(colour.load()));
            return frame;
        });
    }
    void TearDown() override
    {
        release();
        ConfFixture::TearDown();
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            hold = false;
        }
        held.notify_all();
    }
    // A 640x360 frame in quadrants: red, green above, blue, white below; as the shell lends it
    // (BGRA bytes, lentFrame) or as a plain RGBA image.
    static QImage quadrants(bool rgba)
    {
        auto bytes = std::make_shared<std::vector<uint8_t>>(size_t(640) * 4 * 360);
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) {
                const QRgb c = y < 180 ? (x < 320 ? 0xFF0000 : 0x00FF00) : (x < 320 ? 0x0000FF : 0xFFFFFF);
                uint8_t* px = bytes->data() + (size_t(y) * 640 + size_t(x)) * 4;
                px[0] = uint8_t(rgba ? qRed(c) : qBlue(c));
                px[1] = uint8_t(qGreen(c));
                px[2] = uint8_t(rgba ? qBlue(c) : qRed(c));
                px[3] = 255;
            }
        if (rgba) return QImage(bytes->data(), 640, 360, 640 * 4, QImage::Format_RGBA8888).copy();
        return ConfTextures::lentFrame(bytes->data(), 640, 360, 640 * 4, [bytes] {});
    }
    // A 640x360 frame of quadrants over a gradient: opaque RGB32, or (withAlpha) the same pixels in a
    // format with alpha, which only the painter draws.
    static QImage pattern(bool withAlpha)
    {
        QImage frame(640, 360, QImage::Format_RGB32);
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x)
                frame.setPixel(x, y, qRgb((x < 320 ? 200 : 40) + x / 16, (y < 180 ? 30 : 180) + y / 8, (x * 255) / 639));
        return withAlpha ? frame.convertToFormat(QImage::Format_ARGB32_Premultiplied) : frame;
    }
    static QRgb centre(QWidget& w)
    {
        const QImage image = w.grab().toImage();
        return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
    }

    std::atomic<int> guiReads{0}, workerReads{0};
    std::atomic<QRgb> colour{0xC81E28};
    std::mutex m;
    std::condition_variable held;
    bool hold = false;
    std::atomic<bool> rgbaFrames{false};
};

TEST_F(VideoAreaTest, ANewFrameIsReadAndScaledOnAWorkerAndPaintedFromItsPicture)
{
    VideoArea area(*two, 100, QSizeF(320, 180), true);
    area.resize(400, 300);
    area.show();
    EXPECT_EQ(centre(area), 0xC81E28u) << "the first paint draws the frame itself";
    EXPECT_EQ(workerReads.load(), 0);

    colour = 0x20D060;
    ConfTextures::of(*two).tellFrame(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.picturesTaken() == 1; }, 10000));
    EXPECT_EQ(workerReads.load(), 1);
    const int readsBefore = guiReads.load();
    EXPECT_EQ(centre(area), 0x20D060u);
    EXPECT_EQ(guiReads.load(), readsBefore) << "painted from the worker's picture";

    // Resized: no picture of the new size yet, so the paint draws the frame itself.
    area.resize(500, 300);
    EXPECT_EQ(centre(area), 0x20D060u);
    EXPECT_EQ(guiReads.load(), readsBefore + 1);

    // Hidden, the area lets its picture go: shown again, it draws the frame itself.
    ConfTextures::of(*two).tellFrame(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.picturesTaken() == 2; }, 10000));
    area.hide();
    area.show();
    const int readsShown = guiReads.load();
    EXPECT_EQ(centre(area), 0x20D060u);
    EXPECT_EQ(guiReads.load(), readsShown + 1);
}

TEST_F(VideoAreaTest, TheBackdropFillsWhatTheVideoLeavesUncoveredOnBothPaths)
{
    const auto near = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) < 30 && std::abs(qGreen(p) - qGreen(q)) < 30 &&
               std::abs(qBlue(p) - qBlue(q)) < 30;
    };
    // A video half the area's width leaves strips left and right; one of the area's size none.
    struct Case {
        QSizeF video;
        bool worker;
    };
    for (const Case& c : {Case{{200, 300}, false}, Case{{200, 300}, true}, Case{{400, 300}, false}}) {
        VideoArea area(*two, 100, c.video, true);
        area.resize(400, 300);
        area.show();
        if (c.worker) {
            ConfTextures::of(*two).tellFrame(100);
            ASSERT_TRUE(QTest::qWaitFor([&] { return area.picturesTaken() == 1; }, 10000));
        }
        const QImage image = area.grab().toImage();
        EXPECT_TRUE(near(image.pixel(200, 150), 0xC81E28)) << c.video.width() << " " << c.worker;
        EXPECT_TRUE(near(image.pixel(50, 150), 0xC81E28)) << "the backdrop's strip, " << c.video.width();
        EXPECT_TRUE(near(image.pixel(350, 150), 0xC81E28)) << "the backdrop's strip, " << c.video.width();
    }
}

TEST_F(VideoAreaTest, TheBackdropIsBlurredBySigmaEightOnBothPaths)
{
    // A sharp edge at x 50 of the backdrop's strip: a Gaussian of sigma 8 leaves 6 pixels either side
    // of it about 77 % and 23 % of the way from black to white (the grey tint keeps 90 % of the
    // picture over 13); the eighth's box and its stretch alone leave them white and black.
    for (const bool worker : {false, true}) {
        VideoArea area(*two, 104, QSizeF(200, 300), true);
        area.resize(400, 300);
        area.show();
        if (worker) {
            ConfTextures::of(*two).tellFrame(104);
            ASSERT_TRUE(QTest::qWaitFor([&] { return area.picturesTaken() == 1; }, 10000));
        }
        const QImage image = area.grab().toImage();
        if (worker) grab(area, "conf-backdrop-blur");
        EXPECT_GT(qRed(image.pixel(10, 150)), 225) << "far inside the white, " << worker;
        EXPECT_LT(qRed(image.pixel(90, 150)), 30) << "far inside the black, " << worker;
        EXPECT_LT(qRed(image.pixel(44, 150)), 215) << "6 before the edge, " << worker;
        EXPECT_GT(qRed(image.pixel(56, 150)), 30) << "6 after the edge, " << worker;
    }
}

TEST_F(VideoAreaTest, TheVideoIsScaledIntoItsRectangleOnBothPaths)
{
    // A 200x112.5 video centred in 400x300: rows 94..206, columns 100..300; each quadrant of the
    // frame lands in its quadrant of that rectangle, and nothing of it outside.
    // The area alone, or inside a window at (30, 20) and grabbed from the window; with a backdrop
    // the worker's picture is the whole area and the video lands inside it.
    struct Case {
        bool worker, rgba, child, backdrop = false;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{true, true, false},
                          Case{false, false, true}, Case{true, false, true}, Case{true, false, false, true}}) {
        rgbaFrames = c.rgba;
        QWidget window;
        window.resize(460, 340);
        VideoArea area(*two, 101, QSizeF(200, 112.5), c.backdrop, c.child ? &window : nullptr);
        area.move(c.child ? QPoint(30, 20) : QPoint(0, 0));
        area.resize(400, 300);
        (c.child ? static_cast<QWidget&>(window) : area).show();
        if (c.worker) {
            ConfTextures::of(*two).tellFrame(101);
            ASSERT_TRUE(QTest::qWaitFor([&] { return area.picturesTaken() == 1; }, 10000));
        }
        const QImage image = c.child ? window.grab(QRect(30, 20, 400, 300)).toImage() : area.grab().toImage();
        // Scaling may round a channel by a step or two.
        const auto is = [&](int x, int y, QRgb want) {
            const QRgb p = image.pixel(x, y);
            return std::abs(qRed(p) - qRed(want)) < 8 && std::abs(qGreen(p) - qGreen(want)) < 8 &&
                   std::abs(qBlue(p) - qBlue(want)) < 8;
        };
        const std::string where =
            std::string(c.worker ? "worker" : "paint") + (c.rgba ? ", RGBA" : "") + (c.child ? ", in a window" : "") +
            (c.backdrop ? ", over a backdrop" : "");
        EXPECT_TRUE(is(105, 100, 0xFF0000)) << where;
        EXPECT_TRUE(is(295, 100, 0x00FF00)) << where;
        EXPECT_TRUE(is(105, 200, 0x0000FF)) << where;
        EXPECT_TRUE(is(295, 200, 0xFFFFFF)) << where;
        EXPECT_TRUE(is(150, 140, 0xFF0000)) << where;
        EXPECT_TRUE(is(250, 160, 0xFFFFFF)) << where;
        for (const QPoint p : {QPoint(95, 150), QPoint(305, 150), QPoint(200, 90), QPoint(200, 210)})
            for (const QRgb colour : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu})
                EXPECT_FALSE(is(p.x(), p.y(), colour)) << where << " outside at " << p.x() << "," << p.y();
    }
}

TEST_F(VideoAreaTest, WhatTheFramesLeaveOfTheirPictureStaysBlackFrameAfterFrame)
{
    // A 200.5x150.5 video centred in 400x300 starts at (99.75, 74.75): its picture covers 99..300 and
    // 74..225, and the frames cover it from its second column and row. Sized 401 wide, the video
    // starts at 100.25 and covers the picture from its first column.
    VideoArea area(*two, 100, QSizeF(200.5, 150.5), false);
    area.resize(400, 300);
    area.show();
    struct Step {
        int width;
        QSize picture;
        bool firstColumnBlack;
    };
    int frame = 0;
    for (const Step& step : {Step{400, {202, 152}, true}, Step{401, {201, 152}, false}}) {
        area.resize(step.width, 300);
        for (int i = 0; i < 6; ++i, ++frame) {
            colour = frame % 2 ? 0x20D060 : 0x3040E0;
            ConfTextures::of(*two).tellFrame(100);
            ASSERT_TRUE(QTest::qWaitFor([&] { return area.picturesTaken() == frame + 1; }, 10000));
            const QImage& picture = area.picture();
            ASSERT_EQ(picture.size(), step.picture);
            const QRgb want = colour.load();
            const QRgb inside = picture.pixel(50, 50) & 0xFFFFFF;
            EXPECT_TRUE(std::abs(qRed(inside) - qRed(want)) < 8 && std::abs(qGreen(inside) - qGreen(want)) < 8 &&
                        std::abs(qBlue(inside) - qBlue(want)) < 8)
                << std::hex << inside << " for " << want << std::dec << " frame " << frame;
            for (int x : {0, 50, picture.width() - 1})
                EXPECT_EQ(picture.pixel(x, 0), 0xFF000000u) << "the first row at " << x << ", frame " << frame;
            if (step.firstColumnBlack) {
                for (int y : {0, 70, picture.height() - 1})
                    EXPECT_EQ(picture.pixel(0, y), 0xFF000000u) << "the first column at " << y << ", frame " << frame;
            } else {
                EXPECT_NE(picture.pixel(0, 70), 0xFF000000u) << "covered, frame " << frame;
            }
        }
    }
}

TEST_F(VideoAreaTest, FramesOfOneSizeAreDrawnIntoTheAreasOwnTwoPictures)
{
    // Each frame a new colour: the worker draws into the picture not shown, the two then swap.
    // An image's serial (its cache key's upper half) is new for each image allocated.
    const auto serial = [](const QImage& image) { return quint64(image.cacheKey()) >> 32; };
    struct Case {
        QSizeF video;
        bool backdrop;
    };
    for (const Case& c : {Case{{200, 300}, true}, Case{{320, 180}, false}}) {
        VideoArea area(*two, 100, c.video, c.backdrop);
        area.resize(400, 300);
        area.show();
        std::set<quint64> serials;
        const auto frames = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                colour = i % 2 ? 0x20D060 : 0x3040E0;
                ConfTextures::of(*two).tellFrame(100);
                ASSERT_TRUE(QTest::qWaitFor([&] { return area.picturesTaken() == i + 1; }, 10000));
                // Scaling may round a channel by a step or two.
                const QRgb got = centre(area), want = colour.load();
                EXPECT_TRUE(std::abs(qRed(got) - qRed(want)) < 8 && std::abs(qGreen(got) - qGreen(want)) < 8 &&
                            std::abs(qBlue(got) - qBlue(want)) < 8)
                    << std::hex << got << " for " << want << " frame " << std::dec << i << " backdrop " << c.backdrop;
                serials.insert(serial(area.picture()));
            }
        };
        ASSERT_NO_FATAL_FAILURE(frames(0, 12));
        EXPECT_EQ(serials.size(), 2u) << "backdrop " << c.backdrop;
        // Another size: two pictures of it, then none new.
        area.resize(420, 300);
        serials.clear();
        ASSERT_NO_FATAL_FAILURE(frames(12, 24));
        EXPECT_EQ(serials.size(), 2u) << "backdrop " << c.backdrop;
        EXPECT_EQ(area.picture().size(), QSize(c.backdrop ? 420 : 320, c.backdrop ? 300 : 180));
        // Hidden, the area lets its pixels go.
        area.hide();
        EXPECT_TRUE(area.picture().isNull());
    }
}

// A window that paints itself one colour and keeps the region of each paint.
class Beneath : public QWidget {
public:
    static constexpr QRgb kColour = 0xFF2C2F36;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        painted += e->region();
        QPainter(this).fillRect(e->rect(), QColor::fromRgba(kColour));
    }
};

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    std::atomic<int> paints{0};

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(VideoAreaTest, AFrameRepaintsWhatLiesBeneathOnlyInTheTilesCornersAndLeavesThePixelsOfAWholePaint)
{
    // The area at (30, 20) in a window: once its picture fits, a frame's paint reaches the window
    // only in the four corner squares outside the bands, and the window's pixels are those of a
    // paint of everything, frame after frame (no edge pixel blended twice).
    for (const bool backdrop : {true, false}) {
        Beneath window;
        window.resize(460, 340);
        VideoArea area(*two, 100, backdrop ? QSizeF(200, 300) : QSizeF(400, 225), backdrop, &window);
        area.move(30, 20);
        area.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QList<QWidget*> bands = area.findChildren<QWidget*>("confVideoBand");
        ASSERT_EQ(bands.size(), 3);
        PaintCounter counter;
        for (QWidget* band : bands) band->installEventFilter(&counter);
        const QRect picture = backdrop ? QRect(30, 20, 400, 300) : QRect(30, 57, 400, 226);
        const int k = Tallik::Conf::TileShape::kRadius;
        const QRegion corners = QRegion(QRect(30, 20, k, k)) + QRect(430 - k, 20, k, k) + QRect(30, 320 - k, k, k) +
                                QRect(430 - k, 320 - k, k, k);
        for (int i = 0; i < 5; ++i) {
            colour = i < 2 ? 0x3040E0 : 0x20D060;
            window.painted = QRegion();
            const int paints = counter.paints.load();
            ConfTextures::of(*two).tellFrame(100);
            ASSERT_TRUE(QTest::qWaitFor([&] { return area.picturesTaken() == i + 1 && counter.paints > paints; }, 10000))
                << "frame " << i << " backdrop " << backdrop << " pictures " << area.picturesTaken() << " paints "
                << counter.paints.load() << " frames " << area.framesSeen();
            // Without a backdrop the picture lies inside the middle band.
            EXPECT_EQ(int(std::count_if(bands.begin(), bands.end(), [](QWidget* b) { return b->isVisible(); })),
                      backdrop ? 3 : 1)
                << "frame " << i;
            if (i == 0) continue; // the first picture replaces the area's own paint of the frame
            // Without a backdrop the strips beside the video keep the window's paint.
            EXPECT_TRUE((window.painted - corners - (QRegion(area.geometry()) - picture)).isEmpty())
                << "frame " << i << " backdrop " << backdrop << ": " << window.painted.boundingRect().width() << "x"
                << window.painted.boundingRect().height();
            const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shown.size(), whole.size());
            EXPECT_TRUE(shown == whole) << "frame " << i << " backdrop " << backdrop;
            EXPECT_EQ(shown.pixel(30, 20), Beneath::kColour) << "outside the rounded corner";
            const QRgb got = shown.pixel(230, 170) & 0xFFFFFF, want = colour.load();
            EXPECT_TRUE(std::abs(qRed(got) - qRed(want)) < 8 && std::abs(qGreen(got) - qGreen(want)) < 8 &&
                        std::abs(qBlue(got) - qBlue(want)) < 8)
                << std::hex << got << " for " << want << std::dec << " frame " << i;
        }
        // Resized, the area draws the frame itself until a picture of its size comes.
        area.resize(380, 300);
        for (QWidget* band : bands) EXPECT_FALSE(band->isVisible());
    }
}

TEST_F(VideoAreaTest, AnOpaqueFrameScaledStraightIntoThePictureGivesThePaintersPixels)
{
    // An opaque frame is scaled into the picture's rows without a painter; the same pixels with an
    // alpha channel go through the painter. Both pictures agree pixel by pixel (a channel may round
    // by a step or two: the backdrop's tint goes on before its stretch).
    struct Case {
        QSizeF video;
        bool backdrop;
    };
    for (const Case& c : {Case{{632, 356}, true}, Case{{200, 300}, true}, Case{{320, 180}, false}, Case{{640, 360}, true},
                          Case{{200.5, 150.5}, false}, Case{{480, 270}, true}, Case{{520, 400}, true}}) {
        VideoArea direct(*two, 102, c.video, c.backdrop), painted(*two, 103, c.video, c.backdrop);
        for (VideoArea* area : {&direct, &painted}) {
            area->resize(506, 372);
            area->show();
            ConfTextures::of(*two).tellFrame(area->textureId());
            ASSERT_TRUE(QTest::qWaitFor([&] { return area->picturesTaken() == 1; }, 10000));
        }
        const QImage a = direct.picture(), b = painted.picture();
        ASSERT_EQ(a.size(), b.size()) << c.video.width();
        const auto [worst, at] = worstDifference(a, b);
        EXPECT_LE(worst, 2) << c.video.width() << "x" << c.video.height() << " backdrop " << c.backdrop << " at "
                            << at.x() << "," << at.y();
    }
}

TEST(ConfTexturesTest, AFrameOfTheShellIsLentInThePaintersFormatUntilItsLastCopyGoes)
{
    // Two rows of BGRA bytes (a pixel's alpha opaque), the second after a padded stride.
    struct Case {
        int width, stride;
    };
    for (const Case& c : {Case{3, 12}, Case{3, 20}, Case{1, 4}}) {
        std::vector<uint8_t> bytes(size_t(c.stride) * 2, 0xEE);
        const QRgb colours[] = {0x102030, 0xA0B0C0, 0xFF0001};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint8_t* px = bytes.data() + size_t(y) * size_t(c.stride) + size_t(x) * 4;
                const QRgb colour = colours[(x + y) % 3];
                px[0] = uint8_t(qBlue(colour));
                px[1] = uint8_t(qGreen(colour));
                px[2] = uint8_t(qRed(colour));
                px[3] = 255;
            }
        int released = 0;
        {
            QImage frame = ConfTextures::lentFrame(bytes.data(), c.width, 2, c.stride, [&] { ++released; });
            ASSERT_EQ(frame.size(), QSize(c.width, 2)) << c.width << "/" << c.stride;
            EXPECT_EQ(frame.format(), QImage::Format_RGB32);
            EXPECT_EQ(frame.constBits(), bytes.data()) << "lent, not copied";
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < c.width; ++x)
                    EXPECT_EQ(frame.pixel(x, y), 0xFF000000u | colours[(x + y) % 3])
                        << x << "," << y << " of " << c.width << "/" << c.stride;
            const QImage shared = frame;
            frame = QImage();
            EXPECT_EQ(released, 0) << "a copy still holds the frame";
        }
        EXPECT_EQ(released, 1);
    }
    const uint8_t pixel[4] = {1, 2, 3, 255};
    struct Bad {
        const uint8_t* data;
        int width, stride;
        const char* what;
    };
    for (const Bad& b : {Bad{pixel, 2, 4, "rows shorter than the width"}, Bad{nullptr, 1, 4, "no pixels"},
                         Bad{pixel, 0, 4, "no width"}}) {
        int released = 0;
        EXPECT_TRUE(ConfTextures::lentFrame(b.data, b.width, 1, b.stride, [&] { ++released; }).isNull()) << b.what;
        EXPECT_EQ(released, 1) << b.what << ": given back at once";
    }
}

TEST_F(VideoAreaTest, AFrameToKeepIsACopyThatGivesTheLentOneBack)
{
    std::vector<uint8_t> bytes(16, 0x40);
    int lent = 0, released = 0;
    ConfTextures::of(*two).setSource([&](int64_t) {
        ++lent;
        return ConfTextures::lentFrame(bytes.data(), 2, 2, 8, [&] { ++released; });
    });
    const QImage kept = ConfTextures::of(*two).frame(5);
    EXPECT_EQ(lent, 1);
    EXPECT_EQ(released, 1) << "the texture is free for its next frame";
    ASSERT_EQ(kept.size(), QSize(2, 2));
    EXPECT_NE(kept.constBits(), bytes.data());
    EXPECT_EQ(kept.pixel(1, 1), 0xFF404040u);
}

TEST_F(VideoAreaTest, AnAreaGoneWhileItsWorkerDrawsTakesNoPicture)
{
    hold = true;
    auto area = std::make_unique<VideoArea>(*two, 100, QSizeF(320, 180), false);
    area->resize(400, 300);
    area->show();
    ConfTextures::of(*two).tellFrame(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workerReads.load() == 1; }, 10000));
    area.reset();
    release();
    // The worker's picture comes after the area went; nothing takes it.
    ConfTextures::of(*two).waitForWorkers();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(workerReads.load(), 1);
}

TEST_F(VideoAreaTest, AHandBackStillQueuedWhenTheTexturesGoIsDroppedWithThemAndNeverRuns)
{
    // What a worker hands back holds the UI module's code: queued to the application, it outlived
    // the module at quit and crashed the program there.
    const auto held = std::make_shared<int>(0);
    bool ran = false;
    {
        ConfTextures textures(*two);
        textures.prepare([&textures, &ran, held] { textures.toUi([&ran, held] { ran = true; }); });
        textures.waitForWorkers();
    }
    EXPECT_EQ(held.use_count(), 1) << "the queued hand-back went with the textures";
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace

} // namespace ConfTest
