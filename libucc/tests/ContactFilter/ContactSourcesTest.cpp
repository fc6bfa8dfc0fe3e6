// The standard and group sources of a filter: who takes part and in which order, the activity key
// of the regulars with the user priority manager, and the suggested list.
#include "FilterFixture.h"

#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Contacts/GroupContactsSource.h"
#include "ZAZ/UI/Contacts/LocalContactsSource.h"
#include "ZAZ/UI/Contacts/MyRegularsContactsSource.h"
#include "ZAZ/UI/Contacts/ZAZLoadContactsRequest.h"
#include "UCP/PKT/Error.h"

#include <gtest/gtest.h>

using namespace FilterTest;
using TestSupport::LogCapture;
using Names = std::vector<std::string>;

TEST(ContactSources, RegularsOrderByCallsAndMessagesThenByWhatTheContactHas)
{
    World w;
    auto f = w.filter();
    f->createStdSource(AContactsFilter::Regulars);
    EXPECT_EQ(f->flags() & 0x70u, 0u); // no suggestions, the persona's contact hidden by the source
    f->init(1, "");
    // Service user + favourite + address book; the roster's service users by the mix of their ids
    // (600 before 300); then the number contacts in the address book (23 ^ 6 before 0 ^ 4).
    EXPECT_EQ(f->view(), (Names{"Joanna Smith", "Rita", "Team", "Zed", "Nick Number"}));

    // Both activities carry the same instant, so only their kind sets the scores apart.
    const uint32_t now = w.clock->wallSeconds();
    w.io.run([&] {
        w.manager->addActivity(600, now);                        // a message with Rita: 2
        // Nick's contact has no user id, so the call reaches him through his number 15551234523,
        // turned into a uid.
        w.manager->addCall(ZAZ::phoneToUID("15551234523"), now); // a call to Nick's number: 5
    });
    // The activity is recorded on the io loop; syncing with it first lets the refresh below see
    // the finished scores.
    w.io.sync();
    f->events.clear();
    // Only contacts whose own key changed are reported. Joanna, Team and Zed move down without an
    // event of their own.
    f->source()->refreshKeys();
    EXPECT_EQ(f->view(), (Names{"Nick Number", "Rita", "Joanna Smith", "Team", "Zed"}));
    EXPECT_EQ(f->events, (Names{"changed Rita", "changed Nick Number"}));
    auto* regulars = static_cast<ZAZ::UI::MyRegularsContactsSource*>(f->source());
    // The score fills the upper 32 bits, so one call worth 5 outweighs anything in the lower half
    // and lifts Nick from last to first. The final 4 is his mix of ids, 0 ^ 4.
    EXPECT_EQ(regulars->keyOf(w.list->findById(4)), (5ull << 32) + 0x20000000 + 4);
    f->close();
}

TEST(ContactSources, FavouritesAndBusyFirst)
{
    World w;
    auto f = w.filter();
    f->createStdSource(AContactsFilter::FavoritesFirst);
    f->init(1, "");
    EXPECT_EQ(f->view(), (Names{"Joanna Smith", "Me Myself", "Nick Number", "Rita", "Team", "Zed"}));
    // The record repeats Zed's id, uid and number, so only the favourite flag differs. He moves
    // from last to second, behind Joanna by name, and the last event reports the move as a change.
    auto zed = book(6, ZAZ::kPhoneUIDMark | 23, "Zed");
    zed->phoneNumbers = {phone("23")};
    zed->flags = ContactInfo::Favorite;
    apply(*w.list, zed);
    EXPECT_EQ(f->view(), (Names{"Joanna Smith", "Zed", "Me Myself", "Nick Number", "Rita", "Team"}));
    EXPECT_EQ(f->events.back(), "changed Zed");
    f->close();

    auto busy = w.filter();
    busy->createStdSource(AContactsFilter::BusyFirst);
    busy->init(1, "");
    EXPECT_EQ(busy->view().front(), "Joanna Smith"); // nobody busy: sort-key order
    busy->close();
}

TEST(ContactSources, SuggestedListFollowsTheServicesOrder)
{
    World w;
    w.list->setSuggestions(1, {600, 200});
    auto f = w.filter();
    f->createStdSource(AContactsFilter::SuggestedList);
    f->init(1, "");
    EXPECT_EQ(f->view(), (Names{"Rita", "Joanna Smith"}));
    w.list->setSuggestions(2, {300, 600});
    // User 600 moves from first to second, so Rita counts as changed. The events are compared
    // whole without being cleared first, which also shows that init announces no rows one by one.
    EXPECT_EQ(f->events, (Names{"removed Joanna Smith", "added Team", "changed Rita"}));
    EXPECT_EQ(f->view(), (Names{"Team", "Rita"}));
    f->close();
}

