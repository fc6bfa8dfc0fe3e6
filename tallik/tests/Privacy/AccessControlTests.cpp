// The "Privacy and visibility" page and its policy pages over the scripted transport: the rows of
// the personal and the group forms with their value texts, a policy applied on its page reaching
// the edited configuration (and going away again when restored), the store that closes the page,
// the persona header, and the question on leaving.
#include "Profile/ProfileFixture.h"
#include "Tallik/Privacy/AccessControlPage.h"
#include "Tallik/Privacy/PolicyPage.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <vector>

using Tallik::Privacy::AccessControlPage;
using Tallik::Privacy::PolicyPage;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

// The values differ from row to row so that a mix-up shows: "phonenumber" feeds the "Info panels"
// row, "audio" the calling row. "restriction" holds a value that no option has, and its row is
// expected to fall back to the verified adults text. "find_by_name" is "deny", yet its row reads
// "Contacts and Community".
const char* kConfig = R"({"retcode":0,"access_control_lists":[{"id":1,"category":"contacts","call_price":"0"}],
    "summary":{"bio_and_im":"allow","phonenumber":"contacts","audio":"followers","video":"deny","message":"allow",
    "meeting":"allow","group":"allow","spam_likely":"silent","restriction":"weird","find_by_name":"deny"},
    "schedule":{"enabled":false,"start_time":0,"end_time":0,"timezone":"","weekdays":[]},"join_policy":"auto"})";

// Opens the page above the one the area already holds, so an open page makes two and a closed one
// leaves one. Requests gather in http().sent until the test answers them, and settle() has to
// follow before the rows are read.
class AccessControlTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
    }
    // 42 is the subscription in the request's path. A persona only adds a header, a group switches
    // to the group form, and numbers brings the calling rows into that form. The load request is
    // sent at once, without a settle().
    std::shared_ptr<AccessControlPage> open(std::optional<int64_t> persona = std::nullopt,
                                            std::optional<int64_t> group = std::nullopt, bool numbers = false)
    {
        auto page = std::make_shared<AccessControlPage>(ctx(), 42, persona, group, numbers);
        openAbove(page);
        return page;
    }
    // The value text of a row, or "-" when the row is not shown.
    std::string value(const QString& label)
    {
        // Row names are made from the label with underscores for spaces: "Spam likely" is found as
        // "privacy.row.Spam_likely". A row without a value label gives "-" too.
        QWidget* row = find("privacy.row." + QString(label).replace(' ', '_'));
        auto* v = row ? row->findChild<QLabel*>("privacy.row.value") : nullptr;
        return v ? v->text().toStdString() : "-";
    }
    template <class T>
    T* top()
    {
        // Null when the page on top is of another type. The area holds the page, so the pointer
        // should be fetched again after an apply or a back.
        return dynamic_cast<T*>(area->currentPage().get());
    }
    // A loaded personal page whose "Spam likely" was changed to "captcha" on its policy page.
    std::shared_ptr<AccessControlPage> openWithCaptchaForSpam()
    {
        // The loaded value is "silent", so choosing "captcha" makes a real change and the page
        // returned has one unsaved edit.
        auto page = open();
        http().sent.back()->answer(200, kConfig);
        settle();
        page->openRow("Spam likely");
        top<PolicyPage>()->choose("captcha");
        top<PolicyPage>()->apply();
        settle();
        return page;
    }
};

} // namespace

