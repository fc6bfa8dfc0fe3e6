// The always-block pages over the window's block list: the empty state, the rows and count, the
// cross that unblocks one, "Remove all" at once without a question, and the add page that blocks
// service users by id and everyone else by number in one call.
#include "CallFlow/FlowPeople.h"
#include "Profile/ProfileFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/CallFlow/FlowMeetingOwner.h"
#include "Tallik/Privacy/AccessControlAlwaysBlock.h"
#include "Tallik/Privacy/AddBlockContactPage.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Persona/ContactPhoneSelector.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using Tallik::Privacy::AccessControlAlwaysBlock;
using Tallik::Privacy::AddBlockContactPage;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

// Drives the pages through the window's block list and a fake service. A test starts a load,
// answers the request it sent and lets the page settle before it looks at the widgets, since
// nothing is listed until that answer arrives.
class AlwaysBlockTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
    }
    // The block list loads and the service answers with contacts (JSON objects, comma-separated).
    void loadBlocked(const char* contacts)
    {
        Tallik::Utils::BlockList::of(ctx()).loadBlockedContacts();
        http().sent.back()->answer(200, QString(R"({"retcode":0,"contacts":[%1]})").arg(contacts).toStdString());
        settle();
    }
    size_t sentWith(const QString& what)
    {
        size_t n = 0;
        for (const auto& s : http().sent) n += s->request.url.contains(what) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(AlwaysBlockTests, RowsCountAndTheCrossAndRemoveAllUnblockAtOnce)
{
    auto page = std::make_shared<AccessControlAlwaysBlock>(ctx());
    openAbove(page);
    // Nothing has been loaded yet, and the page shows the placeholder rather than a blank list.
    ASSERT_TRUE(find("privacy.blocked.empty"));
    // The common placeholder: its title and hint.
    auto* title = find("privacy.blocked.empty")->findChild<QLabel*>("title");
    auto* hint = find("privacy.blocked.empty")->findChild<QLabel*>("hint");
    ASSERT_TRUE(title && hint);
    EXPECT_EQ(title->text(), "No one seems to be here");
    EXPECT_EQ(hint->text(), "You can choose contacts from your address book or add them manually.");
    EXPECT_FALSE(find("privacy.blocked.count"));
    // "Add contact" is the kit's text button.
    EXPECT_TRUE(dynamic_cast<Tallik::Widgets::OvalLink*>(find("privacy.blocked.add")));
    grab(window.get(), "privacy-always-block-empty");

    // The two contacts have different shapes: c1 carries a subscription and c2 only a display
    // name. Both must become rows and both are counted.
    Tallik::Utils::BlockList::of(ctx()).loadBlockedContacts();
    http().sent.back()->answer(200,
                               R"({"retcode":0,"contacts":[)"
                               R"({"id":"c1","avatar":{},"subscription":{"id":"20","first_name":"Bob","avatar":{}}},)"
                               R"({"id":"c2","avatar":{},"display_name":"Pizza place"}]})");
    settle();
    ASSERT_TRUE(find<QLabel>("privacy.blocked.count"));
    EXPECT_EQ(find<QLabel>("privacy.blocked.count")->text(), "2 contact(s)");
    EXPECT_TRUE(find("privacy.blocked.c1"));
    EXPECT_TRUE(find("privacy.blocked.c2"));
    // Nested layouts settle through posted events, so these are run before heights and positions
    // are read.
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    // Each name's cell, 80 high, ends in a thin line.
    for (const char* id : {"privacy.blocked.c1", "privacy.blocked.c2"}) {
        auto* line = find(id)->findChild<QWidget*>("privacy.blocked.line");
        ASSERT_TRUE(line) << id;
        EXPECT_EQ(line->height(), 1);
        EXPECT_EQ(line->parentWidget()->height(), 80);
        // Forces the cell's layout to place its children now; otherwise the line's position could
        // still be an old one.
        line->parentWidget()->layout()->activate();
        // QRect::bottom() is the last row inside the rectangle, y + height - 1, so a line that
        // ends an 80 high cell reads 79, not 80.
        EXPECT_EQ(line->geometry().bottom(), 79);
    }
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "privacy-always-block");

    const size_t before = http().sent.size();
    page->removeAll();
    // Looked at right after the call, before any events run, so a question asked at once would be
    // caught here.
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx())) << "no question, as for one row";
    settle();
    // Only the fact that something was sent is checked, not how many requests it takes to clear
    // the list.
    EXPECT_GT(http().sent.size(), before);

    const size_t afterAll = http().sent.size();
    // The requests of "Remove all" have not been answered, so the rows are still there and the
    // cross of c2 can be tried in the same test.
    QWidget* row = find("privacy.blocked.c2");
    ASSERT_TRUE(row);
    QWidget* cross = row->findChild<QWidget*>("privacy.blocked.unblock");
    ASSERT_TRUE(cross);
    QTest::mouseClick(cross, Qt::LeftButton, {}, cross->rect().center());
    settle();
    // One cross sends exactly one request, and its address carries the block entry's own id, c2,
    // as this contact has no subscription.
    ASSERT_EQ(http().sent.size(), afterAll + 1);
    EXPECT_TRUE(http().sent.back()->request.url.contains("c2")) << http().sent.back()->request.url.toStdString();
}

