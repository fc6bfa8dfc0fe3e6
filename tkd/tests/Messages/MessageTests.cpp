/*
 * Pins down what ZazMessage makes of native records: types, texts, runs, reactions, metadata,
 * neighbours and the calls it sends back to the native side. Most tests fill a FakeMessage, pass
 * it to load() and then check the model's fields, its derived texts or the calls the fake core
 * recorded. load() takes a copy, so a test can change its struct and load it again without
 * touching the first message. Answers that come from the application, such as user names or the
 * client handle, are supplied through ZazMessageHooks on the fixture's context.
 */
#include "MessageFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessageHooks.h"

#include <string>

using TKD::Zaz::ZazMessage;
using TKD::Zaz::ZazMsgType;
using TKD::Zaz::ZazTextEntry;

namespace {

// The length counts UTF-8 bytes, not characters. For a mention, kind 3 in these tests, the value
// is the id of the mentioned user.
tkd_zaz_TextPiece run(uint32_t length, uint32_t kind, uint64_t value = 0)
{
    return {length, kind, value};
}

} // namespace

TEST_F(MessageFixture, LoadReadsTheRecord)
{
    FakeMessage m;
    // The seconds sit in the upper half, so the time must come out as 1700000123 with the 7 in the
    // lower half left out of it.
    m.ts = (uint64_t(1700000123) << 32) | 7;
    m.party = 42;
    m.second = 43;
    m.flags = ZazMessage::kFlagEdited;
    // The native field is unsigned; all bits set must read as -1 in the model.
    m.errorCode = uint32_t(-1);
    m.text = "hello";
    auto msg = load(m);
    EXPECT_EQ(msg->ts, m.ts);
    EXPECT_EQ(msg->time, 1700000123u);
    EXPECT_EQ(msg->fromUid, 42u);
    EXPECT_EQ(msg->fromGuestId, 0u);
    EXPECT_EQ(msg->otherUid, 43u);
    EXPECT_EQ(msg->errorCode, -1);
    EXPECT_EQ(msg->text, "hello");
    EXPECT_EQ(msg->type, ZazMsgType::regular);
    // The second argument is the flag that asks for runs, which the fake records as text.
    EXPECT_EQ(fake().last("tkd_zaz_msg_info")->args[1], "1");

    // The guest flag decides where the party number goes: the same 42 moves from fromUid to
    // fromGuestId and the other field stays 0.
    m.flags = ZazMessage::kFlagGuest;
    auto guest = load(m, false);
    EXPECT_EQ(guest->fromUid, 0u);
    EXPECT_EQ(guest->fromGuestId, 42u);
    EXPECT_EQ(fake().last("tkd_zaz_msg_info")->args[1], "0");
}

TEST_F(MessageFixture, NullHandleLoadsEmptyAndCallsNothing)
{
    ZazMessage msg(*ctx, nullptr);
    // Gives load() something to clear: a failed load must empty the old fields, not just return
    // false.
    msg.text = "stale";
    // Taken after construction, so the comparison at the end shows that none of the calls in
    // between reached the native side with a null handle.
    const size_t calls = fake().calls().size();
    EXPECT_FALSE(msg.load());
    EXPECT_TRUE(msg.text.isEmpty());
    EXPECT_EQ(msg.displayText(), "");
    EXPECT_EQ(msg.peerName(), "");
    EXPECT_FALSE(msg.isWipe());
    EXPECT_EQ(msg.prevPtr(), nullptr);
    // prev() still returns an object when there is no neighbour, so callers test isValid() and not
    // the pointer.
    EXPECT_FALSE(msg.prev()->isValid());
    EXPECT_FALSE(msg.isPrevFor(nullptr));
    EXPECT_EQ(msg.uploadInfo(0).bytesTotal, 0);
    EXPECT_EQ(fake().calls().size(), calls);
}

