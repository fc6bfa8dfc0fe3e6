// Users and users lists through the exports: the profile avatar, group ids, watches, and the
// order in which a changed user reaches the call sessions and the UI.
#include "tkd_api.h"
#include "TKD/Handle.h"

#include "TestSupport/LogCapture.h"
#include "UxTestSupport/Texts.h"
#include "ZAZ/CallSessionList.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UxUser.h"
#include "ZAZ/UxUsersList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using UxTest::str;

using ZAZ::UI::AUser;
using ZAZ::UI::AUserInfo;

// Builds users and users lists directly, without a client or a service, and checks them through
// the exported C functions. A user takes its data from an info object, while a list makes users on
// request or when an info is applied to it. The call sessions and the UI callbacks append to one
// shared vector, so their order relative to each other can be compared as a whole. Adopting
// pointers take over the first reference of each new object and release it when the test ends.
AUserInfo::Ptr infoWith(uint64_t uid, const std::string& profile)
{
    auto info = AUserInfo::Ptr::adopt(new AUserInfo(uid));
    info->displayName = "User " + std::to_string(uid);
    info->profile = profile;
    return info;
}

// What reached the call sessions and the UI, in order.
std::vector<std::string> g_order;

// Overrides the user update alone and notes it in the shared order, so no real call is needed to
// see when a users list reaches its call sessions.
class RecordingSessions : public ZAZ::CallSessionList {
public:
    void updateUser(AUser* user) override { g_order.push_back("calls " + std::to_string(user->userId())); }
};

void onUserChanged(int32_t refId, tkd_zaz_user* user)
{
    g_order.push_back("ui " + std::to_string(refId) + " " + std::to_string(tkd_zaz_user_uid(user)));
}

void onGroupInfoChanged(int32_t refId, uint64_t groupId)
{
    g_order.push_back("group " + std::to_string(refId) + " " + std::to_string(groupId));
}

} // namespace

