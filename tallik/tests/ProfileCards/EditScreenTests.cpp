/*
 * Drives the screens that edit, pick and view profile cards, with real widgets on a page stack, a
 * scripted transport and a manual clock. An edit screen is pushed with a callback that collects
 * its outcome, changed through its own methods or by mouse, and then judged by its buttons and by
 * that outcome. Many widgets are replaced through deferred deletion, so tests that care whether a
 * widget survives hold it in a QPointer and flush the pending deletions before looking. Contacts
 * come from the fixture's rows, addressed by their index.
 */
#include "Contacts/ContactsFixture.h"
#include "ProfileCards/CaptionProbe.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/ProfileCards/UserGeneratedContentItems.h"
#include "Tallik/ProfileCards/UserGeneratedContentViewScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentViews.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/ProfileCards/UserGeneratedContentContactsEditScreen.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "Tallik/ProfileCards/UserGeneratedContentContactsPickerScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentMemoEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentMyPhoneNumbersEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentPayMeEditScreen.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QFontMetrics>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <deque>

using namespace Tallik::ProfileCards;
using A = UserGeneratedContentAlignment;
using Outcome = UserGeneratedContentEditScreen::Outcome;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

// Sets up the API address, the ids for vCard files and a view context bound to the page stack.
// Screens opened through open() all report into the one list of outcomes.
class CardScreens : public Contacts::ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        // Static because the faked function hands out a pointer into it.
        static const std::string api = "https://api.test/v4/";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
        // vCard files are named by a fresh id each, apart from other test programs' in the same folder.
        TKD_FAKE_ON(tkd_genUUID, [this](void*) {
            uuids.push_back("ugc-screen-" + std::to_string(uuids.size()) + "-" +
                            std::to_string(QCoreApplication::applicationPid()));
            return tkd_EString{uuids.back().data(), int32_t(uuids.back().size()), 0};
        });
        context = std::make_shared<UGCPageViewContext>(ctx(), &stack());
    }
    // A deque and not a vector: the faked function returns pointers into these strings, and adding
    // at the end of a deque does not move the earlier ones.
    std::deque<std::string> uuids;
    // Pushes screen and keeps its outcome.
    template <class S, class... Args>
    std::shared_ptr<S> open(Args&&... args)
    {
        // The callback is passed after the caller's arguments, so a screen opened this way has to
        // take its callback last.
        auto s =
            std::make_shared<S>(std::forward<Args>(args)..., [this](Outcome o) { outcomes.push_back(std::move(o)); });
        stack().pushPage(s);
        settle();
        return s;
    }
    // Delete shown, Save shown, Save enabled.
    static std::string buttons(UserGeneratedContentEditScreen& s)
    {
        // "none" stands for a hidden button row as well as for a missing frame. The lower-case
        // "save(off)" is a Save button that is shown but disabled, so a single string compare
        // covers all three facts.
        auto* f = s.frame();
        if (!f || !f->buttonRowShown()) return "none";
        return std::string(f->deleteButton() ? "Delete " : "") + (f->saveButton()->isEnabled() ? "Save" : "save(off)");
    }
    static TKD::Zaz::ZazPhoneNumberInfo number(const char* e164)
    {
        TKD::Zaz::ZazPhoneNumberInfo n;
        n.e164 = e164;
        n.display = QString("+") + e164;
        return n;
    }

    // Widgets shown now (replaced ones wait for their deletion hidden).
    int visible(const char* name)
    {
        int n = 0;
        for (QWidget* w : area().findChildren<QWidget*>(name))
            if (w->isVisibleTo(&area())) ++n;
        return n;
    }

    // Opens the picker over rows with a limit of 2; holder is its list of rows.
    std::shared_ptr<UserGeneratedContentContactsPickerScreen> openPicker(QWidget*& holder)
    {
        // What is picked is thrown away; these tests look only at the picker itself. The holder
        // stays null if the rows are not found, so callers check it.
        UserGeneratedContentContactsPickerScreen::push(context, 2, [](auto) {});
        settle();
        holder = area().findChild<QWidget*>("ugcPickerRows");
        return std::dynamic_pointer_cast<UserGeneratedContentContactsPickerScreen>(stack().currentPage());
    }

    std::shared_ptr<UGCPageViewContext> context;
    // In the order the screens closed, across all screens of a test. Each outcome has two levels:
    // an empty outer one means nothing was decided, an empty inner one means the card was deleted,
    // and a full one holds the saved card.
    std::vector<Outcome> outcomes;
};

} // namespace

