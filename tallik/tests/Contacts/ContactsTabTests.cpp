/*
 * Drives the contacts tab over the fixture's scripted rows and checks what a user would see: row
 * titles, the mode selector, the pane at the right, the scroll position. Typed text, a chosen mode
 * or the shared filter's onListUpdated() makes the list rebuild from the rows that pass, while
 * tapRow() puts a page on the ContactsViewController's stack. The tests call settle() or turn()
 * before they look, so that pending work has run. Where a test asks whether a widget outlived a
 * rebuild, it holds a QPointer and sends the deferred deletes itself, because a widget given to
 * deleteLater() lives until that event is delivered.
 */
#include "ContactsFixture.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/CntWidget.h"
#include "Tallik/Contacts/ContactCreatePage.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Contacts/ContactsList.h"
#include "Tallik/Contacts/ContactsViewController.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

using namespace Contacts;
using Tallik::Contacts::CntList;
using Tallik::Contacts::CntWidget;
using Tallik::Contacts::ContactInfoPage;
using Tallik::Contacts::ContactsList;
using Tallik::Contacts::ContactsViewController;

namespace {

// Adds six rows and a tab built on first use to the contacts fixture. The tests go by row index,
// so the order set in SetUp() matters: 1 is Anna, 3 the group.
class ContactsTab : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        // The kinds differ by field: Team has a group id and no uid, Tel Three has neither and
        // counts as a telephone contact, and flags 1 puts Sam under the suggestions header. Mode 3
        // of the fake filter drops the two rows whose uid is 0.
        rows = {{.name = "Alex", .uid = 10},
                {.name = "Anna", .uid = 11, .acl1 = uint64_t(1000) << 32},
                {.name = "Bob", .uid = 12, .flags = 4},
                {.name = "Team", .group = 77},
                {.name = "Tel Three", .numbers = 3, .number = "+1 555 0100", .abId = 9},
                {.name = "Sam Suggested", .uid = 30, .flags = 1}};
    }
    void TearDown() override
    {
        // The tab was built on ctx() and root(), so it goes before the base fixture is torn down.
        // In a test that never called tab() the pointer is null and delete does nothing.
        delete m_tab;
        ContactsFixture::TearDown();
    }
    CntWidget& tab()
    {
        // Built on the first call, so a test can still change the rows or install a fake before
        // it. list() and titles() come through here too and build the tab if nothing has yet.
        if (!m_tab) {
            m_tab = new CntWidget(ctx(), root());
            m_tab->setGeometry(0, 0, 900, 700);
            onWhite(*m_tab);
            m_tab->show();
            settle();
        }
        return *m_tab;
    }
    ContactsList& list() { return *tab().list(); }
    ContactsViewController& pages() { return ContactsViewController::instance(ctx()); }
    // The children of that name that are not on their way out.
    template <class T>
    static std::vector<T*> shown(QWidget& parent, const QString& name)
    {
        // This name hides the base fixture's shown(), the filter's rows; the base's fakes still
        // call their own. isVisibleTo() leaves out widgets that are hidden but not yet deleted.
        std::vector<T*> out;
        for (T* w : Tallik::Widgets::childrenOf<T>(parent, name))
            if (w->isVisibleTo(&parent)) out.push_back(w);
        return out;
    }
    std::vector<QString> titles()
    {
        // Settles first, so the titles are those after any rebuild still pending; callers need no
        // settle() of their own.
        settle();
        std::vector<QString> out;
        for (auto* t : Tallik::Widgets::childrenOf<Tallik::Widgets::FadeText>(list().rowsBox(), "rowTitle"))
            if (t->isVisibleTo(list().rowsBox())) out.push_back(t->text());
        return out;
    }
    void type(const QString& text)
    {
        auto* field = list().searchInput()->field();
        // setText() does not emit textEdited, which Qt keeps for edits by the user, so the signal
        // is sent by hand to stand for typing.
        field->setText(text);
        Q_EMIT field->textEdited(text);
    }
    // Opens the mode menu from the selector and chooses its row.
    void chooseMode(int row)
    {
        // The selector is replaced when the mode changes, so its label is looked up anew on every
        // call. Menu rows count from 0 and filter modes from 1: row 1 gives mode 2, row 3 gives
        // mode 4. A failed ASSERT here leaves this helper but not the test that called it.
        settle();
        clickOn(shown<QLabel>(list(), "modeLabel").at(0));
        ASSERT_FALSE(layer().items().empty());
        auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer().items().back()->widget());
        ASSERT_NE(menu, nullptr);
        clickOn(menu->textCell(row));
        turn();
    }
    // Counts the filters created through the library call; a test compares two readings to show
    // that no further one was made.
    size_t filtersMade() const { return fake().count("tkd_zaz_cnl_createFilter"); }

    CntWidget* m_tab = nullptr;
};

} // namespace

