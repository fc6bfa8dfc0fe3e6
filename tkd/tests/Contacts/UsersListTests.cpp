/*
 * Checks the users-list, user and group models against a fake native core whose answers each test
 * sets by export name. Native objects are plain local ints: their addresses serve as handles, and
 * the models' fields come from what the handlers return. The fixture keeps the callback link that
 * a list hands to its native side, so a test can raise native events itself and see which
 * listeners hear them. Handlers must be set before the model call that reads them, and null
 * handles are tried too, for the defaults given without native data.
 */
#include "ContactsFixture.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"

#include <map>
#include <string>
#include <type_traits>
#include <vector>

using namespace TKD::Zaz;

namespace {

class UsersList : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        // The link is copied by value under its native list's address, so the tests can call its
        // callbacks after this call has returned.
        fake().on<decltype(&::tkd_zaz_ul_setLink)>("tkd_zaz_ul_setLink",
                                                   [this](void* l, const tkd_zaz_UsersListLink* link) {
                                                       links[l] = *link;
                                                   });
        // With -1 fromImpl takes a handle as new and makes a list for it. The reuse test replaces
        // this handler to answer other ids.
        fake().on<decltype(&::tkd_zaz_ul_refId)>("tkd_zaz_ul_refId", [](void*) { return -1; }); // none linked yet
    }
    // Look up a list here only after fromImpl has linked it: operator[] on an unknown address
    // would add an entry whose callbacks point nowhere.
    std::map<void*, tkd_zaz_UsersListLink> links;
};

// A listener in object form, registered by its address. Set heard before the first event, because
// both handlers write through it unchecked.
struct Participant : ZazUsersListListenerMixin {
    std::vector<std::string>* heard = nullptr;
    void onUserChanged(tkd_zaz_user*) override { heard->push_back("participant user"); }
    void onGroupInfoChanged(uint64_t id) override { heard->push_back("participant group " + std::to_string(id)); }
};

// Bit 56, that is 72057594037927936. A number's digits must stay below it, so that the flag and
// the digits can share one 64-bit value.
constexpr uint64_t kPstn = uint64_t(1) << 56;

} // namespace

TEST(PstnUid, DigitsOfTheNumberWithTheTelephoneBit)
{
    // Punctuation and spaces drop out and leading zeros add nothing to the value: "0044 20 7946
    // 0000" becomes 442079460000, then gets the flag. Text without a digit, or with too large a
    // number, gives 0 with no flag.
    struct Case {
        const char* text;
        uint64_t uid;
    } cases[] = {
        {"+1 (555) 010-0199", 15550100199ull | kPstn},
        {"0044 20 7946 0000", 442079460000ull | kPstn},
        {"no digits", 0},
        {"", 0},
        {"72057594037927935", (kPstn - 1) | kPstn}, // 2^56 - 1: the largest that keeps the flag
        {"72057594037927936", 0},                   // 2^56 would overwrite the flag
        {"99999999999999999999999", 0},             // beyond 64 bits
    };
    for (const Case& c : cases) EXPECT_EQ(ZazUser::makePstnUID(c.text), c.uid) << c.text;
}

TEST(GroupInfo, HasChatUnlessEmptyOrAllZeros)
{
    // "00a0" counts as a chat because one character differs from '0'; the length of the id plays
    // no part.
    struct Case {
        const char* chatId;
        bool has;
    } cases[] = {{"", false}, {"0000", false}, {"00a0", true}, {"1", true}};
    for (const Case& c : cases) {
        ZazGroupInfo g;
        g.chatId = c.chatId;
        EXPECT_EQ(g.hasChat(), c.has) << c.chatId;
    }
}

TEST_F(UsersList, FindUserZeroIsTheOneAssistant)
{
    int native = 0;
    auto list = ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&native});
    auto a = list->findUser(0);
    // The second list has no native handle, yet gives the same object: the assistant belongs to
    // the context, not to a list.
    auto b = ZazUsersList::fromImpl(*ctx, nullptr)->needUser(0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), "Tallik Assistant");
    // Id 0 is answered without asking the native list.
    EXPECT_EQ(fake().count("tkd_zaz_ul_findUser"), 0u);
    // Without a native list any other id gives an empty user. It has id 0 and the assistant's name
    // too, but is an object of its own, so compare pointers, not ids, to recognise the assistant.
    auto empty = ZazUsersList::fromImpl(*ctx, nullptr)->findUser(12);
    EXPECT_EQ(empty->userId(), 0u);
    EXPECT_EQ(empty->name(), "Tallik Assistant");
    EXPECT_NE(empty, a);
}

