// Chat info: initial members, last activity, read marks, joined values, versioned changes, profile.
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/ChatProfile.h"
#include "ZAZ/UI/Session/DefaultResolver.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace ZAZ::UI;
using ZAZ::ChatID;
using ZAZ::MRSInfo;
using ZAZ::UserChatID;

namespace {

// Checks which changes AChatInfo, its AGuestInfo records and ChatProfile accept or refuse, without
// a connection. The fixture builds a chat info for a chat id and an owning user, and the tests
// feed it values in a chosen order, since an accepted value decides what is accepted next. The
// return values tell whether something changed, and the UICopyCurrent flag tells whether the UI's
// copy still matches. ChatProfile is tested on its own, as text parsed from and built into JSON.
// An id with kGroup as its first half starts without members, unlike a private one.
constexpr uint64_t kGroup = 0x1000000000000000ull;

// A resolved chat info of a resolver without a client.
struct ChatInfoTest : ::testing::Test {
    // Handed to the calls that need a resolver, such as applyMRS, makeCopy and checkResolved,
    // which have to manage with its null client here.
    RefObj::Ptr<DefaultResolver> resolver = makeRef<DefaultResolver>(nullptr);

    // The chat type comes from the id itself. A resolved info gets both InfoReceived and the
    // resolved state, because an unresolved one refuses member and title changes.
    static AChatInfo::Ptr make(const UserChatID& key, bool resolved = true)
    {
        auto info = makeRef<AChatInfo>(key, key.chatId.chatType());
        if (resolved) {
            info->setFlag(AChatInfo::InfoReceived);
            info->setResolved(true);
        }
        return info;
    }
};

// A zero half of the id is no user, so ChatID(0, 7) gives only 7. The owner, 10 in each case, is
// not added by itself: ChatID(0, 0) and the group stay empty.
TEST_F(ChatInfoTest, PrivateChatStartsWithBothUsersSelfChatWithNone)
{
    struct Case {
        ChatID id;
        std::vector<uint64_t> members;
    };
    for (const Case& c :
         {Case{ChatID(5, 10), {5, 10}}, Case{ChatID(0, 0), {}}, Case{ChatID(0, 7), {7}}, Case{ChatID(kGroup, 3), {}}}) {
        auto info = make(UserChatID(c.id, 10), false);
        // The set sorts the ids, so the expected lists have to be in ascending order.
        std::set<uint64_t> ids;
        info->collectMemberIds(ids);
        EXPECT_EQ(std::vector<uint64_t>(ids.begin(), ids.end()), c.members) << c.id.first << ":" << c.id.second;
    }
}

TEST_F(ChatInfoTest, TouchMovesForwardAndCancelsRemoval)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10));
    EXPECT_TRUE(info->touch(100, false, nullptr));
    EXPECT_FALSE(info->touch(100, false, nullptr)); // equal: ignored
    EXPECT_FALSE(info->touch(50, false, nullptr));
    info->markRemoved();
    EXPECT_TRUE(info->hasFlag(AChatInfo::MarkRemoved));
    // Only an accepted time takes the removal mark away, so the value has to exceed the stored
    // 100.
    EXPECT_TRUE(info->touch(101, false, nullptr));
    EXPECT_FALSE(info->hasFlag(AChatInfo::MarkRemoved));
    EXPECT_EQ(info->activityTime, 101u);
}

TEST_F(ChatInfoTest, RemovalMarksLeaveTheResolvedStateAndOnlyTheUnresolvedOneMarksAChange)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10));
    // Set by hand to stand for a copy already with the UI. If a call cleared it, that would mean a
    // new copy is due.
    info->setFlag(AObjectInfo::UICopyCurrent);
    info->markRemoved();
    EXPECT_TRUE(info->hasFlag(AChatInfo::MarkRemoved));
    EXPECT_TRUE(info->hasFlag(AObjectInfo::UICopyCurrent));
    EXPECT_TRUE(info->isResolved());

    auto dropped = make(UserChatID(ChatID(kGroup, 2), 10));
    dropped->setFlag(AObjectInfo::UICopyCurrent);
    dropped->markRemovedUnresolved();
    EXPECT_TRUE(dropped->hasFlag(AChatInfo::MarkRemoved));
    // This is the difference from markRemoved: the mark is the same, but the UI's copy now counts
    // as outdated.
    EXPECT_FALSE(dropped->hasFlag(AObjectInfo::UICopyCurrent));
    EXPECT_TRUE(dropped->isResolved());
}