TEST_F(MessageFixture, MentionTextComesInRuns)
{
    FakeMessage m;
    m.text = "Hi @Ann, see";
    // The lengths 3 + 4 + 5 cover the 12 bytes of the text and cut it into "Hi ", "@Ann" and ",
    // see".
    m.runs = {run(3, 1), run(4, 3, 77), run(5, 1)};
    auto msg = load(m);
    ASSERT_EQ(msg->textEntries.size(), 3u);
    EXPECT_EQ(msg->textEntries[1].text, "@Ann");
    EXPECT_EQ(msg->textEntries[1].type, 3u);
    // With runs present the content is in textEntries and text stays empty; buildText() gives the
    // full string in either case, so code that needs the words should use that.
    EXPECT_TRUE(msg->text.isEmpty());
    EXPECT_EQ(msg->buildText(), "Hi @Ann, see");
    EXPECT_TRUE(msg->hasMentionId(77));
    EXPECT_FALSE(msg->hasMentionId(78));

    FakeMessage plain;
    plain.text = "plain";
    auto p = load(plain);
    EXPECT_TRUE(p->textEntries.empty());
    EXPECT_EQ(p->buildText(), "plain");
    EXPECT_FALSE(p->hasMentionId(0));
}

TEST(TextRuns, WalkCutsClampsAndStops)
{
    // Seven bytes, since é takes two. In the first case 2 + 3 + 3 asks for eight, so the last run
    // is cut to "yz". In the second, a run of 3 ends inside é, and each half decodes to one
    // replacement character.
    const std::string text = "ab\xC3\xA9xyz"; // é split between runs 1 and 2
    struct Case {
        const char* what;
        std::vector<tkd_zaz_TextPiece> runs;
        // Passed in place of the real number of runs when set, to try counts that don't fit the
        // list.
        std::optional<uint32_t> count;
        std::vector<QString> texts;
    } cases[] = {
        {"exact", {run(2, 1), run(3, 2), run(3, 1)}, {}, {"ab", QString::fromUtf8("\xC3\xA9x"), "yz"}},
        {"split character",
         {run(3, 1), run(5, 1)},
         {},
         {QString::fromUtf8("ab\xEF\xBF\xBD"), QString::fromUtf8("\xEF\xBF\xBDxyz")}},
        {"empty run", {run(0, 1), run(7, 1)}, {}, {"", QString::fromUtf8("ab\xC3\xA9xyz")}},
        {"run beyond the view is clamped and ends the walk",
         {run(2, 1), run(100, 3, 5), run(1, 1)},
         {},
         {"ab", QString::fromUtf8("\xC3\xA9xyz")}},
        {"count negative as a signed number", {run(2, 1)}, 0x80000000u, {}},
        {"count zero", {run(2, 1)}, 0u, {}},
    };
    const tkd_EString view{text.data(), int32_t(text.size()), 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = ZazTextEntry::walk(view, c.runs.data(), c.count ? *c.count : uint32_t(c.runs.size()));
        ASSERT_EQ(out.size(), c.texts.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].text, c.texts[i]);
    }
    const auto none = ZazTextEntry::walk(tkd_EString{nullptr, 5, 0}, cases[0].runs.data(), 3);
    ASSERT_EQ(none.size(), 1u); // no bytes: the first run is clamped to nothing and ends the walk
    EXPECT_TRUE(none[0].text.isEmpty());
    // A negative view length acts like an empty view: one empty entry, then the walk ends.
    const auto negativeView = ZazTextEntry::walk(tkd_EString{text.data(), -4, 0}, cases[0].runs.data(), 3);
    ASSERT_EQ(negativeView.size(), 1u);
    // Without a run array the count is ignored and nothing is read.
    EXPECT_TRUE(ZazTextEntry::walk(view, nullptr, 3).empty());
}

TEST_F(MessageFixture, BadRunCountsReadAsPlainTextOrNone)
{
    FakeMessage m;
    m.text = "abc";
    m.runs = {run(1, 1)};
    // As a signed number this count is -1. It is treated as having no runs, so the message falls
    // back to its plain text instead of losing it.
    m.runCount = 0xFFFFFFFFu;
    auto msg = load(m);
    EXPECT_TRUE(msg->textEntries.empty());
    EXPECT_EQ(msg->text, "abc");

    FakeMessage r;
    // This is -16 when signed; the model must reject the count before it asks for a single
    // reaction, as the call count below shows.
    r.reactionCount = 0xFFFFFFF0u;
    EXPECT_TRUE(load(r)->emojis.empty());
    EXPECT_EQ(fake().count("tkd_zaz_msg_emoji"), 0u);
}