TEST_F(ContactsTab, ListsTheFiltersContactsUnderSearchAndModeWithTheHomePageAtTheRight)
{
    // This call also builds the tab. The fake filter does not sort, so the titles come in the
    // order of rows, with Sam last under the one suggestions header.
    EXPECT_EQ(titles(), (std::vector<QString>{"Alex", "Anna", "Bob", "Team", "Tel Three", "Sam Suggested"}));
    EXPECT_EQ(filterMode, 1u);
    EXPECT_EQ(tab().objectName(), "page.contacts");
    EXPECT_NE(tab().rightPane()->findChild<QWidget*>("page.contactsHome"), nullptr);
    auto* title = tab().rightPane()->findChild<QLabel*>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Contact not selected");
    EXPECT_EQ(title->font().family(), Tallik::Widgets::KitFont::semibold(24).family()) << "the bundled face";
    EXPECT_EQ(list().rowsBox()->findChildren<QLabel*>("suggestionsHeader").size(), 1);
    // The tab's rows have no letter column.
    EXPECT_TRUE(list().rowsBox()->findChildren<QLabel*>("abcLetter").isEmpty());
    grab(tab(), "contacts-tab");
}

TEST_F(ContactsTab, TypingNarrowsTheListAndKeepsTheModeChoosingAModeKeepsTheText)
{
    tab();
    // Read after the tab is up, so the filter it opened with is already counted and the last check
    // sees just what typing and choosing a mode added.
    const size_t made = filtersMade();
    // Mode 3 leaves Alex, Anna, Bob and Sam, and "an" then matches Anna alone. In mode 2 the fake
    // narrows by text only, so Anna stays the single match, and an empty text brings back all six
    // rows.
    ContactsList::shared(ctx()).filter->setFilter(3, "");
    type("an");
    EXPECT_EQ(filterMode, 3u);
    EXPECT_EQ(filterText, "an");
    EXPECT_EQ(titles(), (std::vector<QString>{"Anna"}));
    chooseMode(1); // Address book
    EXPECT_EQ(filterMode, 2u);
    EXPECT_EQ(filterText, "an");
    EXPECT_EQ(titles(), (std::vector<QString>{"Anna"}));
    settle();
    EXPECT_EQ(shown<QLabel>(list(), "modeLabel").at(0)->text(), "Address book ");
    type("");
    EXPECT_EQ(titles().size(), rows.size());
    EXPECT_EQ(filtersMade(), made) << "rebuilds keep the filter";
}

// A search that matches no contact and no suggestion says so once the suggestions are in; while
// they load, or with an empty search, it does not.
TEST_F(ContactsTab, ASearchThatFindsNothingSaysSo)
{
    // Read by the fake on each call, so the test can let the suggestions arrive midway.
    bool ready = false;
    TKD_FAKE_ON(tkd_zaz_cnf_isSuggestionsReady, [&ready](void*) { return int32_t(ready ? 1 : 0); });
    tab();
    auto nothing = [&] {
        settle();
        return !shown<QLabel>(*list().rowsBox(), "contactsNothingFound").empty();
    };
    type("zzz");
    EXPECT_TRUE(titles().empty());
    EXPECT_FALSE(nothing()) << "the suggestions are still out";
    ready = true;
    // Setting the flag tells the list nothing by itself. A different text, still without a match,
    // makes it rebuild and ask again.
    type("zzzq");
    EXPECT_TRUE(nothing());
    grab(tab(), "contacts-tab-nothing-found");
    type("an");
    EXPECT_FALSE(nothing());
    EXPECT_EQ(titles(), (std::vector<QString>{"Anna"}));
    type("");
    EXPECT_FALSE(nothing());
}

