// A call client against devservice's session border controller on loopback: hello → welcome,
// invite → 180 → 200, the conference's RT text, the notice queue, reconnect with resend, redirect,
// 491 retry, hold re-offer and hang-up. The media side is the fake parameter sets and dispatcher.
#include "../../../voip/tests/Common/ServiceFixture.h"
#include "SbcDial.h"
#include "ASIO/ClientConnection.h"
#include "DevService/Sbc/Server.h"
#include "MTE/RTFilterPlugin.h"
#include "RTFilter.h"
#include "RTParser.h"
#include "SBCInfo.h"
#include "SessionController.h"
#include "../../testsupport/TestSupport/DevWebApi.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Tinyproxy.h"
#include "TestSupport/TempDir.h"
#include "VoIPService.h"
#include "VoIPSession.h"
#include "SIPEngine.h"
#include "WSCDebugPlugin.h"
#include "WSChannel.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using voiptest::pumpUntil;
using voiptest::RecordingClient;

// The servers below live as long as the process (never freed, their threads may run to the end);
// their folder is a static of its own, removed at exit.
TestSupport::TempDir& peersDir()
{
    // Built on the first call, which comes from Peers' own dir member, so the folder exists before
    // a server is given its path.
    static TestSupport::TempDir dir{"tk-sbc"};
    return dir;
}

// One set of servers serves each test of this fixture in the process. Counters such as
// refusedHellos() and the list of upgrade targets therefore carry over from earlier tests, which
// is why the tests compare with a value taken beforehand or look for their own sid.
struct Peers {
    TestSupport::TempDir& dir = peersDir();
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    std::unique_ptr<DevService::Sbc::Server> sbc;
    DevService::WebApi::Module::Tokens tokens;
    // What startQuietWebApi returned; SetUp asserts it before each test.
    bool trusted = false;
    // Live calls' dial strings and keys, as the chat server's phone calls answer them.
    std::mutex lineLock;
    // Dial string to key. Tests add entries while the SBC is already running, so they and the
    // callbacks below both take lineLock.
    std::map<std::string, std::string> callLines;
    // Who a call leg is, by its dial string and own number.
    std::map<std::pair<std::string, std::string>, DevService::Sbc::Settings::LegMember> callMembers;
    // The rooms' chats, as the meetings' chats answer them.
    std::map<std::string, std::string> roomChats;

    // The web API comes first because the SBC is built on the same DevService::Server, and the
    // settings are filled before the SBC is constructed from them.
    Peers()
    {
        trusted = TestSupport::startQuietWebApi(server, webApi, dir.path);
        DevService::Sbc::Settings s;
        // This URL and the STUN address below are handed on to the client:
        // HelloWelcomeInviteRingingConnected expects exactly these strings in the client's SBC
        // info.
        s.gatewayUrl = "ws://127.0.0.1:1/";
        s.stunAddress = "127.0.0.1:3478";
        // A dial string without an entry is refused just like a wrong key: with only room77_123456
        // entered, its key presented for room77_654321 finds nothing and gives false.
        s.callLine = [this](const std::string& dialString, const std::string& key) {
            std::lock_guard<std::mutex> g(lineLock);
            auto it = callLines.find(dialString);
            return it != callLines.end() && it->second == key;
        };
        // The lookup goes by dial string and number; the key passed between them is not used. A
        // leg without an entry gets a default LegMember, which shows in its join line as user id 0
        // and no member id field.
        s.callMember = [this](const std::string& dialString, const std::string&, const std::string& number) {
            std::lock_guard<std::mutex> g(lineLock);
            auto it = callMembers.find({dialString, number});
            return it == callMembers.end() ? DevService::Sbc::Settings::LegMember{} : it->second;
        };
        // A room without an entry gives an empty string, and its members are then told of no chat.
        s.roomChat = [this](const std::string& room) {
            std::lock_guard<std::mutex> g(lineLock);
            auto it = roomChats.find(room);
            return it == roomChats.end() ? std::string() : it->second;
        };
        sbc = std::make_unique<DevService::Sbc::Server>(*server, s);
        // One subscription and token shared by the clients that line() describes, so several
        // members of a room can have the same user number; tests tell them apart by session id.
        tokens = webApi->issueTokens(webApi->demoSubscriptionId(), "sbc-test");
    }
};

Peers& peers()
{
    // A function-local static is initialised once, on the first call, even with several threads.
    // Only the pointer is static, so no destructor of Peers runs at exit.
    static Peers* p = new Peers();
    return *p;
}

class SbcCall : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
    // servers that did not start.
    void SetUp() override
    {
        voiptest::serviceLoop();
        ASSERT_TRUE(peers().trusted);
    }
    // A valid login for a new call. Tests that need a refusal or a takeover change single fields
    // of the result, so whatever then differs in the outcome comes from that field.
    qv::VoIPClient::LineInfo line(const std::string& room, bool tls = false)
    {
        qv::VoIPClient::LineInfo li;
        li.sbcUrl = tls ? sbc().tlsUrl() : sbc().url();
        li.toNumber = room;
        li.userName = "Ann";
        li.userNumber = std::to_string(peers().tokens.subscriptionId);
        li.userToken = peers().tokens.wsToken;
        return li;
    }
    // Returns as soon as the call is started, not when it is connected. The test has to pump until
    // reached(4) before it relies on a session id or sends anything. The media are added before
    // startCall so that the first offer has them.
    std::unique_ptr<RecordingClient> call(const std::string& room, bool tls = false)
    {
        auto c = std::make_unique<RecordingClient>();
        c->addMedia({{1, qv::MediaState{1, 0, 9}}});
        c->startCall(line(room, tls), "test");
        return c;
    }
    static DevService::Sbc::Server& sbc() { return *peers().sbc; }
    // Gives 0 as long as the client has not been welcomed, so it can be polled. The SBC info is
    // shared with the signalling side and is read under its lock; the caller gets a copy.
    uint32_t sidOf(RecordingClient& c)
    {
        auto info = c.session()->sbcInfo();
        Utils::MutexLock g(info->lock);
        return info->sid;
    }
    // Compares whole lines, not parts of them. The view keeps a limited number of lines and cuts
    // long ones, so this suits short lines sent recently.
    static bool hasLine(const DevService::Sbc::SessionView& v, const std::string& l)
    {
        return std::find(v.rtLines.begin(), v.rtLines.end(), l) != v.rtLines.end();
    }
    // Waits for the end of the call before the client is destroyed, and leaves c empty. The ASSERT
    // returns from this helper only: when the call does not end, the test goes on with c still
    // set.
    void hangUp(std::unique_ptr<RecordingClient>& c)
    {
        c->terminateCall(-1);
        ASSERT_TRUE(pumpUntil([&] { return c->reached(7); }));
        c.reset();
    }
};