TEST_F(AlwaysBlockTests, TheAddPageBlocksUsersByIdAndOthersByNumberInOneCall)
{
    CallFlowSupport::FlowPeople people;
    // An id of 0 marks a person known only by number. Bob has an id as well as a number, so the
    // test can tell which of the two is used for him.
    people.people = {{20, "Bob", "+1 555 0101"}, {0, "Dave", "+1 555 0103"}};
    people.install(ctx());
    auto page = std::make_shared<AddBlockContactPage>(ctx());
    openAbove(page);
    // With nobody picked there is nothing to block, so the page must not go on.
    EXPECT_FALSE(page->canGoNext());
    for (uint64_t id : {20}) page->selector()->addContact(Tallik::CallFlow::FlowMeetingOwner::contactFor(ctx(), id), 0);
    auto contacts = Tallik::CallFlow::FlowMeetingOwner::contacts(ctx());
    // Dave has no id to be found by, so he is looked up by his number.
    auto dave = contacts->findForNumber("+1 555 0103");
    ASSERT_TRUE(dave);
    dave->loadShortInfo();
    page->selector()->addContact(dave, 0);
    EXPECT_TRUE(page->canGoNext());
    // Each picked contact lands in one list only. Bob goes by his id 20 and his number must not
    // turn up among the numbers, while Dave, without an id, goes by number. In both lists a double
    // entry would fail the comparison.
    const auto [ids, numbers] = AddBlockContactPage::targetsOf(*page->selector());
    EXPECT_EQ(ids, QStringList{"20"});
    EXPECT_EQ(numbers, QStringList{"+1 555 0103"});
    page->onNext();
    settle();
    // The page leaves although no request has been answered yet, so the blocking must not depend
    // on the page still being open.
    EXPECT_EQ(area->pages().size(), 1u); // closed at once, the blocking goes on behind it
    EXPECT_GE(http().sent.size(), 1u);
}

// The add page picks without resolving numbers: a telephone contact is taken at once with no
// lookup, and one with several numbers opens the number chooser.
TEST_F(AlwaysBlockTests, TheAddPageTakesATelephoneContactAsItIsAndOpensTheNumberChooser)
{
    CallFlowSupport::FlowPeople people;
    // Both have id 0 and differ only in how many numbers they have: Dave's one can be taken
    // directly, while Gina's two need a choice.
    people.people = {{0, "Dave", "+1 555 0103"}, {0, "Gina", "+1 555 0105", {"+1 555 0105", "+1 555 0106"}}};
    people.install(ctx());
    auto page = std::make_shared<AddBlockContactPage>(ctx());
    openAbove(page);
    settle();
    auto* picker = page->picker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(CallFlowSupport::tapPickerRow(*picker, "Dave"));
    settle();
    // The selection grows within the tap itself; no lookup is answered in between.
    EXPECT_EQ(page->selector()->selection().size(), 1u) << "taken by its number, without the not-available warning";
    EXPECT_FALSE(CallFlowSupport::shownWidget<Tallik::Widgets::TallikWarningDialog>(window.get()));
    ASSERT_TRUE(CallFlowSupport::tapPickerRow(*page->picker(), "Gina"));
    settle();
    EXPECT_TRUE(CallFlowSupport::shownWidget<Tallik::Widgets::ContactPhoneSelector>(window.get())) << "the number chooser";
    // Still Dave alone. Gina does not count until one of her numbers has been chosen, so opening
    // the chooser must not add her.
    EXPECT_EQ(page->selector()->selection().size(), 1u);
    grab(window.get(), "privacy-add-block-number-chooser");
}