TEST_F(ContactsTab, ATapOpensTheCardHighlightsItsRowAndASecondTapReplacesTheCard)
{
    tab();
    list().tapRow(1);
    // The stack holds the home page and the card. The same size after the second tap shows that
    // the card was replaced and not stacked on the first.
    ASSERT_EQ(pages().pages().size(), 2u);
    auto* card = dynamic_cast<ContactInfoPage*>(pages().currentPage().get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->contact()->displayName(), "Anna");
    settle();
    auto rowsShown = shown<QWidget>(*list().rowsBox(), "contactRow");
    int highlighted = 0;
    for (QWidget* r : rowsShown)
        if (r->property("selected").toBool()) ++highlighted;
    EXPECT_EQ(highlighted, 1);
    EXPECT_NE(tab().rightPane()->findChild<QWidget*>("page.contactInfo"), nullptr);
    grab(tab(), "contacts-tab-card");

    list().tapRow(1);
    ASSERT_EQ(pages().pages().size(), 2u);
    EXPECT_NE(pages().currentPage().get(), card) << "a new card replaces the open one";

    // Row 3 is Team. For a group without a uid the fake reports userId 1 and the group id 77 in
    // extra, and the tap then leads to a group page instead of a contact card.
    list().tapRow(3);
    auto* group = dynamic_cast<Tallik::Groups::GroupViewPage*>(pages().currentPage().get());
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->group());
    EXPECT_EQ(group->group()->groupId, 77u);
    settle();
    auto* groupName = tab().rightPane()->findChild<QLabel*>("groupViewName");
    ASSERT_NE(groupName, nullptr) << "the group page itself shows";
    EXPECT_EQ(groupName->text(), group->group()->info.displayName());
    EXPECT_FALSE(groupName->text().isEmpty());
    grab(tab(), "contacts-tab-group");
    for (QWidget* r : shown<QWidget>(*list().rowsBox(), "contactRow"))
        EXPECT_FALSE(r->property("selected").toBool()) << "no row is highlighted under a group page";

    clickOn(list().addButton());
    EXPECT_NE(dynamic_cast<Tallik::Contacts::ContactCreatePage*>(pages().currentPage().get()), nullptr);
}

// The list is built anew on every update of its filter and on every page change; it stays where
// the user scrolled it, also past the rows built at first.
TEST_F(ContactsTab, RebuildsKeepTheListWhereItWasScrolled)
{
    // Done before the tab is first built: handleOf() keeps one handle per index, so a row swapped
    // in after its handle was taken would still show the old contact.
    rows.clear();
    // The number is padded to three digits, which makes the order by name the same as the order of
    // rows.
    for (int i = 0; i < 150; ++i)
        rows.push_back({.name = QString("Contact %1").arg(i, 3, 10, QChar('0')).toStdString(), .uid = uint64_t(100 + i)});
    tab();
    QScrollBar* bar = list().scrollArea()->verticalScrollBar();
    // Rows are built in portions as the list is scrolled to its end. The limit of ten turns makes
    // a list that stops growing fail the assertion below instead of looping for ever.
    for (int turns = 0; list().builtRows() < int(rows.size()) && turns < 10; ++turns) {
        bar->setValue(bar->maximum());
        settle();
    }
    ASSERT_EQ(list().builtRows(), int(rows.size()));
    const int offset = 100 * CntList::kRowHeight;
    bar->setValue(offset);
    // A scroll bar clamps its value to its maximum, so this makes sure the offset was really taken
    // before the rebuilds are measured against it.
    ASSERT_EQ(bar->value(), offset);

    const struct {
        const char* what;
        std::function<void()> rebuild;
    } cases[] = {
        {"an update of the filter", [this] { ContactsList::shared(ctx()).filter->onListUpdated(); }},
        {"a tap that opens a card", [this] { list().tapRow(105); }},
    };
    // Both cases run on the same tab without scrolling again, so the second starts from where the
    // first left the list. The bar is the one fetched at the start, so the scroll area must
    // survive as well.
    for (const auto& c : cases) {
        c.rebuild();
        settle();
        EXPECT_EQ(list().builtRows(), int(rows.size())) << c.what;
        EXPECT_EQ(bar->value(), offset) << c.what;
    }
    const auto titlesNow = titles();
    ASSERT_EQ(titlesNow.size(), rows.size());
    grab(tab(), "contacts-tab-scrolled-after-rebuild");
}

