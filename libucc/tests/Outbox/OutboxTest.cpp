// The outbox file: entries written and read back in a new run, an acknowledged entry gone from the
// file, an edit kept, the file private to the user, and a damaged file that still gives every sound
// line; a full disk that keeps the entries in memory; a message appended to the journal rather than
// the file rewritten, the journal compacted, and a line cut off by a crash that costs no later one.
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"
#include "ZAZ/UI/Chats/Outbox.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ZAZ::UI::Outbox;

ZAZ::UserChatID chatKey(uint64_t first)
{
    ZAZ::UserChatID key;
    key.chatId.first = first;
    key.chatId.second = 0x1234;
    key.user = 77;
    return key;
}

Outbox::Entry fullEntry(const std::string& id, uint64_t serial)
{
    Outbox::Entry e;
    e.id = id;
    e.chat = chatKey(0x5000000000000001ull);
    e.text = "two\nlines \"quoted\" \xC3\xA9";
    e.altText = "quoted text";
    e.meta = R"({"type":"quote","sentTS":1})";
    e.appMeta = R"({"urls":[]})";
    e.peer = 42;
    e.guestId = "guest-1";
    e.peerName = "Bob";
    e.mentions.push_back({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFF});
    e.serial = serial;
    return e;
}

void expectSame(const Outbox::Entry& a, const Outbox::Entry& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.chat, b.chat);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.altText, b.altText);
    EXPECT_EQ(a.meta, b.meta);
    EXPECT_EQ(a.appMeta, b.appMeta);
    EXPECT_EQ(a.peer, b.peer);
    EXPECT_EQ(a.guestId, b.guestId);
    EXPECT_EQ(a.peerName, b.peerName);
    EXPECT_EQ(a.mentions, b.mentions);
}

class OutboxStore : public ::testing::Test {
protected:
    std::vector<Outbox::Entry> reloaded(size_t* damaged = nullptr) const
    {
        Outbox box(path);
        const size_t n = box.load();
        if (damaged) *damaged = n;
        return box.entries();
    }

    TestSupport::LogCapture log;
    TestSupport::TempDir dir{"tk-outbox"};
    std::string path = dir.file("outbox-77");
};

TEST_F(OutboxStore, EntriesAreReadBackInANewRunUnboundAndPrivate)
{
    Outbox box(path);
    EXPECT_EQ(box.load(), 0u) << "no file yet";
    ASSERT_TRUE(box.add(fullEntry("id-1", 11)));
    Outbox::Entry plain;
    plain.id = "id-2";
    plain.chat = chatKey(0x5000000000000002ull);
    plain.text = "";
    ASSERT_TRUE(box.add(plain));
    ASSERT_TRUE(box.flush());

    const auto entries = reloaded();
    ASSERT_EQ(entries.size(), 2u);
    expectSame(entries[0], fullEntry("id-1", 0));
    expectSame(entries[1], plain);
    EXPECT_EQ(entries[0].serial, 0u) << "a former run's message is bound only when sent again";

    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A full disk: the file keeps what it had, the new entries stay in memory marked not stored and
// are counted as unsaved to the person; each message is told when its state changes, and the first
// write that succeeds stores them all.
TEST_F(OutboxStore, AFailedWriteKeepsEntriesInMemoryUntilOneSucceeds)
{
    Utils::WriteFaults& faults = Utils::WriteFaults::instance();
    faults.clear();
    std::vector<uint64_t> changed;
    Outbox box(path);
    box.setStoredChanged([&](const ZAZ::UserChatID&, uint64_t serial) { changed.push_back(serial); });
    ASSERT_TRUE(box.add(fullEntry("id-1", 11)));
    EXPECT_TRUE(box.flush());
    EXPECT_TRUE(changed.empty()) << "written: nothing to tell";

    Utils::SafeFile::failWritesUnder(dir.path, ENOSPC);
    ASSERT_TRUE(box.add(fullEntry("id-2", 12)));
    EXPECT_FALSE(box.flush());
    ASSERT_TRUE(box.add(fullEntry("id-3", 13)));
    EXPECT_FALSE(box.flush());
    ASSERT_TRUE(box.remove(11));
    EXPECT_FALSE(box.flush()) << "acknowledged, but the file still holds it";
    EXPECT_EQ(box.entries().size(), 2u);
    EXPECT_FALSE(box.isStored(12));
    EXPECT_FALSE(box.isStored(13));
    EXPECT_EQ(box.unsaved(), 2u);
    EXPECT_EQ(changed, (std::vector<uint64_t>{12, 13}));
    ASSERT_EQ(faults.faults().size(), 1u);
    EXPECT_EQ(faults.faults()[0].store, box.storeName());
    EXPECT_EQ(faults.faults()[0].error, ENOSPC);
    EXPECT_EQ(faults.unsaved(), 2u);
    EXPECT_EQ(reloaded().size(), 1u) << "the file as it was before the disk filled";

    Utils::SafeFile::failWritesUnder({}, 0);
    changed.clear();
    EXPECT_TRUE(box.updateText(13, "edited", "", {}));
    EXPECT_TRUE(box.flush());
    EXPECT_EQ(changed, (std::vector<uint64_t>{12, 13}));
    EXPECT_TRUE(box.isStored(12));
    EXPECT_EQ(box.unsaved(), 0u);
    EXPECT_TRUE(faults.faults().empty());
    const auto entries = reloaded();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].text, "edited");
}