TEST_F(SbcCall, HelloWelcomeInviteRingingConnected)
{
    auto c = call("500");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    // 1 set up, 2 ringing (180), 4 connected (200), in this order.
    std::vector<int32_t> seen;
    // Other states are left out, but repeats are kept: a second 1, 2 or 4 would make the
    // comparison fail too.
    for (int32_t s : c->states)
        if (s == 1 || s == 2 || s == 4) seen.push_back(s);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 4}));
    const uint32_t sid = sidOf(*c);
    ASSERT_NE(sid, 0u);
    const auto v = sbc().session(sid);
    EXPECT_TRUE(v.inCall);
    // The conference id fits in 28 bits and is also what the client gives as its session id. It is
    // the id that the NOTIFY lines of the room use, whereas the sid names the link to the SBC.
    EXPECT_LT(v.conferenceId, 1u << 28);
    EXPECT_EQ(c->getSessionId(), v.conferenceId);
    EXPECT_EQ(v.userNumber, std::to_string(peers().tokens.subscriptionId));
    // Two offered suites, one answered: the first offered one, with the SBC's own key.
    EXPECT_NE(v.lastOffer.find("a=crypto:2 AES_CM_128_HMAC_SHA1_80"), std::string::npos);
    EXPECT_NE(v.lastOffer.find("a=crypto:3 AES_CM_128_HMAC_SHA1_32"), std::string::npos);
    EXPECT_NE(v.lastAnswer.find("a=crypto:2 AES_CM_128_HMAC_SHA1_80 inline:"), std::string::npos);
    EXPECT_EQ(v.lastAnswer.find("a=crypto:3"), std::string::npos);
    // The client's own key from the offer must not come back in the answer.
    EXPECT_EQ(v.lastAnswer.find(voiptest::FakeMediaFactory::kKey80), std::string::npos);
    {
        auto info = c->session()->sbcInfo();
        // The block ends before hangUp so that the lock is not held while the call is being torn
        // down.
        Utils::MutexLock g(info->lock);
        EXPECT_NE(info->key, 0u);
        EXPECT_NE(info->mediaKey, 0u);
        EXPECT_EQ(info->gatewayUrl, "ws://127.0.0.1:1/");
        EXPECT_EQ(info->stunServer, "127.0.0.1:3478");
        EXPECT_EQ(info->localIPv4, "7F000001");
    }
    hangUp(c);
    // The SBC still has a view of the session after the call ended. The sid had to be read
    // earlier, because hangUp destroyed the client.
    EXPECT_EQ(sbc().session(sid).stopReason, "bye");
}

TEST_F(SbcCall, WrongTokenIsRefused)
{
    auto c = std::make_unique<RecordingClient>();
    auto li = line("501");
    li.userToken = "not-the-token";
    // The counter covers the whole process, so only its increase says something about this call.
    const uint32_t before = sbc().refusedHellos();
    c->startCall(li, "test");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(7); }));
    EXPECT_FALSE(c->reached(4));
    EXPECT_EQ(sbc().refusedHellos(), before + 1);
}

// A name with a line break would end the NOTIFY-JOIN the room reads and add lines of the joiner's
// own (here a drop of the host): such a hello is refused and the room hears nothing of it.
TEST_F(SbcCall, ANameWithControlCharactersIsRefusedAndForgesNoLines)
{
    // The first member of the room, and so its host, whose id the first forged name tries to drop.
    // It stays connected as the witness of what the room hears.
    auto a = call("519");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); }));
    const std::string ida = std::to_string(a->getSessionId());
    const uint32_t before = sbc().refusedHellos();
    // A line feed, a carriage return and an escape character. The braced list needs one element
    // type, hence the explicit std::string around the literals; the hex escape \x1b ends at the
    // bracket, which is no hex digit.
    for (const std::string name : {"Eve\nNOTIFY-DROP " + ida, std::string("Eve\rNOTIFY-HOLD True"), std::string("Eve\x1b[2J")}) {
        SCOPED_TRACE(name);
        auto e = std::make_unique<RecordingClient>();
        e->addMedia({{1, qv::MediaState{1, 0, 9}}});
        auto li = line("519");
        // Number and token stay valid, so the name alone is the reason for the refusal.
        li.userName = name;
        e->startCall(li, "test");
        ASSERT_TRUE(pumpUntil([&] { return e->reached(7); }));
        EXPECT_FALSE(e->reached(4));
    }
    // One refusal for each of the three names: none was let through, and no client tried again
    // with the same hello.
    EXPECT_EQ(sbc().refusedHellos(), before + 3);
    EXPECT_EQ(a->rt.find("NOTIFY-DROP"), std::string::npos) << a->rt;
    EXPECT_EQ(a->rt.find("NOTIFY-HOLD"), std::string::npos) << a->rt;
    EXPECT_EQ(a->rt.find("Eve"), std::string::npos) << a->rt;
    hangUp(a);
}

// What a client sends is kept for the views only as the latest 256 lines of at most 1 KiB each.
TEST_F(SbcCall, TheRtLinesASessionKeepsAreBounded)
{
    auto a = call("517");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); }));
    const uint32_t sid = sidOf(*a);
    std::string text;
    for (int i = 1; i <= 600; ++i) text += "NOOP " + std::to_string(i) + "\n";
    a->sendMessage(text);
    a->sendMessage("NOOP 601 " + std::string(100000, 'x'));
    ASSERT_TRUE(pumpUntil([&] {
        const auto& lines = sbc().session(sid).rtLines;
        return !lines.empty() && lines.back().rfind("NOOP 601 ", 0) == 0;
    }));
    // One copy for the three checks, so that they look at the same state. The last line shows the
    // cut, and the one before it shows that the oldest lines went, not the newest.
    const auto lines = sbc().session(sid).rtLines;
    EXPECT_EQ(lines.size(), 256u);
    EXPECT_EQ(lines.back().size(), 1024u);
    EXPECT_EQ(lines[lines.size() - 2], "NOOP 600");
    hangUp(a);
}

// A client that offers plain RTP (no crypto line) is answered 488 by an SBC
// that was not started with plain media allowed: no answer, no bridge port, no call; the client's
// start fails and its call ends without a hang-up.
TEST_F(SbcCall, AnOfferWithoutCryptoIsRefused)
{
    // Plain offers are a switch on fake media that outlive this test. The destructor turns it off
    // also when an ASSERT leaves the test early; otherwise the calls of later tests would offer no
    // crypto either. It has to be on before the call makes its offer.
    struct PlainOffers {
        PlainOffers() { voiptest::installFakeMedia()->plain = true; }
        ~PlainOffers() { voiptest::installFakeMedia()->plain = false; }
    } plain;
    auto c = call("518");
    // The SBC answers an invite as it takes it: once it counts one, its answer is known.
    ASSERT_TRUE(pumpUntil([&] { return sidOf(*c) != 0 && sbc().session(sidOf(*c)).invites > 0; }));
    const auto v = sbc().session(sidOf(*c));
    // RTP/AVP is the profile without encryption. The SRTP profile is written RTP/SAVP, which does
    // not contain this text, so the check cannot pass on an encrypted offer.
    EXPECT_NE(v.lastOffer.find("RTP/AVP"), std::string::npos) << v.lastOffer;
    EXPECT_TRUE(v.lastAnswer.empty()) << v.lastAnswer;
    EXPECT_FALSE(v.inCall);
    ASSERT_TRUE(pumpUntil([&] { return c->reached(7); }));
    EXPECT_FALSE(c->reached(4));
    // The whole list is compared: a missing result or a further one fails as well.
    EXPECT_EQ(c->startResults, (std::vector<int32_t>{1, 5}));
    // The call already ended by itself at state 7, so the client is destroyed without hangUp.
    c.reset();
}