TEST_F(UsersList, UsersAreLoadedFromTheNativeUser)
{
    int native = 0, user = 0;
    auto list = ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&native});
    fake().on<decltype(&::tkd_zaz_ul_needUser)>("tkd_zaz_ul_needUser", [&](void*, uint64_t) -> void* { return &user; });
    fake().on<decltype(&::tkd_zaz_user_info)>("tkd_zaz_user_info", [](void*) {
        tkd_zaz_UserInfo i{};
        i.flags = 3;
        i.name = view("Ann");
        i.avatar = view("https://a");
        return i;
    });
    fake().on<decltype(&::tkd_zaz_user_onlineStatus)>("tkd_zaz_user_onlineStatus", [](void*) { return 4u; });
    auto u = list->needUser(8);
    // The fake records arguments as text; args[0] is the list handle, so the user id is args[1].
    EXPECT_EQ(fake().last("tkd_zaz_ul_needUser")->args[1], "8");
    EXPECT_EQ(u->userId(), 8u);
    EXPECT_EQ(u->flags(), 3u);
    EXPECT_EQ(u->name(), "Ann");
    EXPECT_EQ(u->avatarUrl(), "https://a");
    EXPECT_EQ(u->onlineStatus(), 4);
    // A failed lookup still gives an object to call, so callers test isValid(), not the pointer.
    // Its name falls back to "#" and the id asked for.
    auto missing = list->findUser(9); // the fake finds none
    EXPECT_FALSE(missing->isValid());
    EXPECT_EQ(missing->name(), "#9");
}

TEST_F(UsersList, OnlineStatusIsASigned32BitCode)
{
    static_assert(std::is_same_v<decltype(&::tkd_zaz_user_onlineStatus), int32_t (*)(tkd_zaz_user*) noexcept>);
    int user = 0;
    fake().on<decltype(&::tkd_zaz_user_onlineStatus)>("tkd_zaz_user_onlineStatus", [](void*) { return int32_t(-2); });
    ZazUser u(*ctx, TKDFake::Handle{&user}, 5);
    u.loadStatus();
    // The sign needs its own check: an unsigned getter would return 4294967294, and comparing that
    // with -2 converts -2 to the same value, so the next line alone would pass.
    EXPECT_LT(u.onlineStatus(), 0);
    EXPECT_EQ(u.onlineStatus(), -2);
    EXPECT_EQ(ZazUser(*ctx, nullptr, 5).onlineStatus(), 0);
}

TEST_F(UsersList, IsInGroupOnlyForAnAnswerOfOneWithTheWholeGroupId)
{
    int user = 0;
    int32_t answer = 0;
    // Captures answer by reference, so the assignments below change what the native side says
    // without a new handler.
    fake().on<decltype(&::tkd_zaz_user_isInGroup)>("tkd_zaz_user_isInGroup", [&](void*, uint64_t) { return answer; });
    ZazUser u(*ctx, TKDFake::Handle{&user}, 5);
    // 2^40 + 3 does not fit in 32 bits: cut down it would become 3, which the check of the
    // recorded argument would show.
    const uint64_t group = (uint64_t(1) << 40) + 3;
    // 2 and -1 are true as plain conditions, so this holds the model to comparing with exactly 1.
    for (int32_t a : {0, 2, -1}) {
        answer = a;
        EXPECT_FALSE(u.isInGroup(group)) << a;
    }
    answer = 1;
    EXPECT_TRUE(u.isInGroup(group));
    EXPECT_EQ(fake().last("tkd_zaz_user_isInGroup")->args[1], std::to_string(group));
    // The handler still answers 1 here, so the false comes from the null handle alone.
    EXPECT_FALSE(ZazUser(*ctx, nullptr, 5).isInGroup(group));
    EXPECT_EQ(ZazUser(*ctx, nullptr, 5).groupsCount(), 0u);
}

