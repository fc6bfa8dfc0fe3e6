#include "ItemsFixture.h"

#include "Tallik/Chat/Messages/UserAvatarElement.h"
#include "TallikUtils/DateTimeUtils.h"

using namespace ChatItems;
using namespace Tallik::Chat::Messages;
namespace H = Tallik::Chat::History;

class ItemGrouping : public ItemsFixture {
protected:
    // The 20 px reader avatars of a row.
    static int avatarCount(Element& row)
    {
        int n = 0;
        for (auto* e : all<Tallik::Chat::Messages::UserAvatarElement>(row)) n += e->layout(0) == QSizeF(20, 20) ? 1 : 0;
        return n;
    }
};

TEST_F(ItemGrouping, SenderGroupsFollowTimeDayAndSender)
{
    constexpr uint32_t phone = ZazMessage::kFlagGuest;
    struct Case {
        const char* name;
        int64_t older, newer;
        uint64_t olderFrom, newerFrom;
        uint32_t olderFlags, newerFlags;
        uint64_t olderPhone, newerPhone;
        bool continues; // newer continues the older's group
        bool divider;
    } cases[] = {
        {"120 s apart", at(2026, 3, 5, 10, 0, 0), at(2026, 3, 5, 10, 2, 0), 2, 2, 0, 0, 0, 0, true, false},
        {"121 s apart", at(2026, 3, 5, 10, 0, 0), at(2026, 3, 5, 10, 2, 1), 2, 2, 0, 0, 0, 0, false, false},
        {"over midnight", at(2026, 3, 5, 23, 59, 30), at(2026, 3, 6, 0, 0, 10), 2, 2, 0, 0, 0, 0, false, true},
        {"5th of two months", at(2026, 3, 5, 10, 0, 0), at(2026, 4, 5, 10, 0, 0), 2, 2, 0, 0, 0, 0, false, true},
        {"other sender", at(2026, 3, 5, 10, 0, 0), at(2026, 3, 5, 10, 0, 5), 2, 3, 0, 0, 0, 0, false, false},
        {"phone and user", at(2026, 3, 5, 10, 0, 0), at(2026, 3, 5, 10, 0, 5), 0, 0, phone, 0, 55, 0, false, false},
        {"one phone", at(2026, 3, 5, 10, 0, 0), at(2026, 3, 5, 10, 0, 5), 0, 0, phone, phone, 55, 55, true, false},
        {"two phones", at(2026, 3, 5, 10, 0, 0), at(2026, 3, 5, 10, 0, 5), 0, 0, phone, phone, 55, 56, false, false},
        // Older than newer (clock skew) counts as within the day.
        {"newer dated earlier", at(2026, 3, 5, 10, 0, 30), at(2026, 3, 5, 10, 0, 0), 2, 2, 0, 0, 0, 0, true, false},
    };
    auto context = chatContext(makeChat());
    for (const Case& c : cases) {
        auto o = msg(ZazMsgType::regular, c.older, c.olderFrom);
        auto n = msg(ZazMsgType::regular, c.newer, c.newerFrom);
        o->flags = c.olderFlags;
        n->flags = c.newerFlags;
        o->fromGuestId = c.olderPhone;
        n->fromGuestId = c.newerPhone;
        auto older = UIMessage::create(o, context);
        auto newer = UIMessage::create(n, context);
        newer->setFlag(H::showHeader | H::showDayDivider); // stale flags are recomputed
        older->init(newer.get(), nullptr);
        EXPECT_EQ(older->hasFlag(H::lastInGroup), !c.continues) << c.name;
        EXPECT_EQ(newer->hasFlag(H::showHeader), !c.continues) << c.name;
        EXPECT_EQ(newer->hasFlag(H::showDayDivider), c.divider) << c.name;
        EXPECT_FALSE(older->hasFlag(H::showHeader)) << c.name << ": init leaves its own header alone";
    }
}

TEST_F(ItemGrouping, SendersCompareByPhoneForPhoneSendersElseByUser)
{
    ZazMessage a(ctx(), nullptr), b(ctx(), nullptr);
    a.fromUid = b.fromUid = 4;
    EXPECT_FALSE(UIMessage::_isDifferentSenders(a, b));
    b.flags = ZazMessage::kFlagGuest;
    EXPECT_TRUE(UIMessage::_isDifferentSenders(a, b)) << "phone and user";
    a.flags = ZazMessage::kFlagGuest;
    a.fromGuestId = 9;
    b.fromGuestId = 9;
    a.fromUid = 1;
    EXPECT_FALSE(UIMessage::_isDifferentSenders(a, b)) << "one phone; user ids ignored";
    b.fromGuestId = 10;
    EXPECT_TRUE(UIMessage::_isDifferentSenders(a, b));
}

TEST_F(ItemGrouping, ANoticeBetweenTwoBubblesEndsTheGroup)
{
    auto context = chatContext(makeChat());
    const int64_t t = at(2026, 3, 5, 10, 0, 0);
    auto older = UIMessage::create(msg(ZazMsgType::regular, t, 2), context);
    auto join = UIMessage::create(msg(ZazMsgType::join, t + 5, 2), context);
    auto newer = UIMessage::create(msg(ZazMsgType::regular, t + 10, 2), context);
    older->init(join.get(), nullptr);
    join->init(newer.get(), nullptr);
    EXPECT_TRUE(older->hasFlag(H::lastInGroup));
    EXPECT_TRUE(newer->hasFlag(H::showHeader));
    EXPECT_FALSE(join->hasFlag(H::showHeader));
    EXPECT_FALSE(join->hasFlag(H::lastInGroup));
}

