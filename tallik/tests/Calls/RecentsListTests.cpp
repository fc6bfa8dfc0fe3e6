/*
 * Checks the list of recent calls: its search and modes, the open group and its actions, the
 * clearing of missed-call alerts, and which rows are drawn again when a user's data changes. SetUp
 * fills a history of three users (11, 12 and 13) and answers the native queries from maps keyed by
 * user id. A test edits those maps, then prompts the list through a rebuild, a typed search, the
 * clock or a callback, since the edit alone does not tell the list. Work put off by the scheduler
 * or by Qt's delayed deletion has to be run before its result can be checked.
 */
#include "CallsFixture.h"
#include "TKD/TkdNotificationCenter.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Calls/RecentsList.h"
#include "Tallik/Calls/PhoneViewController.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <map>

using Tallik::Calls::RecentsList;

namespace CallsTest {

// Holds the answers of the fake as plain members, which the replies capture through this and read
// anew at each query.
class RecentsListTest : public CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        // The mode belongs to the context and not to a list, so it is set here before a list
        // exists; tests that need mode 3 switch it themselves.
        RecentsList::setMode(*ctx, 1);
        history.push_back({11, 1, "Ann Lee", "15550101", {}});
        history.push_back({12, 1, "Bob Stone", "15550202", {}});
        history.push_back({13, 1, "Cy Park", "15550303", {}});
        TKD_FAKE_ON(tkd_zaz_ph_itemInfo, [this](void* g) {
            tkd_zaz_PHItemInfo info{};
            if (auto* x = static_cast<MwTest::HistoryGroup*>(g)) {
                info.peerId = x->peer;
                info.groupKind = x->kind;
                // Indexing the map gives 0 for a user that a test has not mentioned, which means
                // no flags.
                info.flags = flags[x->peer];
                // A count left at 0 is reported as 1, so a group stands for at least one call.
                info.entriesCount = entries[x->peer] ? entries[x->peer] : 1;
                info.name = tkd_EString{x->name.data(), int32_t(x->name.size()), 0};
                info.callNumber = tkd_EString{x->number.data(), int32_t(x->number.size()), 0};
                info.displayNumber = info.callNumber;
            }
            return info;
        });
        TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [this](void*, int32_t) -> void* { return &filterSlot; });
        TKD_FAKE_ON(tkd_zaz_cnf_size, [this](void*) { return suggestions; });
        // The address of the user's slot serves as the contact handle. Elements of a std::map do
        // not move when others are added, so a handle given out earlier stays valid.
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* { return &people[uid]; });
        TKD_FAKE_ON(tkd_zaz_cnl_findByUID, [this](void*, uint64_t uid, int32_t) -> void* { return &people[uid]; });
        TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [this](void* h, void*) {
            tkd_zaz_ShortContactInfo s{};
            // Goes the other way, from handle to user id, by comparing addresses; a handle that
            // matches no slot yields the zeroed info.
            for (auto& [uid, slot] : people)
                if (h == &slot) {
                    s.userId = uid;
                    s.acl = acl[uid];
                    const std::string& name = names[uid];
                    s.name = tkd_EString{name.data(), int32_t(name.size()), 0};
                }
            return s;
        });
    }
    // Carries out pending deleteLater calls at once. No event loop runs in these tests to do it,
    // so replaced widgets would otherwise still be found as children.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Handles are addresses of history elements, so the history must stay as SetUp left it once
    // one is taken. The index is the order of insertion: 0, 1 and 2 for users 11, 12 and 13.
    tkd_zaz_phg* groupHandle(size_t i) { return reinterpret_cast<tkd_zaz_phg*>(&history[i]); }

    std::map<uint64_t, uint32_t> flags, entries;
    std::map<uint64_t, uint64_t> acl;
    std::map<uint64_t, std::string> names;
    std::map<uint64_t, int> people;
    int filterSlot = 0;
    uint32_t suggestions = 0;
};