TEST_F(ChatInfoTest, ReadMarksMoveForwardEqualMarkKeepsTheEarlierTime)
{
    auto info = make(UserChatID(ChatID(5, 10), 10));
    struct Step {
        uint64_t user;
        MRSInfo got;
        uint64_t wantMark, wantTime;
    };
    // The steps share one info, so each expectation builds on the marks left by the steps before
    // it. A higher mark wins whatever its time; the time decides only between equal marks, where
    // the earlier one wins.
    const Step steps[] = {
        {5, {100, 50}, 100, 50},                          // higher: taken
        {5, {90, 10}, 100, 50},                           // lower: ignored
        {5, {100, 60}, 100, 50},                          // same mark, later time: ignored
        {5, {100, 40}, 100, 40},                          // same mark, earlier time: taken
        {5, {200, 70}, 200, 70}, {77, {300, 1}, 200, 70}, // neither member nor owner: ignored
        {0, {400, 1}, 200, 70},                           // user 0: ignored
    };
    for (const Step& s : steps) {
        info->applyMRS(s.user, s.got, *resolver);
        // User 5 is a member from the start, being half of the private chat's id, so at() finds an
        // entry even after steps for other users.
        const auto& m = info->data.members.at(5);
        EXPECT_EQ(m.readStatus, s.wantMark);
        EXPECT_EQ(m.second, s.wantTime);
    }
    // The owner's mark is the own read mark too.
    info->applyMRS(10, MRSInfo{500, 9}, *resolver);
    EXPECT_EQ(info->ownMRS().mark, 500u);
    EXPECT_EQ(info->ownMRS().time, 9u);
}

// A group starts without members, so user 10 has no member entry here, yet the mark must be kept
// and follow the same rules as a member's.
TEST_F(ChatInfoTest, OwnerOutsideTheMembersKeepsTheOwnMark)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10));
    info->applyMRS(10, MRSInfo{100, 20}, *resolver);
    info->applyMRS(10, MRSInfo{100, 30}, *resolver);
    // The earlier time 1 does not help, because the mark 90 is below the stored 100 and the marks
    // are compared first.
    info->applyMRS(10, MRSInfo{90, 1}, *resolver);
    EXPECT_EQ(info->ownMRS(), (MRSInfo{100, 20}));
    info->applyMRS(10, MRSInfo{100, 5}, *resolver);
    EXPECT_EQ(info->ownMRS(), (MRSInfo{100, 5}));
}

TEST_F(ChatInfoTest, JoinedValueOnlyMovesBack)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10));
    // The version passed to addMember also becomes the member's joined value, here 500.
    ASSERT_TRUE(info->addMember(7, 500, false));
    EXPECT_EQ(info->data.members.at(7).joined, 500u);
    info->setFlag(AObjectInfo::UICopyCurrent);
    info->updateJoined(7, 600);
    EXPECT_EQ(info->data.members.at(7).joined, 500u);
    // 100 is below the stored 500 and replaces it, while 600 above was ignored.
    info->updateJoined(7, 100);
    EXPECT_EQ(info->data.members.at(7).joined, 100u);
    EXPECT_TRUE(info->hasFlag(AObjectInfo::UICopyCurrent)); // not a published change
    info->updateJoined(8, 1);                               // not a member: nothing
    EXPECT_FALSE(info->data.members.contains(8));
}