TEST_F(AccessControlTests, RowsOfBothFormsWithTheirValueTexts)
{
    // A "-" asserts that the row is absent. The second and third cases differ only in numbers,
    // which is what brings the audio and spam rows into a group's form.
    struct Case {
        std::optional<int64_t> group;
        bool numbers;
        std::vector<std::pair<const char*, const char*>> rows;
    } cases[] = {
        {std::nullopt,
         false,
         {{"Find by name", "Contacts and Community"},
          {"Join policy", "-"},
          {"Photo, bio and social", "Everybody"},
          {"Info panels", "Contacts"},
          {"Audio calling", "Community"},
          {"Video calling", "Nobody"},
          {"Everybody", "Only verified Tallik users over 18 yo"},
          {"Spam likely", "Silent"}}},
        {7,
         false,
         {{"Join policy", "Auto"}, {"Audio calling", "-"}, {"Spam likely", "-"}, {"Info panels", "Contacts"}}},
        {7, true, {{"Join policy", "Auto"}, {"Audio calling", "Community"}, {"Spam likely", "Silent"}}},
    };
    for (const Case& c : cases) {
        // Requests from earlier cases stay in the list, so the check is for one more than before:
        // 1, 2 and then 3.
        const size_t before = http().sent.size();
        auto page = open(std::nullopt, c.group, c.numbers);
        ASSERT_EQ(http().sent.size(), before + 1);
        EXPECT_EQ(http().sent.back()->request.url, "https://api.test/v4/tallik/subscriptions/42/access_controls");
        http().sent.back()->answer(200, kConfig);
        settle();
        for (const auto& [label, text] : c.rows)
            EXPECT_EQ(value(label), text) << label << " group " << c.group.has_value();
        // The condition reads as (group and not numbers): the form without calling rows has no
        // schedule to offer and begins with the blocked contacts.
        EXPECT_EQ(page->menuItems().front().first, c.group && !c.numbers ? "Manage blocked contacts" : "Set schedule");
        if (!c.group) {
            // Nested layouts pass their changes on through posted events, so a few rounds are run
            // before the picture is taken.
            for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
            grab(window.get(), "privacy-access-control");
        }
    }
}

TEST_F(AccessControlTests, AGroupsNoteFollowsItsLastRowThenTwentyDividerTwenty)
{
    open();
    http().sent.back()->answer(200, kConfig);
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    QWidget* findRow = find("privacy.row.Find_by_name");
    QWidget* photo = find("privacy.row.Photo,_bio_and_social");
    ASSERT_TRUE(findRow && photo);
    QLabel* note = nullptr;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->text() == "Who will be able to find you by name") note = l;
    ASSERT_TRUE(note);
    QWidget* divider = nullptr;
    // Dividers are known only by their height of one pixel. Among those below the note the topmost
    // is kept, since the page may have others further down.
    for (QWidget* w : findRow->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->height() == 1 && windowRect(w).top() > windowRect(note).bottom() &&
            (!divider || windowRect(w).top() < windowRect(divider).top()))
            divider = w;
    ASSERT_TRUE(divider);
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row under it.
    // If the note ends at row 99, the divider stands at 120 and, being one pixel high, puts the
    // photo row at 141.
    EXPECT_EQ(windowRect(note).top(), windowRect(findRow).bottom() + 1);
    EXPECT_EQ(windowRect(divider).top(), windowRect(note).bottom() + 1 + 20);
    EXPECT_EQ(windowRect(photo).top(), windowRect(divider).bottom() + 1 + 20);
}

TEST_F(AccessControlTests, TheMenuOpensTenPixelsUnderItsButton)
{
    open();
    http().sent.back()->answer(200, kConfig);
    settle();
    QWidget* more = find("privacy.menu");
    ASSERT_TRUE(more);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    // The menu comes up over several event rounds, so its place is read only after they have run.
    for (int i = 0; i < 3; ++i) {
        settle();
        QCoreApplication::processEvents();
    }
    const QRect menu = menuRect("Manage blocked contacts");
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.top(), windowRect(more).bottom() + 1 + 10);
    grab(window.get(), "privacy-access-control-menu");
}

