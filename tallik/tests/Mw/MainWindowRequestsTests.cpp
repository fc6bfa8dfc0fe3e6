#include "Tallik/App/MainWindowIPCImplementation.h"

#include "MainWindowRequestsFixture.h"
#include "TKD/TkdMainRequests.h"
#include "TKL/TallikWsServerRequest.h"
#include "Tallik/Mw/MainWindowIPC.h"

using MwTest::MainWindowRequests;
using Tallik::Mw::MainWindowIPC;

namespace {

struct Case {
    int32_t code;
    const char* payload;
    std::string reply;             // what window 2's callback got
    std::vector<std::string> seen; // what the hooks, calls and the session were told, in order
    std::string log = "";          // a line ("level text") the request wrote
};

} // namespace

TEST_F(MainWindowRequests, CodesMinusOneTo23OverTwoContexts)
{
    history.push_back({.peer = 41, .kind = 1, .name = "Ann", .number = "+15550041", .first = {100, 60, 0, 1, -5}});
    history.push_back({.peer = 42, .kind = 2, .name = "Group", .number = "", .first = {200, 0, 0, 3, 0}});
    history.push_back({.peer = 43, .kind = 1, .name = "Bob", .number = "+15550043", .first = {300, 5, 0, 2, 70}});
    const Case cases[] = {
        {-1, "x", "", {}, "panic Unsuported main window IPC call -1"},
        {0, "show", "", {"zero show"}},
        {1, "7:8", "", {"active 7 on", "active 7 on", "accept 7"}},
        {2,
         "chat-1",
         R"([{"url":"https://a/1.png","initials":"AB","isTallik":true,"defaultIndex":2,"plus":0}])",
         {"avatars chat-1"}},
        {3, "41", "", {"needForUser 41", "contactInfo native"}},
        {4, "", "", {}, "panic Unsuported main window IPC call 4"},
        {5, "limit", "", {"fraud limit"}},
        {6, "8", "", {"active 8 on", "active 7 off", "active 8 on"}},
        // A host-lobby call is found in the whole list.
        {6, "9", "", {"active 9 on", "active 8 off", "active 9 on"}},
        {6, "10", "", {}},
        {7, "1", "", {}, "debug Main window in focus: true"},
        {7, "yes", "", {}, "debug Main window in focus: false"},
        {8, "", "", {}, "info On access token refresh started"},
        {9, "", "", {"dialog You've been logged out from this device|Logout|OK", "logout revoke=0"}},
        {10, "ignored", "", {}, "info On access token updated"},
        {11, "+15550099", "", {"dial +15550099"}},
        // The current persona's own uid switches nothing; a text that is no uid means the current persona.
        {12, "41:100:", "", {"privateChat 100:41"}},
        {12, "41:me", "", {"privateChat 100:41"}},
        {12, "41:200:+1 555 0004", "", {"persona 200 15550004", "privateChat 200:41"}},
        {13, "42:100::see you: soon", "", {"privateChat 100:42", "sendMessage see you: soon"}},
        {14, "+15550077::200", "", {"openChatForNumber +15550077 200"}},
        {14, "+15550077::100", "", {"persona 100 15550001", "openChatForNumber +15550077 100"}},
        {15, "+15550077::200:on my way", "", {"sendToNumber +15550077 [on my way] 200"}},
        {15, "+15550077:::later", "", {"sendToNumber +15550077 [later] 100"}},
        // A chat number and a text with ':' come through whole as JSON.
        {14, R"({"number":"chat:ab12","myUid":"100"})", "", {"openChatForNumber chat:ab12 100"}},
        {15,
         R"({"number":"chat:ab12","myUid":"200","text":"at 10:30"})",
         "",
         {"sendToNumber chat:ab12 [at 10:30] 200"}},
        {13, R"({"uid":"42","myUid":"100","text":"see: you"})", "", {"privateChat 100:42", "sendMessage see: you"}},
        {16, "5", "Weekly", {}},
        {16, "6", "", {}},
        {16, "0", "", {}},
        {17, "", "", {}, "panic Unsuported main window IPC call 17"},
        {18, "100:900", "", {"attendees 5"}, "debug Send attendees for CB 900 meet 5"},
        {18, "200:901", "", {}, "debug Meeting for call bridge 901 not found or you not a host for 6"},
        {18, "200:999", "", {}, "debug Meeting for call bridge 999 not found or you not a host for null"},
        {18, "300:900", "", {}, "panic Persona 300 not found for get meeting attendees"},
        {19,
         "100",
         R"({"items":[{"uid":41,"name":"Ann","number":"+15550041","time":100,"duration":60,"cost":-5,"type":1},)"
         R"({"uid":43,"name":"Bob","number":"+15550043","time":300,"duration":5,"cost":70,"type":2}]})",
         {}},
        {19, "300", R"({"items":[]})", {}},
        {20, "", "", {"autoAccept none"}},
        {20, "12", "", {"autoAccept 12"}},
        {21, "3:0", "", {"acceptGroup 3 0"}},
        {22, "8:9", "", {"acceptCall 8 9"}},
        {23, "", "", {}, "panic Unsuported main window IPC call 23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " [" + c.payload + "]");
        seen.clear();
        const size_t logsBefore = fake().logs().size();
        EXPECT_EQ(ask(c.code, c.payload), c.reply);
        EXPECT_EQ(seen, c.seen);
        if (!c.log.empty()) {
            std::vector<std::string> lines;
            for (size_t i = logsBefore; i < fake().logs().size(); ++i)
                lines.push_back(fake().logs()[i].level + " " + fake().logs()[i].text);
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.log), lines.end()) << c.log;
        }
    }
    // Code 5 left the status with the session.
    EXPECT_TRUE(session->isSMSLimited());
}

