/*
 * Drives the dial-in number picker and the invitation page through real Qt widgets and checks
 * texts, clipboard, focus, scroll positions and page stacks. The picker, the page and the copied
 * invitation share one list of chosen numbers, reached with DialNumbersSelector::chosen(ctx()), so
 * a test that depends on its content sets or clears it first. Tests of the invitation page open
 * it, answer its pending request with complete(), call settle() and only then look widgets up by
 * object name. Whether a widget survived a change is read from a QPointer, which turns null when
 * its widget is destroyed, or from an unchanged address.
 */
#include "TKD/Zaz/Api/ZazAPICacheEntry.h"
#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"
#include "TKD/Zaz/ZazContactInfo.h"
#include "Tallik/Meetings/DialNumbersSelector.h"
#include "Tallik/Meetings/InviteToMeetingDialog.h"
#include "Tallik/Meetings/InviteToMeetingPage.h"
#include "Tallik/Meetings/InviteToMeetingPageProxy.h"
#include "Tallik/Meetings/SelectDialInNumberPage.h"
#include "Tallik/Utils/Navigator.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Layout/ColumnDivider.h"
#include "Profile/ProfileFixture.h"
#include "Tallik/Widgets/Controls/ConfirmedActionButton.h"
#include "Tallik/Widgets/Controls/ScaleAnimationButton.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "UiSupport/FakeInviteInfo.h"
#include "UiSupport/TitledPage.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <deque>
#include <map>
#include <optional>

using Tallik::Meetings::DialNumbersSelector;
using Tallik::Meetings::InviteToMeetingPage;
using Number = TKD::Zaz::ZazPhoneNumberInfo;

namespace {

// Sets just the country code and the shown number; the other fields keep their defaults. The code
// is what the pages turn into a country name, so "US" is listed and searched as United States.
Number number(const char* country, const char* display)
{
    Number n;
    n.country = country;
    n.display = display;
    return n;
}

// Groups the picker tests, which hand in their numbers directly and so need no invite request
// answered.
class Invite : public UiSupport::UiFixture {};

// Lies at the bottom of a stack, so that one page is left after the page under test pops.
struct BlankPage : Tallik::Utils::ViewPage {
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
};

// The shown row of the dial-in list under root that shows the number display, or null.
QWidget* shownDialRow(QWidget* root, const QString& display)
{
    // isVisible() is true only when the row and its ancestors are shown, so root has to be in a
    // shown window; otherwise every number gives null. Rows that a search has hidden are passed
    // over.
    for (QWidget* row : root->findChildren<QWidget*>("dialRow"))
        if (row->isVisible())
            for (auto* l : row->findChildren<QLabel*>("dialDisplay"))
                if (l->text() == display) return row;
    return nullptr;
}

// The dial-in page over three numbers, pushed on a navigator in a shown window, none chosen yet.
struct DialInPageShown {
    // The page is pushed last, when the navigator that presents the stack exists and its window is
    // shown and active; the focus checks of the tests need an active window.
    explicit DialInPageShown(TKD::UiContext& ctx)
        : pages(std::make_shared<Tallik::Utils::ViewController>(ctx, Tallik::Utils::Navigator::makeInitialPage()))
    {
        // Listed out of name order on purpose of the checks: the picker sorts by country name,
        // which puts Germany, the second here, on top.
        const std::vector<Number> all = {number("US", "+1 555 0100"), number("DE", "+49 30 1234"),
                                         number("GB", "+44 20 7946")};
        // The chosen list belongs to the context and not to the page, so it is emptied here; the
        // tests count on exactly one entry after one pick.
        DialNumbersSelector::chosen(ctx).clear();
        window->resize(500, 600);
        // The window is passed as the parent and owns the navigator, so nav stays a plain pointer
        // that is not deleted here.
        nav = new Tallik::Utils::Navigator(pages, Tallik::Utils::ViewPageTitleType::tiny, window.get());
        nav->resize(window->size());
        window->show();
        QApplication::setActiveWindow(window.get());
        pages->pushPage(std::make_shared<Tallik::Meetings::SelectDialInNumberPage>(ctx, all, std::nullopt));
    }
    // The body of the destructor runs before the members go, so the pages are disposed while the
    // window and its navigator still exist.
    ~DialInPageShown() { pages->dispose(); }

    // Declared first and therefore destroyed last, after the reference to pages has been given up.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::shared_ptr<Tallik::Utils::ViewController> pages;
    Tallik::Utils::Navigator* nav = nullptr;
};

} // namespace

TEST_F(Invite, TheInvitationTextListsTheChosenNumbersInOrder)
{
    const std::vector<Number> numbers = {number("US", "+1 555 0100"), number("GB", "+44 20 7946 0000")};
    // The numbers keep the order of the vector, and each country code is written out as a name.
    EXPECT_EQ(InviteToMeetingPage::invitationText("Ann", "123456", "https://meet.test/r/1", numbers),
              "Ann is inviting you to join Tallik Phone Meeting.\n\n"
              "Meeting link: https://meet.test/r/1\n"
              "\nTo call by phone use any of the numbers below and enter 123456 when prompted.\n"
              "United States: +1 555 0100\n"
              "United Kingdom: +44 20 7946 0000\n");
    // Without numbers the whole phone paragraph is left out, and the code with it, as the code is
    // of use only to a caller by phone.
    EXPECT_EQ(InviteToMeetingPage::invitationText("Ann", "123456", "https://meet.test/r/1", {}),
              "Ann is inviting you to join Tallik Phone Meeting.\n\nMeeting link: https://meet.test/r/1\n");
    // copyToClipboard takes no numbers: it reads them from the chosen list, so the list has to be
    // filled before the call.
    DialNumbersSelector::chosen(ctx()) = numbers;
    // The name comes last here but first in invitationText. With string literals a swapped pair
    // would still compile, so mind the order.
    InviteToMeetingPage::copyToClipboard(ctx(), "123456", "https://meet.test/r/1", "Bo");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Bo is inviting you"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith("United Kingdom: +44 20 7946 0000\n"));
}

