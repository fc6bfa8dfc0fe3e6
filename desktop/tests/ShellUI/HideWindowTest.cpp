// A window that its UI asks to hide over the channel is hidden on the main thread, and its UI then
// hears the show-hide request "hide".
#include "BridgedWindow.h"
#include "DesktopApplication.h"
#include "Log/Log.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/QtPump.h"
#include "TextureRegistrar.h"
#include "WinWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::pumpQtUntil;

namespace {

struct NoWindows : WinChannel::Windows {
    bool hideWindow(uint32_t) override { return false; }
    bool closeWindow(uint32_t) override { return false; }
    void createWindow(const std::string&, const std::string&) override {}
};

struct SecondaryHost : BridgedWindow {
    std::vector<std::string> log;
    NoWindows windows;
    bool isMainWindow() const override { return false; }
    WinChannel::Ptr openChannel(uint32_t windowId) override
    {
        return WinChannel::Ptr::adopt(new WinChannel(windowId, windows));
    }
    void Show() override { log.push_back("show"); }
    void Hide() override { log.push_back("hide"); }
    void MoveBy(int, int) override {}
    std::shared_ptr<TextureRegistrar> textures() const override { return nullptr; }
    void bridgeDetached(bool) override {}
};

std::vector<std::string> g_requests;

void onRequest(uint32_t code, uint32_t requestId, uint32_t senderId, const char* payload, int32_t length)
{
    g_requests.push_back(std::to_string(code) + " " + std::to_string(requestId) + " " + std::to_string(senderId) + " " +
                         std::string(payload, static_cast<size_t>(length)));
}

} // namespace

TEST(HideWindow, TheWindowHidesOnTheMainThreadAndItsUiHearsHide)
{
    DesktopApplication app;
    app.createCommandWindow();
    TKE::Application::resetRunningForTests();
    SecondaryHost host;
    auto w = WinWindow::Ptr::adopt(new WinWindow(&host));
    w->init();
    w->setLink(tkd_wnd_Link{onRequest, nullptr, nullptr});
    g_requests.clear();

    TestSupport::LogCapture log;
    ASSERT_TRUE(app.hideWindow(w->id()));
    EXPECT_TRUE(log.has(Log::EVT, "Hide window " + std::to_string(w->id()) + " ..."));
    EXPECT_TRUE(host.log.empty()) << "not inside the channel's call";
    ASSERT_TRUE(pumpQtUntil([&] { return !host.log.empty(); }));
    EXPECT_EQ(host.log, std::vector<std::string>{"hide"});
    w->queue()->runAll();
    EXPECT_EQ(g_requests, std::vector<std::string>{"0 0 0 hide"});
    w->destroy();
}
