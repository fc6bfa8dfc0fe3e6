// A UI's path through the C interface, calling only exports against the local service: the
// session starts and its client becomes ready; the client's own user and a private chat; the
// subscriptions and device sessions; a web request of the UI on the same queue; presence; and
// after tkd_us_stop nothing reaches the UI.
#include "UxDriverSupport/DriverFixture.h"

using namespace UxDriver;

namespace {

void onRequestDone(int32_t refId)
{
    Journal::get().add("request done " + std::to_string(refId));
}

void onRequestFailed(int32_t refId, int32_t type, int32_t code, tkd_EString description, tkd_EString)
{
    Journal::get().add("request failed " + std::to_string(refId) + " " + std::to_string(type) + " " +
                       std::to_string(code) + " " + str(description));
}

class Driver : public DriverFixture {};

TEST_F(Driver, SessionStartClientReadyPrivateChatListsRequestAndNothingAfterStop)
{
    ASSERT_TRUE(startSession()) << "session start → client ready";
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_zaz_cli_isReady(client()); }), 1);
    const uint64_t me = onUiValue<uint64_t>([&] { return tkd_zaz_cli_myUID(client()); });
    EXPECT_NE(me, 0u);

    // A private chat with bob, as the UI opens it from a contact.
    ASSERT_NE(bob.id, 0u);
    tkd_zaz_chat* withBob = onUiValue<tkd_zaz_chat*>([&] { return tkd_zaz_cli_privateChat(client(), me, bob.id); });
    ASSERT_NE(withBob, nullptr);
    EXPECT_EQ(onUiValue<uint64_t>([&] { return tkd_zaz_chat_peerUID(withBob); }), bob.id);
    EXPECT_EQ(onUiValue<uint64_t>([&] { return tkd_zaz_chat_myUID(withBob); }), me);

    // The account's subscriptions (the UI refreshes the main one) and this desk's device session.
    onUi([&] { tkd_sl_refreshSubscription(subscriptions, demo()); });
    ASSERT_TRUE(waitLine("subscription " + std::to_string(demo())));
    EXPECT_EQ(onUiValue<std::string>([&] { return str(tkd_sl_at(subscriptions, 0).firstName); }), "Demo");
    ASSERT_TRUE(waitLine("sessions changed"));
    Str desk("ux-desk-1");
    EXPECT_GE(onUiValue<int32_t>([&] { return tkd_dsl_findDevicePos(deviceSessions, desk.h()); }), 0);

    // A web request of the UI: the profile, applied to the session's list.
    // Window 1 lives for the whole program: its handle is kept, not destroyed.
    tkd_window* mainWindow = onUiValue<tkd_window*>([] { return tkd_getWindow(1); });
    tkd_rest* request = onUiValue<tkd_rest*>([&] { return tkd_rest_spu_create(tkd_getQueue(mainWindow), demo()); });
    ASSERT_NE(request, nullptr);
    const tkd_rest_Link link{-1, onRequestDone, onRequestFailed};
    Str first("Dee"), last("User"), bio("Demo account"), email(""), avatar("");
    onUi([&] {
        tkd_rest_setLink(request, &link);
        tkd_rest_setRefId(request, 5);
        tkd_rest_subr_swapInfo(request, first.h(), last.h(), bio.h(), email.h(), avatar.h(), 0);
        tkd_rest_subr_setSubscriptionList(request, subscriptions);
        tkd_rest_spu_start(request);
    });
    ASSERT_TRUE(waitLine("request done 5"));
    // The list takes the answer in a task of its own queue.
    EXPECT_TRUE(waitFor([&] {
        return onUiValue<std::string>([&] { return str(tkd_sl_at(subscriptions, 0).firstName); }) == "Dee";
    }));
    onUi([&] { tkd_rest_destroy(request); });

    // Presence.
    onUi([&] { tkd_us_setOnlineStatus(session, 3); });
    EXPECT_EQ(onUiValue<int32_t>([&] { return tkd_us_manualOnlineStatus(session); }), 3);

    // Stop: the client goes with the session and nothing reaches the UI afterwards. The journal is
    // emptied in the UI task that stops the session: what came before the stop (a late subscription
    // update, say) is not "afterwards".
    stopSession([] { Journal::get().clear(); });
    onUi([] {});
    const std::vector<std::string> after = Journal::get().lines();
    EXPECT_TRUE(after.empty()) << after.front();
    EXPECT_EQ(Journal::get().offThread(), 0) << "every callback ran on window 1's UI thread";
}

} // namespace