TEST_F(MessageFixture, ReactionsMapCodePoints)
{
    FakeMessage m;
    // Pairs of a code point and the index expected for it. The last row, code point 0, is no
    // reaction emoji and falls to 6, the same index as 0x1F60D.
    const std::pair<uint32_t, int> table[] = {{0x2764, 0},  {0x1F44D, 1}, {0x1F606, 2}, {0x1F632, 3},
                                              {0x1F622, 4}, {0x1F621, 5}, {0x1F60D, 6}, {0, 6}};
    uint64_t uid = 1;
    for (const auto& [cp, idx] : table) m.reactions.push_back({uid++, cp, 0});
    auto msg = load(m);
    ASSERT_EQ(msg->emojis.size(), std::size(table));
    for (size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(msg->emojis[i].emoji, table[i].second);
        EXPECT_EQ(msg->emojis[i].uid, i + 1);
    }

    // The struct still holds its eight reactions, so the empty list below comes from the message
    // being a poll.
    m.type = 3;
    m.appMeta = R"({"type":"poll","question":"Q","options":["a"],"is_multiple":false,"text_provided":false})";
    auto poll = load(m);
    EXPECT_EQ(poll->type, ZazMsgType::poll);
    EXPECT_TRUE(poll->emojis.empty());
}

TEST_F(MessageFixture, RecordTypesAndMetaKinds)
{
    struct Case {
        uint32_t type, kind;
        // The type decides first: 4 is a call by itself, while 3 leaves the choice to the kind,
        // where 1 is a call and 2 an attachment. The unknown type 9 becomes regular without a
        // panic entry.
        ZazMsgType want;
    } cases[] = {{1, 0, ZazMsgType::join},         {2, 0, ZazMsgType::leave},   {4, 0, ZazMsgType::call},
                 {5, 0, ZazMsgType::shareHistory}, {9, 0, ZazMsgType::regular}, {3, 1, ZazMsgType::call},
                 {3, 2, ZazMsgType::attachment},   {3, 0, ZazMsgType::regular}};
    for (const Case& c : cases) {
        FakeMessage m;
        m.type = c.type;
        m.kind = c.kind;
        m.call = {3, 60};
        EXPECT_EQ(load(m)->type, c.want) << c.type << "/" << c.kind;
    }
    EXPECT_TRUE(panics().empty());

    FakeMessage bad;
    bad.type = 3;
    bad.kind = 6;
    EXPECT_EQ(load(bad)->type, ZazMsgType::regular);
    ASSERT_EQ(panics().size(), 1u);
    // The logged text is compared whole, so a change to its wording has to be made here too.
    EXPECT_EQ(panics()[0], "TKD: Unsuported message meta type 6");

    // App metadata is read for kinds 0 and 2 only, and never for other record types.
    FakeMessage leave;
    leave.type = 2;
    leave.appMeta = R"({"type":"invite-to-tallik"})";
    EXPECT_EQ(load(leave)->type, ZazMsgType::leave);
    FakeMessage callWithApp;
    callWithApp.type = 3;
    callWithApp.kind = 1;
    callWithApp.appMeta = R"({"type":"invite-to-tallik"})";
    EXPECT_EQ(load(callWithApp)->type, ZazMsgType::call);
}