// The add page's picker lists the address book as the picker itself filters it: the user's own
// contact is not offered for blocking.
TEST_F(AlwaysBlockTests, TheAddPageDoesNotOfferTheUsersOwnContact)
{
    CallFlowSupport::FlowPeople people;
    people.people = {{20, "Bob", "+1 555 0101"}};
    people.install(ctx());
    std::vector<int32_t> selfShown;
    // In place before the page is made, so that a call from its constructor is recorded too.
    TKD_FAKE_ON(tkd_zaz_cnf_turnSelfContact, [&selfShown](void*, int32_t on) { selfShown.push_back(on); });
    auto page = std::make_shared<AddBlockContactPage>(ctx());
    // Counted after the page is made and before it is opened, so the difference is what opening
    // adds: the picker's single filter. A second filter would show up here as a difference of 2.
    const size_t before = people.filterKinds.size();
    openAbove(page);
    settle();
    ASSERT_EQ(people.filterKinds.size(), before + 1) << "one filter for the picker";
    EXPECT_EQ(people.filterKinds.back(), 0) << "over the address book";
    EXPECT_EQ(people.filterMode, 1u);
    // Calls that turn the own contact off are allowed, and so are no calls at all; a single call
    // with 1 fails.
    EXPECT_TRUE(std::find(selfShown.begin(), selfShown.end(), 1) == selfShown.end()) << "own contact turned on";
    grab(window.get(), "privacy-add-block-contact");
}

// The list area takes the height the header and footer leave and scrolls on its own: "Add contact"
// stands at the bottom of the page whether the list is empty, short or longer than the page.
TEST_F(AlwaysBlockTests, AddContactStaysAtTheBottomWhateverTheListsLength)
{
    // Zero comes first and loads nothing. The block list belongs to the window, not to the page,
    // so rows from an earlier round would still be there.
    for (int count : {0, 2, 30}) {
        auto page = std::make_shared<AccessControlAlwaysBlock>(ctx());
        openAbove(page);
        if (count > 0) {
            QStringList rows;
            // One arg() call fills both places marked %1, so entry 3 becomes c3 with the name
            // "Place 3".
            for (int i = 0; i < count; ++i)
                rows << QString(R"({"id":"c%1","avatar":{},"display_name":"Place %1"})").arg(i);
            Tallik::Utils::BlockList::of(ctx()).loadBlockedContacts();
            // QChar(44) is the comma that JSON needs between the entries.
            http().sent.back()->answer(200, (R"({"retcode":0,"contacts":[)" + rows.join(QChar(44)) + "]}").toStdString());
        }
        settle();
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
        QWidget* add = find("privacy.blocked.add");
        ASSERT_TRUE(add) << count;
        ASSERT_TRUE(add->isVisible()) << count;
        // The button's lower edge in window coordinates. Measured inside its own parent it would
        // not tell where on the page the button ends up.
        const int bottom = add->mapTo(window.get(), QPoint(0, add->height())).y();
        // Below the button: the footer's margin and the page's 16 pixels.
        EXPECT_LE(bottom, window->height()) << count;
        // The two limits together pin the edge to the last 48 pixels: in a window 800 high it must
        // lie between 752 and 800. The lower limit catches a short list that pulls the button up,
        // the upper one a long list that pushes it out.
        EXPECT_GE(bottom, window->height() - 48) << count;
        if (count == 30) {
            auto* list = find<QScrollArea>("privacy.blocked.list");
            ASSERT_TRUE(list);
            // A scroll bar has a maximum above 0 only when the content is taller than the area
            // that shows it.
            EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the list scrolls, not the page";
            EXPECT_LE(find("privacy.alwaysBlock")->width(), 450);
        }
        if (count == 2) grab(window.get(), "privacy-always-block-bottom");
        if (count == 30) grab(window.get(), "privacy-always-block-long");
    }
}