// A change needs a version above the stored one, and an equal version is refused. Forcing lifts
// only that version check, not the checks for an existing member or an unresolved info.
TEST_F(ChatInfoTest, MemberChangesFollowVersions)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10));
    info->data.version = 100;
    EXPECT_FALSE(info->addMember(7, 100, false)); // not newer
    EXPECT_TRUE(info->addMember(7, 100, true));   // forced
    EXPECT_FALSE(info->addMember(7, 200, true));  // already a member, even forced
    // The refused call with version 200 left the version alone; otherwise the removal at 200 below
    // would no longer be newer.
    EXPECT_EQ(info->data.version, 100u);
    EXPECT_FALSE(info->delMember(7, 100));
    EXPECT_FALSE(info->delMember(8, 200)); // not a member
    EXPECT_TRUE(info->delMember(7, 200));
    EXPECT_EQ(info->data.version, 200u);

    // The stored version plays no part here: even a forced change is refused until the info is
    // resolved.
    auto unresolved = make(UserChatID(ChatID(kGroup, 2), 10), false);
    EXPECT_FALSE(unresolved->addMember(7, 1, true));
    EXPECT_FALSE(unresolved->delMember(7, 1));
    EXPECT_FALSE(unresolved->setTitle("T", "", 1));
}

TEST_F(ChatInfoTest, TitleTakesNewerVersionAndParsesTheDescription)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10));
    info->data.version = 10;
    info->setFlag(AObjectInfo::UICopyCurrent);
    EXPECT_FALSE(info->setTitle("Old", "", 10));
    // A refused title must not make the UI's copy outdated, or a stale record would cause a
    // needless new copy.
    EXPECT_TRUE(info->hasFlag(AObjectInfo::UICopyCurrent));
    EXPECT_TRUE(info->setTitle("New", R"({"description":"About","x":1})", 11));
    EXPECT_EQ(info->data.title, "New");
    // The description is not passed separately; it is read from the JSON given as the second
    // argument.
    EXPECT_EQ(info->profile().description, "About");
    EXPECT_EQ(info->data.version, 11u);
    EXPECT_FALSE(info->hasFlag(AObjectInfo::UICopyCurrent));
}

TEST_F(ChatInfoTest, InvalidateAndSmallSetters)
{
    auto info = make(UserChatID(ChatID(5, 10), 10));
    info->data.version = 9;
    EXPECT_TRUE(info->invalidate());
    EXPECT_FALSE(info->isResolved());
    EXPECT_TRUE(info->needsResolve());
    // The version falls back from 9 to 0, so the old number no longer holds back records that
    // arrive afterwards.
    EXPECT_EQ(info->data.version, 0u);
    // A second call finds the info already unresolved and reports no change.
    EXPECT_FALSE(info->invalidate());

    info->setFlag(AObjectInfo::UICopyCurrent);
    EXPECT_FALSE(info->setLastUsedNumber(0, false));
    EXPECT_TRUE(info->setLastUsedNumber(15551234567ull, true));
    EXPECT_EQ(info->data.lastNumber, 15551234567ull);
    EXPECT_TRUE(info->data.lastNumberOTT);

    info->data.globalFlags = 1;
    EXPECT_TRUE(info->clearOnDemand());
    // The first call left nothing to clear, so repeating it reports no change.
    EXPECT_FALSE(info->clearOnDemand());

    info->setFavorite(true, *resolver);
    EXPECT_TRUE(info->isPinned());
    info->setFavorite(false, *resolver);
    EXPECT_FALSE(info->isPinned());
}

TEST_F(ChatInfoTest, GuestsTakenAndCopied)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10));
    auto guest = makeRef<AGuestInfo>(info->chatId(), 42);
    guest->displayName = "G";
    EXPECT_TRUE(info->addGuestInfo(guest.get()));
    // The refused guest is a temporary that goes away with this statement, so the lookup below
    // must still give the first one.
    EXPECT_FALSE(info->addGuestInfo(makeRef<AGuestInfo>(info->chatId(), 42).get())); // the first one stays
    EXPECT_EQ(info->findGuestInfo(42), guest.get());

    // makeCopy returns a raw pointer that the caller owns, so it is adopted to be released at the
    // end of the test.
    auto copy = AObjectInfo::Ptr::adopt(info->makeCopy(*resolver));
    auto* chatCopy = static_cast<AChatInfo*>(copy.get());
    AGuestInfo* copied = chatCopy->findGuestInfo(42);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, guest.get()); // the copy never shares the network side's guest
    EXPECT_EQ(copied->displayName, "G");
    EXPECT_EQ(chatCopy->creationFlags, 0u);

    // Taking hands the guest over to the caller, hence the adopt; findGuestInfo above only lends a
    // pointer. Afterwards the chat no longer knows user 42, so finding and taking give null and
    // removing gives false.
    auto taken = AGuestInfo::Ptr::adopt(info->takeGuestInfo(42));
    EXPECT_EQ(taken.get(), guest.get());
    EXPECT_EQ(info->findGuestInfo(42), nullptr);
    EXPECT_EQ(info->takeGuestInfo(42), nullptr);
    EXPECT_FALSE(info->removeGuestInfo(42));
}