TEST_F(MessageFixture, DisplayTextRules)
{
    auto& hooks = ctx->single<TKD::Zaz::ZazMessageHooks>();
    // User 1 is Ann and any other id is Lee, which is how the expected texts below tell the acting
    // user from the other one.
    hooks.findUserName = [](uint64_t uid) { return uid == 1 ? QString("Ann") : QString("Lee"); };
    TKD_FAKE_ON(tkd_recordingURL, [] {
        // Static, because the returned view points at these bytes after the lambda has ended; the
        // - 1 leaves out the terminator.
        static const char url[] = "https://rec.example/r";
        return tkd_EString{url, int32_t(sizeof url - 1), 0};
    });
    struct Case {
        const char* what;
        FakeMessage m;
        QString want;
    };
    auto rec = [](uint32_t type, uint32_t kind, uint64_t party, uint64_t second) {
        FakeMessage m;
        m.type = type;
        m.kind = kind;
        m.party = party;
        m.second = second;
        return m;
    };
    FakeMessage call = rec(4, 0, 1, 0);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the expected text drops the seconds.
    call.call = {3, 3725};
    FakeMessage shortCall = rec(4, 0, 1, 0);
    shortCall.call = {3, 0};
    FakeMessage files = rec(3, 2, 1, 0);
    // Two files, but the display text is the name of the first.
    files.files = {{"report.pdf"}, {"b.png"}};
    FakeMessage noFiles = rec(3, 2, 1, 0);
    FakeMessage quote = rec(3, 3, 1, 0);
    quote.meta = R"({"type":"quote","sentTS":1,"fromUID":2,"fromName":"Lee","files":[{"name":"q.doc"}]})";
    FakeMessage quoteNoFiles = quote;
    quoteNoFiles.meta = R"({"type":"quote","sentTS":1,"fromUID":2,"fromName":"Lee"})";
    FakeMessage recording = rec(3, 3, 1, 0);
    // The space, &, = and / would change the meaning of the link if copied as they are, and é must
    // be encoded as its two UTF-8 bytes, %C3%A9.
    recording.meta = R"({"type":"SPCRecording","sid":"a b&v=2/é"})";
    FakeMessage invite = rec(3, 0, 1, 0);
    invite.appMeta = R"({"type":"invite-to-tallik"})";
    FakeMessage text = rec(3, 2, 1, 0);
    text.text = "caption";
    text.files = {{"x.png"}};
    // For join and leave records the wording depends on whether both ids are the same: 1 and 1 is
    // a user acting alone, 1 and 2 is Ann acting on Lee.
    Case cases[] = {
        {"left", rec(2, 0, 1, 1), "Ann has left the chat"},
        {"removed", rec(2, 0, 1, 2), "Ann has removed Lee"},
        {"joined", rec(1, 0, 1, 1), "Ann joined the chat"},
        {"added", rec(1, 0, 1, 2), "Ann added Lee"},
        {"shared history", rec(5, 0, 1, 2), "Ann shared chat history with Lee"},
        {"call with duration", call, "Call ended (1 hour 2 min)"},
        {"call without duration", shortCall, "Call ended"},
        {"attachment", files, "report.pdf"},
        {"attachment without files", noFiles, "File"},
        {"quote with files", quote, "q.doc"},
        {"quote without files", quoteNoFiles, "<removed>"},
        {"recording link with the sid percent-encoded", recording, "https://rec.example/r?v=a%20b%26v%3D2%2F%C3%A9"},
        {"sms invite", invite, "Invited"},
        {"text first", text, "caption"},
        {"regular without text", rec(0, 0, 1, 0), "<removed>"},
    };
    // The messages are moved out of the table, so it can be walked only once.
    for (Case& c : cases) EXPECT_EQ(load(std::move(c.m))->displayText(), c.want) << c.what;
    EXPECT_EQ(ZazMessage(*ctx, nullptr).displayText(), "");
}

TEST_F(MessageFixture, AttachmentTextByKindAndCount)
{
    struct Case {
        std::vector<FakeAtmFile> files;
        QString want;
    } cases[] = {{{}, ""},
                 {{{"a.PNG"}}, "Picture"},
                 {{{"a.mov"}}, "Video"},
                 {{{"a.wav"}}, "Audio"},
                 {{{"a.pdf"}}, "File"},
                 {{{"a.png"}, {"b.png"}}, "Files"}};
    for (Case& c : cases) {
        FakeMessage m;
        m.type = 3;
        m.kind = 2;
        m.files = c.files;
        EXPECT_EQ(ZazMessage::getAttachmentText(*load(m)), c.want);
    }
    // A message that is no attachment gives an empty text, not its own.
    FakeMessage plain;
    plain.text = "x";
    EXPECT_EQ(ZazMessage::getAttachmentText(*load(plain)), "");
}