TEST_F(SbcCall, ACallLegWithoutAUserIsTakenOnlyWithItsCallsKeyForItsDialString)
{
    {
        // The lock is released at the end of this block, before any call starts: callLine takes
        // the same lock to check a leg.
        std::lock_guard<std::mutex> g(peers().lineLock);
        peers().callLines["room77_123456"] = "00112233445566778899aabbccddeeff";
    }
    struct Case {
        const char* dialString;
        const char* token;
        bool taken;
    };
    const Case cases[] = {
        {"room77_123456", "00112233445566778899aabbccddeeff", true},
        {"room77_123456", "00112233445566778899aabbccddeefe", false}, // another key
        {"room77_654321", "00112233445566778899aabbccddeeff", false}, // the key of another room
        {"room77_123456", "", false},
    };
    for (const Case& k : cases) {
        auto c = std::make_unique<RecordingClient>();
        c->addMedia({{1, qv::MediaState{1, 0, 9}}});
        qv::VoIPClient::LineInfo li;
        li.sbcUrl = sbc().url();
        li.toNumber = k.dialString;
        li.userName = "Ann";
        li.userEmail = "+15550100"; // the leg's own number; no user number
        li.userToken = k.token;
        // Taken anew for each case, since the refused cases before it have already raised the
        // counter.
        const uint32_t before = sbc().refusedHellos();
        c->startCall(li, "test");
        if (k.taken) {
            ASSERT_TRUE(pumpUntil([&] { return c->reached(4); })) << k.dialString;
            // The dial string itself is the name of the room.
            EXPECT_EQ(sbc().session(sidOf(*c)).room, k.dialString);
            EXPECT_EQ(sbc().refusedHellos(), before);
            // Only the accepted leg has a call to end. A refused client is at state 7 already and
            // is destroyed with the loop's turn.
            hangUp(c);
        } else {
            ASSERT_TRUE(pumpUntil([&] { return c->reached(7); })) << k.dialString << " " << k.token;
            EXPECT_FALSE(c->reached(4));
            EXPECT_EQ(sbc().refusedHellos(), before + 1);
        }
    }
}

// A call leg's join names its user (word 19) and its phone-call member id (word 22, hex), where
// the other members' attendee lists read them.
TEST_F(SbcCall, ACallLegsJoinCarriesItsUserAndMemberId)
{
    {
        std::lock_guard<std::mutex> g(peers().lineLock);
        peers().callLines["room78_123456"] = "00112233445566778899aabbccddeeff";
        // The user id and the member id of this one leg. The second leg's number, +15550199,
        // deliberately has no entry.
        peers().callMembers[{"room78_123456", "+15550101"}] = {4242, 0x1234ABCD5678ull};
    }
    // Both legs dial the same string with the same key and so meet in one room; they differ in
    // their number, which also serves as their name.
    auto leg = [&](const char* number) {
        auto c = std::make_unique<RecordingClient>();
        c->addMedia({{1, qv::MediaState{1, 0, 9}}});
        qv::VoIPClient::LineInfo li;
        li.sbcUrl = sbc().url();
        li.toNumber = "room78_123456";
        li.userName = number;
        li.userEmail = number; // the leg's own number
        li.userToken = "00112233445566778899aabbccddeeff";
        c->startCall(li, "test");
        return c;
    };
    auto known = leg("+15550101");
    ASSERT_TRUE(pumpUntil([&] { return known->reached(4); }));
    auto other = leg("+15550199");
    // The space after the id keeps a longer id that begins with the same digits from matching.
    const std::string knownJoin = "NOTIFY-JOIN " + std::to_string(known->getSessionId()) + " ";
    ASSERT_TRUE(pumpUntil([&] { return other->reached(4) && other->rt.find(knownJoin) != std::string::npos; }))
        << other->rt;
    // The head must be present: substr throws out_of_range for npos. The callers therefore first
    // wait until the text contains it. The line is returned without its line feed.
    auto lineOf = [](const std::string& rt, const std::string& head) {
        const size_t at = rt.find(head);
        return rt.substr(at, rt.find('\n', at) - at);
    };
    const auto words = qv::RTParser::splitFields(lineOf(other->rt, knownJoin));
    // The 23 fields of an ordinary join and the member id behind them.
    ASSERT_EQ(words.size(), 24u) << lineOf(other->rt, knownJoin);
    // The index counts NOTIFY-JOIN as field 0, while the word numbers above the test start behind
    // it: word 19 is field 20, and word 22 is field 23.
    EXPECT_EQ(words[20], "4242");
    // The member id is padded to 16 hex digits: 0x1234ABCD5678 has 12, so four zeros come first.
    EXPECT_EQ(words[23], "00001234ABCD5678");
    // A leg the phone calls do not know keeps the plain 23 fields with user id 0.
    const std::string otherJoin = "NOTIFY-JOIN " + std::to_string(other->getSessionId()) + " ";
    ASSERT_TRUE(pumpUntil([&] { return known->rt.find(otherJoin) != std::string::npos; })) << known->rt;
    const auto plain = qv::RTParser::splitFields(lineOf(known->rt, otherJoin));
    ASSERT_EQ(plain.size(), 23u);
    EXPECT_EQ(plain[20], "0");
    hangUp(other);
    hangUp(known);
}

