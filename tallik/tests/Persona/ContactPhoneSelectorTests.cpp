/*
 * Opens the dialog of ContactPhoneSelector::show for a made-up contact and checks both what it
 * shows and what it hands back. The tests find controls by object name, click them, and read
 * either the results collected from the callback or the selector model. Without a model the
 * callback gets the display string of the chosen number; with a model the choice lives there and
 * the callback gets nullopt. Tests of the lookup mode fill the lookups table before open(),
 * because the fixture reads it at the moment a number is asked for.
 */
#include "PersonaFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Widgets/Persona/ContactPhoneSelector.h"
#include "Tallik/Widgets/Text/LinesLabel.h"

#include <QLabel>
#include <QPointer>

#include <memory>

using namespace Tallik::Widgets;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazPhoneNumberInfo;

namespace {

// An empty e164 makes a number that cannot be looked up, such as "ext 5" below. The country is
// fixed because no test here depends on it.
ZazPhoneNumberInfo number(const QString& e164, const QString& display, uint32_t kind = 1)
{
    ZazPhoneNumberInfo n;
    n.e164 = e164;
    n.display = display;
    n.country = "US";
    n.kind = kind;
    return n;
}

class ContactPhoneSelectorTest : public PersonaFixture {
protected:
    std::shared_ptr<ZazContact> contact(const QString& name, std::vector<ZazPhoneNumberInfo> numbers)
    {
        TKD::Zaz::ZazContactInfo info;
        info.phoneNumbers = std::move(numbers);
        ZazContact::SyntheticFields f;
        f.displayName = name;
        f.abInfo = info;
        return ZazContact::synthetic(*ctx, f);
    }
    // Each call of the callback appends to results, so a size of 1 in a test proves that the
    // dialog answered exactly once. The turn lets scheduled work run before the test looks at the
    // dialog.
    ContactPhoneSelector* open(std::shared_ptr<ZazContact> c,
                               ContactPhoneSelector::Options o = ContactPhoneSelector::Options())
    {
        auto* d = ContactPhoneSelector::show(
            *ctx, std::move(c), [this](std::optional<QString> n) { results.push_back(n); }, o);
        turn();
        return d;
    }
    // Rows are named after the display string, so the numbers of one contact need different
    // displays. The result is null while the row is not shown.
    QWidget* row(ContactPhoneSelector* d, const QString& display) { return find(d, "numberRow_" + display); }
    // True for either state of the dot. A null row also gives false, so a test has to assert that
    // the row exists before it expects no dot.
    bool hasDot(QWidget* r) { return find(r, "dotSelected") || find(r, "dotDeselected"); }
    bool dotSelected(ContactPhoneSelector* d, const QString& display)
    {
        return find(row(d, display), "dotSelected") != nullptr;
    }
    // Looks the row up afresh for each tap. No event loop runs here, so deferred deletions are
    // carried out by hand; otherwise a later find() could return a widget that is already on its
    // way out.
    void tap(ContactPhoneSelector* d, const QString& display)
    {
        clickOn(row(d, display));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        turn();
    }
    std::vector<std::optional<QString>> results;
};

TEST_F(ContactPhoneSelectorTest, LookupModeWaitsForEveryAnswer)
{
    start();
    // 1001 is still open, while 1002 is answered at once with user 0, meaning nobody is behind it.
    lookups["1001"] = {11, 0, 0, false};
    lookups["1002"] = {0, 0, 0, true};
    ContactPhoneSelector::Options o;
    o.resolveNumbers = true;
    // The third number has no E.164 form and never gets an answer, so it must not hold up the
    // dialog.
    auto* d = open(contact("Zed", {number("1001", "+1 001"), number("1002", "+1 002"), number("", "ext 5")}), o);
    EXPECT_TRUE(d->waiting());
    EXPECT_TRUE(d->listening());
    EXPECT_NE(find(d, "numbersWait"), nullptr);
    // No row appears before the wait is over, not even for 1002, whose answer is already there.
    EXPECT_EQ(row(d, "+1 001"), nullptr);
    grab(*d, "phone_selector_wait");
    // This was the one answer still out, so it ends the wait for the whole list.
    answer("1001", {11, 0, 0, true});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    turn();
    EXPECT_FALSE(d->waiting());
    ASSERT_NE(row(d, "+1 001"), nullptr);
    EXPECT_TRUE(hasDot(row(d, "+1 001")));
    // No user behind the number, or no E.164 form: grey, no dot, taps ignored.
    for (const QString n : {"+1 002", "ext 5"}) {
        QWidget* r = row(d, n);
        ASSERT_NE(r, nullptr) << n.toStdString();
        EXPECT_FALSE(hasDot(r));
        EXPECT_EQ(find<QLabel>(r, "numberText")->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF8993A4));
        tap(d, n);
        EXPECT_FALSE(d->selected().has_value());
    }
    grab(*d, "phone_selector_lookup");
}

