/*
 * Checks the contact card and its phone number rows, partly through static functions that turn
 * contact data into text and partly by building the widgets and finding them by object name. Card
 * tests fill rows with contact data, open a page on one of them with open(), and then change the
 * data, the block list or a server reply to see which widgets react. settle() has to run between a
 * change and a check on the card. Where a test asks whether a widget was kept or replaced, it
 * holds the widget in a QPointer and delivers the pending DeferredDelete events first, since a
 * replaced widget may otherwise still exist. The grab() calls store pictures and check nothing in
 * the tests themselves.
 */
#include "ContactsFixture.h"
#include "Tallik/Utils/NavigatorPage.h"
#include "Tallik/Contacts/ContactEditPage.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "Tallik/Contacts/ContactPhoneNumbersItem.h"
#include <QImage>
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Contacts/ContactCardItemContainer.h"
#include "UiSupport/NestedEffects.h"
#include "Tallik/Contacts/ContactSocialIds.h"
#include "Tallik/Contacts/ContactUtils.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentViewScreen.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include <cmath>
#include <limits>

using namespace Contacts;
using Tallik::Contacts::ContactInfoPage;
using Tallik::Contacts::ContactPhoneNumbersItem;
using Tallik::Contacts::ContactSocialIds;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

// Each mask has its bit in a hex digit of its own, so masks can be combined with OR without
// touching one another: kCallOff | kMeetingOff is 0x101.
constexpr uint64_t kCallOff = 0x1, kVideoOff = 0x10, kMeetingOff = 0x100, kMessageOff = 0x1000;

// The lookups start from area().page() on each call, so they describe the page on display now,
// even after the card was redrawn or another contact was opened.
class ContactCard : public ContactsFixture {
protected:
    // Builds the page for row i and makes it the second page of the stack, then settles so that
    // the widgets exist when the caller looks for them. The caller shares ownership: the page
    // object stays usable after the stack has popped it.
    std::shared_ptr<ContactInfoPage> open(size_t i)
    {
        auto page = std::make_shared<ContactInfoPage>(ctx(), contactOf(i));
        stack().setSecondPage(page, true);
        settle();
        return page;
    }
    // Keeps the menu's order, so a comparison with an expected list checks the order of the items
    // as well as their presence.
    std::vector<QString> menuTexts(ContactInfoPage& page)
    {
        std::vector<QString> out;
        for (const auto& item : page.menuItems()) out.push_back(item.text);
        return out;
    }
    // Counts the widgets of that name that would show if the page itself were shown. A widget
    // hidden on its own account or by a parent below the page is left out, though findChildren()
    // still returns it.
    int visible(const QString& name)
    {
        int n = 0;
        for (auto* w : area().page()->findChildren<QWidget*>(name))
            if (w->isVisibleTo(area().page())) ++n;
        return n;
    }
    // Returns the first visible label's text. With no visible label the result is a null QString,
    // which compares equal to "", so an expected "" means that there is no relationship button.
    QString relationText()
    {
        for (auto* l : area().page()->findChildren<QLabel*>("relationText"))
            if (l->isVisibleTo(area().page())) return l->text();
        return {};
    }
};

} // namespace

// Each row differs in its uid, its number or its acl1 bits, and the outcome is the ordered list of
// action names. No page is opened: the names come from the contact alone.
TEST_F(ContactCard, ActionsFollowTheAclNibblesAndTheKindOfContact)
{
    rows = {
        {.name = "User", .uid = 10, .number = "10"},
        {.name = "NoVideo", .uid = 11, .acl1 = kVideoOff, .number = "11"},
        {.name = "Silent", .uid = 12, .acl1 = kMessageOff, .number = "12"},
        {.name = "NoCall", .uid = 13, .acl1 = kCallOff | kMeetingOff, .number = "13"},
        {.name = "Tel", .number = "+1 555 0100"},
        {.name = "TelMute", .acl1 = kCallOff | kMessageOff, .number = "+1 555 0101"},
        {.name = "NoNumber", .uid = 14},
    };
    // One list for each row, in the same order. NoCall has 0x1 | 0x100 = 0x101, which takes Call
    // and Meeting out of the full four and leaves Message and Video. TelMute has 0x1001, which
    // takes out both actions a contact without a uid can have here, so its list is empty. NoNumber
    // has a uid but nothing to call and keeps Message alone.
    const std::vector<std::vector<QString>> expected = {
        {"Call", "Message", "Video", "Meeting"},
        {"Call", "Message", "Meeting"},
        {"Call", "Video", "Meeting"},
        {"Message", "Video"},
        {"Call", "Message"},
        {},
        {"Message"},
    };
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(ContactInfoPage::actionNames(*contactOf(i)), expected[i]) << rows[i].name;
}

