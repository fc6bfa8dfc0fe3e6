/*
 * Checks the border window that marks a shared screen area: where it sits, what it paints, that
 * the capture leaves it out, and what is logged. Some tests set a monitor by hand in FakeCapture;
 * one runs the real ScreenDesktopCapture over a capture thread fed by a fake world. Either way
 * startPresenter makes the border, an area report moves it and stopPresenter removes it. The
 * border is reached through a static accessor, so a test that starts the presenter also stops it
 * before it ends.
 */
#include "BorderOnlyWindow.h"
#include "QVCaptureTest/FakeCapture.h"
#include "QVDesktopCaptureThread.h"
#include "ScreenDesktopCapture.h"
#include "TKE/Application.h"
#include "TestSupport/LogCapture.h"
#include "WinDisplayCaptureService.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct FakeCapture : DesktopCapture {
    Monitor monitor;
    std::vector<QWidget*> excluded;
    Monitor sharedMonitor() const override { return monitor; }
    void excludeWindow(QWidget* w) override { excluded.push_back(w); }
    void includeWindow(QWidget* w) override { std::erase(excluded, w); }
};

// The program's service over a capture front of fakes instead of the X server.
class FakeWorldService : public WinDisplayCaptureService {
public:
    // The world is held by reference and must outlive the service, so the test declares it first.
    FakeWorldService(DesktopCapture& capture, QVCaptureTest::FakeWorld& world)
        : WinDisplayCaptureService(capture), m_world(world)
    {}

protected:
    QVCapture::QVDesktopCaptureThread* createThread() override
    {
        return QVCapture::QVDesktopCaptureThread::create(nullptr, 5, QVCaptureTest::fakeCapture(m_world));
    }

private:
    QVCaptureTest::FakeWorld& m_world;
};

// Exclusion is kept by native window id, not by widget pointer. The shared items are read under
// the capture lock because the capture thread works with them too.
bool excludedFromCapture(QVCapture::QVDesktopCapture* capture, QWidget* window)
{
    std::lock_guard<std::recursive_mutex> guard(capture->captureLock());
    return capture->sharedItems()->excludedWindows().count(static_cast<unsigned long>(window->winId())) == 1;
}

} // namespace

TEST(ShareBorder, TheBorderCoversTheCapturedMonitorAndStaysOutOfThePicture)
{
    QVCaptureTest::FakeWorld world;
    world.monitors = {QVCaptureTest::monitor(1, 0, 1920), QVCaptureTest::monitor(2, 1920, 1280, 144)};
    ScreenDesktopCapture capture;
    FakeWorldService service(capture, world);
    TKE::Application::setRunningForTests(true);
    service.startCaptureThread();
    QVCapture::QVDesktopCapture* front = service.captureThread()->capture();
    // The number is an index from 0: 1 picks the second entry, at x 1920, not the monitor built
    // with 1 as its first argument.
    front->mainConfig()->setMonitor(1);

    service.startPresenter();
    BorderOnlyWindow* border = WinDisplayCaptureService::border();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->geometry(), QRect(1920, 0, 1280, 1080));
    EXPECT_TRUE(excludedFromCapture(front, border));
    // The capture scales to 96 dpi, so the presented area is in 1/96 inch of the 144 dpi monitor.
    service.onPresentedArea(100, 50, 400, 300);
    // 144 / 96 = 1.5, so x = 1920 + 100 * 1.5 = 2070, y = 50 * 1.5 = 75, and the size 400 x 300
    // becomes 600 x 450.
    EXPECT_EQ(border->geometry(), QRect(2070, 75, 600, 450));

    service.stopPresenter();
    EXPECT_EQ(WinDisplayCaptureService::border(), nullptr);
    {
        // The inner scope releases the lock before the thread is stopped; a stop that waits for a
        // thread wanting this lock would never return.
        std::lock_guard<std::recursive_mutex> guard(front->captureLock());
        EXPECT_TRUE(front->sharedItems()->excludedWindows().empty());
    }
    service.stopCaptureThread();
    TKE::Application::resetRunningForTests();
}

TEST(ShareBorder, WithoutACaptureThePrimaryScreenStandsIn)
{
    // A provider that returns null means no capture is there to ask. The size depends on the test
    // machine, so the rectangle is only required not to be empty.
    ScreenDesktopCapture capture([] { return nullptr; });
    const DesktopCapture::Monitor m = capture.sharedMonitor();
    EXPECT_EQ(m.dpiX, 96);
    EXPECT_FALSE(m.rect.isEmpty());
}

TEST(ShareBorder, OnA144DpiMonitorTheAreaIsScaledAndOffsetByTheMonitorCorner)
{
    FakeCapture capture;
    capture.monitor = {QRect(1920, 0, 2880, 1620), 144, 144};
    WinDisplayCaptureService service(capture);
    service.startPresenter();
    BorderOnlyWindow* border = WinDisplayCaptureService::border();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->windowTitle().toStdString(), "Screen sharing window");
    // Until an area is reported the border surrounds the whole monitor.
    EXPECT_EQ(border->geometry(), QRect(1920, 0, 2880, 1620));
    EXPECT_TRUE(border->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(border->windowFlags() & Qt::WindowStaysOnTopHint);

    service.showSharedArea(100, 50, 400, 300);
    EXPECT_EQ(border->geometry(), QRect(2070, 75, 600, 450));

    // A second start keeps the border.
    service.startPresenter();
    EXPECT_EQ(WinDisplayCaptureService::border(), border);
    service.stopPresenter();
    EXPECT_EQ(WinDisplayCaptureService::border(), nullptr);
}

TEST(ShareBorder, StoppingTwiceAndAnAreaWithoutABorderAreLogged)
{
    TestSupport::LogCapture log;
    FakeCapture capture;
    WinDisplayCaptureService service(capture);
    service.showSharedArea(0, 0, 10, 10);
    service.startPresenter();
    service.stopPresenter();
    service.stopPresenter();
    // This text is also the start of the next one, so both counts can be 1 only if whole messages
    // are compared: one for the early area, one for the repeated stop.
    EXPECT_EQ(log.count("BorderOnlyWindow is NULL"), 1u);
    EXPECT_EQ(log.count("BorderOnlyWindow is NULL already"), 1u);
}

TEST(ShareBorder, TheBorderIsAThreePixelGreenRingAndTheRestIsMaskedOut)
{
    FakeCapture capture;
    capture.monitor = {QRect(0, 0, 200, 120), 96, 96};
    WinDisplayCaptureService service(capture);
    service.startPresenter();
    BorderOnlyWindow* border = WinDisplayCaptureService::border();
    ASSERT_NE(border, nullptr);
    const QImage image = border->grab().toImage();
    if (const char* dir = std::getenv("TK_SHOT_DIR")) image.save(QString(dir) + "/share-border.png");
    const QColor green(140, 211, 25);
    // On 200 x 120 pixels the last column is 199 and the last row 119, so the right side of the
    // ring covers x 197 to 199 and the left side 0 to 2.
    for (QPoint p : {QPoint(0, 0), QPoint(2, 60), QPoint(199, 119), QPoint(100, 1), QPoint(197, 60)})
        EXPECT_EQ(image.pixelColor(p), green) << p.x() << "," << p.y();
    const QRegion mask = border->mask();
    // Pixel 2 is the last of the ring and 3 the first inside it, which pins the width from both
    // sides.
    EXPECT_TRUE(mask.contains(QPoint(2, 2)));
    EXPECT_FALSE(mask.contains(QPoint(3, 3)));
    EXPECT_FALSE(mask.contains(QPoint(100, 60)));
    service.stopPresenter();
}