TEST_F(CardScreens, TheFrameShowsDeleteAndSaveByTheCardAndTheSaveCondition)
{
    // A new card with no text has nothing to delete and nothing worth saving, so the whole button
    // row stays hidden.
    auto fresh = open<UserGeneratedContentMemoEditScreen>(ctx(), UserGeneratedContent::memo(A::halfWidth, {}), true);
    EXPECT_EQ(buttons(*fresh), "none");
    fresh->setTexts("", "Plumber");
    EXPECT_EQ(buttons(*fresh), "Save");
    fresh->escape();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0]) << "Escape decides nothing, even with changes";
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));

    auto card = UserGeneratedContent::memo(A::halfWidth, {"", "Plumber"});
    auto edit = open<UserGeneratedContentMemoEditScreen>(ctx(), card, false);
    // An existing card can be deleted at any time, so its row is shown from the start, with Save
    // disabled until something differs.
    EXPECT_EQ(buttons(*edit), "Delete save(off)");
    edit->setTexts("", "Plumber!");
    EXPECT_EQ(buttons(*edit), "Delete Save");
    edit->setTexts("", "Plumber");
    EXPECT_EQ(buttons(*edit), "Delete save(off)") << "the same text again";
    edit->onBack();
    ASSERT_EQ(outcomes.size(), 2u) << "back without changes closes at once";
    EXPECT_FALSE(outcomes[1]);

    edit = open<UserGeneratedContentMemoEditScreen>(ctx(), card, false);
    // An empty memo differs from the stored one but cannot be saved. Asking whether to save it
    // would make no sense, so going back closes the screen at once.
    edit->setTexts("", "");
    edit->onBack();
    EXPECT_EQ(outcomes.size(), 3u) << "an invalid change is not asked about";

    edit = open<UserGeneratedContentMemoEditScreen>(ctx(), card, false);
    // A change that is also valid is the one case in which going back asks first. The screen
    // reports nothing until the question is answered.
    edit->setTexts("Who", "Plumber");
    edit->onBack();
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "You have unsaved changes");
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->text, "Do you want to save it?");
    // Yes saves as the Save button would: the outcome is a card with the new caption and the
    // alignment of the old one.
    TallikConfirmDialog::answer(ctx(), true);
    ASSERT_EQ(outcomes.size(), 4u);
    ASSERT_TRUE(outcomes[3] && *outcomes[3]);
    EXPECT_EQ((**outcomes[3])->memoValue().caption, "Who");
    EXPECT_EQ((**outcomes[3])->alignment(), A::halfWidth);

    edit = open<UserGeneratedContentMemoEditScreen>(ctx(), card, false);
    edit->remove();
    ASSERT_EQ(outcomes.size(), 5u);
    ASSERT_TRUE(outcomes[4]);
    EXPECT_FALSE(*outcomes[4]) << "delete is the empty holder";
}

TEST_F(CardScreens, PayMeSavesOnlyAValidChangedAmount)
{
    using TKL::Payment::PaymentData;
    UserGeneratedContentPayMeValue v;
    v.fixed = true;
    v.fixedAmount = 500;
    v.label = "Lunch";
    auto s =
        open<UserGeneratedContentPayMeEditScreen>(ctx(), UserGeneratedContent::payMe(A::fullWidth, v, nullptr), false);
    // Save needs an amount that is both valid and different from the opened one. A fixed amount is
    // valid from 100 to 10000 inclusive, hence the pairs 99 and 100, 10000 and 10001. The opened
    // 500 is valid but unchanged, and a variable amount needs its maximum, the fourth value.
    struct Case {
        const char* name;
        PaymentData data;
        bool save;
    } cases[] = {
        {"99", {PaymentData::kFixed, 99, {}, {}, {}}, false},
        {"100", {PaymentData::kFixed, 100, {}, {}, {}}, true},
        {"10000", {PaymentData::kFixed, 10000, {}, {}, {}}, true},
        {"10001", {PaymentData::kFixed, 10001, {}, {}, {}}, false},
        {"empty", {PaymentData::kFixed, {}, {}, {}, {}}, false},
        {"as opened", {PaymentData::kFixed, 500, {}, {}, {}}, false},
        {"variable without a maximum", {PaymentData::kVariable, {}, 500, {}, 700}, false},
        {"variable", {PaymentData::kVariable, 500, 500, 9000, 700}, true},
    };
    // One screen serves all cases; each call replaces the whole payment data, so no case builds on
    // the one before.
    for (const Case& c : cases) {
        s->setPaymentData(c.data);
        EXPECT_EQ(s->saveCondition(), c.save) << c.name;
    }
    // Puts the amount back to the opened 500, so that the description is the only difference left
    // to make the card savable.
    s->setPaymentData({PaymentData::kFixed, 500, {}, {}, {}});
    s->setTexts("Lunch", "For the team");
    EXPECT_TRUE(s->saveCondition()) << "the description changed";
    s->setPaymentData({PaymentData::kVariable, 500, 500, 9000, 700});
    s->_onSaveAction();
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0] && *outcomes[0]);
    const auto& saved = (**outcomes[0])->payMeValue();
    EXPECT_EQ(saved.fixed, false);
    EXPECT_EQ(saved.fixedAmount, 500) << "kept whatever the kind";
    EXPECT_EQ(saved.variableMax, 9000);
    EXPECT_EQ(saved.description, "For the team");

    // A new card without values opens variable; the configurator's defaults make it savable.
    auto fresh =
        open<UserGeneratedContentPayMeEditScreen>(ctx(), UserGeneratedContent::payMe(A::halfWidth, {}, nullptr), true);
    EXPECT_EQ(fresh->paymentData().type, PaymentData::kVariable);
    EXPECT_FALSE(fresh->saveCondition());
    // The defaults arrive through scheduled work and not while the page is being built. Advancing
    // by 0 runs what is already due without moving time, and the loop gives up after three turns
    // so that a missing default fails the check below instead of hanging.
    for (int i = 0; i < 3 && !fresh->saveCondition(); ++i) {
        clock().advance(0);
        settle();
    }
    EXPECT_TRUE(fresh->saveCondition());
    grabArea("ugc-payme-edit");
}