TEST_F(SbcCall, JoinsFillTheSessionsAndDropsEmptyThem)
{
    auto a = call("510");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); }));
    // This reference belongs to a's session, so it may be used until a is hung up. For that reason
    // b leaves first and a last.
    auto& ctl = a->session()->getController();
    // A member alone in the room is in its own list, so the count is one here and two with b.
    ASSERT_TRUE(pumpUntil([&] { return ctl.getSessions().size() == 1; }));
    auto b = call("510");
    ASSERT_TRUE(pumpUntil([&] {
        return b->reached(4) && ctl.getSessions().size() == 2 &&
               b->session()->getController().getSessions().size() == 2;
    }));
    EXPECT_EQ(ctl.getSessions().count(b->getSessionId()), 1u);
    EXPECT_EQ(b->session()->getController().getSessions().size(), 2u);
    // The line that told a of b, as written by hand: 23 fields, an app's client type, the number and
    // the name where the clients' attendee lists read them (fields 16 and 17), the subscription in 20.
    const std::string number = std::to_string(peers().tokens.subscriptionId);
    // The subscription number appears twice, as the member's number in field 16 and as its
    // subscription in field 20. The line feed is part of the text, so a line with further fields
    // would not match.
    const std::string expected = "NOTIFY-JOIN " + std::to_string(b->getSessionId()) +
                                 " audio Private 0 Speaker False False False False 0 0 False 0 0 0 " + number +
                                 " \"Ann\" 0 0 " + number + " False 0\n";
    ASSERT_NE(a->rt.find(expected), std::string::npos) << a->rt;
    const auto fields = qv::RTParser::splitFields(expected.substr(0, expected.size() - 1));
    ASSERT_EQ(fields.size(), 23u);
    EXPECT_EQ(std::string(fields[3]), "Private");
    EXPECT_EQ(std::string(fields[16]), number);
    // On the wire the name stands in quotes; splitFields gives it without them.
    EXPECT_EQ(std::string(fields[17]), "Ann");
    EXPECT_EQ(std::string(fields[12]), "False") << "held, where the call client reads it";
    EXPECT_NE(a->rt.find("NOTIFY-ENDOFJOINING\n"), std::string::npos);
    hangUp(b);
    ASSERT_TRUE(pumpUntil([&] { return ctl.getSessions().size() == 1; }));
    hangUp(a);
}

// Each leg joining a room that has a chat is told it before its end of joining, in the joining's
// own message; a room without one names none.
TEST_F(SbcCall, ALegJoiningARoomWithAChatIsToldItBeforeItsEndOfJoining)
{
    const std::string chat = "0100000000000010E8D4A51000000000";
    {
        std::lock_guard<std::mutex> g(peers().lineLock);
        // Entered before the first leg joins, as the SBC asks for the chat while a leg is joining.
        // The entry stays, so later tests that use room 512 have this chat too.
        peers().roomChats["512"] = chat;
    }
    auto a = call("512");
    auto b = call("512");
    auto plain = call("513");
    // Both the leg that opened the room and the one that found it occupied have to be told.
    for (auto* c : {&a, &b}) {
        ASSERT_TRUE(pumpUntil([&] { return (*c)->reached(4) && (*c)->rt.find("NOTIFY-ENDOFJOINING") != std::string::npos; }));
        const size_t told = (*c)->rt.find("NOTIFY-CHAT-ID " + chat + "\n");
        ASSERT_NE(told, std::string::npos) << (*c)->rt;
        EXPECT_LT(told, (*c)->rt.find("NOTIFY-ENDOFJOINING"));
        // Searching from one character behind the first hit finds only a second notice.
        EXPECT_EQ((*c)->rt.find("NOTIFY-CHAT-ID ", told + 1), std::string::npos) << "told once";
    }
    ASSERT_TRUE(pumpUntil([&] { return plain->reached(4) && plain->rt.find("NOTIFY-ENDOFJOINING") != std::string::npos; }));
    EXPECT_EQ(plain->rt.find("NOTIFY-CHAT-ID"), std::string::npos) << plain->rt;
    hangUp(plain);
    hangUp(b);
    hangUp(a);
}

TEST_F(SbcCall, MutesReachTheRoomAsNotifyMuteAndLaterJoinsSeeThem)
{
    auto a = call("511");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); })); // a joins first: the room's host
    auto b = call("511");
    ASSERT_TRUE(pumpUntil([&] { return b->reached(4); }));
    const std::string ida = std::to_string(a->getSessionId()), idb = std::to_string(b->getSessionId());
    // Only oneself with MUTE-SELF: a line naming b changes nothing.
    a->sendMessage("MUTE-SELF 1 Strict " + idb + " novoice");
    a->sendMessage("MUTE-SELF 2 Strict " + ida + " novoice");
    // The word of the command stands in the first and the fourth place of the notice: "Strict"
    // sent as MUTE-SELF gives "Strict False False Strict".
    const std::string selfMuted = "NOTIFY-MUTE Strict False False Strict " + ida + "\n";
    ASSERT_TRUE(pumpUntil([&] {
        return b->rt.find(selfMuted) != std::string::npos && a->rt.find(selfMuted) != std::string::npos;
    })) << a->rt
        << b->rt;
    EXPECT_EQ(b->rt.find("NOTIFY-MUTE Strict False False Strict " + idb), std::string::npos);

    // Another member's MUTE comes only from the host (a, the first to join): b's is refused, a's
    // (seen after it, on the same links) goes through.
    b->sendMessage("MUTE 3 Relaxed " + ida);
    // There is no order between the links of two clients. Only when the SBC shows b's line does a
    // send its own, so a's notice below comes after b's attempt.
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sidOf(*b)), "MUTE 3 Relaxed " + ida); }));
    a->sendMessage("MUTE 4 Relaxed " + idb);
    // A mute by the host sets only the fourth word: "Relaxed" gives "False False False Relaxed".
    const std::string byA = "NOTIFY-MUTE False False False Relaxed " + idb + "\n";
    ASSERT_TRUE(pumpUntil([&] { return a->rt.find(byA) != std::string::npos && b->rt.find(byA) != std::string::npos; }))
        << a->rt;
    // What the room would have heard if b's command had been carried out: a's own mute still in
    // the first place and Relaxed in the last.
    EXPECT_EQ(a->rt.find("NOTIFY-MUTE Strict False False Relaxed " + ida), std::string::npos) << "b does not host";
    // The late member learns the mutes from the joins: fields 6 to 9 of each line hold the same
    // four words as the last NOTIFY-MUTE for that member.
    auto c = call("511");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4) && c->rt.find("NOTIFY-JOIN " + idb) != std::string::npos; }));
    EXPECT_NE(c->rt.find("NOTIFY-JOIN " + ida + " audio Private 0 Speaker Strict False False Strict "), std::string::npos)
        << c->rt;
    EXPECT_NE(c->rt.find("NOTIFY-JOIN " + idb + " audio Private 0 Speaker False False False Relaxed "), std::string::npos)
        << c->rt;
    for (auto* cl : {&a, &b, &c}) hangUp(*cl);
}

TEST_F(SbcCall, AReactionReachesTheRoomUnderItsSendersIdOnly)
{
    auto a = call("513");
    auto b = call("513");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4) && b->reached(4); }));
    const std::string ida = std::to_string(a->getSessionId()), idb = std::to_string(b->getSessionId());
    // b names a's session: the reaction is still b's.
    b->sendMessage("SET-GLIMVOTE 6 " + ida + " 3");
    // The id in the notice comes from the link the command arrived on: b's command names a, and
    // the room still hears b's id with the 3.
    const std::string line = "NOTIFY-GLIMVOTE " + idb + ":3\n";
    ASSERT_TRUE(pumpUntil([&] {
        return a->rt.find(line) != std::string::npos && b->rt.find(line) != std::string::npos;
    })) << a->rt;
    EXPECT_EQ(a->rt.find("NOTIFY-GLIMVOTE " + ida), std::string::npos);
    for (auto* cl : {&a, &b}) hangUp(*cl);
}