TEST_F(AccessControlTests, AnAppliedPolicyReachesTheStoreAndRestoringItDropsTheChange)
{
    auto page = open(77);
    EXPECT_EQ(http().sent.back()->header("X-Persona-Id").toStdString(), "77");
    http().sent.back()->answer(200, kConfig);
    settle();
    EXPECT_FALSE(find("privacy.apply"));

    page->openRow("Audio calling");
    settle();
    auto* policy = top<PolicyPage>();
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->title().toStdString(), "Audio calling");
    EXPECT_EQ(policy->choice(), "followers");
    EXPECT_FALSE(policy->changed());
    // changed() compares with the value the page was given and does not record that something was
    // touched, so going to "deny" and back to "followers" counts as no change.
    policy->choose("deny");
    policy->choose("followers");
    EXPECT_FALSE(policy->changed()); // the given one again: no apply
    policy->choose("deny");
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "privacy-policy-page");
    policy->apply();
    settle();
    // Applying closed the policy page, and the page under it is the same object as before, now
    // holding the edit.
    ASSERT_EQ(top<AccessControlPage>(), page.get());
    EXPECT_EQ(value("Audio calling"), "Nobody");
    EXPECT_TRUE(page->changed());
    EXPECT_TRUE(find("privacy.apply"));

    // Back on a policy page drops its choice; applying the earlier value again restores the copy.
    page->openRow("Audio calling");
    top<PolicyPage>()->choose("allow");
    area->currentPage()->onBack();
    settle();
    EXPECT_EQ(value("Audio calling"), "Nobody");
    page->openRow("Audio calling");
    top<PolicyPage>()->choose("followers");
    top<PolicyPage>()->apply();
    settle();
    // "followers" is the loaded value, so the edited configuration equals the loaded one again and
    // leaving needs no question.
    EXPECT_FALSE(page->changed());
    page->onBack();
    settle();
    EXPECT_EQ(area->pages().size(), 1u); // closed without asking
}

TEST_F(AccessControlTests, ApplyStoresTheWholeConfigurationAndTakesTheServicesVersion)
{
    auto page = openWithCaptchaForSpam();
    // With an unsaved edit, back only raises the question. Answering false keeps the page, which
    // the apply() below depends on.
    page->onBack();
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->text.toStdString(),
              "Do you want to exit privacy and visibility page?");
    TallikConfirmDialog::answer(ctx(), false);
    settle();
    page->apply();
    settle();
    // Entry 0 is the load and entry 1 the store. The body must also carry values that were not
    // edited, hence the check of "audio" next to the changed "spam_likely".
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(http().sent[1]->request.method, "PUT");
    const auto body = TallikRest::Json::parse(http().sent[1]->request.body.toStdString());
    EXPECT_EQ(body["summary"]["spam_likely"], "captcha");
    EXPECT_EQ(body["summary"]["audio"], "followers");
    http().sent[1]->answer(500, "{}");
    settle();
    EXPECT_EQ(area->pages().size(), 2u); // a refusal keeps the page and the edits
    EXPECT_TRUE(page->changed());
    page->apply();
    settle();
    // Entry 2 is the second try, made with the edits that survived the refusal. Only this
    // successful answer closes the page.
    http().sent[2]->answer(200, kConfig);
    settle();
    EXPECT_EQ(area->pages().size(), 1u);
}