TEST(ContactSources, GroupOfOthersShowsItsLoadOnce)
{
    LogCapture log;
    World w;
    auto f = w.filter();
    f->createGroupSource(77);
    f->init(1, "");
    EXPECT_TRUE(f->view().empty());
    auto* source = static_cast<ZAZ::UI::GroupContactsSource*>(f->source());
    EXPECT_FALSE(source->isReady());
    // User 200 is in the contact list, so the row is the list's own Joanna Smith, not the loaded
    // Joanna. User 900 is not, so Gus comes from the loaded record. The rows are sorted by name,
    // not in load order.
    auto known = book(0, 200, "Joanna");
    auto fresh = book(0, 900, "Gus");
    source->onContactsLoaded({known, fresh});
    EXPECT_EQ(f->view(), (Names{"Gus", "Joanna Smith"}));
    EXPECT_EQ(f->events, Names{"sourceReady"});
    source->onContactsLoaded({fresh});
    EXPECT_TRUE(log.has("ZAZ::UI:: GroupContactsSource already completed"));
    f->close();
}

TEST(ContactSources, SecondSourceAndUnknownTypeAreRefused)
{
    LogCapture log;
    World w;
    auto f = w.filter();
    f->createStdSource(7);
    EXPECT_FALSE(f->source());
    // The unknown type 7 left the filter without a source, so this one is accepted; the next call
    // finds the place taken.
    f->createStdSource(AContactsFilter::FavoritesFirst);
    f->createStdSource(AContactsFilter::BusyFirst);
    EXPECT_TRUE(log.has("ZAZ::UI:: unsuported contacts filter std source 7"));
    EXPECT_TRUE(log.has("ZAZ::UI contacts filter already have source"));
    f->close();
}

TEST(ContactSources, SecondInitSetsTheFilterWithoutListingRowsTwice)
{
    World w;
    auto f = w.filter();
    f->createStdSource(AContactsFilter::FavoritesFirst);
    f->init(1, "");
    const Names once = f->view();
    f->init(1, "");
    EXPECT_EQ(f->view(), once);
    f->init(1, "Rita");
    EXPECT_EQ(f->view(), Names{"Rita"});
    f->close();
}

TEST(ContactSources, ListGoingAwayDetachesItsSourceFromTheFilter)
{
    struct Case {
        const char* name;
        // The default case chooses nothing and init then supplies a source, which is why source()
        // can be used for it too.
        void (*choose)(AContactsFilter& f);
    };
    const Case cases[] = {
        {"default", [](AContactsFilter&) {}},
        {"regulars", [](AContactsFilter& f) { f.createStdSource(AContactsFilter::Regulars); }},
        {"favourites first", [](AContactsFilter& f) { f.createStdSource(AContactsFilter::FavoritesFirst); }},
        {"suggested list", [](AContactsFilter& f) { f.createStdSource(AContactsFilter::SuggestedList); }},
        {"group of others", [](AContactsFilter& f) { f.createGroupSource(77); }},
    };
    for (const Case& c : cases) {
        World w;
        auto f = w.filter();
        c.choose(*f);
        f->init(1, "");
        // This reference keeps the source alive to be asked after the list has gone.
        ZAZ::UI::ContactsSource::Ptr source(f->source());
        ASSERT_TRUE(source->isAttached()) << c.name;
        // The filter holds the list by plain pointer, so it must forget it before the World's
        // reference is dropped; otherwise contactsList() could return a list already destroyed.
        f->forgetList();
        w.list = nullptr;
        // Late replies and priority refreshes check this before they reach the filter.
        EXPECT_FALSE(source->isAttached()) << c.name;
        EXPECT_EQ(source->filter(), nullptr) << c.name;
        f->close();
    }
}

namespace {

class GroupLoadRequest : public ClientTest::ClientFixture {};

} // namespace

TEST_F(GroupLoadRequest, AnErrorReplyIsLoggedAndARefusedRequestIsNot)
{
    LogCapture log;
    auto source = RefObj::Ptr<ZAZ::UI::GroupContactsSource>::adopt(
        new ZAZ::UI::GroupContactsSource(nc, nullptr, kPersona, 0, 77));
    w.io.run([&] {
        auto* request = new ZAZ::UI::ZAZLoadContactsRequest(source.get());
        ZAZ::ProgressStatus aborted = ZAZ::ProgressStatus::aborted();
        request->onError(&aborted);
        // The reply's code 5 is logged as 8388613, which is 0x800000 + 5.
        auto error = RefObj::Ptr<UCP::PKT::Error>::adopt(new UCP::PKT::Error(5, "no group"));
        request->onErrorPacket(error.get());
        request->release();
    });
    w.settle();
    EXPECT_EQ(log.count("ZAZ::UI load contacts of group 77 failed: 65540 Command aborted"), 0u) << log.lines();
    EXPECT_TRUE(log.has("ZAZ::UI load contacts of group 77 failed: 8388613 no group")) << log.lines();
}
