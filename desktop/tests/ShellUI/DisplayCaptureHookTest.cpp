/*
 * Creates the shell's display capture through the application and follows its capture thread from
 * start to stop, checking that the process-wide pointers appear and vanish with their owners.
 */
#include "DesktopApplication.h"
#include "QVDesktopCaptureThread.h"
#include "TKE/DisplayCaptureService.h"
#include "WinDisplayCaptureService.h"

#include <gtest/gtest.h>

#include <memory>

// The program's display capture is the process-wide service, and its capture thread service starts
// and stops that service's capture thread.
TEST(DisplayCaptureHook, TheCaptureThreadIsTheDisplayCaptureServicesOwn)
{
    DesktopApplication app;
    // The capture service has to exist first: asked too early, the factory gives null.
    EXPECT_EQ(app.createCaptureThread(40), nullptr) << "no service yet";
    std::unique_ptr<TKE::Hooks::Service> capture = app.createDisplayCapture();
    auto* service = dynamic_cast<TKE::DisplayCaptureService*>(capture.get());
    EXPECT_NE(dynamic_cast<WinDisplayCaptureService*>(capture.get()), nullptr) << "the shell's form, with the border";
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(TKE::DisplayCaptureService::instance(), service);
    std::unique_ptr<TKE::Hooks::Service> thread = app.createCaptureThread(40);
    ASSERT_NE(thread, nullptr);
    // Creating the thread service starts nothing; the capture thread exists only between start()
    // and stop().
    EXPECT_EQ(service->captureThread(), nullptr);
    thread->start();
    ASSERT_NE(service->captureThread(), nullptr);
    EXPECT_EQ(QVCapture::QVDesktopCaptureThread::instance(), service->captureThread());
    thread->stop();
    EXPECT_EQ(service->captureThread(), nullptr);
    // The thread is stopped before this, while the service holding it still exists.
    capture.reset();
    EXPECT_EQ(TKE::DisplayCaptureService::instance(), nullptr);
}
