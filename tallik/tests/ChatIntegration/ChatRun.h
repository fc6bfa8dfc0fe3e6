#pragma once
// ChatRun: two real programs (A and B, each on an Xvfb display and in a home folder of its own)
// against one devservice held by the test. A is the service's demo account, B an account "Bob";
// both are members of one roster group, so each finds the other among its contacts. The probe's
// history rows ("historyRow.<ts>") and list rows ("<view>.row<n>") come from UiProbeRows.
#include "SignInIntegration/AppRun.h"

#include "DevService/Chat/Control.h"
#include "DevService/Chat/Roster.h"
#include "DevService/Chat/Wire.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/Key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace ChatRun {

using SignInRun::AppSide;
using SignInRun::Control;

// A shown history row: its message's time stamp, flags, screen place and text.
struct Row {
    uint64_t ts = 0;
    int flags = 0;
    int x = 0, y = 0, w = 0, h = 0;
    std::string text;
};

// The history rows a side shows now, top to bottom.
inline std::vector<Row> historyRows(const AppSide& side)
{
    std::vector<Row> out;
    for (const Control& c : side.controls()) {
        if (c.name.rfind("historyRow.", 0) != 0) continue;
        Row r;
        r.ts = std::stoull(c.name.substr(11));
        r.x = c.x, r.y = c.y, r.w = c.w, r.h = c.h;
        const size_t space = c.text.find(' ');
        r.flags = std::stoi(c.text.substr(1, space == std::string::npos ? std::string::npos : space - 1));
        r.text = space == std::string::npos ? std::string() : c.text.substr(space + 1);
        out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
    return out;
}

// The y of each shown row by time stamp.
inline std::map<uint64_t, int> rowPlaces(const AppSide& side)
{
    std::map<uint64_t, int> out;
    for (const Row& r : historyRows(side)) out[r.ts] = r.y;
    return out;
}

// A stored message as read back from its entries.
inline UCP::ChatMessageInfo infoOf(const DevService::Chat::Message& message)
{
    UCP::ChatMessageInfo info;
    UCP::PKT::KVCursor cur(reinterpret_cast<const uint8_t*>(message.entries.data()),
                           static_cast<uint32_t>(message.entries.size()));
    info.readEntries(cur, false);
    return info;
}

// The mention records of entry 105: user id, UTF-8 byte start and length.
inline std::vector<DevService::Chat::Injection::Mention> mentionsOf(const UCP::ChatMessageInfo& info)
{
    std::vector<DevService::Chat::Injection::Mention> out;
    const auto le = [&](size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(info.list16[at + i])) << (8 * i);
        return v;
    };
    for (size_t at = 0; at + 16 <= info.list16.size(); at += 16)
        out.push_back({le(at, 8), uint32_t(le(at + 8, 4)), uint32_t(le(at + 12, 4))});
    return out;
}

// A message of sender to recipient in their private chat, for the service to post or seed.
inline DevService::Chat::Injection injection(uint64_t sender, uint64_t recipient, std::string text)
{
    DevService::Chat::Injection in;
    in.sender = sender;
    in.recipient = recipient;
    in.text = std::move(text);
    return in;
}

class Run : public DesktopTest::LocalService {
public:
    Run() : LocalService("tk-chat-service"), a(*this, "tk-chat-a"), b(*this, "tk-chat-b")
    {
        demoId = webApi->demoSubscriptionId();
        bobId = webApi->createAccount(kBobPhone, "Bob");
    }
    ~Run()
    {
        a.stop();
        b.stop();
    }

    // Both programs started and signed in, their chat sessions up, the two in one roster group.
    void signInBoth()
    {
        a.start();
        b.start();
        ASSERT_FALSE(a.display.empty() || b.display.empty()) << "Xvfb gave no display";
        ASSERT_NO_FATAL_FAILURE(a.signInByQr(demoId, "e2e_chat_00_qr_a"));
        ASSERT_NO_FATAL_FAILURE(b.signInByQr(bobId, "e2e_chat_00_qr_b"));
        // Each account's chat user is made at its first chat login.
        for (auto [account, user] : {std::pair{demoId, &demoUser}, std::pair{bobId, &bobUser}}) {
            std::optional<DevService::Chat::User> u;
            ASSERT_TRUE(a.waitUntil([&] { return (u = chat->user("account:" + std::to_string(account))).has_value(); }))
                << a.log() << b.log();
            *user = u->id;
            ASSERT_TRUE(chat->waitSessions(*user, 1, std::chrono::milliseconds(30000)));
        }
        DevService::Chat::RosterGroup team;
        team.owner = demoUser;
        team.firstName = "Team";
        const uint64_t group = chat->roster().putGroup(team);
        chat->roster().addMember(group, demoUser);
        chat->roster().addMember(group, bobUser);
    }
    UCP::ChatID privateChat() const { return DevService::Chat::Module::privateChatId(demoUser, bobUser); }

    // Both screens to <build>/grabs/e2e_chat_<step>_a.png and _b.png.
    void grabBoth(const std::string& step) const
    {
        a.grab("e2e_chat_" + step + "_a");
        b.grab("e2e_chat_" + step + "_b");
    }

    // The message counts asked for by the history requests recorded since recordPackets.
    std::vector<uint32_t> historyQuantities() const
    {
        std::vector<uint32_t> out;
        for (const DevService::Chat::Received& r : chat->received()) {
            if (r.type != UCP::PKT::HistoryRequest::kType) continue;
            auto p = DevService::Chat::Wire::readKV(r.bytes, UCP::PKT::HistoryRequest::kFixedSize);
            for (UCP::PKT::KVCursor cur(*p); cur.hasEntry(); cur.next())
                if (cur.id() == UCP::Key::Quantity) out.push_back(cur.getU32());
        }
        return out;
    }

    static constexpr const char* kBobPhone = "+12025550177";
    int64_t demoId = 0, bobId = 0;      // the accounts (subscriptions)
    uint64_t demoUser = 0, bobUser = 0; // their chat users
    AppSide a, b;
};

} // namespace ChatRun