TEST_F(RecentsListTest, TheModeKeepsServiceUsersAndTheSuggestionsFollowTheSearch)
{
    flags[12] = TKD::TkdRecentItem::kFlagServiceUser;
    // The count before the list exists, to show that neither building nor showing it creates a
    // filter.
    const size_t filters = count("tkd_zaz_cnl_createFilter");
    RecentsList list(*ctx);
    list.resize(340, 600);
    list.show();
    EXPECT_FALSE(list.isFiltered());
    EXPECT_EQ(list.recentRows(), 3);
    EXPECT_EQ(count("tkd_zaz_cnl_createFilter"), filters) << "made on first use";

    suggestions = 2;
    RecentsList::setMode(*ctx, 3);
    // A lone blank matches no name in particular, so what narrows the rows here is mode 3: of the
    // three users just 12 carries the service flag.
    list.search()->setText(" ");
    EXPECT_TRUE(list.isFiltered());
    EXPECT_EQ(list.recentRows(), 1);
    EXPECT_EQ(list.suggestionRows(), 2);
    ASSERT_NE(list.findChild<QLabel*>("recentsSuggestions"), nullptr);
    EXPECT_EQ(fake().last("tkd_zaz_cnf_setFilter")->args.at(1), "3");
    grab(list, "recents-filtered");

    // Letters and digits together search names only.
    RecentsList::setMode(*ctx, 1);
    // The number of user 12 does contain 555, but the letters turn the search to names, and no
    // name contains the whole text.
    list.search()->setText("bob 555");
    EXPECT_EQ(list.recentRows(), 0);
    // Without letters just the digits count: 55503 is found in 15550303 and not in 15550101 or
    // 15550202.
    list.search()->setText("(555) 03");
    EXPECT_EQ(list.recentRows(), 1);
    list.search()->clear();
    EXPECT_FALSE(list.isFiltered());
}