// Both expectations are indexed by row. They show that status alone does not decide: rows 1, 2 and
// 4 share status 1 but differ in abId and flags, and each gets another button text.
TEST_F(ContactCard, TheRelationshipButtonAndTheMenuFollowStatusAddressBookAndBlockList)
{
    rows = {
        {.name = "Tel", .number = "+1 555 0100"},                    // 0: not in the address book
        {.name = "InBook", .uid = 10, .abId = 5, .status = 1},       // 1
        {.name = "Outside", .uid = 11, .status = 1},                 // 2
        {.name = "Blocked", .uid = 42, .abId = 6, .status = 4},      // 3
        {.name = "Removing", .uid = 12, .flags = 0x10, .status = 1}, // 4
        {.name = "Asks", .uid = 13, .status = 3},                    // 5
        {.name = "Sent", .uid = 14, .abId = 7, .status = 2},         // 6
    };
    // The entry has two ids. Its subscription id, 42, is what ties it to the uid of row 3, while
    // "c1" is the id of the entry itself, which blocked() hands back below. The list is set before
    // the loop, so that card is already blocked when it opens.
    block(R"([{"id":"c1","avatar":{},"subscription":{"id":"42","avatar":{}}}])");
    const char* buttons[] = {"", "+ Request to connect", "+ Connect", "BLOCKED", "", "", "Requested"};
    // Favorite and Edit local notes appear just in the rows that have an abId and a uid. A blocked
    // contact offers Unblock user in place of Block user, and the contact with only a telephone
    // number offers Block number.
    const std::vector<std::vector<QString>> menus = {
        {"Add to address book", "Block number"},
        {"Favorite", "Request to connect", "Remove from contacts", "Edit local notes", "Block user"},
        {"Request to connect", "Block user"},
        {"Favorite", "Remove from contacts", "Edit local notes", "Unblock user"},
        {"Request to connect", "Block user"},
        {"Follow back", "Decline connect request", "Accept connect request", "Block user"},
        {"Favorite", "Withdraw request", "Edit local notes", "Block user"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // Names the row in a failure message; without it a mismatch in the loop would not tell
        // which contact it belongs to.
        SCOPED_TRACE(rows[i].name);
        auto page = open(i);
        EXPECT_EQ(relationText(), buttons[i]);
        EXPECT_EQ(menuTexts(*page), menus[i]);
    }
    // The loop ended on the last row, so row 3 is opened again for its block entry and its
    // picture.
    EXPECT_EQ(open(3)->blocked()->id, "c1");
    grab(area(), "contact-card-blocked");
}

// The box animates only when a rebuild changes whether it has something to show. The test reads
// the animation's end points and duration instead of waiting for it to run.
TEST_F(ContactCard, TheRelationshipButtonsBoxGrowsAndShrinksOverAQuarterSecond)
{
    rows = {{.name = "InBook", .uid = 10, .abId = 5, .status = 1}};
    auto page = open(0);
    // Looks the box up anew on each call, because a rebuild may put another widget in its place
    // and a stored pointer could then dangle.
    auto box = [this] { return area().page()->findChild<QWidget*>("relationBox"); };
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->height(), 52) << "the first build shows the box at once";
    EXPECT_EQ(box()->findChild<QVariantAnimation*>("relationBoxAnimation"), nullptr);
    struct Step {
        uint32_t status;
        int from, to;
    };
    // The steps form a chain: status 0 takes the button away, so the box goes from 52 to 0, and
    // status 1 brings it back from that 0 to 52. Swapping them would make the start values wrong.
    for (const Step& step : {Step{0, 52, 0}, Step{1, 0, 52}}) {
        rows[0].status = step.status;
        page->onBlockedContactsChanged(); // any report rebuilds the card
        settle();
        ASSERT_NE(box(), nullptr);
        // The animation must still be a child of the box after settle(), so it cannot be dropped
        // as soon as it starts.
        auto* grow = box()->findChild<QVariantAnimation*>("relationBoxAnimation");
        ASSERT_NE(grow, nullptr) << step.status;
        EXPECT_EQ(grow->startValue().toInt(), step.from);
        EXPECT_EQ(grow->endValue().toInt(), step.to);
        EXPECT_EQ(grow->duration(), 250);
    }
}

// The block list's news redraws the card; it stays where the user scrolled it. A card opened afresh
// starts at the top.
TEST_F(ContactCard, TheCardKeepsItsScrollOffsetWhenTheBlockListRedrawsIt)
{
    std::vector<std::string> phones;
    // Gives "+1 555 0110" for i = 0 up to "+1 555 0123" for i = 13, enough rows to make the card
    // taller than its view.
    for (int i = 0; i < 14; ++i) phones.push_back("+1 555 01" + std::to_string(10 + i));
    rows.reserve(2);
    rows = {{.name = "Tel Many", .numbers = 14, .number = phones[0], .abId = 9, .phones = phones},
            {.name = "Tel Other", .numbers = 14, .number = phones[1], .abId = 8, .phones = phones}};
    auto page = open(0);
    // Finds the scroll area afresh, since the redraw after the edit page makes a new one, and
    // gives null when there is none so that the assertions can report it.
    const auto bar = [this]() -> QScrollBar* {
        auto* scroll = area().page()->findChild<QScrollArea*>("cardScroll");
        return scroll ? scroll->verticalScrollBar() : nullptr;
    };
    ASSERT_TRUE(bar());
    // A scroll bar clamps setValue() to its maximum. With a shorter card the offset would not
    // reach 150 and the later comparisons would fail for the wrong reason.
    ASSERT_GT(bar()->maximum(), 150);
    bar()->setValue(150);
    // A QPointer turns null when its widget is destroyed, so it tells a kept scroll area from a
    // new one that merely has the same offset.
    QPointer<QWidget> before = area().page()->findChild<QScrollArea*>("cardScroll");
    block("[]");
    settle();
    // deleteLater() only posts an event. Delivering it here makes sure that a replaced scroll area
    // would really be gone before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_TRUE(before) << "nothing shown changed: the card stays in place";
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->value(), 150);
    // Back from the edit page the card is drawn anew, where it was scrolled.
    stack().pushPage(std::make_shared<Tallik::Contacts::ContactEditPage>(ctx(), page->contact()));
    settle();
    stack().popPage();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_FALSE(before) << "the card was drawn anew";
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->value(), 150);
    grab(*area().page(), "contact-card-scrolled");
    // Another contact's card must not inherit the 150. The deletions are delivered before the
    // lookup, so bar() cannot find a leftover scroll area that was due to be deleted.
    open(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->value(), 0);
}