TEST_F(Invite, SearchMatchesCountryStartsOrDigitsAndPicksMoveToTheEnd)
{
    const std::vector<Number> all = {number("US", "+1 555 0100"), number("DE", "+49 30 1234"),
                                     number("GB", "+44 20 7946"), number("US", "+1 555 0199")};
    // Returns the shown numbers of the matches in the order filtered() gives them, so each
    // expectation checks the sorting as well as the selection.
    auto countries = [&](const QString& search) {
        std::vector<QString> out;
        for (const Number& n : DialNumbersSelector::filtered(all, search)) out.push_back(n.display);
        return out;
    };
    // Every number contains "+", so this shows the plain order: Germany, United Kingdom, United
    // States, by name and not by code. The two US numbers tie and keep the order they have in all.
    EXPECT_EQ(countries("+"), (std::vector<QString>{"+49 30 1234", "+44 20 7946", "+1 555 0100", "+1 555 0199"}));
    // Matches the start of a country name, whatever the case: United Kingdom and United States.
    EXPECT_EQ(countries("uni"), (std::vector<QString>{"+44 20 7946", "+1 555 0100", "+1 555 0199"}));
    EXPECT_EQ(countries("+49"), (std::vector<QString>{"+49 30 1234"}));
    // Spaces in a number do not count: "1555" is found in "+1 555 0100" although a space parts the
    // 1 from the 555.
    EXPECT_EQ(countries("1555"), (std::vector<QString>{"+1 555 0100", "+1 555 0199"}));
    EXPECT_TRUE(countries("x").empty());

    auto& chosen = DialNumbersSelector::chosen(ctx());
    // Picking an entry that is already there moves it: {US 0100, GB} becomes {GB, US 0100}, still
    // two entries. The reference chosen is to the live list, so it shows this without being
    // fetched again.
    chosen = {all[0], all[2]};
    DialNumbersSelector::pick(ctx(), all[0]);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen.back().display, "+1 555 0100") << "moved, not listed twice";

    int changed = 0;
    // Each chosen number gets its own remove button, and the callback runs once for a removal,
    // after which the owner can redraw its list.
    std::unique_ptr<QWidget> list(DialNumbersSelector::dialInNumbersList(ctx(), nullptr, [&] { ++changed; }));
    auto closes = list->findChildren<QWidget*>("removeDialNumber");
    ASSERT_EQ(closes.size(), 2);
    // After the move above GB is in front, so the first button removes GB and the US number is
    // what remains.
    QTest::mouseClick(closes[0], Qt::LeftButton);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].display, "+1 555 0100");

    DialNumbersSelector selector;
    std::unique_ptr<QWidget> widget(selector.buildWidget(ctx(), nullptr, all, nullptr));
    // A letter stands only at the first row of its group. The rows are Germany, United Kingdom and
    // twice United States, which gives G, U and two blanks. The number already chosen is listed
    // too, hence four rows and not three.
    std::vector<QString> letters;
    for (auto* l : widget->findChildren<QLabel*>("dialLetter")) letters.push_back(l->text());
    EXPECT_EQ(letters, (std::vector<QString>{"G", "U", "", ""}));
    widget->resize(500, 500);
    grab(*widget, "dial-in-numbers");
}

TEST_F(Invite, TheDialInDialogCentresItsTitleKeepsTheListIn75AndGoesBackOnAPick)
{
    const std::vector<Number> all = {number("US", "+1 555 0100"), number("DE", "+49 30 1234")};
    DialNumbersSelector::chosen(ctx()).clear();
    int back = 0;
    DialNumbersSelector selector;
    std::unique_ptr<QWidget> dialog(selector.buildDialog(ctx(), [&] { ++back; }, all, nullptr));
    auto* frame = dynamic_cast<Tallik::Widgets::DialogWidget*>(dialog.get());
    ASSERT_NE(frame, nullptr);
    // The expected size comes from a second dialog with the wanted options, so whatever sizeIn()
    // adds or limits for the given area applies to both sides of the comparison.
    Tallik::Widgets::DialogWidget reference(ctx(), new QWidget, "x", {.width = 600, .height = 600});
    EXPECT_EQ(frame->sizeIn(QSize(1600, 1200)), reference.sizeIn(QSize(1600, 1200))) << "600 x 600";
    auto* body = dialog->findChild<QWidget*>("dialNumbersDialogBody");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->layout()->contentsMargins().left(), 75);
    EXPECT_EQ(body->layout()->contentsMargins().right(), 75);
    // Starts as false, so the check also fails when no label carries the title.
    bool centred = false;
    for (auto* l : dialog->findChildren<QLabel*>())
        if (l->text() == "Dial-in numbers") centred = (l->alignment() & Qt::AlignHCenter) != 0;
    EXPECT_TRUE(centred) << "the title is centred";
    for (auto* area : dialog->findChildren<QScrollArea*>())
        EXPECT_FALSE(area->viewport()->autoFillBackground()) << "the list lies on the dialog's white";
    auto rows = dialog->findChildren<QWidget*>("dialRow");
    ASSERT_EQ(rows.size(), 2);
    dialog->resize(600, 600);
    dialog->show();
    // The input has the US number first, but the rows are sorted by country name, so the first row
    // is Germany.
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_EQ(back, 1) << "a pick goes back";
    ASSERT_EQ(DialNumbersSelector::chosen(ctx()).size(), 1u);
    EXPECT_EQ(DialNumbersSelector::chosen(ctx()).back().display, "+49 30 1234");
    grab(*dialog, "dial-in-numbers-dialog");
}