TEST_F(CardScreens, MyNumbersCountTheCardsNumbersAndKeepOnlyTheOwnersOnes)
{
    TKD::Zaz::ZazContact::SyntheticFields fields;
    fields.userId = 7;
    TKD::Zaz::ZazContactInfo info;
    info.userId = 7;
    info.phoneNumbers = {number("15550100"), number("15550111"), number("15550122")};
    fields.userInfo = info;
    auto owner = TKD::Zaz::ZazContact::synthetic(ctx(), fields);
    // The card holds the first two numbers and one the owner no longer has.
    auto card =
        UserGeneratedContent::myPhoneNumbers(A::halfWidth, {number("15550100"), number("15550111"), number("15550999")},
                                             owner);
    auto s = open<UserGeneratedContentMyPhoneNumbersEditScreen>(ctx(), card, false);
    EXPECT_EQ(stack().currentPage()->title(), "Number");
    EXPECT_EQ(visible("ugcNumberRow"), 3) << "the owner's numbers only";
    EXPECT_EQ(buttons(*s), "Delete save(off)");
    // The two numbers are switched off in one order and on again in the other. The choice is kept
    // as a set, so it ends up equal to the opened one and Save is off again.
    s->_onToggleNumber("15550111");
    s->_onToggleNumber("15550100");
    EXPECT_TRUE(s->saveCondition());
    s->_onToggleNumber("15550100");
    s->_onToggleNumber("15550111");
    EXPECT_FALSE(s->saveCondition()) << "the same numbers in another order of taps";
    grabArea("ugc-numbers-edit");
    s->_onToggleNumber("15550122");
    s->_onSaveAction();
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0] && *outcomes[0]);
    std::vector<QString> kept;
    for (const auto& n : (**outcomes[0])->phoneNumbers()) kept.push_back(n.e164);
    // The number ending in 999 is gone because the owner no longer has it, and the order is that
    // of the owner's list, whatever the order of taps.
    EXPECT_EQ(kept, (std::vector<QString>{"15550100", "15550111", "15550122"})) << "in the owner's order";

    auto fresh = open<UserGeneratedContentMyPhoneNumbersEditScreen>(
        ctx(), UserGeneratedContent::myPhoneNumbers(A::fullWidth, {number("15550100")}, owner), true);
    EXPECT_EQ(buttons(*fresh), "Save") << "a new card with its first number can be saved at once";
    // Without its only number the new card has nothing to save, and a new card offers no Delete,
    // so the row disappears.
    fresh->_onToggleNumber("15550100");
    EXPECT_EQ(buttons(*fresh), "none");
}

// A tap on a number slides that row's switch where it stands: the rows, with their live
// subtitles, stay.
TEST_F(CardScreens, AMyNumbersTapSlidesTheRowsSwitchInPlace)
{
    using Tallik::Widgets::TallikSwitch;
    TKD::Zaz::ZazContact::SyntheticFields fields;
    fields.userId = 7;
    TKD::Zaz::ZazContactInfo info;
    info.userId = 7;
    info.phoneNumbers = {number("15550100"), number("15550111")};
    fields.userInfo = info;
    auto owner = TKD::Zaz::ZazContact::synthetic(ctx(), fields);
    auto s = open<UserGeneratedContentMyPhoneNumbersEditScreen>(
        ctx(), UserGeneratedContent::myPhoneNumbers(A::halfWidth, {number("15550100")}, owner), false);
    const QList<QWidget*> shownRows = area().findChildren<QWidget*>("ugcNumberRow");
    ASSERT_EQ(shownRows.size(), 2);
    // The second row belongs to 15550111, the number that is not on the card, so its switch starts
    // off.
    QPointer<QWidget> row = shownRows.at(1);
    QPointer<TallikSwitch> knob = Tallik::Widgets::childOf<TallikSwitch>(row.data());
    ASSERT_TRUE(knob);
    EXPECT_FALSE(knob->value());
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    settle();
    // A replaced widget would still be alive until its deferred deletion runs. Forcing that now
    // makes the QPointer checks below mean something: had the row been rebuilt, row and knob would
    // be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row) << "the tapped row stays";
    ASSERT_TRUE(knob) << "its switch stays and slides";
    EXPECT_TRUE(knob->value());
    EXPECT_EQ(s->selectedNumbers(), (std::set<QString>{"15550100", "15550111"}));
    EXPECT_EQ(buttons(*s), "Delete Save");
    EXPECT_EQ(visible("ugcNumberRow"), 2);
    // Off again through the method and not the mouse. The same switch follows, and the choice
    // equals the stored card once more.
    s->_onToggleNumber("15550111");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(knob);
    EXPECT_FALSE(knob->value());
    EXPECT_EQ(buttons(*s), "Delete save(off)");
    grabArea("ugc-numbers-edit-toggled-in-place");
}

