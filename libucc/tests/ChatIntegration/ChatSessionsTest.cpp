// Chat sessions end to end against the local service over TLS on loopback: messages in a private
// chat and in a room, histories reloaded after a reconnect and after a restart of the service,
// and pending requests when the service drops the connection.
#include "ChatIntegration/ChatSessionsFixture.h"

#include "ZAZ/EventRecords.h"
#include "ZAZ/GroupChat.h"

using namespace ChatE2E;

namespace {

constexpr uint32_t kHistoryRequestType = 24;

class Conversation : public ChatSessions {
protected:
    // Alice and Bob talk in their private chat, then in a room Alice starts with Bob; Alice
    // adds Carol to the room and says one more line there.
    void talk()
    {
        alice = &open("alice");
        bob = &open("bob");
        carol = demo("carol").id;
        privateId = DevService::Chat::Module::privateChatId(alice->id, bob->id);

        auto a = privateChat(*alice, *bob);
        auto b = privateChat(*bob, *alice);
        ASSERT_TRUE(a && b);
        const uint32_t m1 = say(*a, "hello bob");
        ASSERT_TRUE(waitResult(*alice, m1));
        const uint32_t m2 = say(*b, "hi alice");
        ASSERT_TRUE(waitResult(*bob, m2));
        const uint32_t m3 = say(*a, "how are you?");
        ASSERT_TRUE(waitResult(*alice, m3));
        for (Session* s : {alice, bob})
            ASSERT_TRUE(pumpUntil(
                loop, [&] { return heard(*s, privateId).size() == 3; }, kLimit))
                << s->login;

        ZAZ::RoomStartParams params;
        params.members = {bob->id};
        params.subject = "team";
        const uint32_t start = alice->client->startRoom(0, params);
        ASSERT_TRUE(waitResult(*alice, start));
        ASSERT_EQ(alice->result(start).code, ZAZ::ProgressStatus::Ok);
        roomId = alice->result(start).objectId;
        ASSERT_FALSE(roomId.isPrivate());
        auto ra = room(*alice, roomId);
        auto rb = room(*bob, roomId);
        ASSERT_TRUE(ra && rb);
        const uint32_t r1 = say(*ra, "room opened");
        ASSERT_TRUE(waitResult(*alice, r1));
        const uint32_t r2 = say(*rb, "bob here");
        ASSERT_TRUE(waitResult(*bob, r2));
        auto* group = dynamic_cast<ZAZ::GroupChat*>(ra.get());
        ASSERT_NE(group, nullptr);
        const uint32_t join = group->join(carol);
        ASSERT_TRUE(waitResult(*alice, join));
        ASSERT_EQ(alice->result(join).code, ZAZ::ProgressStatus::Ok);
        const uint32_t r3 = say(*ra, "welcome carol");
        ASSERT_TRUE(waitResult(*alice, r3));
        for (Session* s : {alice, bob})
            ASSERT_TRUE(pumpUntil(
                loop, [&] { return heard(*s, roomId).size() == 3; }, kLimit))
                << s->login;
    }

    std::vector<std::string> privateLines() const
    {
        const std::string a = " from " + std::to_string(alice->id), b = " from " + std::to_string(bob->id);
        return {"hello bob" + a, "hi alice" + b, "how are you?" + a};
    }
    // The room's history: the lines and, between them, Carol's join (added by Alice).
    std::vector<std::string> roomHistory() const
    {
        const std::string a = " from " + std::to_string(alice->id), b = " from " + std::to_string(bob->id);
        return {"room opened" + a, "bob here" + b, "join " + std::to_string(carol) + " by " + std::to_string(alice->id),
                "welcome carol" + a};
    }

    // Loads a history page (or synchronises, with sync) of the chat into the session and gives
    // what it delivered, in order: messages as "text from sender", joins as "join member by actor".
    std::vector<std::string> reload(Session& s, const UCP::ChatID& id, bool sync = false)
    {
        const size_t first = s.events.size();
        const size_t firstMessage = s.listener->messages.size();
        const uint32_t cookie = sync ? s.client->syncHistory(0, 0, id) : s.client->loadHistory(0, id, 0, 50, 0);
        EXPECT_TRUE(waitResult(s, cookie));
        EXPECT_EQ(s.result(cookie).code, ZAZ::ProgressStatus::Ok) << s.result(cookie).text;
        std::vector<std::string> out;
        size_t message = firstMessage;
        for (size_t i = first; i < s.events.size(); ++i) {
            const std::string& e = s.events[i];
            if (e.rfind("message ", 0) == 0) {
                const auto& m = s.listener->messages.at(message++);
                EXPECT_TRUE(m->history) << e;
                EXPECT_EQ(m->historyLoad, sync) << e;
                EXPECT_EQ(m->cookie, cookie) << e;
                out.push_back(m->text + " from " + std::to_string(m->senderId));
            } else if (e.rfind("joined ", 0) == 0) {
                // "joined ch key vN hH lL mMEMBER aACTOR ..."
                EXPECT_NE(e.find(" h1 l" + std::to_string(sync ? 1 : 0) + " "), std::string::npos) << e;
                const size_t m = e.find(" m"), a = e.find(" a", m + 1);
                out.push_back("join " + e.substr(m + 2, e.find(' ', m + 1) - m - 2) + " by " +
                              e.substr(a + 2, e.find(' ', a + 1) - a - 2));
            }
        }
        return out;
    }