// Accepts the same request twice, with only the second argument changed: true leaves no question
// pending, false leaves the follow-back dialog.
TEST_F(ContactCard, AcceptingFromTheCardAsksToFollowBackFromTheMenuItDoesNot)
{
    rows = {{.name = "Asks", .uid = 13, .status = 3}};
    auto page = open(0);
    EXPECT_NE(area().page()->findChild<QWidget*>("request.Accept"), nullptr);
    page->applyRequest(true, true);
    EXPECT_FALSE(TallikConfirmDialog::pending(ctx()));
    page->applyRequest(true, false);
    const auto& pending = TallikConfirmDialog::pending(ctx());
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->title, "Follow back");
    EXPECT_EQ(pending->text, "Do you want to follow Asks?");
    EXPECT_EQ(pending->yesButton, "Follow");
    EXPECT_EQ(pending->noButton, "Cancel");
    // Answering no settles the follow question only. The count of 2 is one call for each
    // applyRequest() above, so the accept did not depend on the answer.
    TallikConfirmDialog::answer(ctx(), false);
    EXPECT_EQ(fake().count("tkd_zaz_cnl_applyConnectRequest"), 2u);
}

TEST_F(ContactCard, ATelephoneContactShowsItsNumbersAndTheLogLineNamesItsFields)
{
    rows = {{.name = "Tel Three",
             .acl1 = uint64_t(1000) << 32,
             .numbers = 3,
             .number = "+1 555 0100",
             .abId = 9,
             .bio = "Plumber",
             .phones = {"+1 555 0100", "+1 555 0101", "+1 555 0102"},
             .socials = {{"facebook", "a"}, {"twitter", "t"}, {"facebook", "b"}}}};
    auto contact = contactOf(0);
    // The compared prefix is exactly 38 characters long, its trailing space included. Only the
    // start and the end of the line are pinned; the fields between them may change without failing
    // this test.
    EXPECT_EQ(ContactInfoPage::logLine(*contact).left(38), "Show contact page (tallik: false id:9 ");
    EXPECT_TRUE(ContactInfoPage::logLine(*contact).endsWith(", acl1: " + QString::number(uint64_t(1000) << 32, 2) +
                                                            ", flags: 0)"));
    open(0);
    std::vector<ContactPhoneNumbersItem*> items;
    // The cast gives null if a widget of that name is of another type.
    for (auto* w : area().page()->findChildren<QWidget*>("phoneNumberItem"))
        if (w->isVisibleTo(area().page())) items.push_back(dynamic_cast<ContactPhoneNumbersItem*>(w));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->number().display, "+1 555 0100");
    // The two facebook ids share a single icon, so the count is 1 although the row lists three
    // social ids.
    EXPECT_EQ(visible("social.facebook"), 1);
    EXPECT_EQ(visible("social.twitter"), 1);
    grab(area(), "contact-card-telephone");
}

// A priced number's subtitle ("Mobile,  $0.012/m") shows whole on the card's row.
TEST_F(ContactCard, APricedNumbersSubtitleShowsWhole)
{
    // Static for two reasons: the lambda below has no captures and can still name it, and the
    // returned tkd_EString holds a pointer into its characters, which must stay valid after the
    // lambda returns.
    static const std::string number = "15550100";
    TKD_FAKE_ON(tkd_zaz_cli_getNLCEntry, [](void*, void*) {
        tkd_zaz_NLCEntry e{};
        e.number = tkd_EString{number.data(), static_cast<int32_t>(number.size()), 0};
        // A price of 1200 is shown as $0.012, so 100000 units make one dollar.
        e.callPrice = 1200;
        e.answered = 1;
        return e;
    });
    rows = {{.name = "Tel Priced", .number = "+1 555 0100", .abId = 9, .phones = {"+1 555 0100"}}};
    open(0);
    QLabel* shown = nullptr;
    for (auto* l : area().page()->findChildren<QLabel*>("numberSubtitle"))
        if (l->isVisibleTo(area().page())) shown = l;
    ASSERT_NE(shown, nullptr);
    grab(area(), "contact-card-priced-number");
    EXPECT_EQ(shown->text(), "Mobile,  $0.012/m");
    // A label narrower than its size hint would have its text cut, even though text() might still
    // return all of it.
    EXPECT_GE(shown->width(), shown->sizeHint().width());
    // The label and the row are brought to the window's coordinates, because rectangles relative
    // to different parents cannot be compared.
    const QRect inRow(shown->mapTo(shown->window(), QPoint(0, 0)), shown->size());
    // Relies on the label sitting two levels below the row. Another layer of nesting in the row
    // would make this check measure the wrong widget.
    QWidget* row = shown->parentWidget()->parentWidget();
    const QRect rowRect(row->mapTo(shown->window(), QPoint(0, 0)), row->size());
    EXPECT_TRUE(rowRect.contains(inRow)) << "the subtitle lies inside its row";
    EXPECT_GE(shown->height(), shown->fontMetrics().height());
}