TEST_F(CardScreens, ThePickerCountsAPersonOnceAndDropsTheEarliestAtItsLimit)
{
    rows.reserve(4);
    rows.push_back({.name = "Anna", .uid = 41, .abId = 5});
    rows.push_back({.name = "Anna (work)", .uid = 0, .numbers = 1, .number = "+1 555 0100", .abId = 5});
    rows.push_back({.name = "Bob", .uid = 42});
    rows.push_back({.name = "Carl", .uid = 43});
    // Two levels again: the outer optional tells whether the callback ran at all, the inner value
    // whether anything was picked.
    std::optional<UserGeneratedContentContactsPickerScreen::Outcome> picked;
    UserGeneratedContentContactsPickerScreen::push(context, 2, [&](auto o) { picked = std::move(o); });
    settle();
    auto picker = std::dynamic_pointer_cast<UserGeneratedContentContactsPickerScreen>(stack().currentPage());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "Contacts");
    EXPECT_EQ(visible("ugcAddContacts"), 0);
    QStringList letters;
    // Replaced labels can still be children of the area while they wait for deletion, so only the
    // visible ones are counted. "Anna (work)" shares its letter with the row above and shows an
    // empty one.
    for (QLabel* l : area().findChildren<QLabel*>("abcLetter"))
        if (l->isVisibleTo(&area())) letters << l->text();
    EXPECT_EQ(letters, QStringList({"A", "", "B", "C"})) << "the first row of each letter shows it";
    auto anna = contactOf(0), annaWork = contactOf(1), bob = contactOf(2), carl = contactOf(3);
    picker->toggle(anna);
    // Only the first Anna was tapped. The second has no user id but the same address-book id 5,
    // which is enough to count as the same person.
    EXPECT_TRUE(picker->isSelected(*annaWork)) << "the same address-book id";
    picker->toggle(bob);
    // Carl would be the third with a limit of 2, so the person chosen first, Anna, is dropped and
    // Bob and Carl remain in the order they were tapped.
    picker->toggle(carl);
    ASSERT_EQ(picker->selectedContacts().size(), 2u);
    EXPECT_EQ(picker->selectedContacts()[0], bob) << "the earliest went";
    settle();
    EXPECT_EQ(visible("ugcPickedChip"), 2);
    grabArea("ugc-contacts-picker");
    picker->toggle(bob);
    picker->toggle(carl);
    settle();
    EXPECT_EQ(visible("ugcAddContacts"), 0) << "the last chip removed";
    picker->toggle(anna);
    picker->toggle(bob);
    picker->addContacts();
    ASSERT_TRUE(picked && *picked);
    // The result keeps the order of the taps.
    EXPECT_EQ(**picked, (UserGeneratedContentContactsPickerScreen::Picked{anna, bob}));

    picked.reset();
    UserGeneratedContentContactsPickerScreen::push(context, 2, [&](auto o) { picked = std::move(o); });
    stack().currentPage()->onBack();
    ASSERT_TRUE(picked);
    EXPECT_FALSE(*picked) << "back adds nothing";
    picked.reset();
    // Without a stack there is nowhere to push the page. The callback still runs, at once and with
    // an empty outcome, so a caller is not left waiting.
    UserGeneratedContentContactsPickerScreen::push(std::make_shared<UGCPageViewContext>(ctx(), nullptr), 2,
                                                   [&](auto o) { picked = std::move(o); });
    ASSERT_TRUE(picked);
    EXPECT_FALSE(*picked) << "no page stack";
}

// The choice is keyed by identity: whichever of two contact objects is chosen first, the other
// shows the same tick, and a tap on it acts on its own identity.
TEST_F(CardScreens, ThePickerKeysItsChoiceByIdentityTheSameEitherWay)
{
    // Both rows have user id 41, but only the second has an address-book id as well, so the two
    // objects overlap without being identified in the same way.
    rows.reserve(2);
    rows.push_back({.name = "Anna", .uid = 41});
    rows.push_back({.name = "Anna (book)", .uid = 41, .abId = 5});
    auto open = [&] {
        // A limit of 3 leaves room for both objects, so a missing entry cannot be blamed on the
        // limit.
        UserGeneratedContentContactsPickerScreen::push(context, 3, [](auto) {});
        settle();
        return std::dynamic_pointer_cast<UserGeneratedContentContactsPickerScreen>(stack().currentPage());
    };
    auto picker = open();
    ASSERT_TRUE(picker);
    auto byId = contactOf(0), byBook = contactOf(1);
    picker->toggle(byId);
    // Remembered and not checked here. What counts is that the opposite order further down gives
    // the same answer, whichever it is.
    const bool bookTicked = picker->isSelected(*byBook);
    picker->toggle(byBook);
    EXPECT_EQ(picker->selectedContacts(), (UserGeneratedContentContactsPickerScreen::Picked{byId, byBook}))
        << "a tap on the other object chose it, it did not drop the first";
    settle();
    grabArea("ugc-contacts-picker-identities");
    picker->toggle(byBook);
    EXPECT_EQ(picker->selectedContacts(), (UserGeneratedContentContactsPickerScreen::Picked{byId}))
        << "dropping one identity keeps the other";
    stack().currentPage()->onBack();

    picker = open();
    ASSERT_TRUE(picker);
    picker->toggle(byBook);
    EXPECT_EQ(picker->isSelected(*byId), bookTicked) << "the same tick whichever was chosen first";
    stack().currentPage()->onBack();
}

