/*
 * Sends and edits messages through ZazChat on top of faked native calls, and checks which calls
 * result, with which arguments and at what moment. A ZazSendMsgTask goes out at once when nothing
 * has to be prepared; with an unready attachment, an unanswered number lookup or a contact file
 * still to come, the chat holds it as its pending task until the answer, a failure or a time-out.
 * The Send fixture supplies the chat, a listener that counts events and helpers that read the
 * recorded calls. The LinkMatcher tests need no fixture and check the link rules with tables of
 * texts.
 */
#include "ChatsFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazLinkMatcher.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"
#include "TKD/Zaz/ZazSendMsgTask.h"

#include <nlohmann/json.hpp>

using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazLinkMatcher;
using TKD::Zaz::ZazSendMsgTask;

namespace {

// Flags are kept in order of arrival, so one comparison shows both how many messages were
// announced and with which flags.
struct Spy : TKD::Zaz::ZazChatListenerMixin {
    std::vector<uint32_t> newFlags;
    int executed = 0;
    int changed = 0;
    void onNewMessage(ZazChat&, tkd_zaz_msg*, uint32_t flags) override { newFlags.push_back(flags); }
    void onSendTaskExecuted() override { ++executed; }
    void onMessageChanged(ZazChat&, tkd_zaz_msg*) override { ++changed; }
};

// An attachment whose preparation the test finishes.
struct SlowAttachment : TKD::Zaz::ZazSendAttachmentInfo {
    // The callback that prepare received. A test calls it later with the attachment to use and an
    // empty error, or with null and an error text.
    Prepared pending;
    // Not being ready is what makes the chat keep the task pending instead of sending it.
    bool isReady2Send() const override { return false; }
    void prepare(Prepared done) override { pending = std::move(done); }
    void addToSMR(TKD::UiContext& ctx, tkd_zaz_smr* request) override { addFile(ctx, request, "slow", 0, 0, "", 0, 0); }
    QString describe() const override { return "slow"; }
};

} // namespace

// Tests that loop over cases call SetUp and TearDown themselves to start afresh, so both have to
// work more than once on the same object.
class Send : public ChatsFixture {
protected:
    void SetUp() override
    {
        ChatsFixture::SetUp();
        TKD_FAKE_ON(tkd_webURL, [] { return tkd_EString{"https://www.tallik.test", 23, 0}; });
        // Nothing reads the ints request and sent; their addresses serve as native handles, and
        // the tests recognise the request by its address.
        TKD_FAKE_ON(tkd_zaz_smr_create, [this]() -> void* { return &request; });
        TKD_FAKE_ON(tkd_zaz_chat_sendMessageEx, [this](void*, void*) -> void* { return &sent; });
        chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
        chat->addListener(&spy);
    }
    void TearDown() override
    {
        // The chat was built on the base fixture's context and holds the address of spy. Members
        // are destroyed in reverse order, spy before chat, so the chat is released here, ahead of
        // both the base teardown and the spy.
        chat.reset();
        ChatsFixture::TearDown();
    }
    std::shared_ptr<ZazSendMsgTask> task(const QString& text)
    {
        auto t = std::make_shared<ZazSendMsgTask>(*ctx);
        t->text = text;
        // Looks for links in the text, so it has to run after the text is set; without it a task
        // would carry no links to resolve.
        t->initUrls();
        return t;
    }
    // The send-request calls, name and texts.
    std::vector<std::string> requestCalls() const
    {
        std::vector<std::string> out;
        for (const auto& c : fake().calls()) {
            if (c.name.rfind("tkd_zaz_smr_", 0) != 0 && c.name != "tkd_zaz_chat_sendMessageEx") continue;
            // Drops the eight characters of "tkd_zaz_", so "tkd_zaz_smr_create" is listed as
            // "smr_create".
            std::string line = c.name.substr(8);
            // Starts at 1 to leave out the first argument, the handle the call works on. For
            // chat_sendMessageEx the request remains, which shows that the prepared request is the
            // one sent.
            for (size_t i = 1; i < c.args.size(); ++i) line += " " + c.args[i];
            out.push_back(line);
        }
        return out;
    }
    nlohmann::ordered_json sentMeta() const
    {
        const TKDFake::Call* c = fake().last("tkd_zaz_smr_setAppMeta");
        // Without a metadata call the result is a JSON null.
        if (!c) return nullptr;
        std::string s = c->args[1];
        // The recorder puts string arguments in quotes; cutting the first and last character
        // leaves the JSON text itself.
        return nlohmann::ordered_json::parse(s.substr(1, s.size() - 2));
    }