// The picker's list follows its search by itself: the field, and a row that still shows, stay
// with the focus, the cursor and a press on the row, so a dialog that holds the picker need not
// build it anew for a key.
TEST_F(Invite, TheDialInSearchFiltersTheListInPlaceKeepingTheFieldAndTheRowsThatStay)
{
    const std::vector<Number> all = {number("US", "+1 555 0100"), number("DE", "+49 30 1234"),
                                     number("GB", "+44 20 7946")};
    DialNumbersSelector::chosen(ctx()).clear();
    // back counts picks and searched counts changes of the search text, one for each key typed.
    int back = 0, searched = 0;
    DialNumbersSelector selector;
    std::unique_ptr<QWidget> dialog(selector.buildDialog(ctx(), [&] { ++back; }, all, [&] { ++searched; }));
    dialog->resize(600, 600);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    auto rowOf = [&](const QString& display) { return shownDialRow(dialog.get(), display); };
    // Held as a QPointer: should the filter delete the row and make a new one for the same number,
    // this turns null even though a fresh lookup would succeed.
    QPointer<QWidget> germany = rowOf("+49 30 1234");
    ASSERT_TRUE(germany);
    QLineEdit* field = Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(dialog.get(), "dialSearch")->field();
    // A field reports hasFocus() only while its window is the active one, so the test waits for
    // that before it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    field->setFocus();
    QTest::keyClicks(field, "G");
    // Widgets given to deleteLater() die only when their deferred event is delivered, and no event
    // loop runs between these lines. Without this call a row already given up would still look
    // alive to the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(dialog.get(), "dialSearch")->field(), field);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 1);
    ASSERT_TRUE(germany);
    // A press on the row (the list takes the focus), held while the next key narrows the list.
    QTest::mousePress(germany, Qt::LeftButton, {}, germany->rect().center());
    // keyClicks sends the key to the field itself, so it arrives even though the press has moved
    // the focus to the list.
    QTest::keyClicks(field, "e");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(searched, 2);
    EXPECT_EQ(field->text(), "Ge");
    // Counts the visible rows and not the found ones, so a filtered row may be hidden or deleted.
    // "Ge" leaves Germany alone, as the number with the code GB is matched by its name, United
    // Kingdom.
    int shown = 0;
    for (QWidget* row : dialog->findChildren<QWidget*>("dialRow")) shown += row->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "only Germany";
    ASSERT_TRUE(germany) << "the row that stays is the same";
    EXPECT_EQ(rowOf("+49 30 1234"), germany.data());
    grab(*dialog, "dial-in-numbers-searched-in-place");
    // A pick needs press and release on one and the same row. Had the row been replaced during the
    // typing, this release would reach a widget that never saw the press, and back would stay 0.
    QTest::mouseRelease(germany, Qt::LeftButton, {}, germany->rect().center());
    EXPECT_EQ(back, 1) << "the press held across the keys picks";
    ASSERT_EQ(DialNumbersSelector::chosen(ctx()).size(), 1u);
    EXPECT_EQ(DialNumbersSelector::chosen(ctx()).back().display, "+49 30 1234");
}

TEST_F(Invite, TheDialInPagePopsOnAPickAndDisposesItsSearchWithThePage)
{
    const std::vector<Number> all = {number("US", "+1 555 0100"), number("DE", "+49 30 1234")};
    DialNumbersSelector::chosen(ctx()).clear();
    // The test keeps its own reference, so the page can be built once more after the stack has
    // popped it.
    auto page = std::make_shared<Tallik::Meetings::SelectDialInNumberPage>(ctx(), all, std::nullopt);
    EXPECT_EQ(page->title(), "Dial-in numbers");
    // BlankPage and the pushed page make two entries; the pick further down brings the stack to
    // one.
    Tallik::Utils::ViewController stack(ctx(), std::make_shared<BlankPage>());
    stack.pushPage(page);
    // Calls createWidget by hand, which is what a rebuild amounts to: a new widget over the same
    // page object. Whatever carries over from one call to the next must therefore be kept by the
    // page and not by the widget.
    auto build = [&] {
        std::unique_ptr<QWidget> w(page->createWidget(stack, nullptr));
        w->resize(500, 500);
        return w;
    };
    auto rows = [](QWidget& w) { return w.findChildren<QWidget*>("dialRow").size(); };
    auto search = [](QWidget& w) { return Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(&w, "dialSearch")->field(); };

    std::unique_ptr<QWidget> first = build();
    // Typed into the first widget only; the second one can know the text just through the page
    // they share.
    QTest::keyClicks(search(*first), "Ger");
    std::unique_ptr<QWidget> searched = build();
    EXPECT_EQ(search(*searched)->text(), "Ger") << "a rebuild keeps the search";
    EXPECT_EQ(rows(*searched), 1);
    grab(*searched, "dial-in-numbers-page");

    searched->show();
    QTest::mouseClick(searched->findChildren<QWidget*>("dialRow")[0], Qt::LeftButton);
    EXPECT_EQ(stack.pages().size(), 1u) << "a pick pops the page";
    ASSERT_EQ(DialNumbersSelector::chosen(ctx()).size(), 1u);
    EXPECT_EQ(DialNumbersSelector::chosen(ctx()).back().display, "+49 30 1234");

    // Popped, the page is disposed: its selector no longer holds the search.
    std::unique_ptr<QWidget> after = build();
    EXPECT_EQ(search(*after)->text(), "");
    EXPECT_EQ(rows(*after), 2);
}