// A tap builds the picker's rows anew; the list stays where the user scrolled it.
TEST_F(CardScreens, APickerTapKeepsTheListWhereItWasScrolled)
{
    for (int i = 0; i < 60; ++i)
        rows.push_back({.name = QString("Person %1").arg(i, 2, 10, QChar('0')).toStdString(), .uid = uint64_t(100 + i)});
    QWidget* holder = nullptr;
    auto picker = openPicker(holder);
    ASSERT_TRUE(picker);
    ASSERT_NE(holder, nullptr);
    // QScrollArea puts its widget inside a viewport, so the scroll area is two parents up from the
    // rows.
    auto* scroll = qobject_cast<QScrollArea*>(holder->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    const int offset = 1500;
    // A scroll bar clamps its value to the maximum. With too short a list the offset would never
    // be reached, and the later comparison would fail for the wrong reason.
    ASSERT_GT(bar->maximum(), offset);
    bar->setValue(offset);
    picker->toggle(contactOf(35));
    settle();
    EXPECT_TRUE(picker->isSelected(*contactOf(35)));
    EXPECT_EQ(bar->value(), offset);
    grabArea("ugc-contacts-picker-scrolled-after-tap");
}

// A row held while the contacts filter updates keeps its widget, so the release still ticks the
// person; the update is drawn after the release. A short list's rows keep their own height.
TEST_F(CardScreens, APickerRowHeldWhileTheFilterUpdatesStillTicksItsPerson)
{
    rows.push_back({.name = "Anna", .uid = 41});
    rows.push_back({.name = "Bob", .uid = 42});
    QWidget* holder = nullptr;
    auto picker = openPicker(holder);
    ASSERT_TRUE(picker);
    ASSERT_NE(holder, nullptr);
    const QList<QWidget*> shownRows = holder->findChildren<QWidget*>("contactRow");
    ASSERT_EQ(shownRows.size(), 2);
    // A short list stands at the top, each row at its own height.
    EXPECT_EQ(shownRows.at(0)->height(), shownRows.at(0)->sizeHint().height());
    // The last row ends more than 100 pixels above the bottom of the holder, so spare height stays
    // empty and is not shared out among the rows.
    EXPECT_LT(shownRows.at(1)->geometry().bottom() + 100, holder->height());
    QPointer<QWidget> row = shownRows.at(1);
    const QPoint middle = row->rect().center();
    QTest::mousePress(row, Qt::LeftButton, {}, middle);
    // Calls the filter's update directly while the button is down, as if the contacts had changed
    // in the middle of a tap.
    picker->filter()->onListUpdated();
    settle();
    // If the update had rebuilt the list, the pressed row would be destroyed here and the release
    // would have no widget to go to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row) << "the held row stays";
    QTest::mouseRelease(row, Qt::LeftButton, {}, middle);
    settle();
    EXPECT_TRUE(picker->isSelected(*contactOf(1))) << "the release ticked Bob";
    // The postponed update waits for the clock; one millisecond lets it run. Bob's chip has to
    // survive that redraw.
    clock().advance(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(visible("ugcPickedChip"), 1);
    clock().advance(500); // the tick's animation
    settle();
    grabArea("ugc-contacts-picker-row-held-through-update");
}

// A filter update, or a tap on another person, keeps every row, chip and the "Add contacts" button
// that still shows the same, so a press or hover on one goes on.
TEST_F(CardScreens, APickerKeepsTheRowsChipsAndAddButtonThatShowTheSame)
{
    rows.push_back({.name = "Anna", .uid = 41});
    rows.push_back({.name = "Bob", .uid = 42});
    rows.push_back({.name = "Carl", .uid = 43});
    QWidget* holder = nullptr;
    auto picker = openPicker(holder);
    ASSERT_TRUE(picker);
    ASSERT_NE(holder, nullptr);
    auto anna = contactOf(0), carlContact = contactOf(2);
    // Anna is ticked first because the chip and the "Add contacts" button exist only while
    // somebody is chosen.
    picker->toggle(anna);
    settle();
    // Clears away the rows replaced by Anna's tick, so that the search below finds the three
    // current rows and no leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QWidget*> made = holder->findChildren<QWidget*>("contactRow");
    ASSERT_EQ(made.size(), 3);
    QPointer<QWidget> bob, carl;
    for (QWidget* r : made) {
        // Rows are recognised by their title, so the test does not depend on the order in which
        // the children are found.
        auto* title = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(r, "rowTitle");
        if (title && title->text() == "Bob") bob = r;
        if (title && title->text() == "Carl") carl = r;
    }
    ASSERT_TRUE(bob && carl);
    QPointer<QWidget> chip = area().findChild<QWidget*>("ugcPickedChip");
    QPointer<QWidget> add = area().findChild<QWidget*>("ugcAddContacts");
    ASSERT_TRUE(chip && add);

    // Nothing about the contacts has changed, so the update has no reason to replace a single
    // widget.
    picker->filter()->onListUpdated();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bob && carl) << "the rows stay through the update";
    EXPECT_TRUE(chip) << "the chip stays";
    EXPECT_TRUE(add) << "Add contacts stays";

    // Only Carl's row looks different afterwards. His old widget is replaced by one with a tick,
    // while Bob's row and the button are kept as they are.
    picker->toggle(carlContact);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bob) << "a row that shows the same stays";
    EXPECT_FALSE(carl) << "the ticked row is drawn with its tick";
    EXPECT_TRUE(add);
    EXPECT_EQ(visible("ugcPickedChip"), 2);
    EXPECT_EQ(visible("contactRow"), 3);
    EXPECT_EQ(picker->selectedContacts(), (UserGeneratedContentContactsPickerScreen::Picked{anna, carlContact}));
    clock().advance(500); // the tick's animation
    grabArea("ugc-contacts-picker-kept-rows");
}