TEST_F(OutboxStore, AcknowledgedEntryLeavesTheFileAndAnEditIsKept)
{
    Outbox box(path);
    ASSERT_TRUE(box.add(fullEntry("id-1", 11)));
    ASSERT_TRUE(box.add(fullEntry("id-2", 12)));
    EXPECT_TRUE(box.updateText(12, "edited", "{}", {}));
    EXPECT_TRUE(box.remove(11));
    EXPECT_FALSE(box.remove(11)) << "removed once";
    EXPECT_FALSE(box.remove(0)) << "an unbound serial names no entry";
    ASSERT_TRUE(box.flush());

    const auto entries = reloaded();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, "id-2");
    EXPECT_EQ(entries[0].text, "edited");
    EXPECT_EQ(entries[0].appMeta, "{}");
    EXPECT_TRUE(entries[0].mentions.empty());

    // A loaded entry is removed by the serial of the message that sends it again.
    Outbox next(path);
    next.load();
    EXPECT_TRUE(next.bind("id-2", 99));
    EXPECT_TRUE(next.remove(99));
    ASSERT_TRUE(next.flush());
    EXPECT_TRUE(reloaded().empty());
}

TEST_F(OutboxStore, DamagedFileKeepsEverySoundLine)
{
    const std::string good1 = Outbox::lineOf(fullEntry("id-1", 0));
    const std::string good2 = Outbox::lineOf(fullEntry("id-2", 0));
    const std::vector<std::string> damaged{
        good1.substr(0, good1.size() / 2),                                                    // cut short
        "\x01\x02 not json",                                                                  // garbage
        R"({"id":"x","chat":"00","text":"t"})",                                               // chat id too short
        R"({"id":"x","chat":")" + std::string(48, '0') + R"(","text":"t"})",                  // zero chat
        R"({"chat":")" + chatKey(1).toString() + R"(","text":"t"})",                          // no id
        R"({"id":"x","chat":")" + chatKey(1).toString() + R"("})",                            // no text
        R"({"id":"x","chat":")" + chatKey(1).toString() + R"(","text":"t","mentions":"zz"})", // bad mentions
    };
    {
        std::ofstream out(path, std::ios::binary);
        out << damaged[0] << "\n" << good1 << "\n";
        for (size_t i = 1; i < damaged.size(); ++i) out << damaged[i] << "\n";
        // A repeated id, a blank line and a last line cut short without its line end.
        out << good2 << "\n" << good1 << "\n\n" << damaged[0];
    }
    size_t skipped = 0;
    const auto entries = reloaded(&skipped);
    EXPECT_EQ(skipped, damaged.size() + 1) << "each damaged line, the cut one twice";
    ASSERT_EQ(entries.size(), 2u);
    expectSame(entries[0], fullEntry("id-1", 0));
    expectSame(entries[1], fullEntry("id-2", 0));
}

// Each message appends its line to the same file (no rewrite: the file keeps its inode); many
// messages sent and acknowledged leave a file no longer than the live entries and the slack allow,
// and it reads back as what memory holds.
TEST_F(OutboxStore, MessagesAppendToTheJournalWhichIsCompacted)
{
    Outbox box(path);
    box.load();
    ASSERT_TRUE(box.add(fullEntry("id-kept", 1)));
    ASSERT_TRUE(box.flush());
    struct stat first {};
    ASSERT_EQ(::stat(path.c_str(), &first), 0);
    ASSERT_TRUE(box.add(fullEntry("id-2", 2)));
    ASSERT_TRUE(box.remove(2));
    ASSERT_TRUE(box.flush());
    struct stat second {};
    ASSERT_EQ(::stat(path.c_str(), &second), 0);
    EXPECT_EQ(second.st_ino, first.st_ino) << "appended, not replaced";
    EXPECT_GT(second.st_size, first.st_size);
    EXPECT_EQ(reloaded().size(), 1u);

    for (uint64_t serial = 10; serial < 10 + 4 * Outbox::kSlack; ++serial) {
        ASSERT_TRUE(box.add(fullEntry("id-" + std::to_string(serial), serial)));
        if (serial % 3 != 0) ASSERT_TRUE(box.remove(serial));
    }
    ASSERT_TRUE(box.flush());
    size_t lines = 0;
    {
        std::ifstream in(path, std::ios::binary);
        for (std::string line; std::getline(in, line);) ++lines;
    }
    EXPECT_LE(lines, 2 * box.entries().size() + Outbox::kSlack + 1);
    const auto entries = reloaded();
    ASSERT_EQ(entries.size(), box.entries().size());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].id, box.entries()[i].id);
}

// A crash in the middle of an append leaves a line cut off: the next run's first change replaces
// the file, so the message written after it is not glued onto the cut line and lost.
TEST_F(OutboxStore, ALineCutOffByACrashCostsNoLaterMessage)
{
    {
        Outbox box(path);
        box.load();
        ASSERT_TRUE(box.add(fullEntry("id-1", 1)));
        ASSERT_TRUE(box.flush());
    }
    const std::string cut = Outbox::lineOf(fullEntry("id-2", 0));
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << cut.substr(0, cut.size() / 2);
    }
    Outbox next(path);
    EXPECT_EQ(next.load(), 1u);
    ASSERT_TRUE(next.add(fullEntry("id-3", 3)));
    ASSERT_TRUE(next.flush());
    size_t damaged = 0;
    const auto entries = reloaded(&damaged);
    EXPECT_EQ(damaged, 0u);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, "id-1");
    EXPECT_EQ(entries[1].id, "id-3");
}

} // namespace