TEST_F(RecentsListTest, TheSearchIsTheKitsSearchFieldWhoseClearButtonShowsTheWholeHistoryAgain)
{
    RecentsList list(*ctx);
    list.resize(340, 600);
    list.show();
    // search() returns the inner line edit, so the kit's field is its parent; a null here means
    // that another kind of widget holds it.
    auto* input = dynamic_cast<Tallik::Widgets::SearchInput*>(list.search()->parentWidget());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->icon()->asset(), "assets/img/search.svg");

    // Typed key by key as a user would, which also exercises the change of the icon while text is
    // present.
    QTest::keyClicks(list.search(), "bob");
    EXPECT_TRUE(list.isFiltered());
    EXPECT_EQ(list.recentRows(), 1);
    ASSERT_EQ(input->icon()->asset(), "assets/img/close.svg");
    grab(list, "recents-search-typed");

    // The icon widget doubles as the clear button, so the click goes to the same object whose
    // picture has just changed.
    QTest::mouseClick(input->icon(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(list.search()->text().isEmpty());
    EXPECT_FALSE(list.isFiltered());
    EXPECT_EQ(list.recentRows(), 3);
}

TEST_F(RecentsListTest, OpeningAGroupClosesTheOneBeforeAndItsActionsFollowTheAccessWord)
{
    flags[12] = TKD::TkdRecentItem::kFlagServiceUser;
    entries[12] = 6;
    RecentsList list(*ctx);
    list.resize(340, 600);
    list.show();
    list.toggle(groupHandle(0));
    EXPECT_EQ(list.opened(), groupHandle(0));
    list.toggle(groupHandle(1));
    EXPECT_EQ(list.opened(), groupHandle(1));
    settle();
    int shownEntries = 0;
    // Adds 1 for an entry that is not hidden within the list. Of the six calls in the group four
    // may show.
    for (QWidget* w : list.findChildren<QWidget*>("recentEntry")) shownEntries += w->isVisibleTo(&list);
    EXPECT_EQ(shownEntries, 4) << "four more calls at most";
    grab(list, "recents-open");

    // Bits in the access word take actions away: 0x1 removes Call, and 0x1100 removes Message and
    // Meeting. The last row changes the word and also drops the service flag, and has no Meeting.
    // Contact information stays in all four.
    const struct {
        uint64_t acl;
        bool serviceUser;
        std::vector<QString> actions;
    } cases[] = {
        {0, true, {"Call", "Message", "Meeting", "Contact information"}},
        {0x1, true, {"Message", "Meeting", "Contact information"}},
        {0x1100, true, {"Call", "Contact information"}},
        {0x2000, false, {"Call", "Message", "Contact information"}},
    };
    for (const auto& c : cases) {
        acl[12] = c.acl;
        flags[12] = c.serviceUser ? TKD::TkdRecentItem::kFlagServiceUser : 0;
        // The maps changed without a signal, so the list is told to read them again; the group
        // stays open through this, or there would be no actions to compare.
        list.rebuild();
        EXPECT_EQ(list.actions(), c.actions) << c.acl;
    }
    list.runAction("Contact information");
    const auto& pages = Tallik::Calls::PhoneViewController::instance(*ctx).pages();
    ASSERT_EQ(pages.size(), 2u) << "the card opens as the Phone tab's second page";
    auto* card = dynamic_cast<Tallik::Contacts::ContactInfoPage*>(pages.back().get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->contact()->userId(), 12u);
    // Toggling the group that is open closes it, and the actions go with it.
    list.toggle(groupHandle(1));
    EXPECT_EQ(list.opened(), nullptr);
    EXPECT_TRUE(list.actions().empty());
}

TEST_F(RecentsListTest, AMissedCallAlertWaitsWhileIdleAndIsClearedOnceActive)
{
    flags[13] = TKD::TkdRecentItem::kFlagAlert;
    // The alert is counted before the list is made, so the list has to find it by itself and not
    // through a later notice.
    TKD::TkdNotificationCenter::of(*ctx).onNewPhoneHistoryAlert(100);
    // Idle is forced before the list is built, so the list starts out with nobody there to see the
    // missed call.
    session->forseToIdle();
    RecentsList list(*ctx);
    EXPECT_TRUE(list.hasPendingAlerts());
    EXPECT_EQ(count("tkd_zaz_ph_clearAlert"), 0u);
    session->onUserActivity();
    // Activity alone is not enough in the test: the clock has to pass one idle tick before the
    // session is checked as active. The cast relies on the context having the manual scheduler.
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(TKD::TkdUserSession::kIdleTickMs);
    ASSERT_FALSE(session->isIdle());
    EXPECT_FALSE(list.hasPendingAlerts());
    ASSERT_EQ(count("tkd_zaz_ph_clearAlert"), 1u);
    // Index 2 is user 13, the one group that carries the alert flag.
    EXPECT_EQ(fake().last("tkd_zaz_ph_clearAlert")->args.at(1), fake().describe(groupHandle(2)));
}

TEST_F(RecentsListTest, AMissedCallCountedAfterItsGroupChangedIsClearedByTheShownList)
{
    RecentsList list(*ctx);
    list.resize(340, 600);
    list.show();
    ASSERT_FALSE(session->isIdle());
    // The group changes first (the list rebuilds while no alert is counted), then the centre counts it.
    flags[13] = TKD::TkdRecentItem::kFlagAlert;
    // The flag is set but no alert is counted yet, so this rebuild must clear nothing.
    list.rebuild();
    EXPECT_EQ(count("tkd_zaz_ph_clearAlert"), 0u);
    TKD::TkdNotificationCenter::of(*ctx).onNewPhoneHistoryAlert(100);
    // The notice leaves work for the scheduler; advancing by 0 runs what is due now. No further
    // rebuild is asked for, so the list must act on the notice itself.
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    ASSERT_EQ(count("tkd_zaz_ph_clearAlert"), 1u);
    EXPECT_EQ(fake().last("tkd_zaz_ph_clearAlert")->args.at(1), fake().describe(groupHandle(2)));
    EXPECT_FALSE(list.hasPendingAlerts());
}

// A change of a user's data redraws the rows that show something else now; the others, the open
// group's actions and the mode selector stay, with the hover and tooltip on them.
TEST_F(RecentsListTest, AChangeOfAUsersDataRedrawsTheRowsThatShowItAndKeepsTheRest)
{
    tkd_zaz_UsersListLink link{};
    // Keeps the callbacks that the users list registers, so the test can announce a change itself.
    // It has to be in place before create, which is where the link is set.
    TKD_FAKE_ON(tkd_zaz_ul_setLink, [&link](void*, const tkd_zaz_UsersListLink* l) { link = *l; });
    // With contacts resolved the titles come from names, so a new name there shows in the row
    // although the history still holds the old one.
    TKD_FAKE_ON(tkd_zaz_cnt_isResolved, [](void*) -> int32_t { return 1; });
    names = {{11, "Ann Lee"}, {12, "Bob Stone"}, {13, "Cy Park"}};
    int users = 0, user = 0;
    const auto model = TKD::Zaz::ZazUsersList::create(*ctx, TKDFake::Handle{&users});
    ASSERT_NE(link.onUserChanged, nullptr);
    auto list = std::make_unique<RecentsList>(*ctx);
    list->resize(340, 600);
    list->show();
    list->toggle(groupHandle(1));
    settle();
    // Maps the title of a visible row, open or closed, to its widget. QPointer turns null when its
    // widget is deleted, which later tells a redrawn row from one that was kept.
    auto rows = [&list] {
        std::map<QString, QPointer<QWidget>> out;
        for (const char* name : {"recentRow", "recentRowOpen"})
            for (QWidget* w : list->findChildren<QWidget*>(name))
                if (w->isVisibleTo(list.get()))
                    out[Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(w, "recentTitle")->text()] = w;
        return out;
    };
    const auto before = rows();
    ASSERT_EQ(before.size(), 3u);
    ASSERT_TRUE(before.count("Bob Stone"));
    QPointer<QWidget> modes = list->findChild<QWidget*>("contactsModeSelector");
    ASSERT_TRUE(modes);
    QWidget* call = list->findChild<QWidget*>("recentAction");
    ASSERT_NE(call, nullptr);
    // There is no real pointer in the test, so the attribute that underMouse() reads is set by
    // hand; a button built anew would not have it.
    call->setAttribute(Qt::WA_UnderMouse, true); // hovered
    const std::vector<QString> actions = list->actions();

    names[11] = "Ann Lee-Park";
    link.onUserChanged(link.refId, reinterpret_cast<tkd_zaz_user*>(&user));
    // The old row is deleted late; without this its QPointer would still be set and the row would
    // look as if kept.
    settle();
    const auto after = rows();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(after.count("Ann Lee-Park")) << "the row shows the new name";
    EXPECT_FALSE(before.at("Ann Lee")) << "drawn again";
    EXPECT_EQ(after.at("Bob Stone"), before.at("Bob Stone")) << "the open group stays";
    EXPECT_EQ(after.at("Cy Park"), before.at("Cy Park"));
    EXPECT_EQ(list->findChild<QWidget*>("contactsModeSelector"), modes.data());
    EXPECT_EQ(list->findChild<QWidget*>("recentAction"), call);
    EXPECT_TRUE(call->underMouse()) << "the hover on the Call button goes on";
    EXPECT_EQ(list->actions(), actions);
    EXPECT_EQ(list->recentRows(), 3);
    grab(*list, "recents-user-changed");

    // Another mode gets its own selector.
    RecentsList::setMode(*ctx, 3);
    list->rebuild();
    settle();
    EXPECT_FALSE(modes);
    // The list goes while the link remains, so the callback below would reach a destroyed object
    // if the list had stayed subscribed.
    list.reset();
    link.onUserChanged(link.refId, reinterpret_cast<tkd_zaz_user*>(&user)); // a gone list hears nothing
}

} // namespace CallsTest