TEST_F(CardScreens, TheContactsCardKeepsUsersByReferenceAndOffersTenPlaces)
{
    rows.reserve(2);
    rows.push_back({.name = "Anna", .uid = 41});
    rows.push_back({.name = "Plumber", .uid = 0, .numbers = 1, .number = "+1 555 0100", .abId = 9});
    UserGeneratedContentContactsValue v;
    // Nine entries leave one free place of ten. The same contact may fill them all: the card does
    // not merge repeated entries.
    for (int i = 0; i < 9; ++i) v.contacts.push_back({contactOf(0)});
    auto card = UserGeneratedContent::contacts(A::fullWidth, v);
    auto s = open<UserGeneratedContentContactsEditScreen>(context, card, false);
    EXPECT_EQ(buttons(*s), "Delete save(off)");
    EXPECT_EQ(visible("ugcAddContact"), 1);
    s->_addContact();
    settle();
    auto picker = std::dynamic_pointer_cast<UserGeneratedContentContactsPickerScreen>(stack().currentPage());
    ASSERT_TRUE(picker);
    // Ten places less the nine taken. The picker receives what is left on the card and not the
    // full ten.
    EXPECT_EQ(picker->limit(), 1);
    picker->toggle(contactOf(1));
    picker->addContacts();
    settle();
    ASSERT_EQ(s->contacts().size(), 10u);
    EXPECT_TRUE(s->contacts()[9].pendingVcf) << "an address-book contact waits for its upload";
    EXPECT_EQ(visible("ugcAddContact"), 0) << "ten on the card";
    EXPECT_EQ(buttons(*s), "Delete Save");
    grabArea("ugc-contacts-edit");
    // Takes out the entry just added. The list equals the stored one again, so Save goes off and
    // the button for adding comes back.
    s->_removeContact(9);
    settle();
    EXPECT_EQ(visible("ugcAddContact"), 1);
    EXPECT_EQ(buttons(*s), "Delete save(off)") << "the card's entries again";

    // Anna has a user id, so she can be stored as a reference. Plumber has only an address-book
    // entry and needs a vCard uploaded before the card can be saved.
    s->appendPicked({contactOf(0)});
    EXPECT_FALSE(s->contacts()[9].pendingVcf) << "a service user is kept by reference";

    // A new card whose only contact fails to upload stays open; a second save stores it.
    s->escape();
    // Closing the first screen added an outcome of its own; without clearing, the counts below
    // would be off by one.
    outcomes.clear();
    auto fresh =
        open<UserGeneratedContentContactsEditScreen>(context, UserGeneratedContent::contacts(A::halfWidth, {}), true);
    fresh->appendPicked({contactOf(1)});
    settle();
    // Saving starts with the upload of the pending vCard. The screen is busy and reports no
    // outcome until the upload has ended.
    fresh->_onSaveAction();
    EXPECT_TRUE(fresh->busy());
    ASSERT_TRUE(fresh->frame());
    EXPECT_FALSE(fresh->frame()->saveButton()->isEnabled()) << "no second save while uploading";
    ASSERT_FALSE(http().sent.empty());
    http().sent.back()->refuse();
    EXPECT_FALSE(fresh->busy());
    EXPECT_TRUE(outcomes.empty()) << "every upload failed: the screen stays";
    ASSERT_TRUE(fresh->frame());
    EXPECT_TRUE(fresh->frame()->saveButton()->isEnabled());
    // The refused contact was kept on the screen, so saving again starts a new upload without
    // picking it a second time.
    fresh->_onSaveAction();
    http().sent.back()->answer(200, R"({"retcode":0,"file":{"id":"c1","url":"https://files.test/c1"}})");
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0] && *outcomes[0]);
    const auto& saved = (**outcomes[0])->contactsValue().contacts;
    ASSERT_EQ(saved.size(), 1u);
    // The saved entry now points to the uploaded file by the id from the answer.
    ASSERT_TRUE(saved[0].vcfFile);
    EXPECT_EQ(saved[0].vcfFile->id, "c1");
    EXPECT_EQ((**outcomes[0])->alignment(), A::halfWidth);
}

TEST_F(CardScreens, ATappedContactOpensItsCardAndAVCardFromAnUnsafeAddressNothing)
{
    rows = {{.name = "Anna", .uid = 41}};
    std::vector<UserGeneratedContentContactEntry> entries(2);
    entries[0].contact = contactOf(0);
    // An entry with only a vCard file, whose address is a local file and not a web address. A tap
    // on it has to do nothing.
    entries[1].vcfFile = UserGeneratedContentStorageFile{"v1", "file:///etc/passwd", "", 0};
    const size_t before = stack().pages().size();
    UserGeneratedContentItems::defaultOnTap(1, entries, context);
    // The progress dialog would appear only after this delay, so its absence proves something only
    // once the time has passed.
    clock().advance(UserGeneratedContentItems::kVcfProgressDelayMs);
    EXPECT_EQ(stack().pages().size(), before);
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    // The counterpart: the same call for the entry with a contact does open a page, so the quiet
    // result above comes from the address and not from the setup.
    UserGeneratedContentItems::defaultOnTap(0, entries, context);
    settle();
    EXPECT_EQ(stack().pages().size(), before + 1) << "the contact's card";
}