// A row held while the filter updates keeps its widget: the update is drawn once the row is let
// go, so the release still taps and opens the contact's card.
TEST_F(ContactsTab, ARowHeldWhileTheFilterUpdatesStillOpensItsCardAndTheUpdateFollows)
{
    tab();
    // A QPointer turns null when its widget is deleted, which lets the test tell the held row from
    // a new one that looks the same.
    QPointer<QWidget> row = shown<QWidget>(*list().rowsBox(), "contactRow").at(1);
    const QPoint middle = row->rect().center();
    QTest::mousePress(row, Qt::LeftButton, {}, middle);
    ContactsList::shared(ctx()).filter->onListUpdated();
    settle();
    // Without this a row already marked for deletion would still be alive, and the next check
    // would pass for the wrong reason.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row) << "the held row stays";
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(shown<QWidget>(*list().rowsBox(), "contactRow").size(), rows.size());
    QTest::mouseRelease(row, Qt::LeftButton, {}, middle);
    settle();
    ASSERT_EQ(pages().pages().size(), 2u) << "the release opened the row's card";
    auto* card = dynamic_cast<ContactInfoPage*>(pages().currentPage().get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->contact()->displayName(), "Anna");
    // Moving the test clock on gives work put off by the release its chance to run before the row
    // is expected to be gone.
    clock().advance(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The row goes because its contact is now open: it is drawn again as highlighted, and the
    // count below finds exactly one such row.
    EXPECT_FALSE(row) << "the update drawn after the release";
    int highlighted = 0;
    for (QWidget* r : shown<QWidget>(*list().rowsBox(), "contactRow"))
        if (r->property("selected").toBool()) ++highlighted;
    EXPECT_EQ(highlighted, 1);
    grab(tab(), "contacts-tab-row-held-through-update");
}

// An update of the filter, or a card opened, keeps every row that still shows the same, so the
// pointer's hover or a press on it goes on; the row whose highlight changes is drawn anew.
TEST_F(ContactsTab, AnUpdateKeepsTheRowsThatShowTheSame)
{
    tab();
    settle();
    auto rowsNow = shown<QWidget>(*list().rowsBox(), "contactRow");
    ASSERT_GE(rowsNow.size(), 3u);
    QPointer<QWidget> first = rowsNow.at(0), second = rowsNow.at(1), third = rowsNow.at(2);
    ContactsList::shared(ctx()).filter->onListUpdated();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first && second && third) << "an update that changes nothing keeps every row";
    // The tap changes the look of row 1 alone, so that widget is replaced while its neighbours on
    // both sides stay.
    list().tapRow(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first && third) << "the rows beside the opened one stay";
    EXPECT_FALSE(second) << "the opened contact's row is drawn highlighted";
    const auto after = shown<QWidget>(*list().rowsBox(), "contactRow");
    ASSERT_EQ(after.size(), rowsNow.size());
    // Compares the widget itself and not its title, so a row that was kept but moved would fail
    // too.
    EXPECT_EQ(after.at(0), first.data()) << "in its place";
    int highlighted = 0;
    for (QWidget* r : after)
        if (r->property("selected").toBool()) ++highlighted;
    EXPECT_EQ(highlighted, 1);
    EXPECT_EQ(titles().size(), rows.size());
    grab(tab(), "contacts-tab-rows-kept-through-update");
}

