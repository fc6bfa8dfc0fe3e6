// The premium toll page over the scripted transport: the load after opening, the switch and its
// default rates, typed rates capped at one dollar, the store that closes the page, a refused store
// that keeps the edits, and the question on leaving unsaved changes.
#include "Profile/ProfileFixture.h"
#include "UiSupport/TitledPage.h"
#include "Tallik/Privacy/PremiumTollPage.h"
#include "Tallik/Widgets/Text/AmountLineEdit.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QLineEdit>

using Tallik::Privacy::PremiumTollPage;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

// The load's answer with three rules, one for each category that price() reads, all free. With
// every price at 0 the page counts the premium rate as off, so the tests that answer with it start
// from a page without rate fields. The prices are texts here, not JSON numbers.
const char* kZero = R"({"retcode":0,"access_control_lists":[
    {"id":1,"category":"contacts","call_price":"0","message_price":"0"},
    {"id":2,"category":"followers","call_price":"0","message_price":"0"},
    {"id":3,"category":"other","call_price":"0","message_price":"0"}],"join_policy":"open"})";

class PremiumTollTests : public ProfileSupport::ProfileFixture {
protected:
    // The page sends its load while it opens, so the test API is set up before that. When a test
    // body begins, sent[0] is this load, still unanswered; each test decides how it ends. The next
    // request, the store, is therefore sent[1].
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
        page = std::make_shared<PremiumTollPage>(ctx(), 42);
        openAbove(page);
    }
    void shot(const QString& name)
    {
        // Delivers the layout and update events still queued, so that the picture shows the page
        // in its final place. More than one round leaves room for events whose handling posts
        // others.
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
        grab(window.get(), "privacy-" + name);
    }
    // Reads the price from the page's config, not from the field's text. The config is
    // dereferenced unchecked, so call this only after a load was answered. A category that is
    // neither "contacts" nor "followers" falls through to the other rule, a misspelt one included.
    double price(const char* category) const
    {
        const auto& c = *page->config();
        const QString cat = category;
        return cat == "contacts"    ? c.contactsAcl().callPrice
               : cat == "followers" ? c.followersAcl().callPrice
                                    : c.otherAcl().callPrice;
    }
    // Types into the field as a user would, after emptying it. Digits fill the amount from the
    // cents up: "5" gives 0.05 and "250" gives 2.50 before the cap. A failed ASSERT returns from
    // this helper only; the calling test goes on.
    void typeRate(const char* category, const QString& digits)
    {
        auto* field = find<QWidget>(QString("privacy.rate.") + category);
        ASSERT_TRUE(field);
        auto* edit = field->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
        edit->clear();
        QTest::keyClicks(edit, digits);
        settle();
    }

    std::shared_ptr<PremiumTollPage> page;
};

} // namespace

