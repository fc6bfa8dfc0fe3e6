// The contact filter: matching by mode, switches and text over a fixture of contacts, number
// recognition, and the rebuild and single changes of the view.
#include "FilterFixture.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace FilterTest;
using TestSupport::LogCapture;
using Names = std::vector<std::string>;

// Every row runs against one shared World, so a row may change only its own filter, not the list.
// The expected names stand in view order and are compared exactly, so order and repeats count as
// much as membership.
TEST(ContactFilter, ModesSwitchesAndTexts)
{
    LogCapture log;
    World w;
    const Names all = {"Joanna Smith", "Me Myself", "Nick Number", "Rita", "Team", "Zed"};
    enum Switch { None, Duplicates, NoSelf, NoGroups, GroupsOnly, IgnoreJoanna };
    struct Case {
        uint32_t mode;
        Switch sw;
        // Punctuation is dropped before digits are compared: 2-3 becomes 23 and is found anywhere
        // in a number, so 123, 15551234523 and 23 match. A leading plus ties the digits to the
        // start: +1 (2) 3 finds 123, but not 15551234523, which holds 123 further in.
        const char* text;
        Names view;
    } cases[] = {
        {1, None, "", all},
        {1, Duplicates, "", {"Joanna Smith", "Joanna Smith", "Me Myself", "Nick Number", "Rita", "Team", "Zed"}},
        {1, NoSelf, "", {"Joanna Smith", "Nick Number", "Rita", "Team", "Zed"}},
        {1, NoGroups, "", {"Joanna Smith", "Me Myself", "Nick Number", "Rita", "Zed"}},
        {1, GroupsOnly, "", {"Team"}},
        {1, IgnoreJoanna, "", {"Me Myself", "Nick Number", "Rita", "Team", "Zed"}},
        {1, None, "ann", {"Joanna Smith"}},
        {1, None, "dup", {"Joanna Smith"}}, // the duplicate's name in altNames
        {1, Duplicates, "dup", {"Joanna Smith", "Joanna Smith"}},
        {1, None, "2-3", {"Joanna Smith", "Nick Number", "Zed"}},
        {1, None, "+1 (2) 3", {"Joanna Smith"}},
        {1, None, "23a", {}},
        {2, None, "", {"Joanna Smith", "Me Myself", "Nick Number", "Zed"}},
        {3, None, "", {"Joanna Smith", "Me Myself", "Rita", "Team", "Zed"}},
        {4, None, "", {"Joanna Smith"}},
        {5, None, "+123", {"Joanna Smith"}},
        {5, NoGroups, "23", {"Joanna Smith", "Zed"}}, // 23 or 1 23; the later steps are skipped
        {6, None, "", {"Nick Number", "Zed"}},
        {6, None, "zed", {"Zed"}},
        {9, None, "", {}},
    };
    for (const Case& c : cases) {
        auto f = w.filter();
        switch (c.sw) {
        case Duplicates: f->turnWithDuplicates(true); break;
        case NoSelf: f->turnSelfContact(false); break;
        case NoGroups: f->turnWithGroups(false); break;
        case GroupsOnly: f->turnGroupsOnly(true); break;
        // Contacts 2 and 20 both belong to user 200, so one ignored id takes out both; the
        // duplicate does not step in.
        case IgnoreJoanna: f->addIgnoreUID(200); break;
        case None: break;
        }
        // The switches are set before init, so the first view is already built with them.
        f->init(c.mode, c.text);
        EXPECT_EQ(f->view(), c.view) << c.mode << " " << c.sw << " [" << c.text << "]";
        f->close();
    }
    EXPECT_TRUE(log.has("ZAZ::UI unsuported contact filter mode 9"));
}

TEST(ContactFilter, NumberRecognition)
{
    World w;
    struct Case {
        const char* text;
        bool plus;
        bool like;
        // Empty unless the whole text passes as a number: 23a, and 1 followed by a two-byte UTF-8
        // letter, give up the digit part too. A lone plus still sets the plus flag, yet is no
        // number without a digit.
        const char* number;
    } cases[] = {
        {"+1 (2) 3", true, true, "123"}, {"2-3", false, true, "23"},        {"23a", false, false, ""},
        {"+", true, false, ""},          {" \t+4.5\r\n", true, true, "45"}, {"1\xC3\xA9", false, false, ""},
    };
    for (const Case& c : cases) {
        auto f = w.filter();
        f->init(1, c.text);
        EXPECT_EQ(f->hasFlag(AContactsFilter::NumberBeginsWithPlus), c.plus) << c.text;
        EXPECT_EQ(f->isLikeNumber(), c.like) << c.text;
        EXPECT_EQ(f->number(), c.number) << c.text;
        f->close();
    }
}

TEST(ContactFilter, IgnoredUsersLeaveOnlyWithAForcedSet)
{
    LogCapture log;
    World w;
    auto f = w.filter();
    f->init(4, "");
    // Ignoring a user after init leaves the view as built; it takes effect only when the filter is
    // next applied, and unchanged settings are applied again only by force.
    f->addIgnoreUID(200);
    f->setFilter(4, "", false);
    EXPECT_TRUE(log.countContaining("ignore same filter settings") == 1u);
    EXPECT_EQ(f->view(), Names{"Joanna Smith"});
    f->setFilter(4, "", true);
    EXPECT_TRUE(f->view().empty());
    f->close();
}

TEST(ContactFilter, FollowsTheListAndHoldsWhatItShows)
{
    World w;
    auto f = w.filter();
    f->init(4, "");
    auto nick = book(4, 0, "Nick", "Number");
    nick->flags = ContactInfo::Favorite;
    apply(*w.list, nick);
    EXPECT_EQ(f->view(), (Names{"Joanna Smith", "Nick Number"}));
    nick = book(4, 0, "Nick", "Number");
    apply(*w.list, nick);
    EXPECT_EQ(f->view(), Names{"Joanna Smith"});
    // A contact the list drops stays valid while the view holds it.
    AContact* shown = f->at(0);
    // Contact 20 has the same user but no Favorite flag, so it cannot take the place of contact 2
    // and the view ends up empty.
    w.list->removeContact(2);
    EXPECT_EQ(f->events.back(), "removed Joanna Smith");
    EXPECT_TRUE(f->view().empty());
    (void)shown;
    f->close();
}