// Listeners are registered with the context, so a list made after them reports to them as well.
TEST_F(UsersList, EventsOfAnyListReachTheWindowsListeners)
{
    int one = 0, two = 0, user = 0;
    std::vector<std::string> heard;
    auto first = ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&one});
    auto l = ZazUsersList::createListener(
        *ctx, [&](void* u) { heard.push_back(u == &user ? "listener user" : "?"); },
        [&](uint64_t id) { heard.push_back("listener group " + std::to_string(id)); });
    // Leaves out the group callback; the group event below must pass this listener over.
    auto userOnly = ZazUsersList::createListener(*ctx, [&](void*) { heard.push_back("user-only listener"); });
    Participant p;
    p.heard = &heard;
    // p lives on the stack while the context outlasts the test body, so it has to be taken out
    // again before the test returns.
    ZazUsersList::addListener(*ctx, &p);
    auto second = ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&two}); // another persona's list
    // The first argument is the index the link was given; it tells the callback which list the
    // event belongs to.
    links[&two].onUserChanged(links[&two].refId, TKDFake::Handle{&user});
    links[&two].onGroupInfoChanged(links[&two].refId, 7);
    // Listeners hear an event in the order they were registered: three entries for the user event,
    // two for the group event.
    EXPECT_EQ(heard, (std::vector<std::string>{"listener user", "user-only listener", "participant user",
                                               "listener group 7", "participant group 7"}));
    // A created listener is removed by the handle createListener returned, an object listener by
    // its own address.
    ZazUsersList::removeListener(*ctx, l);
    ZazUsersList::removeListener(*ctx, userOnly);
    ZazUsersList::delListener(*ctx, &p);
    heard.clear();
    // 0 is the first list's index, so the event is valid and the silence comes from the removals.
    links[&one].onUserChanged(0, TKDFake::Handle{&user});
    EXPECT_TRUE(heard.empty());
}

TEST_F(UsersList, CallbacksWithAnUnknownIndexAreLoggedAndDropped)
{
    int native = 0, user = 0;
    auto list = ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&native});
    // One list exists, so 0 is the only valid index; 1 and -1 lie just past either end.
    links[&native].onUserChanged(1, TKDFake::Handle{&user});
    links[&native].onGroupInfoChanged(-1, 3);
    EXPECT_EQ(panics(), (std::vector<std::string>{"Users list 1 not exists for onUserChanged",
                                                  "Users list -1 not exists for onGroupInfoChanged"}));
}

TEST_F(UsersList, FromImplReusesAndReplacesStaleIds)
{
    int native = 0;
    int32_t refId = -1;
    fake().on<decltype(&::tkd_zaz_ul_refId)>("tkd_zaz_ul_refId", [&](void*) { return refId; });
    auto first = ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&native});
    // Slot 0 now holds the list made above for this same handle, so fromImpl gives that one back.
    refId = 0;
    EXPECT_EQ(ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&native}), first);
    EXPECT_EQ(fake().logTexts("debug").back(), "Reuse users list " + named(&native) + " with ref id 0");
    // No list has index 4, so the id is stale and the handle gets a new list.
    refId = 4;
    auto fresh = ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&native});
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fake().logTexts("debug").back(), "Create new users list " + named(&native));
    // The replaced list keeps its slot, so both are counted.
    EXPECT_EQ(ctx->single<ZazUsersListState>().instances.count(), 2);
}

TEST_F(UsersList, GroupInfoFromTheGroupsContact)
{
    int native = 0, group = 0;
    auto list = ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&native});
    EXPECT_EQ(list->groupInfo(5).groupId, 0u); // the fake has no group
    fake().on<decltype(&::tkd_zaz_ul_groupInfo)>("tkd_zaz_ul_groupInfo",
                                                 [&](void*, uint64_t) -> void* { return &group; });
    fake().on<decltype(&::tkd_zaz_cnt_chatHexStr)>("tkd_zaz_cnt_chatHexStr", [](void*, void*) { return view("00a0"); });
    fake().on<decltype(&::tkd_zaz_cnt_userInfo)>("tkd_zaz_cnt_userInfo", [](void*, void*) {
        tkd_zaz_ContactInfo r{};
        r.firstName = view("Team");
        return r;
    });
    // None of the handlers returns a 5, so groupId is the id passed in, set only once the group
    // was found.
    const ZazGroupInfo g = list->groupInfo(5);
    EXPECT_EQ(g.groupId, 5u);
    EXPECT_EQ(g.info.displayName(), "Team");
    EXPECT_EQ(g.chatId, "00a0");
    EXPECT_TRUE(g.hasChat());
    EXPECT_EQ(fake().last("tkd_zaz_cnt_userInfo")->args[1], "null"); // no client
    auto none = ZazUsersList::fromImpl(*ctx, nullptr);
    EXPECT_EQ(none->groupOwner(5), 0u);
    EXPECT_EQ(none->groupMembersCount(5), 0u);
    none->watchContact(TKDFake::Handle{&group});
    EXPECT_EQ(fake().count("tkd_zaz_ul_watchContact"), 0u);
}

