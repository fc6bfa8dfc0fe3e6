// A window that its UI asks to hide over the channel is hidden on the main thread, and its UI then
// hears the show-hide request "hide".
#include "DesktopApplication.h"
#include "Log/Log.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/QtPump.h"
#include "WinWindow.h"
#include "WindowSupport/ShowHideHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::pumpQtUntil;

TEST(HideWindow, TheWindowHidesOnTheMainThreadAndItsUiHearsHide)
{
    DesktopApplication app;
    app.createCommandWindow();
    TKE::Application::resetRunningForTests();
    WindowSupport::ShowHideHost host;
    auto w = WinWindow::Ptr::adopt(new WinWindow(&host));
    w->init();
    w->setLink(tkd_wnd_Link{WindowSupport::onUiRequest, nullptr, nullptr});
    WindowSupport::uiRequests().clear();

    TestSupport::LogCapture log;
    ASSERT_TRUE(app.hideWindow(w->id()));
    EXPECT_TRUE(log.has(Log::EVT, "Hide window " + std::to_string(w->id()) + " ..."));
    EXPECT_TRUE(host.log.empty()) << "not inside the channel's call";
    ASSERT_TRUE(pumpQtUntil([&] { return !host.log.empty(); }));
    EXPECT_EQ(host.log, std::vector<std::string>{"hide"});
    w->queue()->runAll();
    EXPECT_EQ(WindowSupport::uiRequests(), std::vector<std::string>{"0 0 0 hide"});
    w->destroy();
}
