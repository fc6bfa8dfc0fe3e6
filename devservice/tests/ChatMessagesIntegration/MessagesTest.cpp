// What a sender posts: new messages, edits and transactions with their fallback records.
#include "MessagesSupport.h"

namespace {

using namespace MessagesTest;

// Three states of one attachment: kUploading and kFailed differ in the status alone, while kDone
// has a sid in its place. The transaction tests tell by these strings which record a member sees.
const std::string kUploading = R"({"type":"attachment","files":[{"name":"a.pdf","status":"uploading"}]})";
const std::string kFailed = R"({"type":"attachment","files":[{"name":"a.pdf","status":"failed"}]})";
const std::string kDone = R"({"type":"attachment","files":[{"name":"a.pdf","sid":"5f"}]})";

using MessageRecords = ChatFixture;

TEST_F(MessageRecords, NewMessageCarriesItsStampAsEditStamp)
{
    const uint64_t stamp = send("hello");
    // Request id 1 cannot clash with the fixture's own, which count up from 1000.
    b->write(historyPacket(1, 1, Body().chat(22, alice, bob).u32(21, 10).b));
    const Answer page = answer(*b, 1);
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_EQ(get64(page.items[0], 56), stamp);
    EXPECT_EQ(get64(page.items[0], 64), stamp) << "a message never edited has its own stamp as edit stamp";
}

// Edits a message by naming its stamp. The stamp stays the message's identity, and the edit stamp
// at offset 64 moves on to the new version.
TEST_F(MessageRecords, EditReplacesTheMessageUnderANewVersion)
{
    const uint64_t stamp = send("draft");
    // Written directly and not through post(), which returns a single entry of the Ok: both the
    // stamp (4) and the version (11) are needed here.
    a->write(record(18, 0, ++rid, alice, bob, stamp, Body().str(15, "final").b));
    const Answer ok = answer(*a, rid);
    EXPECT_EQ(ok.num(4), stamp);
    EXPECT_GT(ok.num(11), stamp) << "the reply's stamp is the new version";
    auto edit = b->take(18);
    ASSERT_TRUE(edit);
    EXPECT_EQ(get64(*edit, 56), stamp);
    EXPECT_EQ(get64(*edit, 64), ok.num(11));
    EXPECT_EQ(text(*edit, 15), "final");
    const Answer page = history(*b, 1, Body().chat(22, alice, bob).u32(21, 10).b);
    EXPECT_EQ(page.texts(), std::vector<std::string>{"final"}) << "replaced, not added";
}

// Two messages share sidB while sidA is in the first alone. The edits take the names away step by
// step, and the revoker may be called for a file when no message names it any more.
TEST_F(MessageRecords, AFileIsRevokedWithTheLastMessageThatNamesIt)
{
    std::vector<std::string> revoked; // I/O thread
    svc->chat->setFileRevoker([&](const std::string& sid) { revoked.push_back(sid); });
    const std::string sidA(32, 'a'), sidB(32, 'b');
    // Builds attachment metadata for a list of sids; the comma goes before every file but the
    // first, so that the JSON stays valid for one file as for two.
    auto meta = [](const std::vector<std::string>& sids) {
        std::string files;
        for (const auto& sid : sids)
            files += std::string(files.empty() ? "" : ",") + R"({"name":"p.png","sid":")" + sid + "\"}";
        return R"({"type":"attachment","files":[)" + files + "]}";
    };
    const uint64_t first = send("pictures", meta({sidA, sidB}));
    const uint64_t forward = send("forwarded", meta({sidB}));
    // Waits for the Ok and then reads the list through server.call, because the revoker fills it
    // on the I/O thread. The list is never cleared, so each expected value below also holds the
    // earlier revocations.
    auto edit = [&](uint64_t stamp, const std::string& entries) {
        a->write(record(18, 0, ++rid, alice, bob, stamp, entries));
        EXPECT_EQ(typeOf(answer(*a, rid).last), 1u);
        return svc->server.call([&] { return revoked; });
    };
    using Sids = std::vector<std::string>;
    EXPECT_EQ(edit(first, Body().str(15, "one left").str(16, meta({sidA})).b), Sids{})
        << "the other file is still named by the forward";
    EXPECT_EQ(edit(first, Body().str(15, "").b), Sids{sidA}) << "deleted: its last file goes";
    // sidB goes now, with the forward, although the message that named it first lost it two edits
    // ago.
    EXPECT_EQ(edit(forward, Body().str(15, "").b), (Sids{sidA, sidB}));
}

