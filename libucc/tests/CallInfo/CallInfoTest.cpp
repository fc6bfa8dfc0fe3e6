// A chat's conference-call info: the call state sent and received as message user data, the
// conference details of the invitation's JSON, matching later invitations, and a log that never
// shows the call's secrets.
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Calls/MRXCallInfo.h"
#include "ZAZ/UI/Calls/NCPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::LogCapture;
using ZAZ::UI::MRXCallInfo;

namespace {

// Invitations built here from a name, a JSON text, an invite id and a message id feed MRXCallInfo,
// through its constructor or through update(), and the tests read back the fields it filled. Call
// states then travel two ways: updateUserCallState() hands outgoing text to the sender callback,
// and applyMUDText() takes incoming text and reports an accepted state to the plugin. A LogCapture
// is opened before the calls whose log lines are counted.
RefObj::Ptr<ZAZ::ConfInvite> invite(const char* name, const char* json, uint64_t inviteId, uint64_t messageId)
{
    auto i = makeRef<ZAZ::ConfInvite>();
    i->textOne = name;
    i->textTwo = json;
    i->confValueOne = inviteId;
    i->confValueTwo = messageId;
    return i;
}

class RecordingPlugin : public ZAZ::UI::NCPlugin {
public:
    // Reads announcedState during the callback, so the call info must have stored the new state
    // before it tells the plugin. Ignored texts show as missing entries.
    void onChatCallChanged(ZAZ::UI::AChat*, ZAZ::UI::ACallInfo* call) override
    {
        states.push_back(call->announcedState);
    }
    std::vector<int32_t> states;
};

struct Sent {
    uint64_t messageId;
    std::string text;
};

} // namespace

TEST(CallInfo, ConferenceDetailsWithTheirFallbacks)
{
    // The invitation is a temporary that the test lets go at the end of the statement, so whatever
    // the checks read, the call info has kept for itself.
    auto full = makeRef<MRXCallInfo>(invite("room-1", R"({"ciid":"C","mrx_id":"M","online_id":"O","access_code":"1",
        "pin":"2","token":"T","conf_did":"+1555","conf_sbc":"sbc.example"})",
                                            5, 6)
                                         .get());
    EXPECT_EQ(full->ciid, "C");
    EXPECT_EQ(full->mrxId, "M");
    EXPECT_EQ(full->onlineId, "O");
    EXPECT_EQ(full->accessCode, "1");
    EXPECT_EQ(full->pin, "2");
    EXPECT_EQ(full->token, "T");
    EXPECT_EQ(full->confDid, "+1555");
    EXPECT_EQ(full->confSbc, "sbc.example");
    EXPECT_TRUE(full->synced);

    // An empty access_code counts as missing and gives way to conf_ac, an absent pin to conf_pin,
    // and an absent ciid to the invitation's name.
    auto fallback =
        makeRef<MRXCallInfo>(invite("room-2", R"({"access_code":"","conf_ac":"77","conf_pin":"88"})", 5, 6).get());
    EXPECT_EQ(fallback->accessCode, "77");
    EXPECT_EQ(fallback->pin, "88");
    EXPECT_EQ(fallback->ciid, "room-2");

    // Without JSON a new call info stays unsynced even though both ids are set; only the
    // conference id is filled, from the name.
    auto bare = makeRef<MRXCallInfo>(invite("room-3", "", 5, 6).get());
    EXPECT_FALSE(bare->synced);
    EXPECT_EQ(bare->ciid, "room-3");
    EXPECT_FALSE(bare->isPlaced());
}

TEST(CallInfo, BadJsonIsLoggedWithoutItsSecrets)
{
    LogCapture log;
    // The text breaks off after a comma, so parsing fails although the pin stands complete before
    // that point: no field is taken from a broken text. The log gives its length, 31 bytes, in
    // place of its content.
    auto info = makeRef<MRXCallInfo>(invite("room", R"({"pin":"4321","token":"s3cr3t",)", 5, 6).get());
    EXPECT_EQ(info->pin, "");
    EXPECT_EQ(log.countContaining("Fail parse MRX JSON: [<31 bytes>]: "), 1u);
    EXPECT_EQ(log.countContaining("4321"), 0u);
    EXPECT_EQ(log.countContaining("s3cr3t"), 0u);
}