TEST_F(SbcCall, OnlyTheHostDropsAnotherMember)
{
    auto a = call("512");
    // Waiting here makes a the first to join and thereby the host; the rest of the test depends on
    // it.
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); }));
    auto b = call("512");
    ASSERT_TRUE(pumpUntil([&] {
        return b->reached(4) && a->rt.find("NOTIFY-JOIN " + std::to_string(b->getSessionId())) != std::string::npos;
    }));
    auto c = call("512");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    const std::string ida = std::to_string(a->getSessionId()), idc = std::to_string(c->getSessionId());
    const uint32_t sidb = sidOf(*b);
    b->sendMessage("DROP 5 " + ida);
    // The SBC must have b's attempt before a sends its own. Otherwise the missing drop of a could
    // just mean that b's line was still on its way.
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sidb), "DROP 5 " + ida); }));
    a->sendMessage("DROP 6 " + idc);
    ASSERT_TRUE(pumpUntil([&] { return b->rt.find("NOTIFY-DROP " + idc + "\n") != std::string::npos; })) << b->rt;
    EXPECT_EQ(b->rt.find("NOTIFY-DROP " + ida + "\n"), std::string::npos) << "b does not host";
    // The refused drop left a in its call, while the accepted one took c out of it.
    EXPECT_TRUE(sbc().session(sidOf(*a)).inCall);
    EXPECT_FALSE(sbc().session(sidOf(*c)).inCall);
    for (auto* cl : {&a, &b, &c}) hangUp(*cl);
}

TEST_F(SbcCall, AnRtCommandWaitsForItsResponse)
{
    auto c = call("520");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    const uint32_t sid = sidOf(*c);
    // The SBC takes the next line without answering it, which leaves the client's command queue
    // waiting for the response to 41.
    sbc().swallowLines(1);
    c->sendMessage("LOCK 41 True\nUNLOCK 42 True");
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sid), "LOCK 41 True"); }));
    // The acknowledgement of the first line's frame has come back: the second line would be in
    // a frame of its own right behind it if the queue did not wait.
    ASSERT_TRUE(pumpUntil([&] { return sbc().session(sid).lastInId >= 3; }));
    EXPECT_FALSE(hasLine(sbc().session(sid), "UNLOCK 42 True"));
    // The missing response, written by hand. Its number has to be the one of the waiting command;
    // then the queue lets UNLOCK 42 go out.
    sbc().sendRT(sid, "RESPONSE 41 0\n");
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sid), "UNLOCK 42 True"); }));
    hangUp(c);
}

TEST_F(SbcCall, DtmfResultCodes)
{
    auto c = call("530");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    c->sendDTMF("12#");
    c->sendDTMF("1x");
    ASSERT_TRUE(pumpUntil([&] { return c->dtmfResults.size() == 2; }));
    // The results come in the order of the sends: 1 for the valid digits "12#" and 8 for "1x",
    // because x is not a DTMF digit.
    EXPECT_EQ(c->dtmfResults, (std::vector<int32_t>{1, 8}));
    hangUp(c);
}

TEST_F(SbcCall, TcpDropResumesAndResendsUnacknowledgedFrames)
{
    auto c = call("540");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    const uint32_t sid = sidOf(*c);
    // The number of upgrades so far is also the index of the next one: targets[upgrades] is the
    // first upgrade after the drop, whatever earlier tests added.
    const size_t upgrades = sbc().upgradeTargets().size();
    // Set before the message is sent, so that its frame is the one the link is lost on. The line
    // can then reach the SBC only over the resumed link.
    sbc().dropOnFrames(1);
    c->sendMessage("AFTER-DROP 51");
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sid), "AFTER-DROP 51"); }));
    const auto targets = sbc().upgradeTargets();
    ASSERT_GT(targets.size(), upgrades);
    const std::string resume = targets[upgrades];
    EXPECT_EQ(resume.rfind("/ws2sip." + std::to_string(sid) + "?key=", 0), 0u) << resume;
    // A client that resumes its own session does not ask for a replacement; that mode is for
    // another client taking over.
    EXPECT_EQ(resume.find("mode=replace"), std::string::npos);
    EXPECT_FALSE(c->reached(6));
    // The call goes on over the new link.
    c->sendDTMF("5");
    ASSERT_TRUE(pumpUntil([&] { return !c->dtmfResults.empty(); }));
    EXPECT_EQ(c->dtmfResults[0], 1);
    hangUp(c);
}

TEST_F(SbcCall, RetriesAfter491)
{
    // Has to be set before the call, because its first invite uses up the one refusal.
    sbc().refuseInvites(1);
    auto c = call("550");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    // The refused invite and the repeated one, both counted on the same session.
    EXPECT_EQ(sbc().session(sidOf(*c)).invites, 2u);
    hangUp(c);
}

TEST_F(SbcCall, RedirectFrameMovesToTheNewBase)
{
    auto c = call("560");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    const uint32_t sid = sidOf(*c);
    sbc().redirect(sid, sbc().url() + "alt/");
    // The client puts the resume path behind the new base, so /alt/ comes in front of the usual
    // ws2sip target. The list covers the whole process, and the sid picks out this call.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& t : sbc().upgradeTargets())
            if (t.rfind("/alt/ws2sip." + std::to_string(sid) + "?key=", 0) == 0) return true;
        return false;
    }));
    // An upgrade alone does not prove that the move is complete; a line that arrives afterwards
    // does.
    c->sendMessage("MOVED 61");
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sid), "MOVED 61"); }));
    hangUp(c);
}

TEST_F(SbcCall, RedirectFromTlsToPlainIsRefused)
{
    auto c = call("570", true);
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    const uint32_t sid = sidOf(*c);
    const size_t upgrades = sbc().upgradeTargets().size();
    sbc().redirect(sid, sbc().url());
    // The link stays where it is: a line sent now still arrives, and no new upgrade was made.
    c->sendMessage("STILL-TLS 71");
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sid), "STILL-TLS 71"); }));
    // The line above arrived and the count is unchanged, so it came over the TLS link the call
    // began on.
    EXPECT_EQ(sbc().upgradeTargets().size(), upgrades);
    hangUp(c);
}

TEST_F(SbcCall, UpgradeRedirectIsFollowed)
{
    // Set before the call so that its very first upgrade, the one for a new session, gets the 302.
    sbc().redirectUpgrades(302, sbc().url() + "moved/");
    auto c = call("580");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    const auto targets = sbc().upgradeTargets();
    // The client appends the target of a new session to the base it was sent to.
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/moved/ws2sip.new"), targets.end());
    hangUp(c);
}