// shown() is given a repeated network, an unknown one and an order unlike its own. Facebook comes
// out first though twitter was given first, the later value "b" wins over "a", and myspace is
// dropped, which leaves two of four.
TEST(ContactSocialIdsTest, TheLastIdOfEachKnownNetworkInFixedOrderWithEncodedAddresses)
{
    using Id = TKD::Zaz::ZazSocialIdInfo;
    std::vector<Id> ids;
    for (const auto& [protocol, value] :
         {std::pair{"twitter", "t"}, {"facebook", "a"}, {"myspace", "m"}, {"facebook", "b"}}) {
        Id id;
        id.protocol = protocol;
        id.value = value;
        ids.push_back(id);
    }
    const auto shown = ContactSocialIds::shown(ids);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].value, "b");
    EXPECT_EQ(shown[1].protocol, "twitter");
    // The id is percent-encoded as one path segment: in "../x?y#z" the slash, the question mark
    // and the hash become %2F, %3F and %23, so they cannot start a new segment, a query or a
    // fragment. An unknown network or an empty id gives an empty address.
    const std::tuple<const char*, const char*, const char*> urls[] = {
        {"facebook", "ann", "https://www.facebook.com/ann"},
        {"linkedin", "ann-s", "https://www.linkedin.com/in/ann-s"},
        {"twitter", "../x?y#z", "https://twitter.com/..%2Fx%3Fy%23z"},
        {"instagram", "a b", "https://www.instagram.com/a%20b"},
        {"myspace", "ann", ""},
        {"twitter", "", ""},
    };
    for (const auto& [protocol, id, url] : urls) EXPECT_EQ(ContactSocialIds::profileUrl(protocol, id), url) << id;
}

TEST(ContactPhoneNumbersItemTest, SubtitlesFollowTheLookupByFlavour)
{
    using Flavor = ContactPhoneNumbersItem::Flavor;
    TKD::Zaz::ZazPhoneNumberInfo home;
    home.kind = 2;
    // Three states of a lookup: waiting has a price but is not loaded, ready has the same price
    // and is loaded, and free is loaded with no price set.
    TKD::Zaz::ZazNLCEntry waiting;
    waiting.callPrice = 1200;
    TKD::Zaz::ZazNLCEntry ready = waiting;
    ready.loaded = true;
    TKD::Zaz::ZazNLCEntry free;
    free.loaded = true;
    // An empty optional in text means that there is no subtitle at all, which is not the same as
    // an empty string.
    struct Case {
        Flavor flavor;
        std::optional<TKD::Zaz::ZazNLCEntry> entry;
        std::optional<QString> text;
    } cases[] = {
        {Flavor::general, ready, "Home"},
        {Flavor::contactCardExternalNumber, std::nullopt, "Home"},
        {Flavor::contactCardExternalNumber, waiting, "Home,  "},
        {Flavor::contactCardExternalNumber, ready, "Home,  $0.012/m"},
        {Flavor::contactCardExternalNumber, free, "Home"},
        {Flavor::contactCardLocalNumber, waiting, std::nullopt},
        {Flavor::contactCardLocalNumber, free, std::nullopt},
        {Flavor::contactCardLocalNumber, ready, "$0.012"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContactPhoneNumbersItem::subtitleText(c.flavor, home, c.entry), c.text)
            << int(c.flavor) << " " << (c.entry ? c.entry->callPrice : -1);
}

// The ring after the label waits for the number's lookup: a number still as typed has no E.164
// form, is never looked up, and shows its label alone (its ring never stopped).
TEST_F(ContactCard, AnExternalNumbersRingShowsOnlyWhileItsLookupIsOut)
{
    ContactPhoneNumbersItem::Options options;
    options.flavor = ContactPhoneNumbersItem::Flavor::contactCardExternalNumber;
    // The two values differ only in whether there is a form to look up. The subtitle is "Mobile"
    // in both cases, so the ring alone tells them apart.
    for (const char* e164 : {"", "12025550199"}) {
        SCOPED_TRACE(e164);
        TKD::Zaz::ZazPhoneNumberInfo number;
        number.kind = 1;
        number.raw = number.display = "(202) 555-0199";
        number.e164 = e164;
        ContactPhoneNumbersItem item(ctx(), nullptr, number, options);
        auto* subtitle = item.findChild<QLabel*>("numberSubtitle");
        ASSERT_NE(subtitle, nullptr);
        EXPECT_EQ(subtitle->text(), "Mobile");
        // *e164 is the first character, which is zero for the empty string, so the ring is
        // expected just for the second value.
        EXPECT_EQ(item.findChild<QWidget*>("numberWait") != nullptr, *e164 != 0);
    }
}

// A local number looked up without a price keeps its ring: a later update of its entry that
// changes nothing shown leaves the same ring turning, one with a price puts the price in its place.
TEST_F(ContactCard, ALocalNumbersRingOutlastsAnUpdateThatChangesNothingShown)
{
    ContactPhoneNumbersItem::Options options;
    options.flavor = ContactPhoneNumbersItem::Flavor::contactCardLocalNumber;
    TKD::Zaz::ZazPhoneNumberInfo number;
    number.kind = 1;
    number.raw = number.display = "(202) 555-0199";
    number.e164 = "12025550199";
    ContactPhoneNumbersItem item(ctx(), nullptr, number, options);
    TKD::Zaz::ZazNLCEntry free;
    free.number = "12025550199";
    free.loaded = true;
    // This update may still rebuild the row, so the ring to compare with is taken after it and
    // after the pending deletions, not before.
    item.onNLEntryUpdate(free);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QWidget> ring = item.findChild<QWidget*>("numberWait");
    ASSERT_TRUE(ring);
    item.onNLEntryUpdate(free);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ring) << "the same ring";
    // The live QPointer shows that the old ring survived; this comparison shows that it is also
    // the one the row now holds, not a second ring beside it.
    EXPECT_EQ(item.findChild<QWidget*>("numberWait"), ring.data());
    TKD::Zaz::ZazNLCEntry priced = free;
    priced.callPrice = 1200;
    item.onNLEntryUpdate(priced);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(item.findChild<QWidget*>("numberWait"));
    auto* subtitle = item.findChild<QLabel*>("numberSubtitle");
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(subtitle->text(), "$0.012");
    item.resize(360, 60);
    onWhite(item);
    grab(item, "contact-number-local-priced");
}