// Lookup answers and taps update the dialog in place: the header's close button, the number rows
// with a text selection in a number, and an enabled "Continue" stay the same controls.
TEST_F(ContactPhoneSelectorTest, AnswersAndTapsKeepTheDialogsControls)
{
    start();
    lookups["1001"] = {11, 0, 0, false};
    lookups["1002"] = {12, 0, 0, true};
    ContactPhoneSelector::Options o;
    o.resolveNumbers = true;
    auto* d = open(contact("Zed", {number("1001", "+1 001"), number("1002", "+1 002")}), o);
    // A QPointer turns null when its widget is deleted. A raw pointer could compare equal to a new
    // widget that happens to be created at the same address.
    const QPointer<QWidget> close = find(d, "roundClose");
    ASSERT_FALSE(close.isNull());
    // 1002 was answered on opening, so this answer completes the list and brings up the rows.
    answer("1001", {11, 0, 0, true});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    turn();
    const QPointer<QWidget> first = row(d, "+1 001");
    const QPointer<QWidget> second = row(d, "+1 002");
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    auto* text = find<QLabel>(second, "numberText");
    // The selection is state that a replaced label would lose. QLabel takes one only if its text
    // is selectable, so the assert below makes sure there is something to lose.
    text->setSelection(0, 3);
    ASSERT_TRUE(text->hasSelectedText());
    // Another answer for the second number: now no user behind it.
    answer("1002", {0, 0, 0, true});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    turn();
    EXPECT_EQ(find(d, "roundClose"), close.data());
    EXPECT_EQ(row(d, "+1 001"), first.data());
    ASSERT_EQ(row(d, "+1 002"), second.data());
    EXPECT_TRUE(text->hasSelectedText()) << "the selection in the number stays";
    EXPECT_FALSE(hasDot(second)) << "no user behind it now: no dot";
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF8993A4));
    tap(d, "+1 001");
    EXPECT_TRUE(dotSelected(d, "+1 001"));
    // Taken after the first tap, because only the enabled button is expected to stay the same
    // control.
    const QPointer<QWidget> cont = find(d, "continueButton");
    // Without a model a second tap does not take the choice back, so Continue still hands over
    // this number below.
    tap(d, "+1 001");
    EXPECT_EQ(row(d, "+1 001"), first.data());
    EXPECT_EQ(find(d, "continueButton"), cont.data()) << "an enabled Continue stays";
    EXPECT_EQ(find(d, "roundClose"), close.data());
    grab(*d, "phone_selector_in_place");
    clickOn(find(d, "continueButton"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], QString("+1 001"));
}

TEST_F(ContactPhoneSelectorTest, SingleChoiceMovesButIsNotTakenBack)
{
    start();
    // With default options the numbers can be tapped straight away, without entries in the lookups
    // table.
    auto* d = open(contact("Zed", {number("1001", "+1 001"), number("1002", "+1 002", 3)}));
    QWidget* cont = find(d, "continueButton");
    clickOn(cont);
    EXPECT_TRUE(results.empty()) << "Continue is disabled until the first choice";
    tap(d, "+1 001");
    EXPECT_TRUE(dotSelected(d, "+1 001"));
    tap(d, "+1 001");
    EXPECT_TRUE(dotSelected(d, "+1 001")) << "tapping the selected number keeps it";
    tap(d, "+1 002");
    EXPECT_FALSE(dotSelected(d, "+1 001"));
    EXPECT_TRUE(dotSelected(d, "+1 002"));
    grab(*d, "phone_selector");
    // Found again after the choice, as cont was fetched while the button was still disabled.
    clickOn(find(d, "continueButton"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], QString("+1 002"));
    // Continue also removes the dialog from the overlay.
    EXPECT_EQ(items(), 0u);
}