    FakeChat native;
    int request = 0, sent = 0;
    std::shared_ptr<ZazChat> chat;
    Spy spy;
};

TEST_F(Send, TextWithoutLinksGoesAtOnce)
{
    auto t = task("hi there");
    // The three numbers arrive at smr_addMention in this order. The mention is added after the
    // text is swapped in and before the send.
    t->mentions.push_back({9, 0, 2});
    chat->sendMessageEx(t);
    // The whole sequence is compared, so an extra call such as setAppMeta would fail the test. The
    // request is destroyed after the send, since the send still needs it.
    EXPECT_EQ(requestCalls(),
              (std::vector<std::string>{"smr_create", "smr_swapText \"hi there\"", "smr_addMention 9 0 2",
                                        "chat_sendMessageEx " + fake().describe(&request), "smr_destroy"}));
    EXPECT_EQ(spy.newFlags, std::vector<uint32_t>{20});
    // A task that goes at once leaves nothing pending, so the next send is free to start.
    EXPECT_EQ(chat->pendingSendTask(), nullptr);
}

TEST_F(Send, SendTaskStates)
{
    // What becomes of a task handed to a chat.
    struct Case {
        // A null make stands for the chat without a native handle; a null finish means there is
        // nothing left to complete.
        const char* name;
        std::function<std::shared_ptr<ZazSendMsgTask>()> make;
        std::function<void()> finish; // completes the preparation, if any
        bool sentAtOnce;
        bool sentAfter;
    };
    // Shared by the lambdas below: one puts it into the task, the other finishes its preparation
    // later.
    auto slow = std::make_shared<SlowAttachment>();
    std::vector<Case> cases = {
        {"text", [&] { return task("plain"); }, nullptr, true, true},
        {"attachment being prepared",
         [&] {
             // The preparation of this case fails, yet the message still goes out: a lost
             // attachment costs a warning, not the text.
             auto t = task("file");
             t->attachments.push_back(slow);
             return t;
         },
         [&] { slow->pending(nullptr, "disk full"); }, false, true},
        {"contacts without resolver",
         [&] {
             // No resolver is set, so the contact cannot be turned into a file. That is logged as
             // a panic, but the send is not held back.
             auto t = task("");
             t->sharedContacts.push_back(TKD::Zaz::ZazContact::empty(*ctx));
             return t;
         },
         nullptr, true, true},
        {"null chat", nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls add up over the cases, so each one compares with the count taken before it.
        const size_t before = fake().count("tkd_zaz_chat_sendMessageEx");
        if (!c.make) {
            // A chat without a native handle takes the task and makes no native send call.
            auto empty = std::make_shared<ZazChat>(*ctx, nullptr);
            empty->sendMessageEx(task("x"));
            EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), before);
            continue;
        }
        chat->sendMessageEx(c.make());
        EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), before + (c.sentAtOnce ? 1 : 0));
        // A pending task exists exactly when the send did not happen at once.
        EXPECT_EQ(chat->pendingSendTask() != nullptr, !c.sentAtOnce);
        if (c.finish) c.finish();
        EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), before + (c.sentAfter ? 1 : 0));
        EXPECT_EQ(chat->pendingSendTask(), nullptr);
    }
    // Three tasks went through the chat that spy listens to, but one event came: it belongs to the
    // task that had to wait, not to the immediate sends.
    EXPECT_EQ(spy.executed, 1);
    EXPECT_EQ(fake().logTexts("warning").back(), "Failed prepare attachment [slow], error: disk full");
    EXPECT_EQ(fake().logTexts("panic").back(), "Message have contacts without pstn resolving method");
}