    Session* alice = nullptr;
    Session* bob = nullptr;
    uint64_t carol = 0;
    UCP::ChatID privateId, roomId;
};

TEST_F(Conversation, BothSidesSeeEachOthersMessagesAndTheirOwnEchoes)
{
    ASSERT_NO_FATAL_FAILURE(talk());
    for (Session* s : {alice, bob}) {
        EXPECT_EQ(heard(*s, privateId), privateLines()) << s->login;
        std::vector<std::string> lines = roomHistory();
        lines.erase(lines.begin() + 2); // the join is not a message
        EXPECT_EQ(heard(*s, roomId), lines) << s->login;
        for (const auto& m : s->listener->messages) {
            EXPECT_EQ(m->own, m->senderId == s->id) << s->login << " " << m->text;
            EXPECT_EQ(m->key.user, s->id);
        }
    }
    // The sender's progress carries the stored message's stamp, which its echo bears too.
    const auto& first = alice->listener->messages.front();
    EXPECT_NE(first->timeStamp, 0u);
    bool matched = false;
    for (const auto& [cookie, r] : alice->listener->results) matched |= r.timeStamp == first->timeStamp;
    EXPECT_TRUE(matched);
    // Bob heard Carol's join live.
    EXPECT_TRUE(std::any_of(bob->events.begin(), bob->events.end(), [&](const std::string& e) {
        return e.rfind("joined ", 0) == 0 && e.find(" m" + std::to_string(carol) + " ") != std::string::npos &&
               e.find(" h0 ") != std::string::npos;
    }));
}

TEST_F(Conversation, HistoriesSurviveAReconnectAndARestartOfTheService)
{
    ASSERT_NO_FATAL_FAILURE(talk());
    struct Step {
        const char* name;
        std::function<void()> before;
    };
    const Step steps[] = {
        {"reconnect", [&] { reconnect(*bob); }},
        {"restart",
         [&] {
             for (auto& s : sessions) disconnect(*s);
             stopServer();
             startServer();
             connect(*bob);
         }},
    };
    for (const Step& step : steps) {
        ASSERT_NO_FATAL_FAILURE(step.before()) << step.name;
        EXPECT_EQ(reload(*bob, privateId), privateLines()) << step.name;
        EXPECT_EQ(reload(*bob, roomId), roomHistory()) << step.name;
        // A synchronisation of one chat delivers the same, marked as a history load.
        EXPECT_EQ(reload(*bob, roomId, true), roomHistory()) << step.name;
    }
    // Nothing was stored twice: a newer page after the last line is empty.
    const uint64_t last = bob->listener->messages.back()->timeStamp;
    const uint32_t cookie = bob->client->loadHistory(0, roomId, last, 50, 1);
    ASSERT_TRUE(waitResult(*bob, cookie));
    EXPECT_EQ(bob->result(cookie).value, 0u);
}

TEST_F(ChatSessions, PendingRequestsAreAbortedInOrderWhenTheServiceDropsTheConnection)
{
    Session& alice = open("alice");
    const UCP::ChatID id = DevService::Chat::Module::privateChatId(alice.id, demo("bob").id);
    chat->silenceNext(2);
    chat->clearReceived();
    const uint32_t first = alice.client->loadHistory(0, id, 0, 10, 0);
    const uint32_t second = alice.client->syncHistory(0, 0, id);
    ASSERT_TRUE(pumpUntil(
        loop, [&] { return chat->receivedCount(kHistoryRequestType) == 2; }, kLimit));
    ASSERT_TRUE(pumpUntil(
        loop, [&] { return alice.impl->transport().pendingCount() == 2; }, kLimit));
    const size_t mark = alice.events.size();
    chat->dropAll();
    ASSERT_TRUE(pumpUntil(
        loop, [&] { return alice.impl->state() == ZAZ::Disconnected; }, kLimit));
    std::vector<std::string> progress;
    for (size_t i = mark; i < alice.events.size(); ++i)
        if (alice.events[i].rfind("history ", 0) == 0) progress.push_back(alice.events[i]);
    EXPECT_EQ(progress, (std::vector<std::string>{
                            "history 0 " + std::to_string(first) + " k1 4/10004/0/0:0/0/0/0/0/0/Command aborted",
                            "history 0 " + std::to_string(second) + " k3 4/10004/0/0:0/0/0/0/0/0/Command aborted"}));
    EXPECT_EQ(alice.impl->transport().pendingCount(), 0u);
}

} // namespace
