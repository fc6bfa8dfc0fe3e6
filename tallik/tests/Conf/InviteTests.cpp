// The invite rules of the conference's side panel: the attendee list's 10 s invite window on an
// injected clock, the invite page's remembered tab, and its recents' contacts and texts.
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKDFake/Core.h"
#include "TKDFake/Objects.h"
#include "Tallik/Conf/AttendeeInvites.h"
#include "Tallik/Conf/InviteRecents.h"
#include "Tallik/Conf/InviteTab.h"
#include "UiSupport/UiFixture.h"

using namespace Tallik::Conf;
using Tallik::Mw::RecentItemInfo;

namespace {

class Invites : public UiSupport::UiFixture {};

// A phone number's user id is this bit with the number's digits below it, as in kPstn | 15550100.
// The cast comes before the shift because a 32-bit int has no bit 56.
constexpr int64_t kPstn = int64_t(1) << 56;

} // namespace

TEST_F(Invites, AnInviteWithinTenSecondsOfTheLastIsRefused)
{
    // The lambda captures now by reference, so each assignment below moves the clock that invites
    // reads, with no real waiting.
    int64_t now = 1000;
    AttendeeInvites invites([&now] { return now; });
    EXPECT_FALSE(invites.isPending(5));
    EXPECT_TRUE(invites.tryInvite(5));
    now += 3000;
    EXPECT_FALSE(invites.tryInvite(5)) << "a second click adds no call";
    EXPECT_TRUE(invites.isPending(5)) << "the row shows the spinner";
    // Still counted from the accepted invite at 1000: had the refused click at 4000 restarted the
    // window, this would be 0.
    EXPECT_EQ(invites.sinceLast(5), std::optional<int64_t>(3000)) << "the redraw's delay";
    EXPECT_TRUE(invites.tryInvite(6)) << "each person has a window of their own";
    // The two bounds differ by one instant: with exactly 10 000 ms elapsed the row is no longer
    // pending, yet a new invite is still refused; at 10 001 ms it goes through.
    now = 1000 + AttendeeInvites::kWindowMs;
    EXPECT_FALSE(invites.isPending(5));
    EXPECT_FALSE(invites.tryInvite(5)) << "at most 10 000 ms is still within";
    now += 1;
    EXPECT_TRUE(invites.tryInvite(5));
}

TEST_F(Invites, TheTabIsStoredOnlyWhenItChangesAndAnUnknownOneShowsTheRecents)
{
    // A stored value that matches no tab: current() hands it back unchanged, while marked() and
    // showsRecents() treat it as unknown.
    TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [](void*) { return uint32_t(7); });
    InviteTab tab(ctx());
    EXPECT_EQ(tab.current(), 7u);
    EXPECT_EQ(tab.marked(), -1) << "no tab is marked";
    EXPECT_TRUE(tab.showsRecents());
    EXPECT_TRUE(tab.set(InviteTab::kContacts));
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_cfg_ui_setInviteTab"), 1u);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_cfg_ui_flush"), 1u);
    EXPECT_FALSE(tab.set(InviteTab::kContacts)) << "the tab already shown stores nothing";
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_cfg_ui_setInviteTab"), 1u);
    EXPECT_EQ(tab.marked(), 1);
    EXPECT_FALSE(tab.showsRecents());
}

TEST_F(Invites, RecentsResolveToContactsOrStandAloneOnesAndNameTheRest)
{
    const QList<RecentItemInfo> recents = {
        {kPstn | 15550100, "Bob", "+1 555-0100", 0, 0, 0, 1},
        {0, "", "", 0, 0, 0, 0},
        {42, "Ann", "", 0, 0, 0, 2},
        {kPstn | 15550111, "", "+1 555 0111", 0, 0, 0, 2},
    };
    // Without the persona's contacts every item gets a stand-alone contact over its number.
    auto alone = InviteRecents::prepare(ctx(), nullptr, recents);
    ASSERT_EQ(alone.size(), 4u);
    EXPECT_EQ(alone[0].title, "+1 555-0100 (Bob)");
    // The key is the title in lower case, which lets the filter below match without regard to
    // case.
    EXPECT_EQ(alone[0].key, "+1 555-0100 (bob)");
    ASSERT_TRUE(alone[0].contact && alone[0].contact->isSynthetic());
    EXPECT_EQ(alone[0].contact->callNumber(), "+15550100");
    EXPECT_EQ(alone[0].contact->defaultNumber(), "+1 555-0100");
    EXPECT_EQ(alone[0].contact->userId(), uint64_t(kPstn | 15550100));
    EXPECT_EQ(alone[1].title, "Anonymous");
    // With no name the number stands alone, without brackets; the second item has neither and so
    // becomes "Anonymous".
    EXPECT_EQ(alone[3].title, "+1 555 0111");

    // A service user the list knows but has not resolved shows the name from the recents.
    TKDFake::Other& list = TKDFake::Core::instance().make<TKDFake::Other>();
    TKDFake::Other& ann = TKDFake::Core::instance().make<TKDFake::Other>();
    // This fake returns ann for whatever id it is asked, so the synthetic contact expected for
    // items[0] shows that a phone number does not end up with this call's result.
    TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [&ann](void*, uint64_t) -> void* { return ann.handle(); });
    TKD_FAKE_ON(tkd_zaz_cnl_findByUID, [](void*, uint64_t, int32_t) -> void* { return nullptr; });
    auto contacts = TKD::Zaz::ZazContactsList::fromImpl(ctx(), static_cast<tkd_zaz_cnl*>(list.handle()));
    auto items = InviteRecents::prepare(ctx(), contacts, recents);
    EXPECT_EQ(items[2].title, "Ann");
    EXPECT_EQ(items[2].contact->handle(), static_cast<tkd_zaz_cnt*>(ann.handle()));
    EXPECT_TRUE(items[0].contact->isSynthetic()) << "a number the list does not know";
    EXPECT_EQ(items[0].title, "+1 555-0100 (Bob)");

    const auto found = InviteRecents::filter(items, QString::fromUtf8("\u200EBOB"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].info.uid, kPstn | 15550100);
    EXPECT_EQ(InviteRecents::filter(items, "").size(), 4u);
}