// Lookup updates bring the subtitle up to date in place: the ring keeps turning while the number
// still waits, the label stays while its text does, and the ring goes once the entry is ready.
TEST_F(ContactCard, LookupUpdatesKeepTheWaitingRingAndAnUnchangedLabel)
{
    ContactPhoneNumbersItem::Options options;
    options.flavor = ContactPhoneNumbersItem::Flavor::contactCardExternalNumber;
    TKD::Zaz::ZazPhoneNumberInfo number;
    number.kind = 1;
    number.raw = number.display = "(202) 555-0199";
    number.e164 = "12025550199";
    // Stands on the stack and owns the row through its layout, so the row must not be deleted
    // separately.
    QWidget top;
    onWhite(top);
    auto* column = new QVBoxLayout(&top);
    auto* row = new ContactPhoneNumbersItem(ctx(), nullptr, number, options);
    ContactPhoneNumbersItem& item = *row;
    column->addWidget(row);
    top.resize(360, 80);
    top.show();
    // Hides the fixture's settle() within this test: it delivers only the pending deletions. Where
    // the layout matters too, processEvents() follows it.
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    QPointer<QWidget> ring = item.findChild<QWidget*>("numberWait");
    QPointer<QLabel> label = item.findChild<QLabel*>("numberSubtitle");
    ASSERT_TRUE(ring);
    ASSERT_TRUE(label);

    // The entry goes through three states: neither priced nor loaded, which leaves the text at
    // "Mobile"; priced but not loaded, which gives "Mobile,  " with the ring still there; and
    // loaded, which ends the ring and adds the amount.
    TKD::Zaz::ZazNLCEntry entry;
    entry.number = number.e164;
    item.onNLEntryUpdate(entry);
    settle();
    EXPECT_TRUE(ring) << "still waiting: the same ring";
    EXPECT_TRUE(label) << "the same text: the same label";
    EXPECT_EQ(item.findChild<QWidget*>("numberWait"), ring.data());

    entry.callPrice = 1200;
    item.onNLEntryUpdate(entry);
    settle();
    QApplication::processEvents();
    EXPECT_TRUE(ring) << "a new text while waiting keeps the ring";
    auto* shown = item.findChild<QLabel*>("numberSubtitle");
    ASSERT_NE(shown, nullptr);
    // The shown text may end in an ellipsis at the label's own width: the whole text is kept.
    auto* elided = dynamic_cast<Tallik::Widgets::ElidedLabel*>(shown);
    ASSERT_NE(elided, nullptr);
    EXPECT_EQ(elided->fullText(), "Mobile,  ");
    grab(top, "contact-number-waiting-priced");

    entry.loaded = true;
    item.onNLEntryUpdate(entry);
    settle();
    QApplication::processEvents();
    EXPECT_FALSE(ring) << "ready: no ring";
    EXPECT_EQ(item.findChild<QWidget*>("numberWait"), nullptr);
    // Looked up again because a change of text may come with a new label, and the earlier pointer
    // could then be stale.
    elided = dynamic_cast<Tallik::Widgets::ElidedLabel*>(item.findChild<QLabel*>("numberSubtitle"));
    ASSERT_NE(elided, nullptr);
    EXPECT_EQ(elided->fullText(), "Mobile,  $0.012/m");
    grab(top, "contact-number-ready-priced");
}