TEST_F(MessageFixture, FailedUploadOnlyWhilePending)
{
    FakeMessage m;
    m.type = 3;
    m.kind = 2;
    m.atmStatus = 6;
    m.files = {{"a.png"}, {"b.png"}};
    // All ones in the upper half is the time of a message still pending. Status 6 counts as failed
    // just with that time: the same status with 1700000000 doesn't, nor does status 4 while
    // pending.
    m.ts = uint64_t(0xFFFFFFFFu) << 32;
    EXPECT_TRUE(load(m)->isAttachmentFailed());
    m.ts = uint64_t(1700000000) << 32;
    EXPECT_FALSE(load(m)->isAttachmentFailed());
    m.ts = uint64_t(0xFFFFFFFFu) << 32;
    m.atmStatus = 4;
    EXPECT_FALSE(load(m)->isAttachmentFailed());
}

TEST_F(MessageFixture, EditableRules)
{
    int userNative = 0, smsNative = 0;
    // The two ints serve only as distinct addresses, by which the script tells the SMS chat from
    // the other one.
    TKD_FAKE_ON(tkd_zaz_chat_isSMS, [&](void* c) { return c == &smsNative ? 1 : 0; });
    TKD_FAKE_ON(tkd_zaz_chat_myUID, [](void*) { return uint64_t(5); });
    const TKD::Zaz::ZazChat userChat(*ctx, TKDFake::Handle{&userNative}), smsChat(*ctx, TKDFake::Handle{&smsNative}),
        noChat(*ctx, nullptr);
    FakeMessage own;
    own.party = 5;
    own.text = "mine";
    auto mine = load(own);
    EXPECT_TRUE(mine->isEditable());
    EXPECT_TRUE(mine->isEditable(&userChat));
    EXPECT_FALSE(mine->isEditable(&smsChat));
    // An invalid chat is not the same as no chat: passing one refuses the edit, while leaving the
    // argument out skips the checks that need a chat.
    EXPECT_FALSE(mine->isEditable(&noChat));

    FakeMessage other = own;
    other.party = 6;
    EXPECT_FALSE(load(other)->isEditable(&userChat));
    // Without a chat there is no own user id to compare with 6, so the author isn't checked.
    EXPECT_TRUE(load(other)->isEditable());

    FakeMessage poll = own;
    poll.text.clear();
    poll.type = 3;
    poll.appMeta = R"({"type":"poll","question":"Q","options":[],"is_multiple":false,"text_provided":false})";
    EXPECT_FALSE(load(poll)->isEditable(&userChat));
    FakeMessage empty = own;
    empty.text.clear();
    EXPECT_FALSE(load(empty)->isEditable());
    FakeMessage meeting = empty;
    meeting.type = 3;
    meeting.appMeta = R"({"type":"meeting-info"})";
    // A meeting is editable without text, unlike the empty regular message above it, so the type
    // is what makes the difference.
    EXPECT_TRUE(load(meeting)->isEditable());
}

TEST_F(MessageFixture, QuotedMessageDropsDummyText)
{
    FakeMessage m;
    m.type = 3;
    m.kind = 3;
    // "Picture" is just what getAttachmentText() gives for p.png, so it says nothing beyond the
    // attachment and is dropped from the quoted message. Other words, as in the second half, are
    // kept.
    m.altText = "Picture";
    m.meta =
        R"({"type":"quote","sentTS":1,"fromUID":2,"fromName":"Lee","quoted":{"meta":{"type":"attachment","name":"p.png"}}})";
    auto real = load(m);
    // The pointer refers to metadata inside the loaded message, so that message must be kept alive
    // while it is used.
    const auto* q = real->metaAs<TKD::Zaz::ZazMsgQuote>();
    ASSERT_NE(q, nullptr);
    auto quoted = q->createQuotedMessage(real);
    EXPECT_EQ(quoted->type, ZazMsgType::attachment);
    EXPECT_TRUE(quoted->text.isEmpty());
    EXPECT_EQ(quoted->handle(), nullptr);
    // The quoted message has no native handle of its own and reaches the native side through the
    // message that quotes it.
    EXPECT_EQ(quoted->rootMsgImpl(), real->handle());

    m.altText = "look at this";
    auto real2 = load(m);
    auto quoted2 = real2->metaAs<TKD::Zaz::ZazMsgQuote>()->createQuotedMessage(real2);
    EXPECT_EQ(quoted2->text, "look at this");
}