TEST_F(PremiumTollTests, SwitchingOnGivesTheDefaultRatesTypedRatesAreCappedAndApplyStoresAndCloses)
{
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(http().sent[0]->request.url, "https://api.test/v4/tallik/subscriptions/42/access_controls");
    EXPECT_TRUE(find("privacy.waiting"));
    http().sent[0]->answer(200, kZero);
    settle();
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    ASSERT_TRUE(page->config());
    EXPECT_FALSE(page->config()->premiumRateEnabled());
    EXPECT_FALSE(find("privacy.rate.other"));
    EXPECT_FALSE(find("privacy.apply"));
    shot("premium-off");

    // The defaults differ by category: contacts stay free, followers pay 0.03 and others 0.1.
    // Since two of them are above 0, the page counts the premium rate as on.
    page->setPremiumRate(true);
    settle();
    EXPECT_DOUBLE_EQ(price("contacts"), 0);
    EXPECT_DOUBLE_EQ(price("followers"), 0.03);
    EXPECT_DOUBLE_EQ(price("other"), 0.1);
    ASSERT_TRUE(find("privacy.apply"));
    typeRate("contacts", "5");
    EXPECT_DOUBLE_EQ(price("contacts"), 0.05);
    typeRate("followers", "250");
    EXPECT_DOUBLE_EQ(price("followers"), 1); // the cap
    shot("premium-on");
    // Off and on again: the defaults, not the typed rates.
    page->setPremiumRate(false);
    page->setPremiumRate(true);
    settle();
    EXPECT_DOUBLE_EQ(price("followers"), 0.03);
    EXPECT_DOUBLE_EQ(price("contacts"), 0);

    page->apply();
    settle();
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(http().sent[1]->request.method, "PUT");
    const auto body = TallikRest::Json::parse(http().sent[1]->request.body.toStdString());
    // Without this flag the loop would pass silently if the body had no rule for "other", as its
    // check would then never run.
    bool sawOther = false;
    for (const auto& rule : body["access_control_lists"])
        if (rule["category"] == "other") {
            sawOther = true;
            // The request carries the price as a JSON number, which get<double> needs, while the
            // answers give prices as texts.
            EXPECT_DOUBLE_EQ(rule["call_price"].get<double>(), 0.1);
        }
    EXPECT_TRUE(sawOther) << body.dump();
    // The service answers its prices as texts.
    http().sent[1]->answer(200, R"({"retcode":0,"access_control_lists":[
        {"id":1,"category":"contacts","call_price":"0"},{"id":2,"category":"followers","call_price":"0.03"},
        {"id":3,"category":"other","call_price":"0.1"}],"join_policy":"open"})");
    settle();
    // Only the page below is left: the accepted store closed the toll page without a question.
    EXPECT_EQ(area->pages().size(), 1u);
}

TEST_F(PremiumTollTests, ARateFieldKeepsWhatIsTypedInItAndTheLastZeroRateTurnsTheSwitchOff)
{
    http().sent[0]->answer(200, kZero);
    settle();
    page->setPremiumRate(true);
    settle();
    auto* field = find<QWidget>("privacy.rate.other");
    ASSERT_TRUE(field);
    auto* edit = field->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "0.1");
    edit->setFocus();
    // Puts the cursor after "0.1" without selecting, so that the digits are appended instead of
    // replacing the text.
    edit->end(false);
    // Each typed digit changes the price; the field that took it stays, with its focus. (A field
    // made again from the price after each digit would leave this one behind.)
    for (const char* digit : {"5", "0"}) {
        // Looked up anew for each digit, so that the typing would reach a replacement field too;
        // the comparison with the first field after the loop then tells whether it was replaced.
        auto* now = find<QWidget>("privacy.rate.other");
        ASSERT_TRUE(now);
        QTest::keyClicks(now->findChild<QLineEdit*>(), digit);
        settle();
    }
    EXPECT_EQ(find<QWidget>("privacy.rate.other"), field);
    // Asks the window for its focus widget because hasFocus() would also need the window to be the
    // active one.
    EXPECT_EQ(edit->window()->focusWidget(), edit);
    EXPECT_EQ(edit->text(), "1"); // 0.15, then 1.50 capped at one dollar
    EXPECT_DOUBLE_EQ(price("other"), 1);
    ASSERT_TRUE(find("privacy.apply")); // the title bar follows the change
    shot("premium-typed");

    // Every rate at 0: premium rate is off, the switch follows and the fields go.
    for (const char* category : {"followers", "other"}) {
        auto* rate = find<QWidget>(QString("privacy.rate.") + category);
        ASSERT_TRUE(rate);
        auto* input = rate->findChild<QLineEdit*>();
        input->selectAll();
        // Deletes the whole selected text; an empty field counts as a rate of 0.
        QTest::keyClick(input, Qt::Key_Backspace);
        settle();
    }
    EXPECT_FALSE(page->config()->premiumRateEnabled());
    EXPECT_FALSE(find("privacy.rate.other"));
}