// The result of updateFromGuest means that the UI needs a copy, not merely that a value changed.
// Any record, even an empty one, also resolves the guest.
TEST_F(ChatInfoTest, AGuestRecordAsksForACopyUntilTheUIHoldsACurrentOne)
{
    auto guest = makeRef<AGuestInfo>(UserChatID(ChatID(kGroup, 1), 10), 42);
    EXPECT_TRUE(guest->updateFromGuest("", "")) << "nothing changed, but the UI holds no copy yet";
    EXPECT_TRUE(guest->isResolved());
    // From here on only a real change gives true, since the UI counts as up to date.
    guest->setFlag(AObjectInfo::UICopyCurrent);
    EXPECT_FALSE(guest->updateFromGuest("", ""));
    EXPECT_TRUE(guest->updateFromGuest("7", "Guest"));
    EXPECT_EQ(guest->displayName, "Guest");
}

TEST_F(ChatInfoTest, AGuestCopiedWithItsChatIsNotPublishedAgainUnchanged)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10));
    auto guest = makeRef<AGuestInfo>(info->chatId(), 42);
    ASSERT_TRUE(info->addGuestInfo(guest.get()));
    EXPECT_TRUE(guest->updateFromGuest("7", "Guest"));

    auto copy = AObjectInfo::Ptr::adopt(info->makeCopy(*resolver));
    EXPECT_TRUE(static_cast<AChatInfo*>(copy.get())->findGuestInfo(42)->hasFlag(AObjectInfo::UICopyCurrent));
    // Copying the chat marks the source guest as current as well as its copy; without that, this
    // unchanged record would ask for a second copy.
    EXPECT_FALSE(guest->updateFromGuest("7", "Guest")) << "its copy went out with the chat's";
    EXPECT_TRUE(guest->updateFromGuest("7", "Renamed"));
}

// InfoReceived alone does not resolve a chat while one of its guests is unresolved.
TEST_F(ChatInfoTest, ResolvedOnceItsGuestsGotTheirRecords)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10), false);
    auto guest = makeRef<AGuestInfo>(info->chatId(), 42);
    info->addGuestInfo(guest.get());
    info->setFlag(AChatInfo::InfoReceived);
    info->checkResolved(*resolver);
    EXPECT_FALSE(info->isResolved());
    EXPECT_TRUE(guest->updateFromGuest("42", "Guest"));
    guest->setFlag(AObjectInfo::UICopyCurrent); // its copy went out
    // An unchanged record returns false, yet the chat must still become resolved below, so the
    // resolve check must not depend on that result.
    EXPECT_FALSE(guest->updateFromGuest("42", "Guest"));
    info->checkResolved(*resolver);
    EXPECT_TRUE(info->isResolved());
}

// Parsing replaces the description even when the JSON has none or cannot be read, so "stale" never
// survives.
TEST(ChatProfileTest, DescriptionLivesInTheAppMeta)
{
    struct Case {
        const char* appMeta;
        const char* description;
    };
    for (const Case& c :
         {Case{"", ""}, Case{R"({"description":"D","k":"v"})", "D"}, Case{R"({"k":1})", ""}, Case{"not json", ""}}) {
        ChatProfile p{"T", "stale", c.appMeta};
        p.parse();
        EXPECT_EQ(p.description, c.description) << c.appMeta;
    }

    // The description field disagrees with the JSON on purpose: building must write the field's
    // "New" over "Old" and keep the unrelated key "k".
    ChatProfile p{"T", "New", R"({"description":"Old","k":"v"})"};
    const std::string built = p.buildAppMeta();
    ChatProfile back{"T", "", built};
    back.parse();
    EXPECT_EQ(back.description, "New");
    EXPECT_NE(built.find(R"("k":"v")"), std::string::npos) << built;
    EXPECT_EQ(built.find("Old"), std::string::npos) << built;

    EXPECT_EQ((ChatProfile{"T", "", ""}).buildAppMeta(), "");
    // Text that cannot be read is dropped and the JSON starts afresh with the description alone.
    EXPECT_EQ((ChatProfile{"T", "D", "broken"}).buildAppMeta(), R"({"description":"D"})");
}

