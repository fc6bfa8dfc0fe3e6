/*
 * Checks that a saved selection comes back only for the same key and text length, and that keys
 * compare, hash and classify as the memory needs. Each test builds its own memory, so no entries
 * carry over between them.
 */
#include "Tallik/Chat/HistoryCore/SelectionMemory.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace Tallik::Chat::History;

namespace {

constexpr SelectionKey kMsg{1234567LL << 32, SelectionKey::kMainText};
constexpr SelectionPosition at(int offset)
{
    return {offset, TextAffinity::downstream};
}

TEST(SelectionMemory, GivesASelectionBackOnlyToATextOfTheSameLength)
{
    SelectionMemory memory;
    memory.saveInfo(kMsg, at(2), at(7), 12);
    const auto back = memory.getInfo(kMsg, 12);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (SelectionSoredInfo{at(2), at(7), 12}));
    EXPECT_FALSE(memory.getInfo(kMsg, 13)) << "an edited text does not take it back";
    EXPECT_FALSE(memory.getInfo({kMsg.msgId, SelectionKey::kAltText}, 12)) << "another part of the message";
}

TEST(SelectionMemory, ASaveReplacesTheKeysEntryAndClearsRemoveOneOrAll)
{
    SelectionMemory memory;
    memory.saveInfo(kMsg, at(2), at(7), 12);
    // The end lies before the start here, and must come back as 3 and not be sorted.
    memory.saveInfo(kMsg, at(9), {3, TextAffinity::upstream}, 20);
    // One key holds one entry, so the older one is gone even for its own length of 12.
    EXPECT_FALSE(memory.getInfo(kMsg, 12));
    EXPECT_EQ(memory.getInfo(kMsg, 20)->end, (SelectionPosition{3, TextAffinity::upstream}));
    memory.saveInfo({}, at(0), at(1), 5);
    EXPECT_EQ(memory.size(), 2u) << "the zero key is a key like any other";
    memory.clearInfo(kMsg);
    EXPECT_FALSE(memory.getInfo(kMsg, 20));
    EXPECT_TRUE(memory.getInfo({}, 5));
    memory.clearSrotedInfo();
    EXPECT_EQ(memory.size(), 0u);
}

TEST(SelectionKey, EqualByBothFieldsHashedByTheirXorAndContentFromTheMainText)
{
    const SelectionKey time{7, SelectionKey::kTime};
    EXPECT_EQ(time.hash(), size_t(7 ^ SelectionKey::kTime));
    EXPECT_NE(time, (SelectionKey{7, SelectionKey::kSender}));
    struct Case {
        int64_t code;
        bool content;
    };
    for (const Case c : {Case{SelectionKey::kTime, false}, Case{SelectionKey::kSender, false},
                         Case{SelectionKey::kMainText, true}, Case{SelectionKey::kQuoteHeader, true},
                         Case{SelectionKey::pollOption(3), true}, Case{SelectionKey::pollResult(0), true}})
        EXPECT_EQ((SelectionKey{1, c.code}).isContent(), c.content) << std::hex << c.code;
    // For index 2 the option ends in 5 and its result in 6, so the two parts of one poll entry
    // never share a key.
    EXPECT_EQ(SelectionKey::pollOption(2), 0x0C00000000000005);
    EXPECT_EQ(SelectionKey::pollResult(2), 0x0C00000000000006);
    // The repeated key collapses, leaving two of the three.
    std::unordered_set<SelectionKey> keys{time, time, SelectionKey{}};
    EXPECT_EQ(keys.size(), 2u);
}

} // namespace