TEST_F(AccessControlTests, TheTwoValuePagesHandBackBothAndBackDropsTheGroupChatChoice)
{
    auto page = open();
    http().sent.back()->answer(200, kConfig);
    settle();

    // Messaging: only the group-chat choice changes, through its own page.
    page->openRow("Messaging");
    auto* messaging = top<Tallik::Privacy::MessagingPolicyPage>();
    ASSERT_TRUE(messaging);
    // The page holds two values, one for messages and one for group chats, and a change to either
    // makes it changed. Both start as "allow" here.
    EXPECT_FALSE(messaging->changed());
    QWidget* groupRow = find("privacy.row.Group_chat");
    ASSERT_TRUE(groupRow);
    QTest::mouseClick(groupRow, Qt::LeftButton, {}, groupRow->rect().center());
    settle();
    auto* group = top<PolicyPage>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->title().toStdString(), "Group chat");
    EXPECT_EQ(group->options().size(), 3u); // no "Nobody"
    group->choose("contacts");
    group->apply();
    settle();
    // The group-chat page is gone after its apply, so the page on top is looked up again. The
    // choice has reached the messaging page only, not yet the configuration.
    messaging = top<Tallik::Privacy::MessagingPolicyPage>();
    ASSERT_TRUE(messaging);
    EXPECT_EQ(messaging->groupChoice(), "contacts");
    EXPECT_TRUE(messaging->changed());
    // Back on the messaging page drops the group-chat change as well.
    area->currentPage()->onBack();
    settle();
    EXPECT_FALSE(page->changed());
    page->openRow("Messaging");
    messaging = top<Tallik::Privacy::MessagingPolicyPage>();
    // setGroup() sets the value directly, without the trip through the group-chat page that was
    // tested above.
    messaging->setGroup("followers");
    messaging->apply();
    settle();
    EXPECT_EQ(page->config()->summary.group, "followers");
    // Both values are handed back together, so the untouched one has to return as it was loaded.
    EXPECT_EQ(page->config()->summary.message, "allow");

    // Find by name: only the switch changes; the find-by-name value comes back as it was.
    page->openRow("Find by name");
    // From here on this local hides the fixture's find(), so widget lookups by name have to come
    // before it.
    auto* find = top<Tallik::Privacy::FindByNamePage>();
    ASSERT_TRUE(find);
    EXPECT_EQ(find->options()[0].title.toStdString(), "Contacts  and Community");
    EXPECT_FALSE(find->changed());
    // The loaded join policy "auto" is the switch in its on position, and turning it off gives
    // "manual".
    find->setAutoApprove(false);
    EXPECT_TRUE(find->changed());
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "privacy-find-by-name");
    find->apply();
    settle();
    EXPECT_EQ(page->config()->joinPolicy, "manual");
    EXPECT_EQ(page->config()->summary.findByName, "deny");
}

TEST_F(AccessControlTests, TheAdditionalPartsStandSixteenApartUnderTheirHeading)
{
    auto page = open();
    http().sent.back()->answer(200, kConfig);
    settle();
    auto label = [this](const QString& text) -> QWidget* {
        // The visibility test matters because covered or closed pages may still hold a label with
        // the same text, such as "Additional", which both pages opened here have.
        for (auto* l : window->findChildren<QLabel*>())
            if (l->text() == text && l->isVisible()) return l;
        return nullptr;
    };
    auto topOf = [this](QWidget* w) { return w->mapTo(window.get(), QPoint(0, 0)).y(); };
    // Mapping the point at height() gives the edge just past the widget, so gaps are plain
    // differences with no + 1. A heading at 100 with a height of 20 ends at 120, and a row at 136
    // then stands 16 below it.
    auto bottomOf = [this](QWidget* w) { return w->mapTo(window.get(), QPoint(0, w->height())).y(); };

    page->openRow("Messaging");
    settle();
    QWidget* heading = label("Additional");
    QWidget* row = find("privacy.row.Group_chat");
    QWidget* note = label("Choose who can invite you to the group chats");
    ASSERT_TRUE(heading && row && note);
    EXPECT_EQ(topOf(heading) - bottomOf(find("privacy.option.allow")), 20);
    EXPECT_EQ(topOf(row) - bottomOf(heading), 16);
    EXPECT_EQ(topOf(note) - bottomOf(row), 16);
    // The first page is left before the second opens, so that the lookup of "Additional" finds the
    // second page's heading.
    area->currentPage()->onBack();
    settle();

    page->openRow("Find by name");
    settle();
    heading = label("Additional");
    QWidget* toggle = find("privacy.autoApprove");
    ASSERT_TRUE(heading && toggle);
    // The space above the heading is 40 here and 20 on the messaging page, while the 16 under it
    // is common to both.
    EXPECT_EQ(topOf(heading) - bottomOf(find("privacy.option.allow")), 40);
    EXPECT_EQ(topOf(toggle) - bottomOf(heading), 16);
}