TEST_F(CardScreens, AHalfWidthLinksCardThatOverflowsOpensTheFullListOnShowMore)
{
    UserGeneratedContentLinksValue v;
    v.caption = "Shops";
    for (int i = 0; i < 6; ++i) v.links.push_back("shop" + QString::number(i) + ".example.com");
    auto card = UserGeneratedContent::links(A::halfWidth, v);
    UserGeneratedContentViews::Params p;
    p.width = 220;
    p.context = context;
    // Owned by the test and destroyed at its end, together with the view, which becomes its child
    // below.
    auto host = std::make_unique<QWidget>(root());
    QWidget* view = UserGeneratedContentViews::build(ctx(), *card, p);
    view->setParent(host.get());
    view->setGeometry(0, 0, 220, 220);
    host->show();
    auto* list = host->findChild<QWidget*>("ugcClippedRows");
    ASSERT_NE(list, nullptr);
    int whole = 0;
    // A row counts when its last pixel line lies inside the list. The height left for rows works
    // out at 176, and 176 / 36 is 4.9, so four fit whole, the fifth is cut and the sixth is out of
    // sight.
    for (QWidget* w : list->findChildren<QWidget*>("ugcLinkItem")) whole += w->geometry().bottom() < list->height();
    EXPECT_EQ(whole, 4) << "(220 - 20 - 6 - 24 + 6) / 36 rows fit whole; the next is cut at the edge";
    QWidget* more = host->findChild<QWidget*>("ugcExpand");
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<UserGeneratedContentViewScreen>(stack().currentPage()));
    EXPECT_EQ(stack().currentPage()->title(), "Shops");
    EXPECT_EQ(visible("ugcLinkItem"), 6) << "every link in the large form";
    grabArea("ugc-links-view-screen");
}

TEST_F(CardScreens, TheContactsGridShowsTheCardsContactItemsWithoutATap)
{
    rows.reserve(1);
    rows.push_back({.name = "Anna", .uid = 41});
    UserGeneratedContentContactsValue v;
    v.contacts.push_back({contactOf(0)});
    UserGeneratedContentContactEntry shared;
    shared.vcfFile = UserGeneratedContentStorageFile{"v1", "file:///etc/passwd", "", 0};
    v.contacts.push_back(shared);
    auto s = open<UserGeneratedContentContactsEditScreen>(context, UserGeneratedContent::contacts(A::fullWidth, v),
                                                          false);
    // Two entries, two kinds of tile: a contact with a user id shows its picture, while the one
    // known only by its vCard stays in the loading state.
    EXPECT_EQ(visible("ugcContactTile"), 1) << "the user's picture tile";
    EXPECT_EQ(visible("ugcContactLoading"), 1) << "the vCard's loading box";
    QList<QWidget*> tiles;
    for (QWidget* w : area().findChildren<QWidget*>("ugcContact"))
        if (w->isVisibleTo(&area())) tiles.push_back(w);
    ASSERT_EQ(tiles.size(), 2);
    // Clicks Anna's tile. On a viewed card this kind of tap opens the contact, but on the edit
    // screen the tiles are only for arranging, so the edit screen has to remain the current page.
    clickOn(tiles[0]);
    settle();
    EXPECT_EQ(stack().currentPage(), s) << "a tap opens no contact card";
}

// Each kind that has a full list opens its own view screen; the others open none.
TEST_F(CardScreens, EachKindOpensItsOwnViewScreen)
{
    UserGeneratedContentDocumentsValue d;
    d.documentFiles = {{"d1", "https://files.test/d1.pdf", "d1.pdf"}};
    UserGeneratedContentLinksValue l;
    l.links = {"a.example.com"};
    UserGeneratedContentMemoValue m{"Notes", "Mon to Fri"};
    UserGeneratedContentPicturesValue p;
    p.pictureFiles = {{"p1", "https://files.test/p1.png"}};
    const auto docs = UserGeneratedContent::documents(A::halfWidth, d);
    const auto links = UserGeneratedContent::links(A::halfWidth, l);
    const auto memo = UserGeneratedContent::memo(A::halfWidth, m);
    ASSERT_TRUE(UserGeneratedContentViewScreen::push(context, docs));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<UserGeneratedContentDocumentsViewScreen>(stack().currentPage()));
    ASSERT_TRUE(UserGeneratedContentViewScreen::push(context, links));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<UserGeneratedContentLinksViewScreen>(stack().currentPage()));
    ASSERT_TRUE(UserGeneratedContentViewScreen::push(context, memo));
    settle();
    auto shown = std::dynamic_pointer_cast<UserGeneratedContentMemoViewScreen>(stack().currentPage());
    ASSERT_TRUE(shown);
    // The same card object and not a copy with equal texts.
    EXPECT_EQ(shown->content(), memo);
    const size_t before = stack().pages().size();
    // Pictures have no list screen. The push reports false and leaves the stack as it was, which a
    // caller can use to choose another way of showing them.
    EXPECT_FALSE(UserGeneratedContentViewScreen::push(context, UserGeneratedContent::pictures(A::halfWidth, p)));
    settle();
    EXPECT_EQ(stack().pages().size(), before);
}

