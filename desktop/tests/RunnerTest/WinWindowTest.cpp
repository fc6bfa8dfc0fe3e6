/*
 * Checks how a window object passes native calls to the host it was built with, and when it stops
 * doing so. The host records what is asked of it in one list of strings, and most tests compare
 * that list whole, so a call too many or out of order fails them too. Each test declares the host
 * before the window, so the host outlives the test's pointer to the window.
 */
#include "BridgedWindow.h"
#include "TestSupport/LogCapture.h"
#include "Utils/Format.h"
#include "TextureRegistrar.h"
#include "WinTexture.h"
#include "WinWindow.h"
#include "WindowSupport/ShowHideHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using WindowSupport::NoWindows;

// A secondary window's host that logs what its bridge asks.
struct LoggingHost : BridgedWindow {
    std::vector<std::string> log;
    NoWindows windows;
    std::shared_ptr<TextureRegistrar> registrar =
        std::make_shared<TextureRegistrar>([](int64_t) {}, [](std::function<void()>) {});

    bool isMainWindow() const override { return false; }
    WinChannel::Ptr openChannel(uint32_t windowId) override
    {
        log.push_back("channel " + std::to_string(windowId));
        return WinChannel::Ptr::adopt(new WinChannel(windowId, windows));
    }
    void Show() override { log.push_back("show"); }
    void Hide() override { log.push_back("hide"); }
    void MoveBy(int dx, int dy) override { log.push_back("move " + std::to_string(dx) + "," + std::to_string(dy)); }
    std::shared_ptr<TextureRegistrar> textures() const override { return registrar; }
    void bridgeDetached(bool closed) override { log.push_back(closed ? "detached closed" : "detached"); }
};

// The first using makes registerTexture callable from a test whatever access the base gives it;
// the second takes over the base's constructors.
struct OpenTexture : WinTexture {
    using WinTexture::registerTexture;
    using WinTexture::WinTexture;
};

} // namespace

TEST(WinWindow, ASecondaryWindowRegistersWithAChannelOfItsOwnAndItsQueueOverIt)
{
    LoggingHost host;
    auto w = WinWindow::Ptr::adopt(new WinWindow(&host));
    w->init();
    // Exactly one entry: init() opens one channel, under the window's own id. A window with id 2
    // gives {"channel 2"}.
    EXPECT_EQ(host.log, std::vector<std::string>{"channel " + std::to_string(w->id())});
    ASSERT_NE(w->channel(), nullptr);
    EXPECT_EQ(w->channel()->windowId(), w->id());
    EXPECT_TRUE(w->queue());
    EXPECT_EQ(WinWindow::find(w->id()).get(), w.get());
    w->destroy();
    // w still holds the object here, so the lookup has to follow destroy(), not the object's end.
    EXPECT_EQ(WinWindow::find(w->id()), nullptr);
}

TEST(WinWindow, NativeOperationsGoToTheHostUntilTheBridgeIsDestroyedOnce)
{
    LoggingHost host;
    auto w = WinWindow::Ptr::adopt(new WinWindow(&host));
    w->show();
    w->hide();
    w->move(3, -4);
    w->main_bringToFront();
    w->destroy();
    w->destroy();
    w->show();
    w->move(1, 1);
    // The second "show" comes from main_bringToFront(). The second destroy() and the calls after
    // it add nothing, and no channel is listed because init() was not called.
    EXPECT_EQ(host.log, (std::vector<std::string>{"show", "hide", "move 3,-4", "show", "detached"}));
    EXPECT_EQ(w->host(), nullptr);
}

TEST(WinWindow, AClosedNativeWindowDetachesItsBridgeWithoutAnotherDestroy)
{
    TestSupport::LogCapture log;
    LoggingHost host;
    auto w = WinWindow::Ptr::adopt(new WinWindow(&host));
    const std::string self = Utils::format("WinWindow[%p]", static_cast<void*>(w.get()));
    w->onWindowClosed();
    // The close runs the bridge's destroy: both lines, then the second destroy's refusal.
    EXPECT_TRUE(log.has(Log::MA1, self + "::onWindowClosed()"));
    EXPECT_TRUE(log.has(Log::MA1, self + "::destroy()"));
    // Asked before the explicit destroy() below, so the same line found later can come from that
    // call alone.
    EXPECT_FALSE(log.has(Log::PNC, self + " " + std::to_string(w->id()) + " already destroyed"));
    w->destroy();
    EXPECT_TRUE(log.has(Log::PNC, self + " " + std::to_string(w->id()) + " already destroyed"));
    w->onWindowClosed();
    EXPECT_EQ(host.log, std::vector<std::string>{"detached closed"});
}

TEST(WinWindow, ItsTexturesRegisterWithTheHostsRegistrarWhileItHasAHost)
{
    LoggingHost host;
    auto w = WinWindow::Ptr::adopt(new WinWindow(&host));
    // Asks the window at each call, so this one source yields a registrar before destroy() and
    // null after it.
    const WinTexture::RegistrarSource source = [w] { return w->textureRegistrar(); };
    auto t = RefObj::Ptr<OpenTexture>::adopt(new OpenTexture(source));
    EXPECT_EQ(t->registerTexture(), 1);
    EXPECT_EQ(host.registrar->size(), 1u);
    // Without a host, nowhere to register.
    w->destroy();
    EXPECT_EQ(w->textureRegistrar(), nullptr);
    auto orphan = RefObj::Ptr<OpenTexture>::adopt(new OpenTexture(source));
    EXPECT_EQ(orphan->registerTexture(), 0);
}