// Without actions the row's chat and call icons are drawn at a quarter opacity by the icons
// themselves: the row stands in a card frame that has its shadow effect, and an effect inside it
// would draw what lies behind the card.
TEST_F(ContactCard, DisabledActionIconsAreFadedWithoutAnEffectInsideTheCardFrame)
{
    ContactPhoneNumbersItem::Options options;
    options.flavor = ContactPhoneNumbersItem::Flavor::contactCardExternalNumber;
    options.actionsEnabled = false;
    TKD::Zaz::ZazPhoneNumberInfo number;
    number.kind = 1;
    number.raw = number.display = "(202) 555-0199";
    QWidget top;
    onWhite(top);
    auto* l = new QVBoxLayout(&top);
    l->setContentsMargins(16, 16, 16, 16);
    auto* item = new ContactPhoneNumbersItem(ctx(), nullptr, number, options);
    l->addWidget(new Tallik::Contacts::ContactCardItemContainer(false, item));
    top.resize(360, 120);
    top.show();
    QApplication::processEvents();
    // An empty list means that no widget under top has an effect inside another's effect, so the
    // fading cannot have come from one on the icons.
    EXPECT_EQ(UiSupport::nestedEffects(&top), QStringList{});
    // The picture is of top, so the icon positions below are mapped to top as well. Using them as
    // pixel positions holds at a device pixel ratio of 1.
    const QImage shown = top.grab().toImage();
    for (const char* name : {"numberChat", "numberCall"}) {
        auto* icon = Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(item, name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_DOUBLE_EQ(icon->opacity(), 0.25) << name;
        // The darkest ink of the icon: the dark text colour at a quarter over white.
        int darkest = 255;
        const QRect at(icon->mapTo(&top, QPoint(0, 0)), icon->size());
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x) darkest = std::min(darkest, qGray(shown.pixel(x, y)));
        const int dark = qGray(Tallik::Widgets::KitColors::darkText);
        // A quarter of the way from white to the text colour: for a grey of 40 this is 255 - 215 /
        // 4 = 202 with integer division. Ink at full strength would give 40, far outside the
        // tolerance of 6, which leaves room for rounding.
        EXPECT_NEAR(darkest, 255 - (255 - dark) / 4, 6) << name;
    }
    grab(top, "contact-number-actions-disabled");
}

// A one-line row narrower than its number ends the title and the subtitle in an ellipsis
// instead of growing past its width.
TEST_F(ContactCard, AHorizontalNumberRowCutsItsTextsWithAnEllipsis)
{
    ContactPhoneNumbersItem::Options options;
    options.flavor = ContactPhoneNumbersItem::Flavor::contactCardExternalNumber;
    TKD::Zaz::ZazPhoneNumberInfo number;
    number.label = "A label far too long for the narrow row it sits in";
    number.raw = number.display = "+1 202 555 0199 555 0199 555 0199 555 0199";
    ContactPhoneNumbersItem item(ctx(), nullptr, number, options);
    // The width is forced to 220 while the height stays what the row asks for, so only the width
    // can make the texts too long.
    item.resize(220, item.sizeHint().height());
    item.show();
    QApplication::processEvents();
    // A larger minimum would let a surrounding layout push the row wider than 220, whatever its
    // labels do with their text.
    EXPECT_LE(item.minimumSizeHint().width(), 220);
    for (const char* name : {"numberTitle", "numberSubtitle"}) {
        SCOPED_TRACE(name);
        auto* label = item.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        // The cut is visible in text() itself, which ends in the ellipsis character U+2026.
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
        EXPECT_LE(label->mapTo(&item, QPoint(label->width(), 0)).x(), 220);
    }
}

