#include "ConfFixture.h"
#include "Tallik/Conf/VideoArea.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>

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

} // namespace

} // namespace ConfTest