// bob is a member of the chat and may write in it, but he may not replace what alice wrote,
// neither by an edit nor by a transaction.
TEST_F(MessageRecords, OnlyTheSenderReplacesAnExistingMessage)
{
    const uint64_t stamp = send("mine");
    struct Case {
        const char* name;
        uint32_t type;
        uint64_t replaced;
        uint32_t code;
    };
    // A foreign message gives 403 and an unknown one 404. stamp + 7 names no message, as the chat
    // holds just the one sent above.
    const Case cases[] = {
        {"edit of another's message", 18, stamp, 403},
        {"transaction of another's message", 22, stamp, 403},
        {"edit of an unknown message", 18, stamp + 7, 404},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        b->write(record(k.type, 0x40000, ++rid, alice, bob, k.replaced, Body().str(15, "theirs").b));
        const Answer refused = answer(*b, rid);
        EXPECT_EQ(typeOf(refused.last), 2u);
        EXPECT_EQ(refused.num(1), k.code);
    }
    // Refusals must also leave the text alone, so alice reads the chat once more after all
    // attempts.
    const Answer page = history(*a, 1, Body().chat(22, alice, bob).u32(21, 10).b);
    EXPECT_EQ(page.texts(), std::vector<std::string>{"mine"});
}

// Follows a transaction from its open record to its commit, comparing what members are sent with
// what the history holds at each point.
TEST_F(MessageRecords, CommittingTransactionReplacesTheFallbackRecord)
{
    // Uploads running: members see the current record, the stored one is the fallback.
    const std::string open = Body().str(15, "file").str(16, kUploading).close().str(15, "file").str(16, kFailed).b;
    // Stamp 0 asks for a new message, and flags 0 leave the transaction open. The close() in the
    // entries separates the live record from the fallback behind it.
    const uint64_t stamp = post(record(22, 0, ++rid, alice, bob, 0, open));
    auto live = b->take(18);
    ASSERT_TRUE(live);
    EXPECT_EQ(get64(*live, 56), stamp);
    EXPECT_EQ(text(*live, 16), kUploading);
    ASSERT_TRUE(a2->take(18)) << "the sender's other session too";
    // The same request is used before and after the commit, so a changed answer can come from the
    // commit alone.
    const std::string chat = Body().chat(22, alice, bob).u32(21, 10).b;
    Answer page = history(*b, 1, chat);
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_EQ(text(page.items[0], 16), kFailed) << "stored as it must read if never committed";

    // The commit names the message: its record replaces the fallback for good.
    const uint64_t version =
        post(record(22, 0x40000, ++rid, alice, bob, stamp, Body().str(15, "file").str(16, kDone).b), 11);
    // post() was asked for entry 11, so this is the version and not the message's stamp; the stamp
    // has to stay the same through the commit.
    EXPECT_GT(version, stamp);
    auto committed = b->take(18);
    ASSERT_TRUE(committed);
    EXPECT_EQ(get64(*committed, 56), stamp);
    EXPECT_EQ(get64(*committed, 64), version);
    EXPECT_EQ(text(*committed, 16), kDone);
    page = history(*b, 1, chat);
    // Still one message: the commit replaced the fallback and added nothing.
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_EQ(text(page.items[0], 16), kDone);
    EXPECT_EQ(get64(page.items[0], 64), version);
}

TEST_F(MessageRecords, TransactionWithoutFallbackStoresItsRecord)
{
    // A transaction that ends before its first send commits at once and has no fallback.
    struct Case {
        const char* name;
        uint32_t flags;
        std::string entries;
    };
    // Both rows carry a single record with no second one behind it. The first sets 0x40000, the
    // flag the commit above uses; the second leaves the transaction open, and its one record must
    // be stored all the same.
    const Case cases[] = {
        {"committing, new", 0x40000, Body().str(15, "done").str(16, kDone).b},
        {"open, empty fallback left out", 0, Body().str(15, "done").str(16, kDone).b},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const uint64_t stamp = post(record(22, k.flags, ++rid, alice, bob, 0, k.entries));
        ASSERT_TRUE(b->take(18));
        // Entry 19 is an upper bound that excludes its own value, so stamp + 1 still admits the
        // message just posted. With a limit of 1 the page holds that message and not the one of
        // the row before.
        const Answer page = history(*b, 1, Body().chat(22, alice, bob).u64(19, stamp + 1).u32(21, 1).b);
        ASSERT_EQ(page.items.size(), 1u);
        EXPECT_EQ(get64(page.items[0], 56), stamp);
        EXPECT_EQ(text(page.items[0], 16), kDone);
    }
}

} // namespace
