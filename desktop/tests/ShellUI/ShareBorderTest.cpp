#include "BorderOnlyWindow.h"
#include "TestSupport/LogCapture.h"
#include "WinDisplayCaptureService.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct FakeCapture : DesktopCapture {
    Monitor monitor;
    int presenters = 0;
    std::vector<QWidget*> excluded;
    Monitor sharedMonitor() const override { return monitor; }
    void addPresenter() override { ++presenters; }
    void removePresenter() override { --presenters; }
    void excludeWindow(QWidget* w) override { excluded.push_back(w); }
    void includeWindow(QWidget* w) override { std::erase(excluded, w); }
};

} // namespace

TEST(ShareBorder, OnA144DpiMonitorTheAreaIsScaledAndOffsetByTheMonitorCorner)
{
    FakeCapture capture;
    capture.monitor = {QRect(1920, 0, 2880, 1620), 144, 144};
    WinDisplayCaptureService service(capture);
    service.startPresenting();
    BorderOnlyWindow* border = WinDisplayCaptureService::border();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->windowTitle().toStdString(), "Screen sharing window");
    EXPECT_EQ(border->geometry(), QRect(1920, 0, 2880, 1620));
    EXPECT_TRUE(border->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(border->windowFlags() & Qt::WindowStaysOnTopHint);

    service.showSharedArea(100, 50, 400, 300);
    EXPECT_EQ(border->geometry(), QRect(2070, 75, 600, 450));

    // A second start keeps the border.
    service.startPresenting();
    EXPECT_EQ(WinDisplayCaptureService::border(), border);
    service.stopPresenting();
    EXPECT_EQ(WinDisplayCaptureService::border(), nullptr);
}

TEST(ShareBorder, StoppingTwiceAndAnAreaWithoutABorderAreLogged)
{
    TestSupport::LogCapture log;
    FakeCapture capture;
    WinDisplayCaptureService service(capture);
    service.showSharedArea(0, 0, 10, 10);
    service.startPresenting();
    service.stopPresenting();
    service.stopPresenting();
    EXPECT_EQ(log.count("BorderOnlyWindow is NULL"), 1u);
    EXPECT_EQ(log.count("BorderOnlyWindow is NULL already"), 1u);
    EXPECT_EQ(capture.presenters, -1) << "each start and stop reaches the capture";
}

TEST(ShareBorder, TheBorderIsAThreePixelGreenRingAndTheRestIsMaskedOut)
{
    FakeCapture capture;
    capture.monitor = {QRect(0, 0, 200, 120), 96, 96};
    WinDisplayCaptureService service(capture);
    service.startPresenting();
    BorderOnlyWindow* border = WinDisplayCaptureService::border();
    ASSERT_NE(border, nullptr);
    const QImage image = border->grab().toImage();
    if (const char* dir = std::getenv("TK_SHOT_DIR")) image.save(QString(dir) + "/share-border.png");
    const QColor green(140, 211, 25);
    for (QPoint p : {QPoint(0, 0), QPoint(2, 60), QPoint(199, 119), QPoint(100, 1), QPoint(197, 60)})
        EXPECT_EQ(image.pixelColor(p), green) << p.x() << "," << p.y();
    const QRegion mask = border->mask();
    EXPECT_TRUE(mask.contains(QPoint(2, 2)));
    EXPECT_FALSE(mask.contains(QPoint(3, 3)));
    EXPECT_FALSE(mask.contains(QPoint(100, 60)));
    service.stopPresenting();
}
