// The access-control preview: the category tests, the access word and its rounded price, the
// preview contacts without what a category may not see, the pager's slide that ends at rest and
// the shared category, and the loader that gives its place to the preview or goes after "Error".
#include "Profile/ProfileFixture.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Utils/NavigatorPage.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Privacy/ACLLoaderForPreviewPage.h"
#include "Tallik/Privacy/ContactPreviewPage.h"
#include "Tallik/Privacy/GroupPreviewPage.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentLayout.h"
#include "Tallik/ProfileCards/UserGeneratedContentViewScreen.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <string>

using Tallik::Privacy::ACLLoaderForPreviewPage;
using Tallik::Privacy::ACLPreviewPage;
using Tallik::Privacy::ContactPreviewPage;
using TKL::AccessControl::AccessControlSummary;

namespace {

// Serves one subscription, id 7, from fakes, so a preview page finds its person without a server.
// The fakes read the members first and bio whenever they are asked, and openOnContacts gives the
// slide tests a known start.
class AccessPreviewTests : public ProfileSupport::ProfileFixture {
protected:
    // The list fakes stand before TkdSubscriptionList::create runs, so whatever the list asks
    // while it is being made already meets them.
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
        TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(1); });
        // Position 0 for id 7 and -1 for every other id. A page made for 99 therefore meets a
        // person who is not in the list.
        TKD_FAKE_ON(tkd_sl_findPos, [](void*, uint64_t id) { return int32_t(id == 7 ? 0 : -1); });
        // The position is ignored because there is one entry. The strings are handed out as bare
        // pointers and lengths into the fixture's members, so those members must stay alive and
        // unchanged while a returned record is in use.
        TKD_FAKE_ON(tkd_sl_at, [this](void*, int32_t) {
            tkd_SubscriptionInfo info{};
            info.id = 7;
            info.firstName = tkd_EString{first.data(), int32_t(first.size()), 0};
            info.bio = tkd_EString{bio.data(), int32_t(bio.size()), 0};
            return info;
        });
        // The handle needs only an address. The three fakes above never look at the list pointer,
        // so the value of m_list does not matter.
        TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&m_list}, 7);
    }
    // The rules are mixed so that each category gets a different result. Contacts may use audio,
    // video and messages, the community audio and messages, the public audio alone, and meeting is
    // refused to all three. The bio is open to the first two categories.
    static AccessControlSummary summary()
    {
        AccessControlSummary s;
        s.bioAndIm = "followers";
        s.phonenumber = "contacts";
        s.audio = "allow";
        s.video = "contacts";
        s.meeting = "deny";
        s.message = "followers";
        return s;
    }
    // A contact preview of subscription 7, shown at rest on its first category.
    std::shared_ptr<ContactPreviewPage> openOnContacts()
    {
        auto page = std::make_shared<ContactPreviewPage>(ctx(), summary(), 7);
        openAbove(page);
        // The shown category is static and outlives a page, so an earlier test may have left it at
        // 2. The page is sent to 0 and the clock moved by 60 slide intervals, well over the 23
        // that a slide across two widths takes.
        page->showCategory(0);
        clock().advance(ACLPreviewPage::kSlideMs * 60);
        settle();
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns a page.
        EXPECT_EQ(ACLPreviewPage::shownIndex(), 0);
        return page;
    }
    std::string first = "Ann", bio = "About Ann";
    int m_list = 0;
};

} // namespace

