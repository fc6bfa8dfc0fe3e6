// The engine's link tasks reach the main window through the interface's application: a tel link
// opens the phone tab of window 1 and a user card link shows the card, each then showing the
// window. Its own group, so that its first window is window 1.
#include "UxTestSupport/UxTestApp.h"
#include "TKE/UI/OpenPhonetabWithNumber.h"
#include "TKE/SchemeHandler.h"
#include "TKE/UI/OpenUserCard.h"

#include <gtest/gtest.h>

using namespace UxTest;

namespace {

struct Seen {
    uint32_t code, requestId, senderId;
    std::string payload;
};
std::vector<Seen> g_seen;

void onRequest(uint32_t code, uint32_t requestId, uint32_t senderId, const char* payload, int32_t length)
{
    g_seen.push_back({code, requestId, senderId, std::string(payload, static_cast<size_t>(length))});
}

TEST(LinkRequests, PhoneTabAndUserCardRequestsReachWindowOneAndShowIt)
{
    TKE::Application::resetRunningForTests();
    TestApp app;
    ASSERT_NE(TKE::Hooks::MainWindow::instance(), nullptr);

    auto main = makeRef<TestWindow>();
    main->init();
    ASSERT_EQ(main->id(), 1u);
    main->setQueue(makeRef<TKD::UxQueue>(makeRef<TestChannel>()));
    const tkd_wnd_Link link{onRequest, nullptr, nullptr};
    tkd_wnd_setLink(1, &link);

    TKE::UI::OpenPhonetabWithNumber("+15550100").run();
    TKE::UI::OpenUserCard("4242").run();
    app.runMain();
    EXPECT_EQ(main->shows, 2);
    main->queue()->runAll();

    ASSERT_EQ(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0].code, 11u);
    EXPECT_EQ(g_seen[0].senderId, 1u);
    EXPECT_EQ(g_seen[0].requestId, 0u);
    EXPECT_EQ(g_seen[0].payload, "+15550100");
    EXPECT_EQ(g_seen[1].code, 3u);
    EXPECT_EQ(g_seen[1].payload, "4242");
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(g_seen[i].code, 0u);
        EXPECT_EQ(g_seen[i].payload, "show");
    }

    // A second start's command line goes to the link handler, then window 1 shows; an empty one
    // only shows it.
    auto handler = TKE::SchemeHandler::bindInstance();
    LogCapture::get().clear();
    app.onSecondInstance("tallik://tel:+15550100");
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "TKE:: SchemeHandler process command line [<22 bytes>] ..."));
    app.onSecondInstance("");
    EXPECT_EQ(LogCapture::get().count(Log::DBG, "TKE:: SchemeHandler process command line"), 1u);
    app.runMain();
    EXPECT_EQ(main->shows, 4);
    TKE::SchemeHandler::releaseInstance();
    main->destroy();
}

} // namespace