// A number without a country shows the flag of the code "unknown", not an empty square.
TEST_F(ContactCard, ANumberWithoutACountryShowsTheUnknownFlag)
{
    ContactPhoneNumbersItem::Options options;
    options.flavor = ContactPhoneNumbersItem::Flavor::contactCardExternalNumber;
    TKD::Zaz::ZazPhoneNumberInfo number;
    number.raw = number.display = "5550199";
    ContactPhoneNumbersItem item(ctx(), nullptr, number, options);
    auto* flag = dynamic_cast<Tallik::Pnv::CountryFlag*>(item.findChild<QWidget*>("numberLeading"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->iso(), "unknown");
    // Having the right code is not enough: the name made from it must also lead to an image file
    // that exists, or the square would stay empty.
    const QString path =
        Tallik::Style::AssetStore::of(ctx()).pathOf(Tallik::Style::AssetStore::flagName(flag->iso()));
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

// The stacked row wraps an external number's subtitle to at most two lines, the second ending in
// an ellipsis, and keeps its title to one line, all inside the row's width.
TEST_F(ContactCard, AStackedNumberRowCapsItsSubtitleAtTwoLines)
{
    ContactPhoneNumbersItem::Options options;
    options.flavor = ContactPhoneNumbersItem::Flavor::contactCardExternalNumber;
    options.vertical = true;
    TKD::Zaz::ZazPhoneNumberInfo number;
    number.label = "A label of many words that needs far more than two lines of the narrow stacked row";
    number.raw = number.display = "+1 202 555 0199 555 0199 555 0199 555 0199";
    ContactPhoneNumbersItem item(ctx(), nullptr, number, options);
    // The first pass gives the row its narrow width. Only then is the height for 160 asked for and
    // applied, since it depends on how the subtitle wraps. heightForWidth() is negative for a
    // widget without such a dependency, and the size hint is used then.
    item.resize(160, item.sizeHint().height());
    item.show();
    QApplication::processEvents();
    item.resize(160, item.heightForWidth(160) > 0 ? item.heightForWidth(160) : item.sizeHint().height());
    QApplication::processEvents();
    grab(item, "number-row-stacked-long-label");
    EXPECT_LE(item.minimumSizeHint().width(), 160);
    auto* subtitle = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(item, "numberSubtitle");
    ASSERT_NE(subtitle, nullptr);
    const QStringList lines = subtitle->shownLines();
    // The label would need more lines than this at the given width, so exactly two shows the cap
    // at work, and the ellipsis on the last one shows that text was left out.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
    EXPECT_EQ(subtitle->sizeHint().height(), 2 * subtitle->fontMetrics().height());
    EXPECT_LE(subtitle->mapTo(&item, QPoint(subtitle->width(), 0)).x(), 160);
    auto* title = item.findChild<QLabel*>("numberTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    EXPECT_LE(title->mapTo(&item, QPoint(title->width(), 0)).x(), 160);
}

// Opening a card for a contact with a uid sends one request for its profile cards; the reply is
// given by hand, and the cards are looked for after it.
TEST_F(ContactCard, AServiceUsersCardShowsItsProfileCardsReadOnly)
{
    static const std::string api = "https://api.test/v4/";
    // Set before the page is opened, since opening it already sends the request. The string is
    // static for the same reason as the number in the priced-number test.
    TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
    rows = {{.name = "Ann", .uid = 42, .abId = 3}};
    // Taken before the page opens, so the comparison proves that opening sent exactly one request,
    // whatever was sent earlier.
    const size_t before = http().sent.size();
    auto page = open(0);
    ASSERT_TRUE(page->cards());
    ASSERT_EQ(http().sent.size(), before + 1);
    EXPECT_TRUE(
        http().sent.back()->request.url.contains("/subscriptions/42/external_configurations/user_generated_content"));
    http().sent.back()->answer(
        200, R"({"external_configuration":{"configuration":{"contents":[)"
             R"({"type":"memo","alignment":"half_width","caption":"About","memo":"Plumber in town"},)"
             R"({"type":"links","alignment":"half_width","caption":"Web","links":[{"link":"https://ann.test"}]}]}}})");
    settle();
    EXPECT_EQ(visible("ugcLayout"), 1);
    EXPECT_EQ(visible("ugc.memo"), 1);
    EXPECT_EQ(visible("ugc.links"), 1);
    grab(area(), "contact-card-profile-cards");
    stack().popPage();
    // The test still holds the page, so its destructor has not run: the cards were disposed of by
    // leaving the stack.
    EXPECT_TRUE(page->cards()->disposed());
}

// A card's expanded list stays expanded when the contact card is built again (here back from its
// edit page): the card keeps its cards' layout state across its rebuilds.
TEST_F(ContactCard, AnExpandedProfileCardStaysExpandedWhenTheContactCardRebuilds)
{
    useTestApi();
    rows = {{.name = "Ann", .uid = 42, .abId = 3}};
    auto page = open(0);
    // The callback is the rebuild the expanded card has to survive: the edit page covers the
    // contact card and is popped again, which draws the card anew.
    expectAnExpandedCardOutlives("ann.test", [this, &page] {
        stack().pushPage(std::make_shared<Tallik::Contacts::ContactEditPage>(ctx(), page->contact()));
        settle();
        stack().popPage();
    });
    // A failed ASSERT inside the helper returns only from the helper, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    // Scrolls to the bottom so that the lower part of the card is in the picture.
    for (auto* scroll : area().page()->findChildren<QScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    grab(area(), "contact-card-profile-card-expanded");
}

// A card's "Show more" opens the card's full view in a navigator nested in the contact card's area.
TEST_F(ContactCard, AProfileCardsShowMoreOpensItsViewInTheCardsNestedNavigator)
{
    useTestApi();
    rows = {{.name = "Ann", .uid = 42, .abId = 3}};
    auto page = open(0);
    http().sent.back()->answer(200, twelveLinksCard("ann.test"));
    settle();
    QWidget* more = nullptr;
    for (auto* w : area().page()->findChildren<QWidget*>("ugcExpand"))
        if (w->isVisibleTo(area().page())) more = w;
    ASSERT_TRUE(more);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    auto* navigatorPage = dynamic_cast<Tallik::Utils::NavigatorPage*>(stack().currentPage().get());
    ASSERT_TRUE(navigatorPage);
    // The first page, the contact card set as the second, and the navigator page on top.
    EXPECT_EQ(stack().pages().size(), 3u);
    // The navigator state is held weakly by the page, so it is locked for as long as the test uses
    // it.
    auto nested = navigatorPage->navigatorState().lock();
    ASSERT_TRUE(nested);
    EXPECT_TRUE(dynamic_cast<Tallik::ProfileCards::UserGeneratedContentViewScreen*>(nested->currentPage().get()));
    grab(area(), "contact-card-profile-card-view-nested");
    nested->currentPage()->onBack();
    QCoreApplication::processEvents(); // the navigator page's deferred pop
    EXPECT_EQ(stack().currentPage(), page) << "back from the view is back on the contact card";
}

// A social-id editor is as wide as the width it is given; an infinite width fills the row.
TEST_F(ContactCard, ASocialIdEditorTakesTheGivenWidthOrFillsTheRow)
{
    TKD::Zaz::ZazSocialIdInfo info;
    info.protocol = "linkedin";
    info.value = "ann";
    // The infinite width is a request to fill the row, not a size, and must never reach the field
    // as a number.
    for (const double width : {300.0, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(width);
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        column->addWidget(Tallik::Contacts::ContactUtils::buildSocialMediaEditor(
            ctx(), info, std::make_shared<Tallik::Widgets::TextController>("ann"), width, [] {}));
        host.resize(700, 120);
        host.show();
        QCoreApplication::processEvents();
        auto* field = host.findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->placeholderText(), "Enter social identifier");
        // The host is 700 wide, so more than 500 means that the field stretched; the slack leaves
        // room for margins and whatever stands beside it.
        if (std::isinf(width)) {
            EXPECT_GT(field->width(), 500) << "the field fills the row";
            grab(host, "social-id-editor-fill");
        } else {
            EXPECT_EQ(field->width(), 300);
            grab(host, "social-id-editor-300");
        }
    }
}

// A contacts-list report redraws only the sections whose content changed: a report that changes
// nothing shown keeps every widget of the card (a press on Call goes on), and a new relationship
// redraws the title while the actions and the scroll view stay.
TEST_F(ContactCard, AReportRedrawsOnlyTheSectionsThatChanged)
{
    rows = {{.name = "Kept", .uid = 21, .number = "+15550100", .abId = 6, .status = 1}};
    auto page = open(0);
    auto list = TKD::Zaz::ZazState::of(ctx()).selectedPersona()->contactsList();
    ASSERT_TRUE(list);
    // Sends a change report for the contact without changing it. The second settle() handles
    // whatever the deletions set off.
    const auto report = [&] {
        list->onContactChanged(page->contact()->handle());
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    };
    QPointer<QWidget> call = area().page()->findChild<QWidget*>("action.Call");
    QPointer<QWidget> scroll = area().page()->findChild<QScrollArea*>("cardScroll");
    QPointer<QWidget> title = area().page()->findChild<QWidget*>("titleBlock");
    ASSERT_TRUE(call && scroll && title);
    EXPECT_EQ(relationText(), "+ Request to connect");
    // Pressed and not released: a click needs both on the same widget, so a button replaced in
    // between would lose it.
    QTest::mousePress(call, Qt::LeftButton, {}, call->rect().center());
    report();
    EXPECT_TRUE(call) << "nothing shown changed: the pressed button stays";
    EXPECT_TRUE(title);
    // The EXPECT above does not end the test, so a destroyed button must be skipped here.
    if (call) QTest::mouseRelease(call, Qt::LeftButton, {}, call->rect().center());

    rows[0].status = 2;
    report();
    EXPECT_EQ(relationText(), "Requested");
    EXPECT_FALSE(title) << "the title shows the new relationship";
    EXPECT_TRUE(call) << "the actions did not change";
    EXPECT_TRUE(scroll);
    // Exactly one, so the redraw did not add a second set of actions beside the kept one.
    EXPECT_EQ(visible("action.Call"), 1);
    grab(*area().page(), "contact-card-section-redrawn");
}

// Making the contact a favourite puts the star on the avatar, made anew in its place: the rest of
// the card stays, a press on an action among it.
TEST_F(ContactCard, AFavouritesStarComesWithTheRestOfTheCardKept)
{
    rows = {{.name = "Starred", .uid = 22, .number = "+15550101", .abId = 7, .status = 1}};
    auto page = open(0);
    auto list = TKD::Zaz::ZazState::of(ctx()).selectedPersona()->contactsList();
    ASSERT_TRUE(list);
    QPointer<QWidget> card = area().page()->findChild<QWidget*>("page.contactInfo");
    QPointer<QWidget> call = area().page()->findChild<QWidget*>("action.Call");
    QPointer<QWidget> title = area().page()->findChild<QWidget*>("titleBlock");
    ASSERT_TRUE(card && call && title);
    EXPECT_EQ(visible("cardFavoriteStar"), 0);
    QTest::mousePress(call, Qt::LeftButton, {}, call->rect().center());
    // The handle points to the fake's own contact record, hence the cast by way of void*. The flag
    // is added with OR so that other flags stay, and nothing is redrawn until the report that
    // follows.
    static_cast<TKDFake::Contact*>(static_cast<void*>(page->contact()->handle()))->info.flags |=
        TKD::Zaz::ZazContact::kFavorite;
    list->onContactChanged(page->contact()->handle());
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_EQ(visible("cardFavoriteStar"), 1);
    EXPECT_TRUE(card) << "the same card";
    EXPECT_TRUE(title) << "the same title";
    // An ASSERT, unlike the two checks before it, because the button is used again for the release
    // at the end.
    ASSERT_TRUE(call) << "the same, still pressed, Call";
    EXPECT_EQ(visible("action.Call"), 1);
    grab(*area().page(), "contact-card-favourite-star-in-place");
    QTest::mouseRelease(call, Qt::LeftButton, {}, call->rect().center());
}