TEST_F(AlwaysBlockTests, ARowsCrossKeepsTheListWhereTheUserScrolledIt)
{
    auto page = std::make_shared<AccessControlAlwaysBlock>(ctx());
    openAbove(page);
    // Answers whichever request was sent last with the entries c0 to c(count - 1), so it must
    // directly follow the load.
    auto answer = [this](int count) {
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows << QString(R"({"id":"c%1","avatar":{},"display_name":"Place %1"})").arg(i);
        http().sent.back()->answer(200, (R"({"retcode":0,"contacts":[)" + rows.join(QChar(44)) + "]}").toStdString());
        settle();
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    };
    Tallik::Utils::BlockList::of(ctx()).loadBlockedContacts();
    answer(30);
    auto* list = find<QScrollArea>("privacy.blocked.list");
    ASSERT_TRUE(list);
    // setValue cuts a value down to the maximum. Without this room the list would never stand at
    // 400 and the last comparison would mean nothing.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 400);
    list->verticalScrollBar()->setValue(400);
    // The cross of a row in view: the service agrees, the list is loaded again without that row.
    QWidget* row = find("privacy.blocked.c12");
    ASSERT_TRUE(row);
    QWidget* cross = row->findChild<QWidget*>("privacy.blocked.unblock");
    ASSERT_TRUE(cross);
    QTest::mouseClick(cross, Qt::LeftButton, {}, cross->rect().center());
    settle();
    // Checked before answering, so that the agreement goes to the unblock request and not to some
    // other one.
    ASSERT_TRUE(http().sent.back()->request.url.contains("c12"));
    http().sent.back()->answer(200, R"({"retcode":0})");
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(find("privacy.blocked.c12")) << "the page was drawn again without the row";
    // The redraw may have replaced the scroll area, so it is looked up again and the earlier
    // pointer is no longer used.
    auto* shown = find<QScrollArea>("privacy.blocked.list");
    ASSERT_TRUE(shown);
    // Exactly the old value: a list built anew starts at 0, so the position has to be carried
    // over.
    EXPECT_EQ(shown->verticalScrollBar()->value(), 400);
    grab(window.get(), "privacy-always-block-scrolled");
}

TEST_F(AlwaysBlockTests, ARowsInitialsComeFromTheContactsOwnName)
{
    auto page = std::make_shared<AccessControlAlwaysBlock>(ctx());
    openAbove(page);
    Tallik::Utils::BlockList::of(ctx()).loadBlockedContacts();
    // Both contacts have a subscription named Alex Morgan, but only c1 has a display name of its
    // own. That separates the two possible sources of the initials.
    http().sent.back()->answer(
        200, R"({"retcode":0,"contacts":[)"
             R"({"id":"c1","avatar":{},"display_name":"Dana Lee",)"
             R"("subscription":{"id":"21","first_name":"Alex","last_name":"Morgan","avatar":{}}},)"
             R"({"id":"c2","avatar":{},"subscription":{"id":"22","first_name":"Alex","last_name":"Morgan","avatar":{}}}]})");
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "privacy-always-block-initials");
    Tallik::Widgets::Avatar2::Style style;
    style.border = Tallik::Widgets::AvatarBorderType::dual;
    struct Case {
        const char* row;
        QString initials;
        int index;
    };
    // c1 gives "DL" from Dana Lee, not "AM" from the subscription. c2 has no name of its own and
    // so no initials at all, though the subscription has one. The default picture's index still
    // follows the subscription id, 21 and 22.
    for (const Case& c : {Case{"privacy.blocked.c1", "DL", 21}, Case{"privacy.blocked.c2", "", 22}}) {
        QWidget* row = find(c.row);
        ASSERT_TRUE(row) << c.row;
        auto* shown = row->findChild<QWidget*>("avatarDefault");
        ASSERT_TRUE(shown) << c.row;
        TKD::TkdAvatarInfo info;
        info.initials = c.initials;
        info.isTallik = true;
        info.defaultIndex = c.index;
        info.plus = -1;
        // The expected avatar has no parent widget to delete it, so the unique_ptr owns it for the
        // round.
        std::unique_ptr<QWidget> expected(Tallik::Widgets::Avatar2::buildWidget(ctx(), info, 40, 40, style));
        // Images of different sizes never compare equal, so the expected avatar takes the shown
        // one's size before both are drawn and compared pixel by pixel.
        expected->resize(shown->size());
        EXPECT_TRUE(shown->grab().toImage() == expected->grab().toImage()) << c.row;
    }
}