// These are static functions that need no window. The suite has its own name because gtest does
// not let TEST and TEST_F share one.
TEST(AccessPreviewRules, CategoryTestsAndTheAccessWord)
{
    struct Case {
        const char* rule;
        // The grants nest: whoever is let in as public is also let in as community and as contact.
        // "followers" stops before the public and "contacts" before the community. An empty rule
        // and the miscased "Allow" let nobody in, so a rule that is not known exactly counts as a
        // refusal.
        bool contacts, community, pub;
    } cases[] = {
        {"allow", true, true, true},   {"followers", true, true, false}, {"contacts", true, false, false},
        {"deny", false, false, false}, {"", false, false, false},        {"Allow", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ACLPreviewPage::testContactACL(c.rule), c.contacts) << c.rule;
        EXPECT_EQ(ACLPreviewPage::testComunityACL(c.rule), c.community) << c.rule;
        EXPECT_EQ(ACLPreviewPage::testOthersACL(c.rule), c.pub) << c.rule;
    }
    EXPECT_EQ(ACLPreviewPage::label(0), "As seen by Contacts");
    EXPECT_EQ(ACLPreviewPage::label(1), "As seen by Community");
    EXPECT_EQ(ACLPreviewPage::label(2), "As seen by Public");

    // A price is scaled by 100000. The double nearest to 0.29 lies slightly below it and its
    // product falls just short of 29000, so cutting off the fraction would lose a unit; the result
    // has to be rounded to the nearest whole.
    EXPECT_EQ(ContactPreviewPage::priceUnits(0.29), 29000u); // not 28999
    EXPECT_EQ(ContactPreviewPage::priceUnits(0.03), 3000u);
    EXPECT_EQ(ContactPreviewPage::priceUnits(0), 0u);

    AccessControlSummary s;
    s.audio = "allow";
    s.video = "contacts";
    s.meeting = "deny";
    s.message = "followers";
    // Each hex digit is 1 where the category is refused, counted from the lowest: audio, video,
    // meeting, message. Contacts are refused only the meeting, which gives 0x100.
    EXPECT_EQ(ContactPreviewPage::accessWord(s, 0, 0), 0x100u);
    // The community also loses video, which adds 0x010. The price fills the upper 32 bits, and the
    // ull suffix matters because shifting a 32-bit value by 32 is undefined.
    EXPECT_EQ(ContactPreviewPage::accessWord(s, 1, 3000), 0x110u | (3000ull << 32));
    // Audio is "allow", so the lowest digit stays 0 for the public, while video, meeting and
    // message are all refused.
    EXPECT_EQ(ContactPreviewPage::accessWord(s, 2, 0), 0x1110u);
}

TEST_F(AccessPreviewTests, EachCategorysContactShowsOnlyWhatItMaySee)
{
    // One of the two prices is left unset and the other is 0.03, so an unset price and a set one
    // are both seen in the access words below.
    auto page =
        std::make_shared<ContactPreviewPage>(ctx(), summary(), 7, ContactPreviewPage::Prices{std::nullopt, 0.03});
    // Stops here if a category is missing, since the loop below asks for the contacts 0 to 2.
    ASSERT_EQ(page->pages().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& c = page->contact(i);
        EXPECT_EQ(c->userId(), 7u);
        EXPECT_EQ(c->userInfo().firstName, "Ann") << i;
        // The name goes to every category, but the bio follows the "followers" rule and is blank
        // for index 2.
        EXPECT_EQ(c->userInfo().bio, i < 2 ? "About Ann" : "") << i;
    }
    EXPECT_EQ(page->contact(0)->acl1() >> 32, 0u);
    // 0.03 times 100000 is 3000, found only in the community's upper half. The contacts' unset
    // price and the public both read 0 there.
    EXPECT_EQ(page->contact(1)->acl1() >> 32, 3000u);
    EXPECT_EQ(page->contact(2)->acl1() >> 32, 0u);

    // An id that is not in the list still gives a page with a contact for the category; only the
    // name is empty.
    auto unknown = std::make_shared<ContactPreviewPage>(ctx(), summary(), 99);
    EXPECT_TRUE(unknown->contact(0)->userInfo().firstName.isEmpty());
}

// Profile cards arrive after the card is drawn: the category page that may show them redraws
// the preview, so they appear without a slide.
TEST_F(AccessPreviewTests, ProfileCardsThatArriveLaterShowInThePreview)
{
    auto page = openOnContacts();
    // Searches the whole window by C++ type, so it finds the cards wherever the preview puts them
    // and whatever they are called.
    auto cardsShown = [this] {
        for (auto* w : window->findChildren<QWidget*>())
            if (dynamic_cast<Tallik::ProfileCards::UserGeneratedContentLayout*>(w)) return true;
        return false;
    };
    // Without this check, cards drawn before the answer would let the last expectation pass for
    // the wrong reason.
    EXPECT_FALSE(cardsShown());
    // The loop does not stop at a match, so the latest request for the cards is the one answered.
    RestSupport::FakeTransport::Sent* pull = nullptr;
    for (const auto& sent : http().sent)
        if (QString(sent->request.url).contains("/subscriptions/7/external_configurations/user_generated_content"))
            pull = sent.get();
    ASSERT_TRUE(pull);
    pull->answer(200, R"({"external_configuration":{"configuration":{"contents":[)"
                      R"({"type":"memo","alignment":"full_width","memo":"Open daily"}]}}})");
    settle();
    EXPECT_TRUE(cardsShown());
}