TEST_F(SbcCall, HoldReofferIsAnsweredAndTheMediaInactive)
{
    auto c = call("590");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    const uint32_t sid = sidOf(*c);
    sbc().holdReoffer(sid);
    // The client's response to the re-offer is recorded with the session; the call itself stays
    // connected.
    ASSERT_TRUE(pumpUntil([&] { return !sbc().session(sid).responses.empty(); }));
    EXPECT_EQ(sbc().session(sid).responses[0], "200");
    // The media are set up again towards the held address.
    auto d = std::dynamic_pointer_cast<voiptest::FakeDispatcher>(
        qv::OLCManager::instance().getMediaDispatcher(c->session()));
    // The cast gives null if the session's dispatcher is not the fake one, and the test stops here
    // instead of reading through it.
    ASSERT_TRUE(d);
    ASSERT_TRUE(pumpUntil([&] {
        // The dispatcher is set up on another thread than the one that looks at it here, hence its
        // lock around each look.
        std::lock_guard<std::mutex> g(d->lock);
        return d->voice.address == "0.0.0.0";
    }));
    hangUp(c);
}

TEST_F(SbcCall, DirectPathIsOrchestratedBetweenTwoMembers)
{
    // The direct-path lines stop at each session's audio plugin; the call code never sees them.
    sbc().enableP2P(true);
    auto a = call("610");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); }));
    auto b = call("610");
    // References into the two sessions; they may be used until the clients are hung up at the end.
    auto& pa = a->session()->getRTFilterPlugins()->audioPlugin();
    auto& pb = b->session()->getRTFilterPlugins()->audioPlugin();
    // Both sides must be allowed before anything is sent: the SBC offers the direct path only once
    // the second member is there.
    ASSERT_TRUE(pumpUntil([&] { return pa.p2pAllowed() && pb.p2pAllowed(); }));
    const uint32_t ida = a->getSessionId(), idb = b->getSessionId();
    a->sendMessage("P2P-INFO 1 audio ip:127.0.0.1;port:5000;sec:QUJDREVG");
    a->sendMessage("P2P-ICE 2 audio 1:127.0.0.1:5000");
    b->sendMessage("P2P-INFO 1 audio ip:127.0.0.1;port:5002;sec:R0hJSktM");
    // The data cross over: each plugin has to end up with the other member's id and info, and b's
    // also with the one candidate a sent.
    ASSERT_TRUE(pumpUntil([&] {
        return pb.peerId() == ida && pb.peerInfo() == "ip:127.0.0.1;port:5000;sec:QUJDREVG" &&
               pb.peerCandidates().size() == 1 && pb.peerCandidates().begin()->second == "1:127.0.0.1:5000" &&
               pa.peerId() == idb && pa.peerInfo() == "ip:127.0.0.1;port:5002;sec:R0hJSktM";
    }));
    a->sendMessage("P2P-STATUS 3 audio ESTABLISHED");
    // Only after the SBC has a's status does the check that nothing is selected yet have any
    // weight.
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sidOf(*a)), "P2P-STATUS 3 audio ESTABLISHED"); }));
    EXPECT_FALSE(pa.p2pSelected()); // one side alone does not start it
    b->sendMessage("P2P-STATUS 2 audio ESTABLISHED");
    ASSERT_TRUE(pumpUntil([&] { return pa.p2pSelected() && pb.p2pSelected(); }));
    // Stopping ends the use of the direct path, but it remains allowed; closing, below, takes the
    // permission back too.
    sbc().p2pStop("610", "audio");
    ASSERT_TRUE(pumpUntil([&] { return !pa.p2pSelected() && !pb.p2pSelected(); }));
    sbc().p2pClose("610", "audio");
    ASSERT_TRUE(pumpUntil([&] { return !pa.p2pAllowed() && !pb.p2pAllowed(); }));
    EXPECT_EQ(a->rt.find("P2P-"), std::string::npos) << a->rt;
    EXPECT_EQ(b->rt.find("P2P-"), std::string::npos) << b->rt;
    // An ordinary line did get through, so the missing P2P lines were held back by the plugin and
    // not by a silent link.
    EXPECT_NE(a->rt.find("NOTIFY-JOIN " + std::to_string(idb) + " "), std::string::npos) << a->rt;
    // The setting belongs to the shared SBC and would otherwise apply to the calls of later tests.
    sbc().enableP2P(false);
    hangUp(b);
    hangUp(a);
}

TEST_F(SbcCall, PluginLinesGoOutThroughTheClientAndTheirResponsesStayWithThePlugin)
{
    auto c = call("611");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    auto& plugin = c->session()->getRTFilterPlugins()->audioPlugin();
    plugin.sendStatus(200);
    const std::string sent = std::string(" audio ") + qv::MTE::RTFilterPlugin::stateName(200);
    std::string line;
    ASSERT_TRUE(pumpUntil([&] {
        // The sent number is not known beforehand, so the line is found by its verb.
        for (const auto& l : sbc().session(sidOf(*c)).rtLines)
            if (l.rfind("P2P-STATUS ", 0) == 0) line = l;
        return !line.empty();
    }));
    // "P2P-STATUS " is 11 characters long, so the command number starts at 11 and ends at the next
    // space. In "P2P-STATUS 7 audio X" that leaves " audio X" to compare, and 7 is the number
    // taken below.
    EXPECT_EQ(line.substr(line.find(' ', 11)), sent) << line;
    const std::string number = line.substr(11, line.find(' ', 11) - 11);
    // The SBC's "RESPONSE <n> 0" ends the plugin's command and never reaches the call code.
    ASSERT_TRUE(pumpUntil([&] { return plugin.pendingCommands().empty(); }));
    // A command of the call code itself, sent after the plugin's was answered. Once its response
    // is in the text, a response that had leaked from the plugin would be there as well.
    c->sendMessage("MARK 99");
    ASSERT_TRUE(pumpUntil([&] { return c->rt.find("RESPONSE 99") != std::string::npos; }));
    EXPECT_EQ(c->rt.find("RESPONSE " + number + " "), std::string::npos) << c->rt;
    hangUp(c);
}