TEST_F(ItemGrouping, TheOldestLoadedMessageGetsADividerAndABubbleAHeader)
{
    auto context = chatContext(makeChat());
    const int64_t t = at(2026, 3, 5, 10, 0, 0);
    for (ZazMsgType type : {ZazMsgType::regular, ZazMsgType::call}) {
        auto before = UIMessage::create(msg(ZazMsgType::regular, 0, 0, "", true), context);
        auto oldest = UIMessage::create(msg(type, t, 2), context);
        before->init(oldest.get(), nullptr);
        EXPECT_TRUE(oldest->hasFlag(H::showDayDivider));
        EXPECT_EQ(oldest->hasFlag(H::showHeader), type == ZazMsgType::regular);
        EXPECT_FALSE(before->hasFlag(H::unreadMarker)) << "the nil marker marks no empty message";
    }
}

TEST_F(ItemGrouping, InitDropsTheRowsOfBothItemsAndSetsTheUnreadBarOnTheMarkedMessage)
{
    auto context = chatContext(makeChat());
    const int64_t t = at(2026, 3, 5, 10, 0, 0);
    auto older = UIMessage::create(msg(ZazMsgType::regular, t, 2), context);
    auto newer = UIMessage::create(msg(ZazMsgType::regular, t + 10, 2), context);
    older->getWidget4Render();
    newer->getWidget4Render();
    older->init(newer.get(), older->handle());
    EXPECT_EQ(older->cachedWidget, nullptr);
    EXPECT_EQ(newer->cachedWidget, nullptr);
    EXPECT_TRUE(older->hasFlag(H::unreadMarker));
    EXPECT_TRUE(hasText(older->getWidget4Render(), "Unread messages"));
    // Moved on: the bar goes.
    older->init(newer.get(), newer->handle());
    EXPECT_FALSE(older->hasFlag(H::unreadMarker));
    EXPECT_FALSE(hasText(older->getWidget4Render(), "Unread messages"));
    // Newest of the chat: no neighbour, its group ends.
    newer->init(nullptr, nullptr);
    EXPECT_TRUE(newer->hasFlag(H::lastInGroup));
}

TEST_F(ItemGrouping, TheDayDividerShowsTheDateAndTheRowIsCachedUntilDropped)
{
    auto context = chatContext(makeChat());
    auto item = UIMessage::create(msg(ZazMsgType::regular, at(2026, 3, 5, 10, 0, 0), 2), context);
    item->setFlag(H::showDayDivider);
    Element& row = item->getWidget4Render();
    EXPECT_TRUE(hasText(row, TallikUtils::DateTimeUtils::formatDateByDT(item->date)));
    EXPECT_EQ(&item->getWidget4Render(), &row) << "built once";
    item->dropCache();
    EXPECT_EQ(item->cachedWidget, nullptr);
}

TEST_F(ItemGrouping, TimeStringHasTheDateOnlyInSearchResults)
{
    auto context = chatContext(makeChat());
    auto item = UIMessage::create(msg(ZazMsgType::regular, at(2026, 3, 5, 10, 0, 0), 2), context);
    EXPECT_EQ(item->timeString(), TallikUtils::DateTimeUtils::formatTime(item->date));
    item->initAsSearchResponse();
    EXPECT_EQ(item->timeString(), TallikUtils::DateTimeUtils::formatDateAndTime(item->date));
    EXPECT_TRUE(item->hasFlag(H::showHeader | H::lastInGroup | H::searchResponse));
}

TEST_F(ItemGrouping, ReadInformationShowsThreeAvatarsThenACount)
{
    struct Case {
        std::vector<uint64_t> readers;
        int avatars;
        const char* more;
    } cases[] = {
        {{3, 4, 5, 6, 7}, 3, "+2"},
        {{3, 4, 5}, 3, nullptr},
        {{3}, 1, nullptr},
    };
    for (const Case& c : cases) {
        auto chat = makeChat({.lastReaders = c.readers, .readers = c.readers});
        auto m = msg(ZazMsgType::regular, at(2026, 3, 5, 10, 0, 0), 1);
        m->flags = ZazMessage::kFlagRead;
        auto item = UIMessage::create(m, chatContext(chat));
        Element& row = item->getWidget4Render();
        EXPECT_EQ(avatarCount(row), c.avatars) << c.readers.size();
        EXPECT_EQ(hasText(row, "+2"), c.more != nullptr) << c.readers.size();
    }
    // Without the read flag, or in search results: nothing.
    auto chat = makeChat({.lastReaders = {3}, .readers = {3}});
    auto unread = UIMessage::create(msg(ZazMsgType::regular, at(2026, 3, 5, 10, 0, 0), 1), chatContext(chat));
    EXPECT_EQ(avatarCount(unread->getWidget4Render()), 0);
    auto m = msg(ZazMsgType::regular, at(2026, 3, 5, 10, 0, 0), 1);
    m->flags = ZazMessage::kFlagRead;
    auto found = UIMessage::create(m, chatContext(chat));
    found->initAsSearchResponse();
    EXPECT_EQ(avatarCount(found->getWidget4Render()), 0);
}