// A category page opens its pages on the preview's stack: a card's "Show more" shows the card's
// full view above the preview, and the page a group preview opens goes there too.
TEST_F(AccessPreviewTests, ACategoryPageOpensItsPagesOnThePreviewsStack)
{
    auto page = openOnContacts();
    auto* pull = sentTo("/subscriptions/7/external_configurations/user_generated_content");
    ASSERT_TRUE(pull);
    std::string links;
    // Twelve links are more than the card shows at once, which makes it offer its expand control.
    // The comma goes before every link but the first, to keep the JSON valid.
    for (int i = 0; i < 12; ++i)
        links += (i ? "," : "") + std::string(R"({"link":"https://ann.test/)") + std::to_string(i) + R"("})";
    pull->answer(200, R"({"external_configuration":{"configuration":{"contents":[)"
                      R"({"type":"links","alignment":"half_width","caption":"Web","links":[)" +
                          links + R"(]}]}}})");
    settle();
    // Other category pages may hold a control of the same name, so only one that is visible within
    // the window is clicked.
    QWidget* more = nullptr;
    for (auto* w : findAll("ugcExpand"))
        if (w->isVisibleTo(window.get())) more = w;
    ASSERT_TRUE(more);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    auto* navigatorPage = dynamic_cast<Tallik::Utils::NavigatorPage*>(area->currentPage().get());
    ASSERT_TRUE(navigatorPage) << "the card's screens open in a navigator on the preview's stack";
    // Home, the preview and the navigator. The card's full view is not a fourth page here: it sits
    // on the navigator's own inner stack, which is checked next.
    ASSERT_EQ(area->pages().size(), 3u);
    auto nested = navigatorPage->navigatorState().lock();
    ASSERT_TRUE(nested);
    EXPECT_TRUE(dynamic_cast<Tallik::ProfileCards::UserGeneratedContentViewScreen*>(nested->currentPage().get()));

    // Once the preview is gone its pages are removed (the cards let go) and open nothing.
    area->popToHome();
    settle();
    EXPECT_EQ(area->pages().size(), 1u);
    // The test's own pointer keeps the preview and its category pages alive after they leave the
    // stack, so their state can still be looked at.
    auto card = std::dynamic_pointer_cast<Tallik::Contacts::ContactInfoPage>(page->pages().front());
    ASSERT_TRUE(card && card->cards());
    EXPECT_TRUE(card->cards()->disposed());
    // A pusher taken from a page whose preview has gone must still be callable and do nothing, so
    // the stack stays at the home page alone.
    auto push = page->pages().front()->pusher();
    push(std::make_shared<UiSupport::TitledPage>("Later"));
    EXPECT_EQ(area->pages().size(), 1u);
}

TEST_F(AccessPreviewTests, TheThirdDotSlidesTwoWidthsToRestAndTheNextPreviewOpensThere)
{
    auto page = openOnContacts();
    ASSERT_TRUE(find("privacy.preview.next"));
    EXPECT_FALSE(find("privacy.preview.previous"));
    // The kit's circular forward button.
    EXPECT_TRUE(dynamic_cast<QAbstractButton*>(find("privacy.preview.next")));
    EXPECT_EQ(find("privacy.preview.next")->size(),
              QSize(Tallik::Widgets::Button::kRoundSize, Tallik::Widgets::Button::kRoundSize));
    grab(window.get(), "privacy-preview-contacts");

    auto* dot0 = find("privacy.preview.dot0");
    ASSERT_TRUE(dot0);
    QTest::mouseClick(dot0, Qt::LeftButton); // the shown one: nothing
    settle();
    EXPECT_FALSE(page->sliding());

    QTest::mouseClick(find("privacy.preview.dot2"), Qt::LeftButton);
    settle();
    // The shown index changes at the click. The offset then tells how many widths are still to go,
    // here 2 - 0 = 2, and runs down to 0.
    EXPECT_EQ(ACLPreviewPage::shownIndex(), 2);
    EXPECT_DOUBLE_EQ(page->offset(), 2.0);
    EXPECT_TRUE(page->sliding());
    // Going from 0 to 2 passes the community page, so all three exist during the slide and one is
    // left at rest.
    EXPECT_EQ(findAll("privacy.preview.page").size(), 3);
    int ticks = 0;
    // The limit of 100 makes a slide that never ends fail the next check instead of hanging the
    // run.
    while (page->sliding() && ticks < 100) {
        clock().advance(ACLPreviewPage::kSlideMs);
        settle();
        ++ticks;
    }
    EXPECT_FALSE(page->sliding());
    // The rest is dropped, not kept as a small fraction: 22 ticks leave about 0.0036, still over
    // the limit, and the 23rd leaves about 0.0027, which is set to exactly 0.
    EXPECT_EQ(page->offset(), 0.0);
    // 2 * 0.75^n <= 0.003 first at n = 23.
    EXPECT_EQ(ticks, 23);
    EXPECT_EQ(findAll("privacy.preview.page").size(), 1);
    grab(window.get(), "privacy-preview-public");

    area->popPage();
    settle();
    // A new page starts on the static index the first one left at 2, with a single category page
    // and so no slide. As 2 is the last category, there is no forward button.
    auto second = std::make_shared<ContactPreviewPage>(ctx(), summary(), 7);
    area->pushPage(second);
    settle();
    auto pages = findAll("privacy.preview.page");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0]->property("category").toInt(), 2);
    EXPECT_FALSE(find("privacy.preview.next"));
}