TEST_F(MessageFixture, QuotedFilesGetUploaderPaths)
{
    FakeMessage m;
    m.type = 3;
    m.kind = 3;
    m.meta = R"({"type":"quote","sentTS":1,"fromUID":2,"fromName":"Lee","files":[{"name":"a.png"},{"name":"b.png"}]})";
    // One pair of paths for two files: they are matched by index, so a.png gets both paths and
    // b.png keeps an empty one.
    m.uploaderPaths = {{"/home/u/a.png", "/tmp/pa.png"}};
    auto msg = load(m);
    const auto& items = msg->metaAs<TKD::Zaz::ZazMsgQuote>()->files->items;
    EXPECT_EQ(items[0].localPath, "/home/u/a.png");
    EXPECT_EQ(items[0].previewLocalPath, "/tmp/pa.png");
    EXPECT_TRUE(items[1].localPath.isEmpty());
}

TEST_F(MessageFixture, CachesAndClientCalls)
{
    FakeMessage m;
    m.peerName = "Ann";
    m.userData = "{}";
    auto msg = load(m);
    EXPECT_EQ(msg->peerName(), "Ann");
    EXPECT_EQ(msg->peerName(), "Ann");
    // Two reads and one native call: the name is kept after the first.
    EXPECT_EQ(fake().count("tkd_zaz_msg_peerName"), 1u);
    EXPECT_EQ(msg->userData(), "{}");

    EXPECT_EQ(msg->uploadInfo(0).bytesTotal, 0); // no client yet
    int client = 0;
    // The hook is looked up at the time of the call, so a message loaded earlier can use a client
    // that appears later.
    ctx->single<TKD::Zaz::ZazMessageHooks>().clientHandle = [&]() -> tkd_zaz_cli* { return TKDFake::Handle{&client}; };
    // The native pair is bytes done and then bytes total, the reverse of the order checked below.
    TKD_FAKE_ON(tkd_zaz_cli_uploaderInfo, [](void*, void*, int32_t) { return tkd_zaz_UploaderInfo{300, 1000}; });
    const auto up = msg->uploadInfo(1);
    EXPECT_EQ(up.bytesTotal, 1000);
    EXPECT_EQ(up.bytesDone, 300);
    msg->openAttachment(2);
    // The client and the message come first, so the file index is the third argument.
    EXPECT_EQ(fake().last("tkd_zaz_cli_openAttachment")->args[2], "2");
    // Once detached, the message must not make client calls, even though a client is now
    // available.
    msg->detachImpl();
    msg->tryStartDragAttachment(0);
    EXPECT_EQ(fake().count("tkd_zaz_cli_tryStartDragAttachment"), 0u);
}