// A reload of the list in an area that lets the page bring itself up to date keeps the rows that
// show the same and "Add contact", so a press on one outlasts it.
TEST_F(AlwaysBlockTests, AReloadKeepsTheRowsThatStayAndAddContact)
{
    // Set before the page opens, as it decides whether a change may be taken up inside the page.
    askTopFirst = true;
    auto page = std::make_shared<AccessControlAlwaysBlock>(ctx());
    openAbove(page);
    auto load = [this](const char* contacts) { loadBlocked(contacts); };
    const char* bob = R"({"id":"c1","avatar":{},"subscription":{"id":"20","first_name":"Bob","avatar":{}}})";
    const char* pizza = R"({"id":"c2","avatar":{},"display_name":"Pizza place"})";
    // The joined string is a temporary that lives to the end of this statement. That is long
    // enough, because loadBlocked has used the text before it returns.
    load((std::string(bob) + "," + pizza).c_str());
    // Kept to compare addresses: the same address after a reload means the row was left alone, and
    // a QPointer does not dangle if the row was deleted.
    const QPointer<QWidget> c1 = find("privacy.blocked.c1"), c2 = find("privacy.blocked.c2"),
                            add = find("privacy.blocked.add");
    ASSERT_TRUE(c1 && c2 && add);
    // The same two contacts again: a reload that brings nothing new must replace nothing.
    load((std::string(bob) + "," + pizza).c_str());
    EXPECT_EQ(find("privacy.blocked.c1"), c1.data());
    EXPECT_EQ(find("privacy.blocked.c2"), c2.data());
    EXPECT_EQ(find("privacy.blocked.add"), add.data());
    load(bob);
    EXPECT_EQ(find("privacy.blocked.c1"), c1.data());
    // A row that has left the list may be deleted or only hidden; either will do, as long as it is
    // not seen.
    EXPECT_FALSE(find("privacy.blocked.c2") && find("privacy.blocked.c2")->isVisible());
    EXPECT_EQ(find<QLabel>("privacy.blocked.count")->text(), "1 contact(s)");
    EXPECT_EQ(find("privacy.blocked.add"), add.data());
    load("");
    EXPECT_TRUE(find("privacy.blocked.empty")) << "an emptied list shows the placeholder";
}

// A list that turns non-empty or empty changes only what stands above "Add contact": the header and
// list take the placeholder's place and give it back, and a press on "Add contact" held across the
// reload still opens the add page.
TEST_F(AlwaysBlockTests, AListThatFillsOrEmptiesKeepsAddContactAndAPressOnIt)
{
    askTopFirst = true;
    auto page = std::make_shared<AccessControlAlwaysBlock>(ctx());
    openAbove(page);
    auto load = [this](const char* contacts) { loadBlocked(contacts); };
    ASSERT_TRUE(find("privacy.blocked.empty"));
    const QPointer<QWidget> add = find("privacy.blocked.add");
    ASSERT_TRUE(add);
    const QPoint middle = add->rect().center();
    // Pressed but not released, so the button is held down while the list changes under it.
    QTest::mousePress(add, Qt::LeftButton, {}, middle);
    load(R"({"id":"c1","avatar":{},"subscription":{"id":"20","first_name":"Bob","avatar":{}}})");
    // If the reload had rebuilt the button, the QPointer would be null and the release below would
    // have no widget to go to.
    ASSERT_TRUE(add) << "Add contact as it stood";
    EXPECT_EQ(find("privacy.blocked.add"), add.data());
    ASSERT_TRUE(find("privacy.blocked.c1"));
    EXPECT_TRUE(find("privacy.blocked.c1")->isVisible());
    EXPECT_EQ(find<QLabel>("privacy.blocked.count")->text(), "1 contact(s)");
    // The placeholder may be kept hidden for later use, so it is its visibility that counts, not
    // its existence.
    EXPECT_FALSE(find("privacy.blocked.empty") && find("privacy.blocked.empty")->isVisible());
    grab(window.get(), "privacy-always-block-filled-in-place");
    // A click needs press and release on the same button. A replaced button would never have seen
    // the press, and the add page would not open.
    QTest::mouseRelease(add, Qt::LeftButton, {}, middle);
    settle();
    EXPECT_TRUE(dynamic_cast<AddBlockContactPage*>(area->currentPage().get())) << "the held button opened the add page";
    area->popPage();
    settle();
    // The page may have been drawn anew while it was covered, so the button is looked up again
    // before the second half compares against it.
    const QPointer<QWidget> again = find("privacy.blocked.add");
    ASSERT_TRUE(again);
    // The way back: the list goes from one contact to none, the placeholder returns and the count
    // is no longer seen, all around the same button.
    load("");
    EXPECT_EQ(find("privacy.blocked.add"), again.data()) << "an emptied list keeps Add contact";
    ASSERT_TRUE(find("privacy.blocked.empty"));
    EXPECT_TRUE(find("privacy.blocked.empty")->isVisible());
    EXPECT_FALSE(find("privacy.blocked.count") && find("privacy.blocked.count")->isVisible());
}