// The memo view screen counts the lines as they are laid out at its width: long lines that wrap
// count for every line they take.
TEST_F(CardScreens, TheMemoViewScreenShowsAtMostTwoHundredLaidOutLines)
{
    UserGeneratedContentMemoValue v;
    v.caption = "Notes";
    const QString wide = QString("word ").repeated(40).trimmed(); // wraps at the page's width
    // Of the 150 lines, 75 are short and 75 are wide. If each wide one wraps into at least two,
    // that makes 225 laid-out lines or more, so the limit is passed although the memo has fewer
    // line breaks than that.
    for (int i = 0; i < 150; ++i) v.memo += (i % 2 ? wide : "line " + QString::number(i)) + "\n";
    ASSERT_TRUE(UserGeneratedContentViewScreen::push(context, UserGeneratedContent::memo(A::fullWidth, v)));
    settle();
    auto* memo = area().findChild<QLabel*>("ugcViewMemo");
    ASSERT_NE(memo, nullptr);
    const QStringList lines = memo->text().split('\n');
    EXPECT_EQ(lines.size(), UserGeneratedContentViewScreen::kMemoLines);
    // U+2026 is the ellipsis character; its place at the end of the last line shows that text was
    // cut off after it.
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
    // The same font as the text is needed for the measurement. A line wider than the content would
    // wrap once more in the label, and the page would then show more lines than were counted.
    const QFontMetrics fm(Tallik::Widgets::KitFont::regular(16));
    for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), Tallik::Utils::ViewPage::kContentWidth);
}

TEST_F(CardScreens, AViewScreensLongCaptionTitleIsCutToThreeLinesWithAnEllipsis)
{
    UserGeneratedContentMemoValue v;
    for (int i = 0; i < 12; ++i) v.caption += "Opening hours and prices ";
    // Twelve repeats of 25 characters make 300, cut here to 128: five whole repeats and the first
    // three letters of a sixth. That is still too long for three lines of the title.
    v.caption = v.caption.left(128);
    v.memo = "Mon to Fri";
    auto card = UserGeneratedContent::memo(A::fullWidth, v);
    ASSERT_TRUE(UserGeneratedContentViewScreen::push(context, card));
    settle();
    // The title is stored with its line breaks already in it, so splitting it gives the lines as
    // laid out.
    const QStringList lines = stack().currentPage()->title().split('\n');
    ASSERT_EQ(lines.size(), UserGeneratedContentCommonWidgets::kTitleLines);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
    const QFontMetrics fm(Tallik::Widgets::KitFont::bold(20));
    for (const QString& line : lines)
        EXPECT_LE(fm.horizontalAdvance(line), UserGeneratedContentCommonWidgets::kTitleWidth) << line.toStdString();
    EXPECT_EQ(UserGeneratedContentCommonWidgets::titleOf("Shops"), "Shops") << "a short caption stays whole";
    grabArea("ugc-memo-view-screen-long-title");
}

// A contact removed with its delete button redraws the contacts alone: the caption keeps the keys
// and the cursor.
TEST_F(CardScreens, ARemovedContactKeepsTheCaptionsFocusAndCursor)
{
    rows.reserve(1);
    rows.push_back({.name = "Anna", .uid = 41});
    UserGeneratedContentContactsValue v;
    v.caption = "Team";
    // Three entries fill one row of the grid's three columns, so removing one shows whether the
    // other two keep their column width.
    for (int i = 0; i < 3; ++i) v.contacts.push_back({contactOf(0)});
    auto s = open<UserGeneratedContentContactsEditScreen>(context, UserGeneratedContent::contacts(A::fullWidth, v),
                                                          false);
    // The helper focuses the caption with the cursor at 2, inside "Team", clicks the first delete
    // button and checks that the same field still has both.
    ProfileCardsSupport::deleteWhileTypingInTheCaption(area(), [this] { settle(); });
    EXPECT_EQ(s->contacts().size(), 2u);
    EXPECT_EQ(visible("ugcDeleteItem"), 2);
    // The caption was not edited, so Save is enabled by the removed contact alone.
    EXPECT_EQ(buttons(*s), "Delete Save");
    // The two left keep the first two of the three columns.
    std::vector<int> lefts;
    // The buttons have different parents, so their positions are mapped to the area before they
    // are compared.
    for (QWidget* w : ProfileCardsSupport::shownDeleteButtons(area())) lefts.push_back(w->mapTo(&area(), QPoint(0, 0)).x());
    ASSERT_EQ(lefts.size(), 2u);
    auto* grid = area().findChild<QWidget*>("ugcGrid");
    ASSERT_TRUE(grid);
    // With three columns the buttons stand about a third of the width apart. If the grid spread
    // two entries over the whole row, the distance would grow to about half.
    EXPECT_LT(std::abs(lefts[1] - lefts[0]), grid->width() / 2) << "a third of the grid apart, not half";
    grabArea("ugc-contacts-edit-removed");
}