TEST_F(UsersList, AvatarsOfAUserAndOfAGroup)
{
    int native = 0, user = 0, group = 0;
    auto list = ZazUsersList::fromImpl(*ctx, TKDFake::Handle{&native});
    fake().on<decltype(&::tkd_zaz_ul_needUser)>("tkd_zaz_ul_needUser", [&](void*, uint64_t) -> void* { return &user; });
    fake().on<decltype(&::tkd_zaz_user_info)>("tkd_zaz_user_info", [](void*) {
        tkd_zaz_UserInfo i{};
        i.name = view("Ann Lee");
        i.avatar = view("https://a/ann.png");
        return i;
    });
    const uint64_t uid = 0x0123456789ull; // beyond the seven default pictures and 32 bits
    auto u = list->needUser(uid);
    // The initials come from the name, "Ann Lee" to "AL", and the whole uid is kept as the
    // avatar's id.
    EXPECT_EQ(u->avatarInfo(), (TKD::TkdAvatarInfo{"https://a/ann.png", "AL", true, int64_t(uid), -1}));
    EXPECT_FALSE(u->avatarInfo(false).isTallik);
    EXPECT_EQ(ZazUsersList::tallikAssistant(*ctx)->avatarInfo().initials, "TA");

    fake().on<decltype(&::tkd_zaz_ul_groupInfo)>("tkd_zaz_ul_groupInfo",
                                                 [&](void*, uint64_t) -> void* { return &group; });
    fake().on<decltype(&::tkd_zaz_cnt_userInfo)>("tkd_zaz_cnt_userInfo", [](void*, void*) {
        tkd_zaz_ContactInfo r{};
        r.userId = 77;
        r.firstName = view("Sales");
        r.lastName = view("Team");
        r.avatarUrl = view("https://a/team.png");
        return r;
    });
    const ZazGroupInfo g = list->groupInfo(5);
    // The id is the contact's userId, 77, not the group id 5 that was asked for.
    EXPECT_EQ(g.avatarInfo(), (TKD::TkdAvatarInfo{"https://a/team.png", "ST", false, 77, -1}));
    EXPECT_EQ(ZazGroupInfo::dummy().avatarInfo(), (TKD::TkdAvatarInfo{QString(), QString(), false, 0, -1}));
}

TEST_F(UsersList, ContactInfoOfAUserIsReadAndReleased)
{
    int user = 0, info = 0;
    fake().on<decltype(&::tkd_zaz_user_makeContactInfo)>("tkd_zaz_user_makeContactInfo",
                                                         [&](void*) -> void* { return &info; });
    fake().on<decltype(&::tkd_zaz_cni_info)>("tkd_zaz_cni_info", [](void*) {
        tkd_zaz_ContactInfo r{};
        r.userId = 5;
        r.lastName = view("Lee");
        return r;
    });
    const ZazContactInfo ci = ZazUser(*ctx, TKDFake::Handle{&user}, 5).contactInfo();
    EXPECT_EQ(ci.userId, 5u);
    // With no first name the display name is the last name alone, without a leading space.
    EXPECT_EQ(ci.displayName(), "Lee");
    // The native contact info is made for the caller, who must release it once its fields are
    // copied; ci stays usable afterwards.
    EXPECT_EQ(fake().last("tkd_zaz_cni_release")->args[0], named(&info));
}

TEST_F(UsersList, UidOfANativeUserIsItsIdAndZeroForTheNullHandle)
{
    int user = 0;
    fake().on<decltype(&::tkd_zaz_user_uid)>("tkd_zaz_user_uid", [](void*) -> uint64_t { return 77; });
    EXPECT_EQ(ZazUser::uidOf(*ctx, TKDFake::Handle{&user}), 77u);
    EXPECT_EQ(ZazUser::uidOf(*ctx, nullptr), 0u);
    // One call in all: the null handle was answered without reaching the native side.
    EXPECT_EQ(fake().count("tkd_zaz_user_uid"), 1u);
}