TEST(MainWindowPayloads, ChatInfoSplitsAtMostThreeTimesAndTheFourthFieldKeepsTheRest)
{
    struct Row {
        const char* text;
        std::vector<const char*> fields;
    } rows[] = {
        {"", {"", "", "", ""}},
        {"41", {"41", "", "", ""}},
        {"41:100", {"41", "100", "", ""}},
        {"41:100:+15550001", {"41", "100", "+15550001", ""}},
        {"41:100:+15550001:hi", {"41", "100", "+15550001", "hi"}},
        {"41:100:+15550001:at 10:30", {"41", "100", "+15550001", "at 10:30"}},
        {"41:100:::", {"41", "100", "", ":"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const Tallik::Mw::ChatInfo c = MainWindowIPC::parseChatInfo(r.text);
        EXPECT_EQ((std::vector<QString>{c.uid, c.myUid, c.myNumber, c.text}),
                  (std::vector<QString>{r.fields[0], r.fields[1], r.fields[2], r.fields[3]}));
        const Tallik::Mw::ChatByNumberInfo n = MainWindowIPC::parseChatByNumberInfo(r.text);
        EXPECT_EQ((std::vector<QString>{n.number, n.myNumber, n.myUid, n.text}),
                  (std::vector<QString>{r.fields[0], r.fields[1], r.fields[2], r.fields[3]}));
    }
}

TEST(MainWindowPayloads, IntegerFieldsThatDoNotParseOrAreMissingThrow)
{
    for (const char* bad : {"", "7", "7:", "x:8", "7:8x", "99999999999999999999:1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(MainWindowIPC::parseHoldAndAccept(bad), Tallik::Mw::IPCPayloadError);
        EXPECT_THROW(MainWindowIPC::parseGetMeetingAttendeesData(bad), Tallik::Mw::IPCPayloadError);
    }
    const Tallik::Mw::HoldAndAcceptInfo h = MainWindowIPC::parseHoldAndAccept("7:-1:extra");
    EXPECT_EQ(h.callId, 7);
    EXPECT_EQ(h.activeCallId, -1);
}

TEST(MainWindowPayloads, RecentsReplyNeedsEveryKeyWithItsType)
{
    const QList<Tallik::Mw::RecentItemInfo> items{{1, "A", "+1", 2, 3, -4, 1},
                                                  {(int64_t(1) << 56) | 5, "B", "", 0, 0, 0, 9}};
    EXPECT_EQ(MainWindowIPC::parseRecentsData(MainWindowIPC::serializeRecentsData(items)), items);
    for (const char* bad :
         {"", "[]", R"({"items":{}})", R"({"list":[]})",
          R"({"items":[{"uid":1,"name":"A","number":"+1","time":2,"duration":3,"cost":-4}]})",
          R"({"items":[{"uid":"1","name":"A","number":"+1","time":2,"duration":3,"cost":-4,"type":1}]})",
          R"({"items":[{"uid":1,"name":5,"number":"+1","time":2,"duration":3,"cost":-4,"type":1}]})",
          R"({"items":[{"uid":1.5,"name":"A","number":"+1","time":2,"duration":3,"cost":-4,"type":1}]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(MainWindowIPC::parseRecentsData(bad), Tallik::Mw::IPCPayloadError);
    }
}

TEST_F(MainWindowRequests, SendersAddressWindowOneWithTheirPayloads)
{
    struct Row {
        std::function<void(TKD::UiContext&)> send;
        std::string code, text;
        bool reply;
    };
    auto ignore = [](const QString&) {};
    const Row rows[] = {
        {[](auto& c) { MainWindowIPC::holdAndAccept(c, 7, 0); }, "1", "7:0", false},
        {[&](auto& c) { MainWindowIPC::getChatAvatarInfo(c, "chat-1", ignore); }, "2", "chat-1", true},
        {[](auto& c) { MainWindowIPC::setFraudDetectedStatus(c, "warning"); }, "5", "warning", false},
        {[](auto& c) { MainWindowIPC::setCallActive(c, "8"); }, "6", "8", false},
        {[](auto& c) { MainWindowIPC::openChatByUID(c, "41", "100"); }, "12",
         R"({"uid":"41","myUid":"100","myNumber":""})", false},
        {[](auto& c) { MainWindowIPC::openChatByUID(c, "41", "100", "+15550001"); }, "12",
         R"({"uid":"41","myUid":"100","myNumber":"+15550001"})", false},
        {[](auto& c) { MainWindowIPC::sendMessageToUid(c, "41", "Call you later", "100"); }, "13",
         R"({"uid":"41","myUid":"100","myNumber":"","text":"Call you later"})", false},
        {[](auto& c) { MainWindowIPC::openChatByNumber(c, "+15550077", "100"); }, "14",
         R"({"number":"+15550077","myNumber":"","myUid":"100"})", false},
        {[](auto& c) { MainWindowIPC::openChatByNumber(c, "+15550077", "100", "+15550001"); }, "14",
         R"({"number":"+15550077","myNumber":"+15550001","myUid":"100"})", false},
        {[](auto& c) { MainWindowIPC::sendMessageToNumber(c, "+15550077", "Busy", "100"); }, "15",
         R"({"number":"+15550077","myNumber":"","myUid":"100","text":"Busy"})", false},
        {[&](auto& c) { MainWindowIPC::getMeetingTitle(c, 5, ignore); }, "16", "5", true},
        {[](auto& c) { MainWindowIPC::getMeetingAttendees(c, 100, 900); }, "18", "100:900", false},
        {[](auto& c) { MainWindowIPC::getRecents(c, nullptr, 100); }, "19", "100", true},
        {[](auto& c) { MainWindowIPC::setHostLobbyAutoAcceptGroupId(c, std::nullopt); }, "20", "", false},
        {[](auto& c) { MainWindowIPC::setHostLobbyAutoAcceptGroupId(c, 12); }, "20", "12", false},
        {[](auto& c) { MainWindowIPC::acceptHostLobbyGroup(c, 3, 0); }, "21", "3:0", false},
        {[](auto& c) { MainWindowIPC::acceptHostLobbyCall(c, 8, 9); }, "22", "8:9", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code + " " + r.text);
        r.send(*two);
        const auto& args = fake().last("tkd_wnd_sendRequest")->args;
        EXPECT_EQ(args.at(0), "2");
        EXPECT_EQ(args.at(1), r.code);
        EXPECT_EQ(args.at(2) != "0", r.reply);
        EXPECT_EQ(args.at(3), "1");
        EXPECT_EQ(args.at(4), "\"" + r.text + "\"");
        fake().deliverWakes();
    }
}

TEST_F(MainWindowRequests, RecentsReachTheSenderAsItemsAndAnUnknownPersonaGivesNone)
{
    history.push_back({.peer = 41, .kind = 1, .name = "Ann", .number = "+15550041", .first = {100, 60, 0, 3, 7}});
    history.push_back({.peer = 42, .kind = 2, .name = "Group", .first = {200, 0, 0, 1, 0}});
    std::vector<QList<Tallik::Mw::RecentItemInfo>> got;
    MainWindowIPC::getRecents(
        *two, [&](const auto& items) { got.push_back(items); }, 100);
    MainWindowIPC::getRecents(
        *two, [&](const auto& items) { got.push_back(items); }, 999);
    fake().deliverWakes();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (QList<Tallik::Mw::RecentItemInfo>{{41, "Ann", "+15550041", 100, 60, 7, 3}}));
    EXPECT_TRUE(got[1].isEmpty());
}

TEST_F(MainWindowRequests, AFailingRequestIsLoggedAndGetsNoReplyEvenWhenOneWasAsked)
{
    for (int32_t code : {1, 3, 6, 16, 18, 19, 21, 22}) {
        SCOPED_TRACE(code);
        seen.clear();
        const size_t responses = fake().count("tkd_wnd_sendResponse");
        EXPECT_EQ(ask(code, "x"), "(none)");
        EXPECT_EQ(fake().count("tkd_wnd_sendResponse"), responses);
        EXPECT_TRUE(seen.empty());
        const std::vector<std::string> panics = fake().logTexts("panic");
        ASSERT_FALSE(panics.empty());
        EXPECT_EQ(
            panics.back().rfind("[ZONE GUARD] Unhandled Ux exception: main window IPC call " + std::to_string(code), 0),
            0u)
            << panics.back();
    }
    EXPECT_EQ(ask(20, "twelve"), "(none)");
    // Without a reply callback (request id 0) nothing is sent back.
    const size_t responses = fake().count("tkd_wnd_sendResponse");
    two->channel.doIPC(1, "x", 1);
    fake().deliverWakes();
    EXPECT_EQ(fake().count("tkd_wnd_sendResponse"), responses);
    // The channel goes on with the next request.
    EXPECT_EQ(ask(16, "5"), "Weekly");
}

TEST_F(MainWindowRequests, WithoutASessionCallAndLobbyCodesDoNothingAndTheRevokeDialogLogsNobodyOut)
{
    Tallik::Mw::MainWindowIPCHooks::of(*ctx).logout = nullptr;
    session->delListener(this);
    // A fresh window 1 without a session, same hooks and the handler installed.
    ctx->clearSingles();
    session = nullptr;
    auto& h = Tallik::Mw::MainWindowIPCHooks::of(*ctx);
    h.showWarningDialog = [this](const QString& m, const QString&, const QString&, std::function<void()> closed) {
        seen.push_back("dialog " + m.toStdString());
        closed();
    };
    h.setAutoAcceptGroupId = [this](std::optional<int64_t>) { seen.push_back("autoAccept"); };
    h.acceptGroup = [this](int64_t, int64_t) { seen.push_back("acceptGroup"); };
    h.acceptCallById = [this](int64_t, int64_t) { seen.push_back("acceptCall"); };
    Tallik::App::MainWindowIPCImplementation::of(*ctx).install();
    ASSERT_EQ(TKD::TkdUserSession::current(*ctx), nullptr);
    seen.clear();
    for (auto [code, payload] :
         std::vector<std::pair<int32_t, const char*>>{{1, "7:0"}, {6, "7"}, {20, "1"}, {21, "1:0"}, {22, "1:2"}})
        EXPECT_EQ(ask(code, payload), "");
    EXPECT_TRUE(seen.empty());
    // A call id that is no number is a failed request even without a session.
    EXPECT_EQ(ask(6, "x"), "(none)");
    ASSERT_FALSE(fake().logTexts("panic").empty());
    EXPECT_EQ(fake().logTexts("panic").back().rfind("[ZONE GUARD] Unhandled Ux exception: main window IPC call 6", 0),
              0u);
    EXPECT_EQ(ask(9, ""), "");
    EXPECT_EQ(seen, std::vector<std::string>{"dialog You've been logged out from this device"});
    EXPECT_EQ(fake().count("tkd_restartApplication"), 0u);
    EXPECT_EQ(ask(16, "5"), "");
}

TEST_F(MainWindowRequests, TokenRefreshHoldsTheSharedRequestsUntilTheNewToken)
{
    EXPECT_FALSE(TKL::TallikWsServerRequest::accessTokenPending(*ctx));
    ask(MainWindowIPC::kTokenRefreshStarted, "");
    EXPECT_TRUE(TKL::TallikWsServerRequest::accessTokenPending(*ctx));
    ask(MainWindowIPC::kTokenUpdated, "");
    EXPECT_FALSE(TKL::TallikWsServerRequest::accessTokenPending(*ctx));
}

TEST_F(MainWindowRequests, TheSharedRequestsWaitOpensAndClosesBeforeTheWebApiFrameworkHears)
{
    // What the shared request library's wait was when the web-API framework was told.
    std::vector<bool> pendingWhenTold;
    TKD::TkdMainRequests& requests = TKD::TkdMainRequests::of(*ctx);
    requests.onRefreshStarted = [&] { pendingWhenTold.push_back(TKL::TallikWsServerRequest::accessTokenPending(*ctx)); };
    requests.onTokenUpdated = [&] { pendingWhenTold.push_back(TKL::TallikWsServerRequest::accessTokenPending(*ctx)); };
    ask(MainWindowIPC::kTokenRefreshStarted, "");
    ask(MainWindowIPC::kTokenUpdated, "");
    EXPECT_EQ(pendingWhenTold, (std::vector<bool>{true, false}));
}