// The slide moves the category pages in place: the page shown when it starts and the page it slides
// to stay the same widgets on every tick, and only the page slid away from goes at rest.
TEST_F(AccessPreviewTests, TheSlideMovesItsPagesInPlace)
{
    auto page = openOnContacts();
    // A QPointer turns null when its widget is destroyed. Looking the name up again could find a
    // new widget with the same name, so these pointers are what prove that nothing was rebuilt.
    QPointer<QWidget> pager = find("privacy.preview");
    QPointer<QWidget> contacts = find("privacy.preview.page");
    ASSERT_TRUE(pager && contacts);
    QTest::mouseClick(find("privacy.preview.dot2"), Qt::LeftButton);
    settle();
    QPointer<QWidget> everyone;
    // All category pages share one object name; the "category" property tells them apart.
    for (auto* w : findAll("privacy.preview.page"))
        if (w->property("category").toInt() == 2) everyone = w;
    ASSERT_TRUE(everyone);
    ASSERT_TRUE(pager && contacts) << "the pager and the shown page are kept as the slide starts";
    EXPECT_EQ(everyone->x(), 2 * pager->width());
    EXPECT_EQ(contacts->x(), 0);
    int lastX = everyone->x();
    bool grabbed = false;
    while (page->sliding()) {
        clock().advance(ACLPreviewPage::kSlideMs);
        settle();
        ASSERT_TRUE(pager && everyone) << "the pager and the page it slides to are kept";
        // The last tick may already remove the old page, so it is required only while the slide
        // still runs.
        if (page->sliding()) {
            ASSERT_TRUE(contacts) << "the page slid away from stays while it is seen";
        }
        // Every tick must bring the page closer. As each leaves three quarters of the way, a pager
        // 400 wide would show it at 800, then 600, then 450.
        EXPECT_LT(everyone->x(), lastX);
        lastX = everyone->x();
        if (!grabbed && lastX < pager->width() / 2) {
            grab(window.get(), "privacy-preview-sliding");
            grabbed = true;
        }
    }
    EXPECT_EQ(everyone->x(), 0);
    EXPECT_FALSE(contacts);
    EXPECT_EQ(findAll("privacy.preview.page").size(), 1);
    EXPECT_TRUE(find("privacy.preview.previous"));
    EXPECT_FALSE(find("privacy.preview.next"));
}

// Where the area lets the top page refresh itself, a category page's change brings that page up to
// date inside the same pager.
TEST_F(AccessPreviewTests, ProfileCardsThatArriveLaterShowInTheSamePager)
{
    // Set before the page opens. The same answer is tested above without it, where only the cards'
    // presence counts; here the widgets must also survive.
    askTopFirst = true;
    openOnContacts();
    QPointer<QWidget> pager = find("privacy.preview");
    QPointer<QWidget> column = find("privacy.preview.page");
    ASSERT_TRUE(pager && column);
    auto* pull = sentTo("/subscriptions/7/external_configurations/user_generated_content");
    ASSERT_TRUE(pull);
    pull->answer(200, R"({"external_configuration":{"configuration":{"contents":[)"
                      R"({"type":"memo","alignment":"full_width","memo":"Open daily"}]}}})");
    settle();
    bool cards = false;
    for (auto* w : window->findChildren<QWidget*>())
        if (dynamic_cast<Tallik::ProfileCards::UserGeneratedContentLayout*>(w)) cards = true;
    EXPECT_TRUE(cards);
    EXPECT_TRUE(pager && column) << "the pager and its page are brought up to date, not made anew";
    grab(window.get(), "privacy-preview-cards-in-place");
}