TEST_F(SbcCall, ConsoleRtTextIsHandledLikeTheServersAndRefusesEmptyText)
{
    auto c = call("620");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    // Blanks and tabs alone count as empty, even while a call is there to receive the text.
    EXPECT_THROW(qv::WSCDebugPlugin::instance().injectRT(" \t "), Exception);
    // The listing is made on the signalling thread; it names the SBC but no key.
    std::promise<std::string> listed;
    // get() blocks until the signalling thread has made the listing, so the promise captured by
    // reference outlives its use. This works only from a thread other than the signalling one.
    qv::SIPEngine::instance()->post([&] { listed.set_value(qv::WSCDebugPlugin::instance().list()); });
    const std::string list = listed.get_future().get();
    EXPECT_NE(list.find("sid:" + std::to_string(sidOf(*c)) + ", sbc:" + sbc().url()), std::string::npos) << list;
    EXPECT_EQ(list.find("key="), std::string::npos);
    // The blanks around the text are cut off and a line feed is added, so the call code sees it
    // like a line from the SBC.
    qv::WSCDebugPlugin::instance().injectRT("  NOTIFY-HELLO-FROM-CONSOLE 1 ");
    ASSERT_TRUE(pumpUntil([&] { return c->rt.find("NOTIFY-HELLO-FROM-CONSOLE 1\n") != std::string::npos; }));
    hangUp(c);
    // With the call gone there is nobody to inject the text into, and that is an error too.
    EXPECT_THROW(qv::WSCDebugPlugin::instance().injectRT("X 1"), Exception);
}

TEST_F(SbcCall, SignallingGoesThroughAnHttpProxy)
{
    uint16_t proxyPort = 0;
    // The proxy is given the SBC's TLS port as a destination and reports its own port in
    // proxyPort.
    auto proxy = TestUtil::startTinyproxy(peers().dir.path, sbc().tlsPort(), proxyPort);
    ASSERT_TRUE(proxy) << "tinyproxy did not start";
    qv::VoIPService::instance().setProxy("127.0.0.1:" + std::to_string(proxyPort), true);
    auto c = call("630", true);
    // The result is kept instead of asserted on the spot, so that the proxy setting, which holds
    // for the whole service, is taken back first. A failure here then does not send later calls to
    // a proxy that has gone.
    const bool connected = pumpUntil([&] { return c->reached(4); });
    qv::VoIPService::instance().setProxy("", true);
    ASSERT_TRUE(connected) << proxy->output();
    // The proxy's own log proves the route; the call would also connect if the client had ignored
    // the setting.
    EXPECT_NE(proxy->output().find("CONNECT"), std::string::npos) << proxy->output();
    hangUp(c);
}

TEST_F(SbcCall, OverTlsTheLocalAddressIsKnownAndALostLinkResumes)
{
    auto c = call("660", true);
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    const uint32_t sid = sidOf(*c);
    {
        auto info = c->session()->sbcInfo();
        Utils::MutexLock g(info->lock);
        EXPECT_EQ(info->localIPv4, "7F000001");
    }
    sbc().dropOnFrames(1);
    c->sendMessage("AFTER-TLS-DROP 81");
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sid), "AFTER-TLS-DROP 81"); }));
    EXPECT_FALSE(c->reached(6));
    hangUp(c);
    EXPECT_EQ(sbc().session(sid).stopReason, "bye");
}

TEST_F(SbcCall, AnotherClientTakesTheSessionOverWithReplace)
{
    auto a = call("640");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); }));
    const uint32_t sid = sidOf(*a);
    // The key is copied out under the lock, since a's info is no longer wanted once b has taken
    // the session.
    uint32_t key = 0;
    {
        auto info = a->session()->sbcInfo();
        Utils::MutexLock g(info->lock);
        key = info->key;
    }
    auto b = std::make_unique<RecordingClient>();
    b->addMedia({{1, qv::MediaState{1, 0, 9}}});
    auto li = line("640");
    // A sid and key in the line info make the client resume that session instead of asking for a
    // new one.
    li.sessionId = sid;
    li.sessionKey = key;
    b->startCall(li, "replace");
    ASSERT_TRUE(pumpUntil([&] { return b->reached(4) && a->reached(7); }));
    EXPECT_EQ(sbc().session(sid).invites, 2u); // b's own offer was answered
    const auto targets = sbc().upgradeTargets();
    // The newest upgrade is b's: the same sid and key as a's session, with the replace mode that a
    // plain resume does not have.
    EXPECT_EQ(targets.back(), "/ws2sip." + std::to_string(sid) + "?key=" + std::to_string(key) + "&mode=replace");
    ASSERT_TRUE(pumpUntil([&] { return hasLine(sbc().session(sid), "REFRESH 0"); }));
    // The takeover already ended a's call, so a is just destroyed; the session now belongs to b,
    // whose hangUp ends it.
    a.reset();
    hangUp(b);
}

TEST_F(SbcCall, AWrongKeyCannotResumeASession)
{
    auto a = call("650");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4); }));
    auto b = std::make_unique<RecordingClient>();
    auto li = line("650");
    li.sessionId = sidOf(*a);
    li.sessionKey = 1;
    const uint32_t refused = sbc().refusedUpgrades();
    b->startCall(li, "wrong-key");
    ASSERT_TRUE(pumpUntil([&] { return b->reached(7); }));
    // It is the upgrade that is refused, so the attempt never gets as far as a hello.
    EXPECT_EQ(sbc().refusedUpgrades(), refused + 1);
    // The session's owner must not notice the attempt.
    EXPECT_FALSE(a->reached(6));
    hangUp(a);
}

TEST_F(SbcCall, ARefusedResumeEndsTheCall)
{
    auto c = call("670");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    // Set before the link is dropped, so that the client's first attempt to come back is the one
    // that gets the 403.
    sbc().redirectUpgrades(403, "");
    sbc().dropTcp(sidOf(*c));
    ASSERT_TRUE(pumpUntil([&] { return c->reached(7); }));
    EXPECT_TRUE(c->reached(6));
}

// The reconnect guard on a manual clock: the test keeps the guard's handler and lets the time
// pass by running it.
struct ManualGuard {
    // The channel stores the handler on its own thread while the test polls armed() from another.
    std::mutex lock;
    uint32_t ms = 0;
    std::function<void()> expired;
    bool armed()
    {
        std::lock_guard<std::mutex> g(lock);
        return static_cast<bool>(expired);
    }
    // The handler holds the channel: let it go on the channel's thread.
    ~ManualGuard()
    {
        // The posted task refers to this object and to the promise, so the destructor waits until
        // it has run.
        std::promise<void> done;
        qv::SIPEngine::instance()->post([&] {
            expired = nullptr;
            done.set_value();
        });
        done.get_future().wait();
    }
};

using sbctest::onChannel;

void installGuard(RecordingClient& c, ManualGuard& guard, uint32_t reconnectGapMs)
{
    // The channel's settings are changed on its own thread, where the channel also uses them. This
    // has to happen before the test drops the link, or the real guard would already be running.
    onChannel(c, [&](qv::WSChannel& ch) {
        ch.reconnectGapMs = reconnectGapMs;
        ch.armGuard = [&guard](uint32_t ms, std::function<void()> expired) {
            std::lock_guard<std::mutex> g(guard.lock);
            guard.ms = ms;
            guard.expired = std::move(expired);
        };
    });
}