// The switch is drawn in place: it stays under the pointer and slides, and the rates come and go
// under it; switched off and on again, the fields come back with the default rates.
TEST_F(PremiumTollTests, TheSwitchStaysWhenPressedAndTheRatesComeAndGoUnderIt)
{
    askTopFirst = true; // as the tabs' areas do: the page brings itself up to date
    http().sent[0]->answer(200, kZero);
    settle();
    // A QPointer turns null when its widget is destroyed, so the later checks of toggle and intro
    // prove that the very same widgets outlived each redraw.
    QPointer<Tallik::Widgets::TallikSwitch> toggle = find<Tallik::Widgets::TallikSwitch>("privacy.premium.toggle");
    ASSERT_TRUE(toggle);
    QPointer<QWidget> intro = find("privacy.premium");
    ASSERT_TRUE(intro);

    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    settle();
    EXPECT_TRUE(page->config()->premiumRateEnabled());
    ASSERT_TRUE(toggle) << "the pressed switch stays";
    // The old switch being alive is not enough: the page must also still find that one under the
    // name, not a second one made beside it.
    EXPECT_EQ(find<Tallik::Widgets::TallikSwitch>("privacy.premium.toggle"), toggle.data());
    EXPECT_TRUE(toggle->value());
    EXPECT_TRUE(intro) << "the page's body stays";
    auto* other = find<QWidget>("privacy.rate.other");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->findChild<QLineEdit*>()->text(), "0.1");
    EXPECT_TRUE(find("privacy.apply"));
    shot("premium-switched-on");

    // Moves the rate away from its default first; otherwise the 0.1 expected at the end could just
    // as well be a value kept from before.
    typeRate("other", "5");
    EXPECT_DOUBLE_EQ(price("other"), 0.05);
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    settle();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->value());
    EXPECT_FALSE(find("privacy.rate.other"));
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    settle();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->value());
    ASSERT_TRUE(find("privacy.rate.other"));
    EXPECT_EQ(find<QWidget>("privacy.rate.other")->findChild<QLineEdit*>()->text(), "0.1") << "the default again";
}

TEST_F(PremiumTollTests, ARefusedStoreKeepsTheEditsAndBackAsksBeforeDroppingThem)
{
    http().sent[0]->answer(200, kZero);
    settle();
    page->setPremiumRate(true);
    page->apply();
    settle();
    // The store is the second request. Its failure must leave the page open, with the edits in the
    // config and still counted as changes.
    http().sent[1]->answer(500, "{}");
    settle();
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()));
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Error");
    EXPECT_EQ(area->pages().size(), 2u);
    EXPECT_TRUE(page->config()->premiumRateEnabled());
    EXPECT_TRUE(page->changed());

    page->onBack();
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title.toStdString(), "Changes will be lost");
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->text.toStdString(), "Do you want to exit premium toll page?");
    // Declining keeps the page, and the next Back has to ask afresh; only the accepted question
    // closes it.
    TallikConfirmDialog::answer(ctx(), false);
    settle();
    EXPECT_EQ(area->pages().size(), 2u);
    page->onBack();
    TallikConfirmDialog::answer(ctx(), true);
    settle();
    EXPECT_EQ(area->pages().size(), 1u);
}

TEST_F(PremiumTollTests, AFailedLoadLeavesThePageWaitingAndBackAsks)
{
    http().sent[0]->answer(500, "{}");
    settle();
    // The progress dialog goes on a failure too, while the waiting content stays because there are
    // no rates to show.
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    EXPECT_TRUE(find("privacy.waiting"));
    // Nothing was edited, as no rates arrived, yet Back still puts the question.
    page->onBack();
    EXPECT_TRUE(TallikConfirmDialog::pending(ctx()));
}

TEST_F(PremiumTollTests, ARefusedStoreKeepsTheRateFieldWithItsTextAndCursor)
{
    http().sent[0]->answer(200, kZero);
    settle();
    page->setPremiumRate(true);
    settle();
    typeRate("contacts", "5");
    QPointer<QWidget> field = find<QWidget>("privacy.rate.contacts");
    ASSERT_TRUE(field);
    QPointer<QLineEdit> edit = field->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    edit->setFocus();
    // Position 1 stands inside "0.05". Setting a line edit's text moves its cursor to the end, so
    // a rewrite with the same text would show up here as position 4.
    edit->setCursorPosition(1);
    page->apply();
    settle();
    http().sent[1]->answer(500, "{}");
    settle();
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()));
    EXPECT_EQ(find<QWidget>("privacy.rate.contacts"), field.data()) << "the field the edits are in stays";
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "0.05");
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_TRUE(find("privacy.apply")) << "the title bar still offers to store the edits";
    shot("premium-refused");
}