TEST_F(MessageFixture, FirstLinkThatIsNoSharedContact)
{
    struct Case {
        const char* appMeta;
        std::optional<QString> want;
    } cases[] = {
        {R"({"urls":[{"url":"https://a"}]})", "https://a"},
        {R"({"type":"contacts","shared":true,"text_provided":false,"contacts":[{"url":"https://c","user_id":1}],"urls":[{"url":"https://c"},{"url":"https://d"}]})",
         "https://d"},
        {R"({"type":"contacts","shared":true,"text_provided":true,"contacts":[{"url":"https://c","user_id":1}],"urls":[{"url":"https://c"}]})",
         "https://c"},
        {R"({"type":"contacts","shared":false,"text_provided":true,"contacts":[{"url":"https://c","user_id":1}],"urls":[{"url":"https://c"}]})",
         std::nullopt},
        {R"({"type":"email"})", std::nullopt},
    };
    for (const Case& c : cases) {
        FakeMessage m;
        m.type = 3;
        m.appMeta = c.appMeta;
        const auto got = load(m)->getFirstNonContactUrl();
        // Fatal on a mismatch, because the check below dereferences the expected value whenever a
        // link was found.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.appMeta;
        if (got) {
            EXPECT_EQ(got->url, *c.want);
        }
    }
}

TEST_F(MessageFixture, NeighboursLoadWithRuns)
{
    FakeMessage older;
    older.text = "older";
    // Added without loading, since prev() has to do the loading itself.
    auto* olderH = add(older);
    FakeMessage m;
    m.text = "now";
    auto msg = load(m);
    TKD_FAKE_ON(tkd_zaz_msg_prev, [=](void* h) { return h == msg->handle() ? olderH : nullptr; });
    TKD_FAKE_ON(tkd_zaz_msg_next, [=](void* h) { return h == olderH ? msg->handle() : nullptr; });
    auto prev = msg->prev();
    EXPECT_EQ(prev->text, "older");
    EXPECT_EQ(fake().last("tkd_zaz_msg_info")->args[1], "1");
    EXPECT_TRUE(prev->isPrevFor(msg->handle()));
    // The script has no successor for this message, which gives an invalid object and not a null
    // pointer.
    EXPECT_FALSE(msg->next()->isValid());
    EXPECT_EQ(ZazMessage::nextPtrFor(*ctx, nullptr), nullptr);
}

TEST_F(MessageFixture, VoteFromAUserIsAskedOnlyOfAPoll)
{
    FakeMessage m;
    m.type = 3;
    m.appMeta = R"({"type":"poll","question":"Q","options":["a"],"is_multiple":false,"text_provided":false})";
    auto poll = load(m);
    // User 9 gets 1, user 8 gets 2 and everyone else 0, so a test for non-zero would wrongly count
    // user 8.
    TKD_FAKE_ON(tkd_zaz_msg_isUserVoteInPollMsg, [](void*, uint64_t uid) { return uid == 9 ? 1 : uid == 8 ? 2 : 0; });
    EXPECT_TRUE(poll->hasVoteFrom(9));
    EXPECT_FALSE(poll->hasVoteFrom(8)) << "only an answer of 1 is a vote";
    EXPECT_FALSE(poll->hasVoteFrom(0));
    // Id 0 is passed on like any other; the model doesn't filter it out.
    EXPECT_EQ(fake().last("tkd_zaz_msg_isUserVoteInPollMsg")->args[1], "0");

    FakeMessage text;
    text.text = "x";
    EXPECT_FALSE(load(text)->hasVoteFrom(9));
    EXPECT_FALSE(ZazMessage(*ctx, nullptr).hasVoteFrom(9)) << "no native message";
    // The three calls are those for 9, 8 and 0 on the poll; the text message and the null handle
    // were answered without asking.
    EXPECT_EQ(fake().count("tkd_zaz_msg_isUserVoteInPollMsg"), 3u);
}

TEST_F(MessageFixture, VoteFromMeAsksWithTheSelectedChatsUser)
{
    FakeMessage m;
    m.type = 3;
    m.appMeta = R"({"type":"poll","question":"Q","options":["a"],"is_multiple":false,"text_provided":false})";
    auto poll = load(m);
    TKD_FAKE_ON(tkd_zaz_msg_isUserVoteInPollMsg, [](void*, uint64_t uid) { return uid == 9 ? 1 : 0; });
    EXPECT_FALSE(poll->isHaveVoteFromMe()); // no chat selected: user 0
    EXPECT_EQ(fake().last("tkd_zaz_msg_isUserVoteInPollMsg")->args[1], "0");
    // The id is read anew on each question, so the poll loaded before the selection now asks for
    // user 9.
    ctx->single<TKD::Zaz::ZazMessageHooks>().selectedChatMyUID = [] { return uint64_t(9); };
    EXPECT_TRUE(poll->isHaveVoteFromMe());

    FakeMessage text;
    text.text = "x";
    EXPECT_FALSE(load(text)->isHaveVoteFromMe());
    // Both calls came from the poll; the text message must be refused before the native side is
    // asked.
    EXPECT_EQ(fake().count("tkd_zaz_msg_isUserVoteInPollMsg"), 2u);
}