TEST_F(ContactPhoneSelectorTest, LinesTakeTheirStylesLineHeights)
{
    start();
    auto* d = open(contact("Zed", {number("1001", "+1 001")}));
    QWidget* r = row(d, "+1 001");
    ASSERT_NE(r, nullptr);
    // The number 16 x 1.5 over its label 14 x 1.43: 44, taller than the 40 px flag, with 8 above and below.
    EXPECT_EQ(find(r, "numberText")->height(), 24);
    // 14 x 1.43 is 20.02, which comes out as 20 whole pixels.
    EXPECT_EQ(find(r, "numberLabel")->height(), 20);
    EXPECT_EQ(r->height(), 8 + 44 + 8);
    EXPECT_EQ(find(d, "chooseNumberTitle")->height(), 32) << "bold 20 x 1.6";
}

TEST_F(ContactPhoneSelectorTest, LongNameEndsInAnEllipsis)
{
    start();
    // Sixty wide letters cannot fit on the single line the name is given.
    auto* d = open(contact(QString(60, 'W'), {number("1001", "+1 001")}));
    auto* name = find<LinesLabel>(d, "contactName");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->shownLines().size(), 1);
    EXPECT_TRUE(name->shownLines()[0].endsWith(QChar(0x2026)));
    // The right edge may reach 334 at most, in the coordinates of the label's parent.
    EXPECT_LE(name->geometry().right(), 350 - 16);
}

TEST_F(ContactPhoneSelectorTest, CloseHandsNone)
{
    start();
    auto* d = open(contact("Zed", {number("1001", "+1 001")}));
    // A number is chosen first, so the nullopt below shows that closing drops an existing choice.
    tap(d, "+1 001");
    clickOn(find(d, "roundClose"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_EQ(items(), 0u);
}

TEST_F(ContactPhoneSelectorTest, ModelCollectsNumbersAndSingleModeClearsOthers)
{
    start();
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(*ctx);
    auto other = contact("Other", {number("2001", "+2 001")});
    // An entry of another contact is already in the model, so the first tap has something to
    // clear.
    model->addPhoneNumber(other, number("2001", "+2 001"), 0);
    lookups["1001"] = {11, 0, 0, true};
    lookups["1002"] = {12, 0, 0, true};
    ContactPhoneSelector::Options o;
    o.selectorModel = model;
    o.singleMode = true;
    o.resolveNumbers = true;
    auto zed = contact("Zed", {number("1001", "+1 001"), number("1002", "+1 002")});
    auto* d = open(zed, o);
    tap(d, "+1 001");
    ASSERT_EQ(model->selection().size(), 1u) << "the other contact's entry is cleared";
    // The id comes from the lookup of 1001, whose table entry names user 11.
    EXPECT_EQ(model->selection()[0].userId, 11u);
    tap(d, "+1 002");
    ASSERT_EQ(model->selection().size(), 1u);
    EXPECT_EQ(model->selection()[0].number->display, "+1 002");
    // Unlike the dialog without a model, a second tap on the chosen number removes it again.
    tap(d, "+1 002");
    EXPECT_TRUE(model->selection().empty()) << "a model entry is taken back";
    // Continue still answers although the model has just become empty.
    clickOn(find(d, "continueButton"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt) << "the model holds the choice";
}

TEST_F(ContactPhoneSelectorTest, ModelWithoutSingleModeKeepsEarlierEntries)
{
    start();
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(*ctx);
    ContactPhoneSelector::Options o;
    o.selectorModel = model;
    auto* d = open(contact("Zed", {number("1001", "+1 001"), number("1002", "+1 002")}), o);
    tap(d, "+1 001");
    // With singleMode left off, this tap adds a second entry beside the first.
    tap(d, "+1 002");
    EXPECT_EQ(model->selection().size(), 2u);
    EXPECT_EQ(model->selection()[0].userId, 0u) << "no lookup outside the lookup mode";
}

} // namespace