TEST_F(SbcCall, TheReconnectGuardEndsACallThatDidNotComeBackIn52Seconds)
{
    auto c = call("681");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    ManualGuard guard;
    // An hour, 3,600,000 ms, keeps the reconnect from happening during the test, so the guard
    // alone decides how the call ends.
    installGuard(*c, guard, 3600 * 1000); // the reconnect waits for an hour
    sbc().dropTcp(sidOf(*c));
    ASSERT_TRUE(pumpUntil([&] { return guard.armed(); }));
    // The channel asks for 52 seconds in milliseconds; the manual guard only notes the number and
    // starts no timer.
    EXPECT_EQ(guard.ms, 52000u);
    EXPECT_FALSE(c->reached(7));
    onChannel(*c, [&](qv::WSChannel&) { guard.expired(); }); // 52 s later, still not back
    ASSERT_TRUE(pumpUntil([&] { return c->reached(7); }));
    EXPECT_TRUE(c->reached(6));
}

// The guard ends a call whose reconnect is still waiting: the cancelled wait runs its handler,
// which finds the channel terminated.
TEST_F(SbcCall, AReconnectWaitCancelledByTheGuardEndsInAnIgnoredReconnect)
{
    // Created before the call, as the test's two waits depend on lines that the channel logs.
    TestSupport::LogCapture log;
    auto c = call("684");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    ManualGuard guard;
    installGuard(*c, guard, 3600 * 1000);
    sbc().dropTcp(sidOf(*c));
    ASSERT_TRUE(pumpUntil([&] { return guard.armed(); }));
    // The reconnect has to be waiting before the guard expires; otherwise there would be nothing
    // to cancel.
    ASSERT_TRUE(pumpUntil([&] { return log.countContaining("Try reconnect in ") == 1; })) << log.lines();
    onChannel(*c, [&](qv::WSChannel&) { guard.expired(); });
    ASSERT_TRUE(pumpUntil([&] { return c->reached(7); }));
    EXPECT_TRUE(pumpUntil([&] { return log.count("Ignore tryReconnect for state 6") == 1; })) << log.lines();
}

TEST_F(SbcCall, AReconnectWithinTheGuardKeepsTheCall)
{
    auto c = call("682");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    ManualGuard guard;
    // Half a second: long enough to see the guard armed, short enough for the client to come back
    // during the test.
    installGuard(*c, guard, 500);
    const uint32_t sid = sidOf(*c);
    sbc().dropTcp(sid);
    ASSERT_TRUE(pumpUntil([&] { return guard.armed(); }));
    int32_t state = 0;
    // Both ends have to agree that the link is up again before the guard runs; the client's state
    // alone could be ahead of the SBC's.
    ASSERT_TRUE(pumpUntil([&] {
        onChannel(*c, [&](qv::WSChannel& ch) { state = ch.connState(); });
        return state == 2 && sbc().session(sid).connected;
    }));
    // The guard expires although the call is back. Its handler has to find the link up and do
    // nothing, which the following exchange of a line confirms.
    onChannel(*c, [&](qv::WSChannel&) { guard.expired(); });
    // The call still works after the guard's time.
    c->sendMessage("MARK 77");
    ASSERT_TRUE(pumpUntil([&] { return c->rt.find("RESPONSE 77 0") != std::string::npos; })) << c->rt;
    EXPECT_FALSE(c->reached(6));
    EXPECT_FALSE(c->reached(7));
    hangUp(c);
}

TEST_F(SbcCall, AnIdleTickNearTheReadTimeOutSendsAnAckThatTheSbcAnswers)
{
    auto c = call("683");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    const uint32_t sid = sidOf(*c);
    const uint32_t before = sbc().session(sid).acks;
    auto tick = [&](uint32_t readTicksLeft) {
        onChannel(*c, [&](qv::WSChannel& ch) { ch.connection()->protocol()->onIOTimer(readTicksLeft, 6, 0); });
    };
    // The round trip of MARK 78 follows on the same link, so an ack sent by this tick would have
    // been counted by the time its response is back.
    tick(4); // four of six ticks left: nothing yet
    c->sendMessage("MARK 78");
    ASSERT_TRUE(pumpUntil([&] { return c->rt.find("RESPONSE 78 0") != std::string::npos; }));
    EXPECT_EQ(sbc().session(sid).acks, before);
    // At three of six ticks, half the read time, the client sends one ack, and the SBC's count
    // goes up by exactly one.
    tick(3);
    ASSERT_TRUE(pumpUntil([&] { return sbc().session(sid).acks == before + 1; }));
    EXPECT_TRUE(sbc().session(sid).connected);
    hangUp(c);
}

TEST_F(SbcCall, ServerStopEndsTheCall)
{
    auto c = call("600");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4); }));
    // The session is ended from the SBC's side; the client has to reach its final state without a
    // hang-up of its own.
    sbc().stop(sidOf(*c), "kicked");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(7); }));
    EXPECT_TRUE(c->reached(6));
}

TEST_F(SbcCall, AMembersVideoReachesTheRoomAsNotifySetMediaAndLaterJoinsSeeIt)
{
    auto a = call("512");
    auto b = call("512");
    ASSERT_TRUE(pumpUntil([&] { return a->reached(4) && b->reached(4); }));
    const std::string ida = std::to_string(a->getSessionId());
    // a sends its camera: b hears of a presenting video; a, who changed, hears nothing of it.
    a->enableBroadcasting(4, true, true, false);
    const std::string presenting = "NOTIFY-SET_MEDIA " + ida + " audio,video:p\n";
    ASSERT_TRUE(pumpUntil([&] { return b->rt.find(presenting) != std::string::npos; })) << b->rt;
    // b's copy has arrived, so the change went out to the room, and a as its origin is left out.
    EXPECT_EQ(a->rt.find("NOTIFY-SET_MEDIA"), std::string::npos) << a->rt;
    auto c = call("512");
    ASSERT_TRUE(pumpUntil([&] { return c->reached(4) && c->rt.find("NOTIFY-ENDOFJOINING") != std::string::npos; }));
    const size_t endOfJoining = c->rt.find("NOTIFY-ENDOFJOINING");
    // find gives npos, the largest size_t, when the line is missing, so this comparison also fails
    // if c was never told.
    EXPECT_LT(c->rt.find(presenting), endOfJoining) << "with the joins it is told of: " << c->rt;
    // Its camera off, the video line goes: audio alone again, once.
    a->enableBroadcasting(4, false, false, false);
    // The line feed matters: without it the text would also match the beginning of the presenting
    // line, "audio,video:p".
    const std::string audioOnly = "NOTIFY-SET_MEDIA " + ida + " audio\n";
    ASSERT_TRUE(pumpUntil([&] { return b->rt.find(audioOnly) != std::string::npos; })) << b->rt;
    EXPECT_EQ(b->rt.find(presenting, b->rt.find(presenting) + 1), std::string::npos);
    for (auto* cl : {&a, &b, &c}) hangUp(*cl);
}

} // namespace