TEST_F(Invite, TypingInTheDialInSearchKeepsTheKeysAcrossTheRebuildOfEachChange)
{
    DialInPageShown shown(ctx());
    Tallik::Utils::Navigator* nav = shown.nav;
    QWidget* window = shown.window.get();
    Tallik::Utils::ViewController* pages = shown.pages.get();
    // Settles the window before each lookup, so the pointer it returns is to the field as it is
    // after all pending work. Null means that no search box is under the navigator.
    auto field = [&] {
        // The rebuilt page shows on the next turn; the old one goes.
        QCoreApplication::processEvents();
        // processEvents() does not carry out deletions that deleteLater() posted at this level, so
        // they are sent by hand; otherwise childOf could find a widget that is about to go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* search = Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(nav, "dialSearch");
        return search ? search->field() : nullptr;
    };
    ASSERT_NE(field(), nullptr);
    field()->setFocus();
    // The page follows the search in place: the field, the page and the rows that still show stay.
    const QPointer<QLineEdit> first = field();
    const QPointer<QWidget> page = nav->findChild<QWidget*>("dialNumbersSelector");
    QPointer<QWidget> germany;
    // Goes through all rows, shown or not, and relies on each having a dialDisplay label, as the
    // result of findChild is used without a check.
    for (QWidget* row : nav->findChildren<QWidget*>("dialRow"))
        if (row->findChild<QLabel*>("dialDisplay")->text() == "+49 30 1234") germany = row;
    ASSERT_TRUE(page && germany);
    // A QByteArray yields the three letters alone; looping over the literal itself would add its
    // closing zero as a fourth key. The keys go one at a time with field() between them, so the
    // list has settled and the focus is checked before each.
    for (const char c : QByteArray("Ger")) {
        QLineEdit* f = field();
        ASSERT_TRUE(f && f->hasFocus()) << c;
        QTest::keyClick(f, c);
    }
    EXPECT_EQ(field()->text(), "Ger");
    EXPECT_EQ(field()->cursorPosition(), 3);
    // findChildren returns hidden rows too, so a count of one means that the other two have left
    // the tree. The field() calls just above have already flushed their deletion.
    EXPECT_EQ(nav->findChildren<QWidget*>("dialRow").size(), 1);
    EXPECT_EQ(field(), first.data()) << "the field stays";
    EXPECT_TRUE(page) << "the page is not made anew";
    EXPECT_TRUE(germany) << "the row that still shows stays";
    grab(*window, "dial-in-numbers-typed");
}

// The page's list follows its search in place: the page is not made again for a key, so a press
// held on a row that still shows picks when it is released.
TEST_F(Invite, APressHeldOnADialInRowWhileTheSearchNarrowsTheListStillPicks)
{
    DialInPageShown shown(ctx());
    Tallik::Utils::Navigator* nav = shown.nav;
    QWidget* window = shown.window.get();
    Tallik::Utils::ViewController* pages = shown.pages.get();
    // Has to run before a QPointer is checked, so that a widget given up by the last input has
    // really been destroyed by then.
    auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    settle();
    auto rowOf = [&](const QString& display) { return shownDialRow(nav, display); };
    QPointer<QLineEdit> field = Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(nav, "dialSearch")->field();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    field->setFocus();
    QTest::keyClicks(field, "G");
    settle();
    ASSERT_TRUE(field) << "the field stays";
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(nav, "dialSearch")->field(), field.data());
    // Taken after the first key, as the row that matters is the one present when the mouse goes
    // down.
    QPointer<QWidget> germany = rowOf("+49 30 1234");
    ASSERT_TRUE(germany);
    QTest::mousePress(germany, Qt::LeftButton, {}, germany->rect().center());
    QTest::keyClicks(field, "e");
    settle();
    ASSERT_TRUE(germany) << "the pressed row stays";
    EXPECT_EQ(rowOf("+49 30 1234"), germany.data());
    EXPECT_EQ(field->text(), "Ge");
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(nav->findChildren<QWidget*>("dialRow").size(), 1);
    grab(*window, "dial-in-numbers-page-pressed");
    QTest::mouseRelease(germany, Qt::LeftButton, {}, germany->rect().center());
    settle();
    // The stack holds the initial page and the dial-in page, two in all; the pick pops the second
    // and leaves one.
    EXPECT_EQ(pages->pages().size(), 1u) << "the press held across the key picks and pops the page";
    ASSERT_EQ(DialNumbersSelector::chosen(ctx()).size(), 1u);
    EXPECT_EQ(DialNumbersSelector::chosen(ctx()).back().display, "+49 30 1234");
}

namespace {

// The page over one answered invite-info request.
class InvitePage : public ProfileSupport::ProfileFixture {
protected:
    // The fake is made after the base has set up its context and before a test body opens a page,
    // so the first request already meets it.
    void SetUp() override
    {
        ProfileFixture::SetUp();
        invite.emplace("https://meet.test/r/77");
    }
    // The request stays open until this is called, so a test can look at the waiting state first.
    // Call it once the page or the cache entry that asks has been made.
    void complete() { invite->answer(); }
    // Wraps the characters of s without copying them, so s must outlive every use of the result. A
    // temporary string would leave it dangling.
    static tkd_EString view(const std::string& s) { return tkd_EString{s.data(), int32_t(s.size()), 0}; }

    // Its url and code can be changed between two requests, and the next answer then carries the
    // new values.
    std::optional<UiSupport::FakeInviteInfo> invite;
};

} // namespace

