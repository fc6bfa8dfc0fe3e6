// The session's chat requests round trip through the local service: transactions that commit over
// their fallback record, search by kind, versioned favourites and the read mark's own echo.
#include "ChatIntegration/ChatSessionsFixture.h"

#include <array>
#include <optional>
#include <sstream>

namespace {

using namespace ChatE2E;

// Plays several logged-in sessions against the local service and checks what each of them hears. A
// request returns a cookie, and waitResult runs the loop until the result for that cookie has
// arrived. What reaches a session unasked has no result to wait for, so pumpUntil polls the
// messages and events the session has recorded. A message keeps the time stamp from its first
// result as its identity, and the later steps name it by that stamp. The three texts here are the
// meta of one file message as its upload runs, fails or ends.
const std::string kUploading = R"({"type":"attachment","files":[{"name":"a.pdf","status":"uploading"}]})";
const std::string kFailed = R"({"type":"attachment","files":[{"name":"a.pdf","status":"failed"}]})";
const std::string kDone = R"({"type":"attachment","files":[{"name":"a.pdf","sid":"5f"}]})";

class ChatMessages : public ChatSessions {
protected:
    // The message the session heard with this stamp and meta, or none.
    static RefObj::Ptr<ZAZ::ChatMessage> heardMeta(const Session& s, uint64_t stamp, const std::string& meta,
                                                   uint32_t cookie = 0)
    {
        // Messages of a history page or a search carry the cookie of their request, and live ones
        // carry 0, the default. The meta is compared as a whole string, so the service has to hand
        // it back unchanged.
        for (const auto& m : s.listener->messages)
            if (m->timeStamp == stamp && m->textThree == meta && m->cookie == cookie) return m;
        return {};
    }
    // Fields of the session's user-data progress for the cookie: code, error code, time stamp.
    static std::optional<std::array<uint64_t, 3>> userDataResult(const Session& s, uint32_t cookie)
    {
        // The space after the number keeps cookie 1 from matching the events of cookie 12.
        const std::string prefix = "userdataprogress " + std::to_string(cookie) + " ";
        for (const std::string& e : s.events) {
            if (e.rfind(prefix, 0) != 0) continue;
            std::vector<std::string> f;
            std::stringstream in(e.substr(prefix.size()));
            for (std::string part; std::getline(in, part, '/');) f.push_back(part);
            // The parts between the slashes are read by place: the code in decimal, the error code
            // in hex and, as the sixth, the time stamp. At least six parts are needed.
            return std::array<uint64_t, 3>{std::stoull(f[0]), std::stoull(f[1], nullptr, 16), std::stoull(f[5])};
        }
        // No value means no such event so far, which lets pumpUntil ask again.
        return std::nullopt;
    }
};

TEST_F(ChatMessages, CommittingTransactionReplacesTheFallbackRecord)
{
    Session& alice = open("alice");
    Session& bob = open("bob");
    auto chat = privateChat(alice, bob);
    ASSERT_TRUE(chat);
    auto current = makeRef<ZAZ::ChatMessage>(), fallback = makeRef<ZAZ::ChatMessage>();
    current->text = fallback->text = "file";
    current->textThree = kUploading;
    fallback->textThree = kFailed;
    // Stamp 0 starts a new message, and the final false leaves the transaction open. Members are
    // shown the current record, while the fallback goes only to the service.
    const uint32_t sent = chat->sendTransaction(0, *current, *fallback, false);
    ASSERT_TRUE(waitResult(alice, sent));
    ASSERT_EQ(alice.result(sent).code, ZAZ::ProgressStatus::Ok) << alice.result(sent).text;
    const uint64_t stamp = alice.result(sent).timeStamp;
    EXPECT_TRUE(pumpUntil(
        loop, [&] { return heardMeta(bob, stamp, kUploading) != nullptr; }, kLimit))
        << "members see the uploads running";

    auto done = makeRef<ZAZ::ChatMessage>(), none = makeRef<ZAZ::ChatMessage>();
    done->text = "file";
    done->textThree = kDone;
    // Passing the first result's stamp makes this an edit of that message, and true commits it.
    // The call takes a fallback in any case, so it gets an empty record.
    const uint32_t commit = chat->sendTransaction(stamp, *done, *none, true);
    ASSERT_TRUE(waitResult(alice, commit));
    ASSERT_EQ(alice.result(commit).code, ZAZ::ProgressStatus::Ok);
    const uint64_t version = alice.result(commit).timeStamp;
    EXPECT_GT(version, stamp);
    ASSERT_TRUE(pumpUntil(
        loop, [&] { return heardMeta(bob, stamp, kDone) != nullptr; }, kLimit));
    // The edited message arrives under its old time stamp, and only the second stamp tells the new
    // version.
    EXPECT_EQ(heardMeta(bob, stamp, kDone)->secondTimeStamp, version) << "the edit stamp is the commit's";

    const UCP::ChatID id = DevService::Chat::Module::privateChatId(alice.id, bob.id);
    // Bob has already heard this message live. Searching with the cookie of this page below makes
    // sure that the record found comes from the stored history.
    const uint32_t page = bob.client->loadHistory(0, id, 0, 10, 0);
    ASSERT_TRUE(waitResult(bob, page));
    EXPECT_TRUE(heardMeta(bob, stamp, kDone, page)) << "the history holds the committed record";
    EXPECT_FALSE(heardMeta(bob, stamp, kFailed, page));
}

TEST_F(ChatMessages, SearchByKindFindsLinksAndFiles)
{
    Session& alice = open("alice");
    Session& bob = open("bob");
    auto chat = privateChat(alice, bob);
    ASSERT_TRUE(chat);
    // One hit for each kind, and one message that neither search may return.
    const std::pair<std::string, std::string> sent[] = {{"see www.example.org", ""},
                                                        {"plain words", ""},
                                                        {"report", kDone}};
    for (const auto& [text, meta] : sent) {
        auto m = makeRef<ZAZ::ChatMessage>();
        m->text = text;
        m->textThree = meta;
        ASSERT_TRUE(waitResult(alice, chat->sendMessage(*m)));
    }
    const UCP::ChatID id = DevService::Chat::Module::privateChatId(alice.id, bob.id);
    const std::pair<std::string, std::string> cases[] = {{"url", "see www.example.org"}, {"file", "report"}};
    for (const auto& [kind, found] : cases) {
        SCOPED_TRACE(kind);
        const uint32_t cookie = bob.client->searchHistory(0, id, "", "", kind, 0, 10);
        ASSERT_TRUE(waitResult(bob, cookie));
        EXPECT_EQ(bob.result(cookie).code, ZAZ::ProgressStatus::Ok) << bob.result(cookie).text;
        std::vector<std::string> texts;
        // Bob also hears these messages live, so only those with the search's cookie count.
        // Comparing the whole vector fails on a missing, an extra or a repeated hit.
        for (const auto& m : bob.listener->messages)
            if (m->cookie == cookie) texts.push_back(m->text);
        EXPECT_EQ(texts, std::vector<std::string>{found});
        EXPECT_NE(bob.result(cookie).timeStamp, 0u) << "the stamp the next page continues from";
    }
}

TEST_F(ChatMessages, FavouritesSaveWithTheMergedVersionOnly)
{
    // The same login twice: two devices of one user, so that the second can be told of what the
    // first saves.
    Session& one = open("alice");
    Session& two = open("alice");
    const std::string list(16, '\x01');
    // The 0 is the version this save builds on. Nothing is stored yet, so the service accepts it.
    const uint32_t first = one.client->sendUserData(1, 0, reinterpret_cast<const uint8_t*>(list.data()), 16);
    ASSERT_TRUE(pumpUntil(
        loop, [&] { return userDataResult(one, first).has_value(); }, kLimit));
    const auto saved = *userDataResult(one, first);
    EXPECT_EQ(saved[0], ZAZ::ProgressStatus::Ok);
    const uint64_t version = saved[2];
    EXPECT_NE(version, 0u) << "the stored version comes back";
    const std::string pushed = "userdata 1 " + std::to_string(version) + " " + list;
    // The pushed event must match in kind, version and bytes, and be there exactly once.
    EXPECT_TRUE(pumpUntil(
        loop, [&] { return std::count(two.events.begin(), two.events.end(), pushed) == 1; }, kLimit));

    // The second device again names version 0, but the first save has made the stored version
    // non-zero. The service refuses it, so a device cannot overwrite a list it has not merged.
    const uint32_t stale = two.client->sendUserData(1, 0, reinterpret_cast<const uint8_t*>(list.data()), 0);
    ASSERT_TRUE(pumpUntil(
        loop, [&] { return userDataResult(two, stale).has_value(); }, kLimit));
    const auto refused = *userDataResult(two, stale);
    EXPECT_EQ(refused[0], ZAZ::ProgressStatus::Failed);
    // The service's own error code, 409, arrives with the kServerCode bits added.
    EXPECT_EQ(refused[1], 409u | ZAZ::ProgressStatus::kServerCode);
}

TEST_F(ChatMessages, ReadMarkComesBackToTheReader)
{
    Session& alice = open("alice");
    Session& bob = open("bob");
    auto chat = privateChat(bob, alice);
    ASSERT_TRUE(chat);
    const uint32_t sent = say(*chat, "read me");
    ASSERT_TRUE(waitResult(bob, sent));
    const uint64_t stamp = bob.result(sent).timeStamp;
    // Each session has its own chat object for the conversation, and the mark has to be sent
    // through the reader's.
    auto aliceChat = privateChat(alice, bob);
    ASSERT_TRUE(aliceChat);
    aliceChat->sendReadStatus(stamp);
    // The spaces on both sides make the numbers match whole: user 5 is not found in 15.
    const std::string mark = " " + std::to_string(alice.id) + " " + std::to_string(stamp) + " ";
    // The reader hears her own mark as well as the sender of the message, which is how her other
    // devices could learn of it.
    for (Session* s : {&alice, &bob}) {
        EXPECT_TRUE(pumpUntil(
            loop,
            [&] {
                return std::any_of(s->events.begin(), s->events.end(), [&](const std::string& e) {
                    return e.rfind("mrs ", 0) == 0 && e.find(mark) != std::string::npos;
                });
            },
            kLimit))
            << s->login;
    }
}

} // namespace