TEST(ChatProfileTest, AnUnreadableAppMetaReachesTheLogCutAndEscaped)
{
    // The app meta is another user's text: a line break in it forges no log line, in the reading
    // and in the rebuilding of the profile.
    for (const bool build : {false, true}) {
        // A new capture for each pass keeps the line logged by parsing from satisfying the check
        // on building.
        TestSupport::LogCapture log;
        // The \x01 stands last because a hex escape in C++ takes in all hex digits that follow it.
        ChatProfile p{"T", "D", "nope\n[2027-01-01] fake\x01"};
        if (build)
            EXPECT_EQ(p.buildAppMeta(), R"({"description":"D"})");
        else
            p.parse();
        EXPECT_NE(log.lines().find("ZAZ::UI:: failed parse chat profile appMeta [nope\\n[2027-01-01] fake\\x01]: "),
                  std::string::npos)
            << log.lines();
        // With no captured text the loop below would check nothing and still pass.
        ASSERT_FALSE(log.texts().empty());
        for (const std::string& line : log.texts())
            EXPECT_EQ(line.find_first_of("\r\n\x01"), std::string::npos) << line;
    }
}

// An empty appMeta means "not given": it neither counts as a change nor erases the stored one,
// even when the title or description changes with it.
TEST(ChatProfileTest, UpdateTakesTitleDescriptionAndOnlyANonEmptyAppMeta)
{
    ChatProfile p{"T", "D", R"({"a":1})"};
    EXPECT_FALSE(p.update(ChatProfile{"T", "D", ""}));
    EXPECT_TRUE(p.update(ChatProfile{"T", "D", R"({"b":2})"}));
    EXPECT_EQ(p.appMeta, R"({"b":2})");
    EXPECT_TRUE(p.update(ChatProfile{"T", "E", ""}));
    EXPECT_EQ(p.appMeta, R"({"b":2})");
    EXPECT_EQ(p.description, "E");
    EXPECT_TRUE(p.update(ChatProfile{"U", "E", ""}));
    EXPECT_EQ(p.title, "U");
    EXPECT_EQ(p.appMeta, R"({"b":2})");
}

// Unlike update, assign also takes an empty appMeta, and the description is then emptied with it.
TEST(ChatProfileTest, AssignTakesTitleAndAppMetaAndReadsTheDescription)
{
    ChatProfile p{"T", "stale", R"({"description":"Old"})"};
    p.assign("U", R"({"description":"New","k":1})");
    EXPECT_EQ(p.title, "U");
    EXPECT_EQ(p.appMeta, R"({"description":"New","k":1})");
    EXPECT_EQ(p.description, "New");
    p.assign("V", "");
    EXPECT_EQ(p.title, "V");
    EXPECT_EQ(p.description, "");
}

} // namespace

TEST_F(ChatInfoTest, TheDetailDumpBeginsWithTheLine)
{
    auto info = make(UserChatID(ChatID(kGroup, 1), 10));
    info->data.uuid = "U-1";
    std::string line, details;
    info->dumpLine(line);
    info->dumpDetails(details);
    // A match of rfind at position 0 means that the text starts with the prefix.
    EXPECT_EQ(line.rfind("ChatInfo[", 0), 0u) << line;
    EXPECT_NE(line.find(" resolved: 1, removed: 0, version 0\r\n"), std::string::npos) << line;
    // The details must repeat the whole line first, so the exact text of both dumps is tied
    // together.
    ASSERT_EQ(details.rfind(line, 0), 0u) << details;
    EXPECT_NE(details.find("UUID: [U-1], title: [], description: [], appmeta: []\r\nMRS value: 0.0 (0), ts: 0.0 (0)\r\n"
                           "Global flags: 0, user flags: 0, app flags: 0\r\n"),
              std::string::npos)
        << details;
}