TEST_F(InvitePage, TheLinkCopyConfirmsWithACheckAndTheCopyButtonScalesAsItCopies)
{
    auto page = std::make_shared<InviteToMeetingPage>(ctx(), 77, "Ann", 0);
    openAbove(page);
    complete();
    settle();
    // The cast gives null both when the widget is missing and when it is of another class, so the
    // one assertion below covers both.
    auto* copyUrl = dynamic_cast<Tallik::Widgets::ConfirmedActionButton*>(find("inviteCopyUrl"));
    ASSERT_TRUE(copyUrl) << "the link's copy button confirms what it did";
    // The page's texts can be selected and copied; the meeting link keeps its tap.
    auto* prompt = qobject_cast<QLabel*>(find("invitePrompt"));
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->textInteractionFlags() & Qt::TextSelectableByMouse);
    auto* link = qobject_cast<QLabel*>(find("inviteUrl"));
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(copyUrl->options().tooltip, "Copy to clipboard");
    QTest::mouseClick(copyUrl, Qt::LeftButton, {}, copyUrl->rect().center());
    // Checked before the other button is clicked, since both buttons write to the same clipboard
    // and the later one replaces this text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://meet.test/r/77");
    EXPECT_TRUE(copyUrl->isConfirmed()) << "a green check for 2 s";
    auto* button = dynamic_cast<Tallik::Widgets::ScaleAnimationButton*>(find("inviteCopyButton"));
    ASSERT_TRUE(button) << "the copy pill scales while pressed";
    grab(window.get(), "invite-to-meeting");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Ann is inviting you"));
    // The pill is the part that holds the label; the click above went to the button, which is
    // found under a name of its own.
    QWidget* pill = find("inviteCopy");
    ASSERT_TRUE(pill);
    auto* label = pill->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Copied to clipboard!");
}

namespace {

// A page that draws an invitation page inside its own widget, as the conference invite page does.
class HostPage : public Tallik::Utils::ViewPage {
public:
    HostPage() : ViewPage(false) {}
    QWidget* createWidget(Tallik::Utils::ViewController& controller, QWidget* parent) override
    {
        // Counts each build of the host's widget, so a rise shows that the host was asked to draw
        // itself again.
        ++draws;
        // Without an inner page the host is an empty widget. It has to work in that state, because
        // the inner page takes the host in its constructor and so can be set only afterwards.
        return inner ? inner->createWidget(controller, parent) : new QWidget(parent);
    }
    std::shared_ptr<Tallik::Utils::ViewPage> inner;
    int draws = 0;
};

} // namespace

TEST_F(InvitePage, AnEmbeddedPageRedrawsItsHostAndOpensCountriesOnTheHostsStack)
{
    // The order is fixed: make the host, make the inner page with it, then open the host, whose
    // first draw already builds the inner page.
    auto host = std::make_shared<HostPage>();
    host->inner = std::make_shared<Tallik::Meetings::InviteToMeetingPageProxy>(ctx(), host, 77, "Ann", 77, 5);
    openAbove(host);
    EXPECT_EQ(find("inviteCopy"), nullptr) << "waiting for the invite info";
    // Read after the first draw and compared with "greater than", so it does not matter how many
    // redraws one answer causes.
    const int before = host->draws;
    complete();
    settle();
    EXPECT_GT(host->draws, before) << "the answer redraws the host";
    ASSERT_NE(find("inviteCopy"), nullptr);
    EXPECT_NE(Tallik::Widgets::childOf<Tallik::Widgets::ColumnDivider>(window), nullptr)
        << "margins: the divider above the copy";
    grab(window.get(), "invite-to-meeting-embedded");
    QWidget* more = find("addMoreCountries");
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    // The embedded page was never pushed itself, so the country list has to go on the stack that
    // shows the host; a current page other than the host proves that it did.
    EXPECT_NE(area->currentPage(), host) << "Add more countries opens on the host's stack";
}