TEST_F(Send, ASecondPreparedSendIsRefusedWhileOneIsPending)
{
    auto slow = std::make_shared<SlowAttachment>();
    auto first = task("one");
    first->attachments.push_back(slow);
    chat->sendMessageEx(first);
    // This task has plain text and would need no preparation, but the chat refuses it all the same
    // while the first one waits.
    chat->sendMessageEx(task("two"));
    ASSERT_FALSE(fake().logTexts("panic").empty());
    // The panic names the chat by its native address in hexadecimal.
    EXPECT_EQ(fake().logTexts("panic").back(), "Failed send message to chat " +
                                                   QString("0x%1").arg(quintptr(&native), 0, 16).toStdString() +
                                                   ", chat already have send task");
    EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 0u);
    // Preparation succeeds with a replacement attachment and an empty error. One send in total
    // means that "two" was dropped, not queued behind "one".
    slow->pending(std::make_shared<SlowAttachment>(), "");
    EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 1u);
}

TEST_F(Send, LinksGroupByDialNumberWithOffsetsAfterTheLastLink)
{
    const QString text =
        "a https://tallik.test/u/123 b https://tallik.test/u/123/call/ c https://APP.tallik.test/u/45/calls";
    auto t = task(text);
    ASSERT_TRUE(t->links);
    const auto& links = t->links->links();
    // Three links but two groups, as two of them share the number 123.
    ASSERT_EQ(links.size(), 2u);
    // Counts the numbers still to be resolved, not the links: 2, not 3.
    EXPECT_EQ(t->links->pending, 2);
    EXPECT_EQ(links[0].first, "123");
    ASSERT_EQ(links[0].second.size(), 2u);
    EXPECT_EQ(links[0].second[0].offset, 2);
    // The first link is 25 characters long and starts at 2, so it ends at 27; " b " puts the
    // second at 30. Its text begins like the first link, so a search from the start of the text
    // for the shorter form would stop at 2.
    EXPECT_EQ(links[0].second[1].offset, text.indexOf("https://tallik.test/u/123/call/"));
    EXPECT_EQ(links[0].second[1].action, "call");
    // "/calls" is no known action, so the action stays empty while the link itself still counts.
    EXPECT_EQ(links[1].second[0].action, "");
    // The length covers the trailing path too, here 34 characters.
    EXPECT_EQ(links[1].second[0].length, QString("https://APP.tallik.test/u/45/calls").size());
}

TEST_F(Send, ResolvedLinksBecomeContactsMetadata)
{
    hooks().contactForNumber = [](const QString& n) -> std::optional<TKD::Zaz::ZazSendUser> {
        if (n == "123") return TKD::Zaz::ZazSendUser{500, "Ann"};
        return std::nullopt;
    };
    // No value means that the answer comes later, which is why the send has to wait for 45. The
    // number 123 is settled at once by contactForNumber.
    hooks().numberLookup = [](const QString&) -> std::optional<uint64_t> { return std::nullopt; };
    hooks().contactForUser = [](uint64_t uid) { return std::optional<TKD::Zaz::ZazSendUser>({uid, "Bob"}); };
    chat->sendMessageEx(task("see https://tallik.test/u/123/chat and https://tallik.test/u/45"));
    EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 0u);
    ZazSendMsgTask::onNLEntryUpdate(*ctx, "999", 7); // another number
    EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 0u);
    // The update finds the waiting task by its number; user 600 then gets the name "Bob" from
    // contactForUser. It was the last open number, so the send follows within this call.
    ZazSendMsgTask::onNLEntryUpdate(*ctx, "45", 600);
    EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 1u);
    const nlohmann::ordered_json meta = sentMeta();
    EXPECT_EQ(meta["type"], "contacts");
    // False because the contacts come from links in the text and not from sharedContacts.
    EXPECT_EQ(meta["shared"], false);
    ASSERT_EQ(meta["contacts"].size(), 2u);
    EXPECT_EQ(meta["contacts"][0]["user_id"], 500);
    EXPECT_EQ(meta["contacts"][0]["action"], "chat");
    EXPECT_EQ(meta["contacts"][1]["name"], "Bob");
    // "see " takes 4 characters, the first link 30 and " and " 5, which makes 39.
    EXPECT_EQ(meta["contacts"][1]["offset"], 39);
    EXPECT_EQ(spy.executed, 1);
}