TEST(CallInfo, CallStateSentAsUserDataOfTheInvitationsMessage)
{
    LogCapture log;
    ZAZ::UI::AChat chat(ZAZ::UserChatID{});
    std::vector<Sent> sent;
    auto info = makeRef<MRXCallInfo>(invite("room", "", 5, 0).get());
    // The callback writes to sent by reference; sent is declared before info and so outlives it.
    info->setMUDSender([&](ZAZ::UI::AChat*, uint64_t id, const std::string& text) { sent.push_back({id, text}); });
    info->updateUserCallState(&chat); // state unknown
    info->callState = ZAZ::ConfInvite::Joined;
    info->updateUserCallState(&chat); // no message id yet
    EXPECT_TRUE(sent.empty());
    // Two calls but one line: the call with an unknown state ends without this message.
    EXPECT_EQ(log.countContaining("but message id is zero"), 1u);

    // Still unsynced, so the name "room" is enough to match although the invite id goes from 5 to
    // 9. The update brings message id 44 and keeps callState, which lets the next call send.
    ASSERT_TRUE(info->update(invite("room", "", 9, 44).get()));
    info->updateUserCallState(&chat);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].messageId, 44u);
    // Compared as plain text, so the order of the members and the space after the comma count too.
    EXPECT_EQ(sent[0].text, R"({"type":"call_state", "state":"JOINED"})");
    info->updateUserCallState(&chat); // joined is final
    EXPECT_EQ(sent.size(), 1u);
}

TEST(CallInfo, ReceivedStatesAndJoinedIsFinal)
{
    LogCapture log;
    ZAZ::UI::AChat chat(ZAZ::UserChatID{});
    RecordingPlugin plugin;
    auto info = makeRef<MRXCallInfo>(invite("room", "{}", 5, 6).get());
    // The plugin is passed as a plain pointer and is declared before info, so it is still there
    // when info goes.
    info->setPlugin(&plugin);
    info->applyMUDText(&chat, R"({"type":"typing","state":"LEAVE"})");
    info->applyMUDText(&chat, R"({"type":"call_state","state":"BOGUS"})");
    info->applyMUDText(&chat, "{broken");
    EXPECT_EQ(info->announcedState, 0);
    info->applyMUDText(&chat, R"({"type":"call_state","state":"JOINED"})");
    info->applyMUDText(&chat, R"({"type":"call_state","state":"LEAVE"})");
    EXPECT_EQ(info->announcedState, int32_t(ZAZ::ConfInvite::Joined));
    // One entry, Joined: neither the three unusable texts nor the LEAVE after it reached the
    // plugin.
    EXPECT_EQ(plugin.states, std::vector<int32_t>{2});
    EXPECT_EQ(log.countContaining("ignore MUD value for joined call"), 1u);
    EXPECT_EQ(log.countContaining("unknown MUD json"), 1u);
    EXPECT_EQ(log.countContaining("ZAZ::UI fail parse MUD [<7 bytes>]: "), 1u);
    // A new invitation message resets the exchanged state.
    ASSERT_TRUE(info->update(invite("room", "{}", 5, 7).get()));
    // The message id, 6 before and 7 now, is the only thing that differs between the two
    // invitations, so it alone causes the reset.
    EXPECT_EQ(info->announcedState, 0);
}

// A later invitation without JSON is read like any other: the empty text parses to no member, so
// the details of the invitation it replaces go and the conference id falls back to its name.
TEST(CallInfo, ALaterInvitationWithoutJsonClearsTheOldDetails)
{
    LogCapture log;
    // The access code comes from conf_ac here, so the update has to clear values taken from
    // fallback members as well.
    auto info = makeRef<MRXCallInfo>(invite("room", R"({"ciid":"C","pin":"1","token":"T","conf_ac":"9"})", 5, 6).get());
    EXPECT_TRUE(info->update(invite("room", "", 5, 7).get()));
    EXPECT_EQ(info->pin, "");
    EXPECT_EQ(info->token, "");
    EXPECT_EQ(info->accessCode, "");
    EXPECT_EQ(info->ciid, "room");
    // Unlike a call info constructed without JSON, one that was synced stays so.
    EXPECT_TRUE(info->synced);
    EXPECT_EQ(log.countContaining("Fail parse MRX JSON"), 0u);
}

TEST(CallInfo, LaterInvitationsMatchByIdOnceSyncedByNameBefore)
{
    LogCapture log;
    auto synced = makeRef<MRXCallInfo>(invite("room", R"({"pin":"1"})", 5, 6).get());
    // Once synced the name no longer counts: the same name with id 8 is refused, and another name
    // with id 5 is accepted.
    EXPECT_FALSE(synced->update(invite("room", "{}", 8, 6).get()));
    EXPECT_TRUE(synced->update(invite("other", R"({"pin":"2"})", 5, 6).get()));
    EXPECT_EQ(synced->pin, "2");

    // Unsynced, the name decides: "other" is refused, then "room" is accepted, bringing id 8 and
    // the synced state with it.
    auto unsynced = makeRef<MRXCallInfo>(invite("room", "", 0, 6).get());
    EXPECT_FALSE(unsynced->update(invite("other", "", 8, 6).get()));
    auto placed = invite("room", R"({"ciid":"X"})", 8, 6);
    placed->value = 33;
    EXPECT_TRUE(unsynced->update(placed.get()));
    EXPECT_TRUE(unsynced->synced);
    EXPECT_TRUE(unsynced->isPlaced());
    EXPECT_EQ(unsynced->ciid, "X");
    EXPECT_EQ(unsynced->inviteId(), 8u);
}