namespace {

// Needs the exact text and counts hidden labels as well. Null means no such label, which tests
// also use to prove that a text is gone; root itself must not be null.
QLabel* labelWithText(QWidget* root, const QString& text)
{
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

} // namespace

TEST_F(InvitePage, BothSectionsSitInThePagesMarginsOnEverySide)
{
    struct Case {
        uint64_t host; // a meeting of its own, so that each page waits for its own request
        // Without a value the page uses its own margins, which the first case expects to be 16 at
        // the sides and 0 above and below.
        std::optional<QMargins> padding;
        QMargins expected;
    };
    for (const Case& c : {Case{77, std::nullopt, QMargins(16, 0, 16, 0)},
                          Case{78, QMargins(20, 20, 20, 20), QMargins(20, 20, 20, 20)}}) {
        auto page = std::make_shared<InviteToMeetingPage>(ctx(), c.host, "Ann", 0, QString(), c.padding);
        openAbove(page);
        complete();
        settle();
        QWidget* body = find("page.inviteToMeeting");
        ASSERT_TRUE(body);
        QLabel* join = labelWithText(body, "Join Tallik meeting:");
        QWidget* url = find("inviteUrl");
        QLabel* dial = labelWithText(body, "Or Dial by phone:");
        ASSERT_TRUE(join && url && dial);
        // Positions are mapped into the body, so they can be compared however deeply each widget
        // is nested.
        const QPoint joinAt = join->mapTo(body, QPoint(0, 0));
        EXPECT_EQ(joinAt.y(), c.expected.top()) << "the join section's top margin";
        EXPECT_EQ(joinAt.x(), c.expected.left());
        // The point (0, height) lies just below the link. From there to the dial heading the first
        // case gives 0 + 30 + 0 = 30 and the second 20 + 30 + 20 = 70.
        const int urlBottom = url->mapTo(body, QPoint(0, url->height())).y();
        // The join section's bottom margin, the space of 30, the dial section's top margin.
        EXPECT_EQ(dial->mapTo(body, QPoint(0, 0)).y() - urlBottom, c.expected.bottom() + 30 + c.expected.top());
        EXPECT_EQ(dial->mapTo(body, QPoint(0, 0)).x(), c.expected.left());
        if (c.padding) grab(window.get(), "invite-to-meeting-margins");
    }
}

// The spaces of the dial section and the number list are their own: 20 under the prompt, 20
// above the list, 20 between a row's letter cell and its number, whatever the style's spacing.
TEST_F(InvitePage, TheDialSpacesAreTwentyWhateverTheStylesSpacing)
{
    const std::vector<Number> all = {number("US", "+1 555 0100"), number("DE", "+49 30 1234")};
    // One number is chosen so that there is a list under the prompt to measure to.
    DialNumbersSelector::chosen(ctx()) = {all[0]};
    auto page = std::make_shared<InviteToMeetingPage>(ctx(), 82, "Ann", 0);
    openAbove(page);
    complete();
    settle();
    QWidget* body = find("page.inviteToMeeting");
    ASSERT_TRUE(body);
    QWidget* prompt = find("invitePrompt");
    QWidget* chosen = find("chosenDialNumbers");
    ASSERT_TRUE(prompt && chosen);
    EXPECT_EQ(chosen->mapTo(body, QPoint(0, 0)).y() - prompt->mapTo(body, QPoint(0, prompt->height())).y(), 20)
        << "under the prompt";

    DialNumbersSelector selector;
    std::unique_ptr<QWidget> widget(selector.buildWidget(ctx(), nullptr, all, nullptr));
    widget->resize(500, 500);
    // The layout places the children when the widget is shown and its events have run; geometry
    // read before that would not be the final one.
    widget->show();
    QApplication::processEvents();
    QWidget* search = widget->findChild<QWidget*>("dialSearch");
    const auto rows = widget->findChildren<QWidget*>("dialRow");
    ASSERT_TRUE(search && !rows.isEmpty());
    QWidget* row = rows.front();
    // findChildren does not promise an order by position, so the topmost row is found by comparing
    // y.
    for (QWidget* r : rows)
        if (r->mapTo(widget.get(), QPoint(0, 0)).y() < row->mapTo(widget.get(), QPoint(0, 0)).y()) row = r;
    EXPECT_EQ(row->mapTo(widget.get(), QPoint(0, 0)).y() - search->mapTo(widget.get(), QPoint(0, search->height())).y(),
              20)
        << "above the list";
    QWidget* letter = row->findChild<QWidget*>("dialLetter");
    QWidget* item = row->findChild<QWidget*>("dialNumber");
    ASSERT_TRUE(letter && item);
    // QRect::right() is the last column inside the rectangle, hence the + 1. A cell at 0 that is
    // 30 wide has right() 29, so a number starting at 50 gives 50 - 30 = 20.
    EXPECT_EQ(item->geometry().left() - (letter->geometry().right() + 1), 20) << "between the letter and the number";
}

TEST_F(InvitePage, RebuildsKeepTheDialListWhereTheUserScrolledIt)
{
    auto& chosen = DialNumbersSelector::chosen(ctx());
    chosen.clear();
    // Thirty different numbers, ending in 1000 to 1029, make the list long enough to scroll by
    // 300.
    for (int i = 0; i < 30; ++i) chosen.push_back(number("DE", qPrintable(QString("+49 30 %1").arg(1000 + i))));
    auto page = std::make_shared<InviteToMeetingPage>(ctx(), 79, "Ann", 0);
    openAbove(page);
    complete();
    settle();
    // Climbs from the dial heading to the nearest scroll area around it, so it finds the one that
    // scrolls this section whatever others the window has. With no such parent the result is null.
    auto dialScroll = [this] {
        QWidget* w = labelWithText(find("page.inviteToMeeting"), "Or Dial by phone:");
        while (w && !qobject_cast<QScrollArea*>(w)) w = w->parentWidget();
        return qobject_cast<QScrollArea*>(w);
    };
    QScrollArea* before = dialScroll();
    ASSERT_TRUE(before);
    // setValue() cuts its argument to the maximum. On a shorter list the bar would stop before 300
    // and the later checks would fail for the wrong reason.
    ASSERT_GT(before->verticalScrollBar()->maximum(), 300) << "the list is longer than the window";
    before->verticalScrollBar()->setValue(300);

    // The copy label changes in place.
    auto* copy = find("inviteCopyButton");
    ASSERT_TRUE(copy);
    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
    settle();
    QScrollArea* after = dialScroll();
    ASSERT_TRUE(after);
    EXPECT_EQ(after, before) << "the page is not drawn again";
    EXPECT_EQ(after->verticalScrollBar()->value(), 300);

    // A removed number redraws the list only.
    QWidget* close = findAll("removeDialNumber").value(10);
    // value(10) asks for the eleventh remove button and gives null when there are fewer, so a
    // short list ends here and not in an index out of range. One removal turns 30 entries into 29.
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    settle();
    EXPECT_EQ(chosen.size(), 29u);
    QScrollArea* removed = dialScroll();
    ASSERT_TRUE(removed);
    // The same address shows that the scroll area itself was kept, not that a new one was scrolled
    // back to 300.
    EXPECT_EQ(removed, after);
    EXPECT_EQ(removed->verticalScrollBar()->value(), 300);
    grab(window.get(), "invite-to-meeting-scrolled");
}

TEST_F(InvitePage, TheLinksCheckAndASelectedTextOutliveTheCopyLabelAndARemovedNumber)
{
    auto& chosen = DialNumbersSelector::chosen(ctx());
    chosen = {number("US", "+1 555 0100"), number("DE", "+49 30 1234")};
    auto page = std::make_shared<InviteToMeetingPage>(ctx(), 80, "Ann", 0);
    openAbove(page);
    complete();
    settle();
    QPointer<Tallik::Widgets::ConfirmedActionButton> copyUrl =
        dynamic_cast<Tallik::Widgets::ConfirmedActionButton*>(find("inviteCopyUrl"));
    QPointer<QLabel> prompt = qobject_cast<QLabel*>(find("invitePrompt"));
    ASSERT_TRUE(copyUrl && prompt);
    // The check mark and the selection are states of the widgets themselves. A page built anew
    // would start without them, which makes them a probe for an unwanted redraw.
    QTest::mouseClick(copyUrl, Qt::LeftButton, {}, copyUrl->rect().center());
    ASSERT_TRUE(copyUrl->isConfirmed());
    prompt->setSelection(0, 4);
    ASSERT_EQ(prompt->selectedText(), "Dial");

    auto* copy = find("inviteCopyButton");
    ASSERT_TRUE(copy);
    QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
    settle();
    // Looks the pill up anew on each call and returns an empty text when it or its label is
    // missing, so an absent pill shows as a mismatch and not as a crash.
    auto pillText = [this] {
        QWidget* pill = find("inviteCopy");
        QLabel* label = pill ? pill->findChild<QLabel*>() : nullptr;
        return label ? label->text() : QString();
    };
    EXPECT_EQ(pillText(), "Copied to clipboard!");
    ASSERT_TRUE(copyUrl) << "the label changes in place";
    EXPECT_TRUE(copyUrl->isConfirmed()) << "the link's check stays for its 2 s";
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->selectedText(), "Dial");
    grab(window.get(), "invite-to-meeting-copied");

