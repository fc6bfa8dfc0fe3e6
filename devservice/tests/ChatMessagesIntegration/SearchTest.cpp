// History command 6: the message search by text and kind, page by page.
#include "MessagesSupport.h"

namespace {

using namespace MessagesTest;

using MessageSearch = ChatFixture;

// Searches a small set of messages by kind. The word "budget" appears in a text, a link, a quote
// and a file name, so each row shows which of these places its kind looks at.
TEST_F(MessageSearch, KindsSelectMessagesFilesAndLinks)
{
    send("see https://example.com/a");
    send("report", R"({"type":"attachment","files":[{"name":"Budget.pdf"}]})");
    send("budget meeting");
    send("www.budget.org");
    send("quote of budget", R"({"type":"quote"})");
    struct Case {
        const char* name;
        std::string text, kind;
        std::vector<std::string> found;
    };
    // Hits come oldest first and case is ignored, as "BUDGET" shows. The message "report" is
    // missing from the text rows because the word is in its file name alone; the quote has
    // metadata and still counts as a message.
    const Case cases[] = {
        {"no kind: texts only", "BUDGET", "", {"budget meeting", "www.budget.org", "quote of budget"}},
        {"message kind", "budget", "message", {"budget meeting", "www.budget.org", "quote of budget"}},
        {"file kind finds file names", "budget", "file", {"report"}},
        {"file kind without text", "", "file", {"report"}},
        {"url kind", "budget", "url", {"www.budget.org"}},
        {"url kind without text", "", "url", {"see https://example.com/a", "www.budget.org"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Body e;
        e.chat(22, alice, bob).str(15, k.text).u32(21, 10);
        // Leaves entry 16 out when no kind is given, whereas an empty text is still sent as an
        // empty entry 15.
        if (!k.kind.empty()) e.str(16, k.kind);
        const Answer found = history(*a, 6, e.b);
        EXPECT_EQ(typeOf(found.last), 1u);
        EXPECT_EQ(found.texts(), k.found);
        // Entry 1 of the Ok counts the hits; in an error answer the same entry holds the code, as
        // the 400 below.
        EXPECT_EQ(found.num(1), k.found.size());
        // The mask keeps bits 1, 2 and 8. 0x9 means that 1 and 8 are set and 2, the bit by which
        // answer() knows the final packet, is not.
        for (const std::string& p : found.items) EXPECT_EQ(flagsOf(p) & 0xBu, 0x9u) << "history, response, not final";
    }
    const std::pair<const char*, std::string> refused[] = {
        {"unknown kind", Body().chat(22, alice, bob).str(15, "x").str(16, "video").b},
        {"neither text nor kind", Body().chat(22, alice, bob).u32(21, 10).b},
    };
    for (const auto& [name, entries] : refused) {
        SCOPED_TRACE(name);
        const Answer error = history(*a, 6, entries);
        EXPECT_EQ(typeOf(error.last), 2u);
        EXPECT_EQ(error.num(1), 400u);
    }
}

TEST_F(MessageSearch, PagesContinueFromTheOldestHit)
{
    std::vector<uint64_t> notes;
    for (int i = 1; i <= 5; ++i) {
        // A message that does not match follows each note, so a page of 2 has to count hits and
        // not messages.
        notes.push_back(send("note " + std::to_string(i)));
        send("other " + std::to_string(i));
    }
    struct Page {
        std::vector<std::string> found;
        uint64_t next;
    };
    // Five notes at two a page give 2, 2, 1 and an empty page. next is the stamp of the oldest
    // hit: the first page finds notes 4 and 5 and continues from note 4, which is notes[3].
    const Page pages[] = {
        {{"note 4", "note 5"}, notes[3]},
        {{"note 2", "note 3"}, notes[1]},
        {{"note 1"}, notes[0]},
        {{}, 0},
    };
    uint64_t from = 0;
    for (const Page& p : pages) {
        SCOPED_TRACE(from);
        Body e;
        e.chat(22, alice, bob).str(15, "note").u32(21, 2);
        // The first request has no bound and starts at the newest hit. Later ones pass the last
        // next, which is excluded, so note 4 does not turn up again.
        if (from) e.u64(19, from);
        const Answer found = history(*b, 6, e.b);
        EXPECT_EQ(found.texts(), p.found);
        EXPECT_EQ(found.num(1), p.found.size());
        EXPECT_EQ(found.num(11), p.next);
        from = found.num(11);
        // A next of 0 is the end; going on with it would start over from the newest hit.
        if (!from) break;
    }
}

} // namespace