TEST(Users, TheAvatarFollowsTheProfileAndAnEmptyProfileKeepsIt)
{
    // The rows run against the same user, so each result depends on the rows before it. An empty
    // profile keeps the avatar, whereas a filled profile without one clears it: the fourth row
    // turns 2.png into nothing, and the last row keeps that nothing.
    const struct {
        const char* profile;
        const char* avatar;
    } steps[] = {
        {R"({"avatar":"https://a.example/1.png"})", "https://a.example/1.png"},
        {"", "https://a.example/1.png"},
        {R"({"avatar":"https://a.example/2.png","bio":"b"})", "https://a.example/2.png"},
        {R"({"bio":"no picture"})", ""},
        {"", ""},
    };
    auto info = infoWith(5, "");
    auto user = RefObj::Ptr<ZAZ::UxUser>::adopt(new ZAZ::UxUser(info.get(), nullptr, 1));
    EXPECT_EQ(str(tkd_zaz_user_info(TKD::handleOf<tkd_zaz_user>(user.get())).avatar), "")
        << "created with an empty profile";
    for (const auto& s : steps) {
        user->setInfo(infoWith(5, s.profile).get());
        const tkd_zaz_UserInfo r = tkd_zaz_user_info(TKD::handleOf<tkd_zaz_user>(user.get()));
        EXPECT_EQ(str(r.avatar), s.avatar) << "after profile [" << s.profile << "]";
        EXPECT_EQ(str(r.name), "User 5");
        EXPECT_EQ(r.uid, 5u);
    }
}

TEST(Users, GroupIdsAreSixtyFourBitsAndAnIndexPastTheEndGivesZero)
{
    // In place before the index past the end is asked for, so that the log line of that call is
    // caught and counted.
    TestSupport::LogCapture log;
    // The upper 32 bits hold 5 and the lower ones 7. An id cut to 32 bits anywhere on the way
    // would come back as 7, which the checks below would notice.
    const uint64_t wide = 0x0000000500000007ull;
    auto info = infoWith(8, "");
    info->groupIds = {3, wide};
    auto user = RefObj::Ptr<ZAZ::UxUser>::adopt(new ZAZ::UxUser(info.get(), nullptr, 1));
    ASSERT_EQ(tkd_zaz_user_groupsCount(TKD::handleOf<tkd_zaz_user>(user.get())), 2u);
    EXPECT_EQ(tkd_zaz_user_groupId(TKD::handleOf<tkd_zaz_user>(user.get()), 1), wide);
    EXPECT_EQ(tkd_zaz_user_isInGroup(TKD::handleOf<tkd_zaz_user>(user.get()), wide), 1);
    EXPECT_EQ(tkd_zaz_user_isInGroup(TKD::handleOf<tkd_zaz_user>(user.get()), 7), 0)
        << "the low half alone is another group";
    // Two groups make 0 and 1 the valid indices, so 2 is the first one past the end.
    EXPECT_EQ(tkd_zaz_user_groupId(TKD::handleOf<tkd_zaz_user>(user.get()), 2), 0u);
    EXPECT_EQ(log.countContaining("try get group 2 but user 8 has 2"), 1u);

    const tkd_zaz_UserInfo r = tkd_zaz_user_info(TKD::handleOf<tkd_zaz_user>(user.get()));
    EXPECT_EQ(r.flags & 0x1u, 0x1u) << "in one of the persona's groups";
    EXPECT_EQ(r.flags & 0x2u, 0u);
    // Nothing but this flag changes between the two reads, so bit 0x2 of the exported flags
    // follows NetInfoReceived.
    user->setFlag(AUser::NetInfoReceived, true);
    EXPECT_EQ(tkd_zaz_user_info(TKD::handleOf<tkd_zaz_user>(user.get())).flags & 0x2u, 0x2u);
}

TEST(Users, AContactInfoMadeFromAUserCarriesItsNamesAndProfileNumbers)
{
    // The bio and the phone number come from the profile's JSON, the two names from fields of the
    // info itself.
    auto info = infoWith(12, R"({"bio":"hi","phones":[{"e164":"+15550004444","name":"work"}]})");
    info->firstName = "Kim";
    info->lastName = "Lee";
    auto user = RefObj::Ptr<ZAZ::UxUser>::adopt(new ZAZ::UxUser(info.get(), nullptr, 1));
    auto* made = tkd_zaz_user_makeContactInfo(TKD::handleOf<tkd_zaz_user>(user.get()));
    const tkd_zaz_ContactInfo r = tkd_zaz_cni_info(made);
    EXPECT_EQ(r.userId, 12u);
    EXPECT_EQ(str(r.firstName), "Kim");
    EXPECT_EQ(str(r.lastName), "Lee");
    EXPECT_EQ(str(r.bio), "hi");
    // Compared with the object's own list and not with a literal: the check is that export and
    // object agree.
    EXPECT_EQ(r.numbersCount, TKD::objectOrNull<ZAZ::UI::ContactInfo>(made)->phoneNumbers.size());
    // The release returns the references left. Zero means the caller held the only one, so the
    // contact info must not be used after this line.
    EXPECT_EQ(tkd_zaz_cni_release(made), 0u);
}

TEST(Users, WatchingAnotherUserEndsTheFirstWatchAndTheSameUserAgainChangesNothing)
{
    auto list = RefObj::Ptr<ZAZ::UxUsersList>::adopt(new ZAZ::UxUsersList(nullptr, 0));
    auto* a = tkd_zaz_ul_needUser(TKD::handleOf<tkd_zaz_ul>(list.get()), 21);
    auto* b = tkd_zaz_ul_needUser(TKD::handleOf<tkd_zaz_ul>(list.get()), 22);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(tkd_zaz_ul_findUser(TKD::handleOf<tkd_zaz_ul>(list.get()), 21), a);
    EXPECT_EQ(tkd_zaz_ul_findUser(TKD::handleOf<tkd_zaz_ul>(list.get()), 23), nullptr);
    // The handle is opaque to C, so the count is read by casting it back through void*; this needs
    // the handle to carry exactly the address of the AUser.
    auto subscribers = [](void* u) { return static_cast<AUser*>(u)->subscribers(); };

    tkd_zaz_ul_watchUser(TKD::handleOf<tkd_zaz_ul>(list.get()), a);
    EXPECT_EQ(subscribers(a), 1u);
    // A list watches one user at a time: starting on b takes a from 1 to 0. Watching b again
    // leaves him at 1 and not 2, so a single end of the watch brings him back to 0.
    tkd_zaz_ul_watchUser(TKD::handleOf<tkd_zaz_ul>(list.get()), b);
    EXPECT_EQ(subscribers(a), 0u);
    EXPECT_EQ(subscribers(b), 1u);
    tkd_zaz_ul_watchUser(TKD::handleOf<tkd_zaz_ul>(list.get()), b);
    EXPECT_EQ(subscribers(b), 1u);
    tkd_zaz_ul_unWatchUser(TKD::handleOf<tkd_zaz_ul>(list.get()), a);
    EXPECT_EQ(static_cast<const void*>(list->watchedUser()), static_cast<const void*>(b))
        << "A is not the watched user";
    // Null ends the running watch, whoever is watched, while naming a user who is not watched, as
    // above, leaves it alone.
    tkd_zaz_ul_unWatchUser(TKD::handleOf<tkd_zaz_ul>(list.get()), nullptr);
    EXPECT_EQ(list->watchedUser(), nullptr);
    EXPECT_EQ(subscribers(b), 0u);
}

TEST(Users, AChangedUserReachesTheCallSessionsBeforeTheUi)
{
    // The vector outlives the test, so a repeated run in the same process would otherwise begin
    // with old entries.
    g_order.clear();
    auto list = RefObj::Ptr<ZAZ::UxUsersList>::adopt(new ZAZ::UxUsersList(nullptr, 0));
    tkd_zaz_UsersListLink link{};
    link.refId = 4;
    link.onUserChanged = onUserChanged;
    link.onGroupInfoChanged = onGroupInfoChanged;
    tkd_zaz_ul_setLink(TKD::handleOf<tkd_zaz_ul>(list.get()), &link);
    EXPECT_EQ(tkd_zaz_ul_refId(TKD::handleOf<tkd_zaz_ul>(list.get())), 4);
    auto sessions = makeRef<RecordingSessions>();
    list->setCSList(sessions.get());
    EXPECT_EQ(sessions->refCount(), 2) << "the list keeps one reference";

    auto member = infoWith(31, "");
    member->groupIds = {9};
    list->applyUserInfo(member.get());           // added to the roster
    list->applyUserInfo(infoWith(32, "").get()); // a temporary user
    // The same uid and group with another profile, so the user stays in the roster and counts as
    // changed.
    auto again = infoWith(31, R"({"avatar":"x"})");
    again->groupIds = {9};
    list->applyUserInfo(again.get()); // changed
    ZAZ::UI::ContactInfo group;
    list->applyGroupInfo(0x0000000100000009ull, nullptr, group);
    // Each applied info gives a pair, calls before ui, so three infos make six entries; the group
    // reaches the UI alone. Its id 0x0000000100000009 is 4294967296 + 9 = 4294967305, so all 64
    // bits arrive.
    EXPECT_EQ(g_order, (std::vector<std::string>{"calls 31", "ui 4 31", "calls 32", "ui 4 32", "calls 31", "ui 4 31",
                                                 "group 4 4294967305"}));
    // Dropping the last pointer destroys the list while the test still holds the sessions, so the
    // fall from 2 to 1 can be read.
    list = nullptr;
    EXPECT_EQ(sessions->refCount(), 1) << "released with the list";
}
