#pragma once
// ConfRun: three real programs in one meeting. CallRun's two (A the demo account, B "Bob") and a
// third, C "Carol", each on a display, in a home and with a PulseAudio server of its own (A 1 kHz,
// B 1.5 kHz, C 2 kHz) and the synthetic camera; the three are in one roster group. A hosts a
// meeting from the home page, B and C join it through "Join meeting" and its lobby; the chat
// server puts every meeting leg into the host's room of the SBC's bridge.
#include "CallRunIntegration/CallRun.h"

#include "DevService/Chat/Roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ConfRun {

using ChatRun::AppSide;

class Run : public CallRun::Run {
public:
    static constexpr const char* kCarolPhone = "+12025550188";

    Run() : soundC("tk-conf-pulse-c", 2000.0), c(*this, "tk-conf-c")
    {
        carolId = webApi->createAccount(kCarolPhone, "Carol");
    }
    ~Run() { c.stop(); }

    // The three programs started with their sounds and cameras, signed in, their personas showing
    // their numbers, the three in one roster group.
    void signInAll()
    {
        ASSERT_TRUE(soundA.ready() && soundB.ready() && soundC.ready()) << "no PulseAudio server for the programs";
        startAll();
        ASSERT_FALSE(a.display.empty() || b.display.empty() || c.display.empty()) << "Xvfb gave no display";
        ASSERT_NO_FATAL_FAILURE(a.signInByQr(demoId, "e2e_conf_00_qr_a"));
        ASSERT_NO_FATAL_FAILURE(b.signInByQr(bobId, "e2e_conf_00_qr_b"));
        ASSERT_NO_FATAL_FAILURE(c.signInByQr(carolId, "e2e_conf_00_qr_c"));
        std::vector<DevService::Chat::User> users;
        for (auto [account, user] :
             {std::pair{demoId, &demoUser}, std::pair{bobId, &bobUser}, std::pair{carolId, &carolUser}}) {
            std::optional<DevService::Chat::User> u;
            ASSERT_TRUE(a.waitUntil([&] { return (u = chat->user("account:" + std::to_string(account))).has_value(); }))
                << a.log() << b.log() << c.log();
            *user = u->id;
            users.push_back(*u);
            ASSERT_TRUE(chat->waitSessions(*user, 1, std::chrono::milliseconds(30000)));
        }
        // Each profile lists the account's phone; the programs start again to read their own.
        for (const DevService::Chat::User& u : users) {
            DevService::Chat::UserExtras extras;
            extras.profile = R"({"phone_numbers":[{"country":"US","e164":")" + u.phone + R"(","global":")" + u.phone +
                             R"(","local":")" + u.phone + R"(","name":"Mobile"}]})";
            chat->profiles().update(u, extras);
        }
        for (AppSide* side : {&a, &b, &c}) side->stop();
        startAll();
        for (AppSide* side : {&a, &b, &c})
            ASSERT_TRUE(side->waitFor("flag_us")) << "the persona shows its number\n" << probes(*side);
        DevService::Chat::RosterGroup team;
        team.owner = demoUser;
        team.firstName = "Team";
        const uint64_t group = chat->roster().putGroup(team);
        for (uint64_t user : {demoUser, bobUser, carolUser}) chat->roster().addMember(group, user);
    }

    // side joins the meeting of the host named hostName from its home page: "Join meeting", the
    // host picked, "Join"; then asks to join in the conference window's lobby.
    void join(const AppSide& side, const std::string& hostName) const
    {
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.home"));
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("homeJoinMeeting"));
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("pickerSearch"));
        side.type(hostName);
        ASSERT_TRUE(side.waitForText("rowTitle", hostName)) << probes(side);
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("contactRow"));
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("joinButton"));
        const int lobby = waitWindowShowing(side, "lobbyAskToJoin");
        ASSERT_NE(lobby, 0) << probes(side) << side.log();
        ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("lobbyAskToJoin", lobby));
    }

    // The SBC's legs in a call, by room.
    size_t legsInRoomOf(size_t count) const
    {
        const auto legs = inCall();
        if (legs.size() != count) return 0;
        for (const auto& l : legs)
            if (l.room != legs[0].room) return 0;
        return legs.size();
    }

    // The controls of that name a side's window shows, top to bottom.
    static std::vector<ChatRun::Control> named(const AppSide& side, const std::string& name, int window)
    {
        std::vector<ChatRun::Control> out;
        for (const ChatRun::Control& ctl : side.controls(window))
            if (ctl.name == name) out.push_back(ctl);
        std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.y < y.y; });
        return out;
    }

    // The first control of side's window whose name is name and whose text holds text.
    static std::optional<ChatRun::Control> findWithText(const AppSide& side, const std::string& name,
                                                        const std::string& text, int window)
    {
        for (const ChatRun::Control& ctl : side.controls(window))
            if (ctl.name == name && ctl.text.find(text) != std::string::npos) return ctl;
        return std::nullopt;
    }
    static std::optional<ChatRun::Control> waitWithText(const AppSide& side, const std::string& name,
                                                        const std::string& text, int window)
    {
        std::optional<ChatRun::Control> found;
        side.waitUntil([&] { return (found = findWithText(side, name, text, window)).has_value(); },
                       CallRun::kCallWait);
        return found;
    }
    static void rightClick(const AppSide& side, const ChatRun::Control& ctl)
    {
        side.xdotool({"mousemove", std::to_string(ctl.x + ctl.w / 2), std::to_string(ctl.y + ctl.h / 2), "click", "3"});
    }

    void grabAll(const std::string& step) const
    {
        a.grab("e2e_conf_" + step + "_a");
        b.grab("e2e_conf_" + step + "_b");
        c.grab("e2e_conf_" + step + "_c");
    }

    CallRun::Sound soundC;
    AppSide c;
    int64_t carolId = 0;
    uint64_t carolUser = 0;

private:
    void startAll()
    {
        a.start({soundA.env(), "TK_TEST_CAMERA=1"});
        b.start({soundB.env(), "TK_TEST_CAMERA=1"});
        c.start({soundC.env(), "TK_TEST_CAMERA=1"});
    }
};

} // namespace ConfRun