// Each row opens the page of its own kind, with its title and its options' values in order.
TEST_F(AccessControlTests, EachRowOpensThePageOfItsKind)
{
    using namespace Tallik::Privacy;
    auto page = open();
    http().sent.back()->answer(200, kConfig);
    settle();
    struct Case {
        const char* row;
        // A type cannot be stored in the table, so each case carries a function with its own
        // dynamic_cast.
        std::function<bool(PolicyPage*)> ofKind;
        const char* title;
        std::vector<QString> values;
    };
    // The row's label and the page's title are listed apart because they can differ: "Everybody"
    // opens a page titled "Restrictions".
    const std::vector<Case> cases = {
        {"Audio calling", [](PolicyPage* p) { return dynamic_cast<GeneralPolicyPage*>(p) != nullptr; },
         "Audio calling", {"deny", "contacts", "followers", "allow"}},
        {"Photo, bio and social", [](PolicyPage* p) { return dynamic_cast<PhotoBioSocialPage*>(p) != nullptr; },
         "Photo, bio and social", {"contacts", "followers", "allow"}},
        {"Everybody", [](PolicyPage* p) { return dynamic_cast<RestrictionsPage*>(p) != nullptr; }, "Restrictions",
         {"allow", "registered", "verified", "verified_adult"}},
        {"Spam likely", [](PolicyPage* p) { return dynamic_cast<SpamLikelyPage*>(p) != nullptr; }, "Spam likely",
         {"deny", "silent", "captcha", "allow"}},
    };
    for (const Case& c : cases) {
        page->openRow(c.row);
        settle();
        auto* policy = top<PolicyPage>();
        ASSERT_TRUE(policy) << c.row;
        EXPECT_TRUE(c.ofKind(policy)) << c.row;
        EXPECT_EQ(policy->title().toStdString(), c.title);
        std::vector<QString> values;
        for (const PolicyPage::Option& o : policy->options()) values.push_back(o.value);
        // Comparing whole lists checks the order as well, and catches an option too many or too
        // few.
        EXPECT_EQ(values, c.values) << c.row;
        // Leaving by back applies nothing, so the next case starts from the configuration as
        // loaded.
        area->currentPage()->onBack();
        settle();
    }
}

// Apply hands the choice to the opener while the policy page still stands, then closes it.
TEST_F(AccessControlTests, ApplyHandsTheChoiceBackBeforeThePageCloses)
{
    // Declared before the page is made because the callback captures it by reference. By the time
    // apply() calls back, it holds the page and can be compared with the one on top.
    std::shared_ptr<PolicyPage> spam;
    QString got;
    bool standing = false;
    spam = std::make_shared<Tallik::Privacy::SpamLikelyPage>(ctx(), "deny", [&](const QString& v) {
        got = v;
        standing = area->currentPage() == spam;
    });
    openAbove(spam);
    settle();
    spam->choose("silent");
    spam->apply();
    settle();
    EXPECT_EQ(got, "silent");
    EXPECT_TRUE(standing);
    // The local pointer still owns the page after the area let it go, so this compares with a live
    // object.
    EXPECT_NE(area->currentPage(), spam);
}