    // The US number stands first in the chosen list, so the first button removes it and its text
    // must vanish from the page.
    QWidget* close = findAll("removeDialNumber").value(0);
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    settle();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(findAll("removeDialNumber").size(), 1);
    EXPECT_EQ(labelWithText(find("page.inviteToMeeting"), "+1 555 0100"), nullptr) << "the list shows the change";
    ASSERT_TRUE(copyUrl && prompt);
    EXPECT_TRUE(copyUrl->isConfirmed());
    EXPECT_EQ(prompt->selectedText(), "Dial");

    // The test clock is moved instead of waiting. One step of kCopiedMs must end both the label's
    // text and the link's check, so the two may not last longer than that.
    clock().advance(InviteToMeetingPage::kCopiedMs);
    settle();
    EXPECT_EQ(pillText(), "Copy to clipboard");
    EXPECT_FALSE(copyUrl->isConfirmed()) << "both ran their 2 s";
    EXPECT_EQ(prompt->selectedText(), "Dial");
}

// A dial-in number is a record of its result: picking it again from the same result moves it, the
// same number of another result is one more entry.
TEST_F(InvitePage, TheFirstResultPresetsItsUSNumbersAndOnlyTheSameRecordMoves)
{
    TKD_FAKE_ON(tkd_zaz_api_gii_numbersCount, [](void*) { return uint32_t(2); });
    // Static for two reasons: the lambda below captures nothing and can still reach them, and
    // view() only points at their characters, which therefore have to stay in place while an
    // answer is read.
    static const std::string countries[] = {"US", "DE"}, displays[] = {"+1 555 0100", "+49 30 1234"};
    TKD_FAKE_ON(tkd_zaz_api_gii_number, [](void*, uint32_t i) {
        tkd_zaz_PhoneNumberInfo n{};
        n.country = view(countries[i]);
        n.display = view(displays[i]);
        return n;
    });
    using TKD::Zaz::Api::ZazAPIGetInviteInfo;
    // The first request is answered before the second is made, so it is the result of 77 that
    // presets the list. The answer for 78 has a US number as well but adds nothing, and the size
    // stays 1.
    auto first = ZazAPIGetInviteInfo::fromCache(ctx(), 77);
    complete();
    auto second = ZazAPIGetInviteInfo::fromCache(ctx(), 78);
    complete();
    const auto a = first->valueAs<ZazAPIGetInviteInfo>(), b = second->valueAs<ZazAPIGetInviteInfo>();
    ASSERT_TRUE(a && b);
    auto& chosen = DialNumbersSelector::chosen(ctx());
    ASSERT_EQ(chosen.size(), 1u) << "the first result's US number, once";
    EXPECT_EQ(chosen[0].display, "+1 555 0100");

    // Traced through, with a and b for the two results: {US a}, then {US a, DE a}, then {DE a, US
    // a} as the same record moves, and at last {DE a, US a, US b}. Entries are thus not told apart
    // by their text.
    DialNumbersSelector::pick(ctx(), a->numbers()[1]);
    DialNumbersSelector::pick(ctx(), a->numbers()[0]);
    ASSERT_EQ(chosen.size(), 2u) << "the preset record moved to the end";
    EXPECT_EQ(chosen.back().display, "+1 555 0100");
    DialNumbersSelector::pick(ctx(), b->numbers()[0]);
    ASSERT_EQ(chosen.size(), 3u) << "the same number of another result is a further entry";
    EXPECT_EQ(chosen[1].display, "+1 555 0100");
    EXPECT_EQ(chosen[2].display, "+1 555 0100");
}