TEST_F(Send, ALateAnswerWhoseUserHasNoContactLeavesTheLinkPlain)
{
    // No contact, or one whose user information names no user.
    for (const std::optional<TKD::Zaz::ZazSendUser> contact :
         {std::optional<TKD::Zaz::ZazSendUser>(), std::optional<TKD::Zaz::ZazSendUser>({600, "Bob", false})}) {
        SCOPED_TRACE(contact ? "unknown user information" : "no contact");
        // Each pass starts with cleared fakes and a new chat, so the count of 1 below holds for
        // the second pass as well.
        fake().reset();
        SetUp();
        hooks().numberLookup = [](const QString&) -> std::optional<uint64_t> { return std::nullopt; };
        hooks().contactForUser = [contact](uint64_t) { return contact; };
        chat->sendMessageEx(task("https://tallik.test/u/45"));
        ZazSendMsgTask::onNLEntryUpdate(*ctx, "45", 600);
        EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 1u);
        EXPECT_TRUE(sentMeta()["contacts"].empty());
        // The log shows ** in place of the number 45.
        EXPECT_EQ(fake().logTexts("warning").back(), "Can't find user with number **");
        TearDown();
    }
}

TEST_F(Send, UnansweredLookupsEndSoLaterSendsGo)
{
    struct Case {
        const char* name;
        std::function<void(ZazSendMsgTask&)> end;
    } cases[] = {
        {"time-out",
         [&](ZazSendMsgTask& t) {
             // One millisecond before the limit nothing is sent; the next one ends the wait. This
             // pins the limit exactly.
             scheduler->advance(uint64_t(t.lookupTimeoutMs) - 1);
             EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 0u);
             scheduler->advance(1);
         }},
        {"disconnect", [&](ZazSendMsgTask&) { ZazSendMsgTask::onClientDisconnected(*ctx); }},
    };
    hooks().numberLookup = [](const QString&) -> std::optional<uint64_t> { return std::nullopt; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake().reset();
        SetUp();
        hooks().numberLookup = [](const QString&) -> std::optional<uint64_t> { return std::nullopt; };
        auto t = task("https://tallik.test/u/42");
        chat->sendMessageEx(t);
        // Taking the case's end step only makes sense while the task waits, so this is checked
        // first.
        EXPECT_TRUE(t->isWaitingLookups());
        c.end(*t);
        EXPECT_FALSE(t->isWaitingLookups());
        EXPECT_EQ(fake().logTexts("warning").back(), "Can't find user with number **");
        EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 1u);
        EXPECT_TRUE(sentMeta()["contacts"].empty());
        ZazSendMsgTask::onNLEntryUpdate(*ctx, "42", 5); // late answer: nothing more
        // A task still pending would make the chat refuse this one. A count of 2 shows both that
        // the place is free and that the late answer sent nothing.
        chat->sendMessageEx(task("next"));
        EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), 2u);
        TearDown();
    }
}