TEST_F(AccessPreviewTests, TheLoaderGivesItsPlaceToThePreviewOrGoesAfterTheError)
{
    auto loader = std::make_shared<ACLLoaderForPreviewPage>(ctx(), 7);
    openAbove(loader);
    ASSERT_TRUE(sentTo("subscriptions/7/access_controls"));
    EXPECT_TRUE(find("privacy.preview.loading"));
    sentTo("access_controls")->answer(200, R"({"retcode":0,"access_control_lists":[],"join_policy":"open",
            "summary":{"bio_and_im":"allow","phonenumber":"allow","audio":"deny"}})");
    settle();
    auto preview = std::dynamic_pointer_cast<ContactPreviewPage>(area->pages().back());
    ASSERT_TRUE(preview);
    // Home and the preview. A loader that pushed the preview above itself would leave three pages,
    // and going back would return to the loader.
    EXPECT_EQ(area->pages().size(), 2u);
    // The lowest hex digit is audio, and "deny" sets it to 1 for every category. The mask leaves
    // out the rules this answer does not name.
    EXPECT_EQ(preview->contact(2)->acl1() & 0xF, 1u);

    area->popPage();
    settle();
    auto failing = std::make_shared<ACLLoaderForPreviewPage>(ctx(), 7);
    area->pushPage(failing);
    settle();
    sentTo("access_controls")->answer(500, "{}");
    settle();
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()));
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Error");
    // The failed loader stays under the dialog. Closing the dialog is what takes it off the stack,
    // so the order of these steps matters.
    EXPECT_EQ(area->pages().back(), failing);
    Tallik::Widgets::OverlayLayer::closeDialog(ctx());
    settle();
    EXPECT_EQ(area->pages().size(), 1u);
}

TEST(AccessPreviewRules, AGroupsPreviewHidesWhatEachCategoryMayNotSeeAndOffersJoiningByPolicy)
{
    using Tallik::Privacy::GroupPreviewPage;
    AccessControlSummary s;
    s.bioAndIm = "followers";
    s.phonenumber = "contacts";
    s.message = "allow";
    // Bio, picture and social ids follow bioAndIm, which admits 0 and 1. The cards column is the
    // phone number rule, for contacts only, and chat is the message rule, open to all.
    struct Case {
        int category;
        bool bio, cards, chat;
    } cases[] = {{0, true, true, true}, {1, true, false, true}, {2, false, false, true}};
    TKD::Zaz::ZazGroupInfo g;
    g.groupId = 9;
    g.info.bio = "Our team";
    g.info.avatarUrl = "https://cdn.test/a.png";
    // An empty entry is enough, since only whether the list has entries is checked.
    g.info.socialIds.push_back({});
    for (const auto& c : cases) {
        // The same group is passed each time, so what one category may not see must be taken out
        // of the returned record and not out of g.
        const auto r = GroupPreviewPage::previewRecord(g, s, c.category);
        EXPECT_EQ(!r.info.bio.isEmpty(), c.bio) << c.category;
        EXPECT_EQ(!r.info.avatarUrl.isEmpty(), c.bio) << c.category;
        EXPECT_EQ(!r.info.socialIds.empty(), c.bio) << c.category;
        const auto l = GroupPreviewPage::limits(s, c.category, "manual");
        EXPECT_EQ(l.phoneNumbers, c.cards) << c.category;
        EXPECT_EQ(l.messages, c.chat) << c.category;
        EXPECT_TRUE(l.join);
    }
    for (const char* policy : {"auto", "manual"}) EXPECT_TRUE(GroupPreviewPage::limits(s, 0, policy).join);
    // The policy is matched exactly: an empty, unlisted or miscased word offers no joining.
    for (const char* policy : {"", "invite", "Auto"}) EXPECT_FALSE(GroupPreviewPage::limits(s, 0, policy).join);
}