// An update of the filter in the same mode keeps the mode selector, so its open menu stays under
// it; choosing another mode shows the new mode's selector.
TEST_F(ContactsTab, TheModeSelectorStaysThroughAnUpdateInTheSameMode)
{
    tab();
    settle();
    QPointer<QLabel> label = shown<QLabel>(list(), "modeLabel").at(0);
    clickOn(label);
    ASSERT_FALSE(layer().items().empty());
    // Counted with the menu open, so a menu closed by the update shows as a smaller number.
    const size_t menus = layer().items().size();
    ContactsList::shared(ctx()).filter->onListUpdated();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(label) << "the same selector";
    EXPECT_EQ(layer().items().size(), menus) << "its menu stays open";
    grab(*layer().items().back()->widget(), "contacts-tab-mode-menu-through-update");
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer().items().back()->widget());
    ASSERT_NE(menu, nullptr);
    // Row 3 of the menu is mode 4, "Favorites". The QPointer to the old label must then be null,
    // since the selector is made again for the new mode.
    clickOn(menu->textCell(3));
    turn();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(label) << "another mode, another selector";
    EXPECT_EQ(ContactsList::shared(ctx()).filter->mode(), 4u);
    EXPECT_EQ(shown<QLabel>(list(), "modeLabel").at(0)->text(), "Favorites ");
}

TEST_F(ContactsTab, ShowGroupReplacesTheOpenPageWithTheGroupsPage)
{
    tab();
    list().tapRow(1);
    ASSERT_NE(dynamic_cast<ContactInfoPage*>(pages().currentPage().get()), nullptr);
    // No row has group 91: the page is opened from the info passed in, without going through the
    // list.
    TKD::Zaz::ZazGroupInfo info;
    info.groupId = 91;
    pages().showGroup(info);
    ASSERT_EQ(pages().pages().size(), 2u);
    auto* group = dynamic_cast<Tallik::Groups::GroupViewPage*>(pages().currentPage().get());
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->group());
    EXPECT_EQ(group->group()->groupId, 91u);
}

TEST_F(ContactsTab, AnotherPersonaClosesTheCardAndStartsOverFromAllWithAnEmptySearch)
{
    tab();
    ContactsList::shared(ctx()).filter->setFilter(3, "");
    // Mode 3 with "bo" leaves only Bob, so row 0 in the tap below is his and not Alex's.
    type("bo");
    list().tapRow(0);
    ASSERT_EQ(pages().pages().size(), 2u);
    // Held across the switch, so the old filter can still be asked for its handle after the shared
    // one has been replaced.
    const auto oldFilter = ContactsList::shared(ctx()).filter;

    // The address of a local serves as a distinct, non-null persona handle.
    int other = 0;
    auto persona = std::make_shared<TKD::Zaz::ZazPersona>(ctx(), reinterpret_cast<tkd_zaz_per*>(&other));
    TKD::Zaz::ZazState::of(ctx()).selectPersona(persona);
    settle();

    // Only the home page is left. The filter must be a new object in mode 1, and the field must be
    // emptied along with the filter's text, or the two would disagree.
    EXPECT_EQ(pages().pages().size(), 1u);
    EXPECT_NE(ContactsList::shared(ctx()).filter, oldFilter);
    EXPECT_EQ(oldFilter->handle(), nullptr) << "the old filter is destroyed";
    EXPECT_EQ(ContactsList::shared(ctx()).filter->mode(), 1u);
    EXPECT_EQ(filterText, "");
    EXPECT_EQ(list().searchInput()->field()->text(), "");
    EXPECT_EQ(titles().size(), rows.size());
}