TEST_F(AccessControlTests, AChoiceIsDrawnInPlaceAndTheSwitchSlides)
{
    auto page = open();
    http().sent.back()->answer(200, kConfig);
    settle();
    page->openRow("Find by name");
    settle();
    auto* findPage = top<Tallik::Privacy::FindByNamePage>();
    ASSERT_TRUE(findPage);
    // QPointers turn null when their widget is deleted, so checking them after each step shows
    // whether the rows were updated or built anew.
    QPointer<QWidget> everybody = find("privacy.option.allow");
    QPointer<QWidget> contacts = find("privacy.option.deny");
    QPointer<Tallik::Widgets::TallikSwitch> toggle = find<Tallik::Widgets::TallikSwitch>("switch");
    ASSERT_TRUE(everybody && contacts && toggle);
    EXPECT_FALSE(find("privacy.policy.apply"));
    // Reads the mark from the option's own radio box, that is, what is drawn and not what the page
    // believes is chosen.
    auto mark = [](QWidget* option) { return Tallik::Widgets::childOf<Tallik::Widgets::RadioBox>(option)->checked(); };

    // A tap on an option: the same rows, marked anew, and the header's apply button.
    QTest::mouseClick(everybody, Qt::LeftButton, {}, QPoint(4, 4));
    settle();
    ASSERT_TRUE(everybody && contacts && toggle);
    EXPECT_TRUE(mark(everybody));
    EXPECT_FALSE(mark(contacts));
    EXPECT_TRUE(find("privacy.policy.apply"));

    // The switch keeps its widget and slides to the new value.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    settle();
    ASSERT_TRUE(toggle);
    // value() changes at once, while the knob's position follows over time, so right after the
    // click the two still differ.
    EXPECT_FALSE(toggle->value());
    EXPECT_GT(toggle->knobPosition(), 0.0); // the slide from "on" has only started
    EXPECT_EQ(findPage->joinPolicy(), "manual");
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "privacy-policy-in-place");

    // Back to the given values: the apply button goes, the rows stay.
    QTest::mouseClick(contacts, Qt::LeftButton, {}, QPoint(4, 4));
    // "deny" and auto approval are the values the page was given. Both have to be back before the
    // apply button goes, as either one alone would leave a change.
    findPage->setAutoApprove(true);
    settle();
    ASSERT_TRUE(everybody && contacts && toggle);
    EXPECT_FALSE(find("privacy.policy.apply"));
    EXPECT_TRUE(toggle->value());

    // The messaging page's group-chat row shows a new choice in place.
    area->currentPage()->onBack();
    settle();
    page->openRow("Messaging");
    settle();
    auto* messaging = top<Tallik::Privacy::MessagingPolicyPage>();
    ASSERT_TRUE(messaging);
    QPointer<QLabel> groupValue = find("privacy.row.Group_chat")->findChild<QLabel*>("privacy.row.value");
    ASSERT_TRUE(groupValue);
    // The change is made directly, with no group-chat page opened, so the label has to be updated
    // by the messaging page itself.
    messaging->setGroup("contacts");
    settle();
    ASSERT_TRUE(groupValue);
    EXPECT_EQ(groupValue->text().toStdString(), "Contacts");
    EXPECT_TRUE(find("privacy.policy.apply"));
}

// A refused store redraws the page where it stands: the rows and the header's apply stay, with the
// edited values.
TEST_F(AccessControlTests, ARefusedStoreBringsThePageUpToDateInPlace)
{
    askTopFirst = true;
    auto page = openWithCaptchaForSpam();
    // The pointers are taken after the edit and before the store, so they watch only the redraw
    // that the refusal causes.
    QPointer<QWidget> row = find("privacy.row.Spam_likely");
    QPointer<QWidget> body = find("privacy.access");
    ASSERT_TRUE(row && body);
    page->apply();
    settle();
    // The newest request is now the store. Answering it with 500 must leave two pages in the area
    // and the edited "Captcha" in its row, not the loaded "Silent".
    http().sent.back()->answer(500, "{}");
    settle();
    EXPECT_EQ(area->pages().size(), 2u);
    EXPECT_TRUE(row && body) << "the rows are brought up to date, not made anew";
    EXPECT_EQ(value("Spam likely"), "Captcha");
    EXPECT_TRUE(find("privacy.apply"));
    grab(window.get(), "privacy-refused-store-in-place");
}