namespace {

// The page over an invite info older than the cache keeps: it shows the old answer at once while
// the refetch runs.
class StaleInvitePage : public InvitePage {
protected:
    // Gets one answer into the cache, lets it grow too old and prepares a different one. A page
    // opened in the test body thus finds the old answer and starts the second request.
    void SetUp() override
    {
        InvitePage::SetUp();
        // Put in place before the first fetch, so that the age of the cached answer is measured on
        // this clock from the start. The lambda reads now through this, so a later change of now
        // counts at once.
        TKD_FAKE_ON(tkd_appTime, [this]() -> uint64_t { return now; });
        DialNumbersSelector::chosen(ctx()).clear();
        auto first = TKD::Zaz::Api::ZazAPIGetInviteInfo::fromCache(ctx(), 81);
        complete();
        // One second past the time the cache keeps an answer. kCacheSeconds is in seconds and now
        // in milliseconds, hence the factor 1000.
        now += (TKD::Zaz::Api::ZazAPIGetInviteInfo::kCacheSeconds + 1) * 1000;
        // Changed only after the first answer has been given, so the old values are in the cache
        // and the new ones come with the refetch.
        invite->url = "https://meet.test/r/81b";
        invite->code = "654321";
    }
    // The invitation's widgets a person may be using, and their states.
    struct InUse {
        // These turn null if the page is built anew, which expectKept() checks before it reads any
        // state.
        QPointer<Tallik::Widgets::ConfirmedActionButton> copyUrl;
        QPointer<QLabel> prompt, link;
        QPointer<QWidget> copy;
    };
    // Finds the widgets under root and puts two of them in use: the click starts the link's check
    // mark and the selection marks "Dial". A missing widget is left null and skipped here, and
    // expectKept() then reports it. The click also puts the old link on the clipboard, so a later
    // check for the new one cannot pass on leftovers.
    InUse use(QWidget* root)
    {
        InUse u{dynamic_cast<Tallik::Widgets::ConfirmedActionButton*>(
                    Tallik::Widgets::childOf<QWidget>(root, "inviteCopyUrl")),
                Tallik::Widgets::childOf<QLabel>(root, "invitePrompt"),
                Tallik::Widgets::childOf<QLabel>(root, "inviteUrl"),
                Tallik::Widgets::childOf<QWidget>(root, "inviteCopyButton")};
        if (u.copyUrl) QTest::mouseClick(u.copyUrl, Qt::LeftButton, {}, u.copyUrl->rect().center());
        if (u.prompt) u.prompt->setSelection(0, 4);
        return u;
    }
    // ASSERT_TRUE in a helper leaves only the helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    static void expectKept(const InUse& u)
    {
        ASSERT_TRUE(u.copyUrl && u.prompt && u.link && u.copy) << "the page's widgets stay";
        EXPECT_TRUE(u.copyUrl->isConfirmed()) << "the link's check mark runs its 2 s";
        // The selection has to outlast a change of the label's own text, since the prompt contains
        // the code and the new answer brings another one.
        EXPECT_EQ(u.prompt->selectedText(), "Dial");
        EXPECT_EQ(u.link->text(), "https://meet.test/r/81b") << "the new answer shows";
        EXPECT_EQ(u.prompt->text(), "Dial any number below and enter 654321 when prompted.");
    }

    uint64_t now = 1'000'000;
};

} // namespace

TEST_F(StaleInvitePage, TheRefetchedAnswerChangesTheTextsInPlaceAndTheLinkCopiesAndOpensTheNewURL)
{
    askTopFirst = true;
    auto page = std::make_shared<InviteToMeetingPage>(ctx(), 81, "Ann", 0);
    openAbove(page);
    ASSERT_TRUE(find("page.inviteToMeeting")) << "the old answer shows while the new one is fetched";
    // One request was made in SetUp and the second by opening the page with the old answer.
    ASSERT_EQ(invite->requests(), 2u) << "a refetch runs";
    const InUse u = use(window.get());
    // The answer arrives between press and release, so the button must stay the same object and
    // must read the link when it copies, not when it was built.
    QTest::mousePress(u.copy, Qt::LeftButton, {}, u.copy->rect().center());
    complete();
    settle();
    ASSERT_NO_FATAL_FAILURE(expectKept(u));
    QTest::mouseRelease(u.copy, Qt::LeftButton, {}, u.copy->rect().center());
    settle();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("https://meet.test/r/81b"))
        << "the press held across the refetch copies the new invitation";
    // Once its check has run, the link's own copy puts the new URL.
    clock().advance(InviteToMeetingPage::kCopiedMs);
    settle();
    ASSERT_TRUE(u.copyUrl);
    // By now the clipboard holds the whole invitation from the pill. Equality with the bare link
    // therefore shows that this click wrote it.
    QTest::mouseClick(u.copyUrl, Qt::LeftButton, {}, u.copyUrl->rect().center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://meet.test/r/81b");
    grab(window.get(), "invite-to-meeting-refetched");
}

TEST_F(StaleInvitePage, TheInviteToMeetingDialogKeepsThePageAcrossTheRefetch)
{
    // A page lies under the dialog, so the refetch is tested with the invitation shown above other
    // content and not as a page of the stack.
    showPage(std::make_shared<UiSupport::TitledPage>("Home"));
    window->show();
    auto* dialog = Tallik::Meetings::InviteToMeetingDialog::show(ctx(), 81, "Ann", QString());
    ASSERT_TRUE(dialog);
    settle();
    ASSERT_TRUE(Tallik::Widgets::childOf<QWidget>(dialog, "page.inviteToMeeting"));
    // The search starts at the dialog, so the widgets put in use are those of the invitation
    // inside it.
    const InUse u = use(dialog);
    complete();
    settle();
    ASSERT_NO_FATAL_FAILURE(expectKept(u));
    grab(window.get(), "invite-to-meeting-dialog-refetched");
    // The dialog is found through the context, so no pointer is passed; the one from show() should
    // not be used after this.
    Tallik::Meetings::InviteToMeetingDialog::hide(ctx());
    settle();
}