TEST_F(Send, SharedServiceUserWithoutTextSendsItsPageLink)
{
    hooks().sharedContactInfo = [](const std::shared_ptr<TKD::Zaz::ZazContact>&) {
        return TKD::Zaz::ZazSharedContactInfo{321, "Ann", "15550001"};
    };
    auto t = task("");
    t->sharedContacts.push_back(TKD::Zaz::ZazContact::empty(*ctx));
    // The resolver offers no file, and none is needed: user id 321 lets the contact go as
    // metadata.
    t->contactResolver = [](auto, auto done) { done(std::nullopt); };
    chat->sendMessageEx(t);
    // With no text of its own, the message gets the page link built from the number, followed by a
    // line break.
    EXPECT_EQ(fake().last("tkd_zaz_smr_swapText")->args[1], "\"https://tallik.test/u/15550001\n\"");
    const nlohmann::ordered_json meta = sentMeta();
    // Compared as text, so the order of the keys counts too; ordered_json keeps it. Offset and
    // length are 0 because the contact was shared and not found as a link in typed text.
    EXPECT_EQ(
        meta.dump(),
        R"({"type":"contacts","shared":true,"text_provided":false,"contacts":[{"user_id":321,"action":"","name":"Ann","url":"https://tallik.test/u/15550001","offset":0,"length":0}]})");
}

TEST_F(Send, ContactWithoutUserIdGoesAsTheResolversFile)
{
    hooks().sharedContactInfo = [](const std::shared_ptr<TKD::Zaz::ZazContact>&) {
        // Bit 56 marks the id as that of a telephone user, so it does not count as a service user
        // id and the contact needs a file.
        return TKD::Zaz::ZazSharedContactInfo{(uint64_t(1) << 56) | 5, "Pstn", ""};
    };
    std::function<void(std::optional<QString>)> answer;
    auto t = task("card");
    t->sharedContacts.push_back(TKD::Zaz::ZazContact::empty(*ctx));
    // Keeps the callback instead of answering, so the send waits until the test supplies the path.
    t->contactResolver = [&](auto, auto done) { answer = done; };
    chat->sendMessageEx(t);
    ASSERT_TRUE(answer);
    answer(QString("/tmp/card.vcf"));
    // The text is kept, the file is attached, and no setAppMeta call appears, as the list would
    // show it.
    EXPECT_EQ(requestCalls(),
              (std::vector<std::string>{"smr_create", "smr_swapText \"card\"",
                                        "smr_addAttachment \"/tmp/card.vcf\" 0 0 \"\" 0 0",
                                        "chat_sendMessageEx " + fake().describe(&request), "smr_destroy"}));
}

TEST_F(Send, ExternalFileEntriesEndWithTwoZeros)
{
    int smr = 0;
    TKD::Zaz::ZazSendAttachmentInfo::addExternalFile(*ctx, TKDFake::Handle{&smr}, "https://x/f", "f.png", 1234, true);
    EXPECT_EQ(fake().last("tkd_zaz_smr_addExternalFile")->args,
              (std::vector<std::string>{fake().describe(&smr), "\"https://x/f\"", "\"f.png\"", "1234", "1", "0", "0"}));
    // The binding itself supplies the two zeros: its callers pass the first five arguments only.
    ctx->zaz.smr_addExternalFile(TKDFake::Handle{&smr}, ctx->tkd.tmpStr1("u"), ctx->tkd.tmpStr2("n"), 7, 0);
    EXPECT_EQ(fake().last("tkd_zaz_smr_addExternalFile")->args,
              (std::vector<std::string>{fake().describe(&smr), "\"u\"", "\"n\"", "7", "0", "0", "0"}));
}

TEST_F(Send, EditWithoutMentionsStillReportsTheChange)
{
    FakeChatMessage m;
    chat->editMessage(TKDFake::Handle{&m}, "new text", {});
    // Even without mentions the edit uses a send request, and that request is destroyed once.
    EXPECT_EQ(fake().count("tkd_zaz_smr_addMention"), 0u);
    EXPECT_EQ(fake().last("tkd_zaz_chat_editMessage")->args[2], "\"new text\"");
    EXPECT_EQ(fake().count("tkd_zaz_smr_destroy"), 1u);
    EXPECT_EQ(spy.changed, 1);
}

TEST(LinkMatcher, UserPageLinks)
{
    // The matcher gets the bare host; the scheme and the accepted subdomains are its own rules.
    const ZazLinkMatcher m("tallik.test");
    struct Whole {
        const char* text;
        bool match;
        const char* dial;
        const char* path;
    } whole[] = {
        {"https://tallik.test/u/123/chat?x=1", true, "123", "/chat"},
        {"HTTP://WWW.TALLIK.TEST/U/9", true, "9", ""},
        {"https://web.tallik.test/u/9/a/b#f", true, "9", "/a/b"},
        {"https://evil.test/u/9", false, "", ""},
        {"https://xx.tallik.test/u/9", false, "", ""},
        {"https://tallik.test/u/", false, "", ""},
        {"https://tallik.test/u/12 3", false, "", ""},
        {"ftp://tallik.test/u/1", false, "", ""},
    };
    for (const Whole& w : whole) {
        const auto got = m.isTallikLink(w.text);
        EXPECT_EQ(got.has_value(), w.match) << w.text;
        if (got) {
            EXPECT_EQ(got->dialNumber, w.dial) << w.text;
            EXPECT_EQ(got->trailingPath, w.path) << w.text;
        }
    }
    struct InText {
        const char* text;
        QStringList found;
    } inText[] = {
        {"go https://tallik.test/u/123/chat?x=1 now", {"https://tallik.test/u/123/chat?x=1"}},
        {"go https://tallik.test/u/123/chat?x=1, now", {}},
        {"https://tallik.test/u/1\thttps://my.tallik.test/u/2",
         {"https://tallik.test/u/1", "https://my.tallik.test/u/2"}},
        {"https://tallik.test/u/1x", {}},
    };
    // A link counts if blank space or the end of the text follows. With a comma after it, or a
    // letter after the digits as in "1x", it is left out entirely, not shortened.
    for (const InText& t : inText) EXPECT_EQ(m.isTallikLinkInText(t.text), t.found) << t.text;
    // One slash on either side is taken off before the word is compared with the known actions.
    // "//call//" keeps a slash and so gives no action.
    for (auto [path, action] : {std::pair{"/call/", "call"},
                                {"/calls", ""},
                                {"chat", "chat"},
                                {"/meet", "meet"},
                                {"/", ""},
                                {"", ""},
                                {"//call//", ""}})
        EXPECT_EQ(ZazLinkMatcher::getActionFromPathComponent(path), action) << path;
    EXPECT_EQ(ZazLinkMatcher::hostOf("https://www.tallik.test/"), "tallik.test");
}

TEST(LinkMatcher, MeetingLinksGiveTheirAccessCode)
{
    const ZazLinkMatcher m("tallik.test");
    // An empty code means no match. A query stays in the code, as "q?x" shows, unlike in user page
    // links; a further slash rules the link out.
    for (auto [text, code] : {std::pair{"https://tallik.test/m/ab-12", "ab-12"},
                              {"HTTP://MEET.TALLIK.TEST/M/Xy", "Xy"},
                              {"https://conf.tallik.test/m/q?x", "q?x"},
                              {"https://tallik.test/m/a/b", ""},
                              {"https://tallik.test/m/", ""},
                              {"https://evil.test/m/ab", ""},
                              {"https://tallik.test/u/12", ""}}) {
        const std::optional<QString> got = m.isTallikMLink(text);
        EXPECT_EQ(got.value_or(""), code) << text;
        // Tests the first character of the expected code, so a link that does not match must give
        // no value and not just an empty one.
        EXPECT_EQ(got.has_value(), *code != 0) << text;
    }
    // An empty host must match nothing, even a link whose own host is empty.
    EXPECT_FALSE(ZazLinkMatcher("").isTallikMLink("https:///m/ab"));
}
