/*
 * Builds contact rows, menus and selected-contact chips through CntList's static functions and
 * checks what comes back. Row tests put records in the inherited `rows`, build a widget by index
 * through a shared filter, then look up its children by object name, so those names are part of
 * what is tested. Menu tests read the returned items directly, and chip tests go through a
 * selector model. A record has to be in `rows` before the row or contact with its index is asked
 * for.
 */
#include "ContactsFixture.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>

using namespace Contacts;
using Tallik::Contacts::CntList;

namespace {

// The price sits in the upper 32 bits of `acl1`, with the lower half left zero. The cast must come
// before the shift, because shifting a 32-bit int by 32 is undefined. The row rules test expects
// this value to read "$0.01/min".
constexpr uint64_t kPrice1000 = uint64_t(1000) << 32;

// Members are destroyed in reverse order, so the rows in `m_rows` go before the filter they were
// built from. Keep `m_filter` declared first.
class CntListTest : public ContactsFixture {
protected:
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> filter()
    {
        // Created on first use and then shared by every row of the test. It has to follow later
        // changes: the suggestions test sets `filterText` after rows have been built and expects
        // row 0 to differ.
        if (!m_filter) m_filter = persona()->contactsList()->createFilter(TKD::Zaz::ZazContactsList::kFavoritesFirst);
        return m_filter;
    }
    // Row i built as the Contacts tab builds it, kept alive by the test.
    QWidget* row(uint32_t i, CntList::ItemOptions options)
    {
        // The vector takes ownership of the raw pointer. When it grows it moves the unique_ptrs
        // and not the widgets, so row pointers returned earlier stay valid until the test ends.
        m_rows.emplace_back(CntList::buildItem(ctx(), filter(), i, nullptr, std::move(options)));
        return m_rows.back().get();
    }
    QWidget* row(uint32_t i) { return row(i, CntList::ItemOptions{}); }
    static QString title(QWidget* r)
    {
        return Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(r, "rowTitle")->text();
    }
    // The label is dereferenced unchecked, so a row without a letter must still have the label,
    // with empty text.
    static QString letter(QWidget* r) { return r->findChild<QLabel*>("abcLetter")->text(); }
    // The subtitle's texts, joined; empty without one.
    static QString subtitle(QWidget* r)
    {
        QString out;
        // Only QLabel children count, and a price has its own object name. Joining both kinds lets
        // one expected string cover a number, a price or neither.
        for (QLabel* l : r->findChildren<QLabel*>())
            if (l->objectName() == "rowSubtitle" || l->objectName() == "priceText") out += l->text();
        return out;
    }
    static bool hasHeader(QWidget* r) { return r->findChild<QLabel*>("suggestionsHeader") != nullptr; }

    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_filter;
    std::vector<std::unique_ptr<QWidget>> m_rows;
};

} // namespace

TEST_F(CntListTest, TheLetterShowsOnTheFirstRowOfItsGroupOnly)
{
    rows = {{.name = "Alex", .uid = 10}, {.name = "Anna", .uid = 11}, {.name = "Bob", .uid = 12}};
    EXPECT_EQ(letter(row(0)), "A");
    EXPECT_EQ(letter(row(1)), "");
    EXPECT_EQ(letter(row(2)), "B");
    EXPECT_FALSE(hasHeader(row(0)));
}

TEST_F(CntListTest, ARunOfSuggestionsHasOneHeaderAndNoLetters)
{
    rows = {{.name = "Bob", .uid = 12},
            {.name = "Carl", .uid = 20, .flags = 1},
            {.name = "Cora", .uid = 21, .flags = 1},
            {.name = "Dan", .uid = 22, .flags = 1}};
    // Bob is an ordinary contact, so the run of `flags = 1` rows opens at index 1. Cora and Dan
    // each follow another suggestion and get no header.
    const bool headers[] = {false, true, false, false};
    const char* letters[] = {"B", "", "", ""};
    for (uint32_t i = 0; i < 4; ++i) {
        QWidget* r = row(i);
        EXPECT_EQ(hasHeader(r), headers[i]) << i;
        // QString compares with a `const char*` by its text, not by address, so plain literals
        // serve as expected values.
        EXPECT_EQ(letter(r), letters[i]) << i;
    }
    // A suggestion at the top has its header too, and without the mark none has.
    filterText = "c";
    // "c" does not match Bob, so row 0 is now a suggestion with no row before it, and that must
    // open a run as well.
    EXPECT_TRUE(hasHeader(row(0)));
    EXPECT_EQ(letter(row(0)), "");
    EXPECT_FALSE(hasHeader(row(0, {.suggestionsMark = false})));
}

TEST_F(CntListTest, TitlesSubtitlesAndPricesFollowTheRowRules)
{
    rows = {
        {.name = "Free", .uid = 10},                                    // service user, no price
        {.name = "Premium", .uid = 11, .acl1 = kPrice1000},             // service user with a price
        {.name = "Checked", .uid = 12, .flags = 2, .acl1 = kPrice1000}, // verified: no price
        {.name = "Tel", .numbers = 3, .number = "+1 555 0100", .abId = 5},
        {.name = "", .uid = 13},
    };
    struct Case {
        uint32_t index;
        bool sms;
        const char* title;
        const char* subtitle;
    } cases[] = {
        {0, false, "Free", ""},    {1, false, "Premium", "$0.01/min"},    {1, true, "Premium", ""},
        {2, false, "Checked", ""}, {3, false, "Tel", "+1 555 0100 (+2)"}, {4, false, "No Name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        QWidget* r = row(c.index, {.showSmsPrice = c.sms});
        EXPECT_EQ(title(r), c.title);
        EXPECT_EQ(subtitle(r), c.subtitle);
    }
    EXPECT_NE(row(2)->findChild<QWidget*>("rowVerified"), nullptr);
    EXPECT_EQ(row(1)->findChild<QWidget*>("rowVerified"), nullptr);
}

TEST_F(CntListTest, ASuggestedNumberIsTitledByItsNumberUnderTheHeaderWithItsCountryBelow)
{
    rows = {
        {.name = "Bob", .uid = 12},
        {.name = "(212) 555-0199", .flags = 1, .numbers = 1, .number = "(212) 555-0199", .phones = {"+1 212 555 0199"}},
        {.name = "", .flags = 1, .numbers = 1, .number = "+44 20 7946 0018"}};
    QWidget* number = row(1);
    EXPECT_TRUE(hasHeader(number));
    EXPECT_EQ(letter(number), "");
    EXPECT_EQ(title(number), "(212) 555-0199");
    // Only the start is compared, so text after the country name is left open.
    EXPECT_TRUE(subtitle(number).startsWith("United States")) << subtitle(number).toStdString();
    // No number of its own in the user record: the name under it, "No Name" when empty.
    QWidget* bare = row(2);
    EXPECT_FALSE(hasHeader(bare)) << "one header over the run";
    EXPECT_EQ(title(bare), "+44 20 7946 0018");
    EXPECT_EQ(subtitle(bare), "No Name");
}

// A nonzero uid gives empty text even with 3 numbers. Otherwise the suffix is the count less one,
// and it is left out for both 0 and 1.
TEST_F(CntListTest, NumberTextIsEmptyForAServiceUserAndCountsFurtherNumbers)
{
    struct Case {
        uint64_t uid;
        uint32_t numbers;
        const char* text;
    } cases[] = {{10, 3, ""}, {0, 0, "+1 555"}, {0, 1, "+1 555"}, {0, 2, "+1 555 (+1)"}, {0, 3, "+1 555 (+2)"}};
    for (const Case& c : cases) rows.push_back({.name = "X", .uid = c.uid, .numbers = c.numbers, .number = "+1 555"});
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(CntList::numberText(*contactOf(i)), cases[i].text) << i;
}

TEST_F(CntListTest, TheOpenContactsRowIsHighlightedAndAFavouriteHasItsStar)
{
    rows = {{.name = "Alex", .uid = 10, .flags = 4}, {.name = "Bob", .uid = 11}};
    auto open = contactOf(1);
    // The row is matched by the open contact's handle, so the same option value must leave row 0
    // plain and highlight row 1.
    EXPECT_FALSE(row(0, {.selected = open->handle()})->property("selected").toBool());
    EXPECT_TRUE(row(1, {.selected = open->handle()})->property("selected").toBool());
    EXPECT_NE(row(0)->findChild<QWidget*>("favoriteStar"), nullptr);
    EXPECT_EQ(row(1)->findChild<QWidget*>("favoriteStar"), nullptr);
    EXPECT_EQ(row(1)->findChild<QWidget*>("rowCheckBox"), nullptr);
    // An unset `checked` and `false` differ: unset means no check box at all, while false gives an
    // empty one.
    EXPECT_NE(row(1, {.checked = false})->findChild<QWidget*>("rowCheckBox"), nullptr);
}

TEST_F(CntListTest, BlockMenuOffersBlockOrTheUnblockOfTheRecord)
{
    rows = {{.name = "Ann", .uid = 42}, {.name = "Bo", .uid = 43}, {.name = "Tel", .number = "+1 555 0100"}};
    // Ann is matched by uid 42 through the subscription id. Tel has no uid and is matched by
    // number, although the record stores "15550100" without the plus and spaces.
    block(R"([{"id":"c1","avatar":{},"subscription":{"id":"42","avatar":{}}},
              {"id":"c2","avatar":{},"phone_numbers":[{"e164_phone_number":"15550100"}]}])");
    const char* expected[] = {"Unblock user", "Block user", "Unblock number"};
    for (size_t i = 0; i < 3; ++i) {
        auto items = CntList::blockMenuItems(ctx(), *contactOf(i));
        // An ASSERT, since `items[0]` below must not be read from an empty list.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].text, expected[i]) << i;
    }
    rows.push_back({.name = "Other", .number = "+1 777"});
    EXPECT_EQ(CntList::blockMenuItems(ctx(), *contactOf(3))[0].text, "Block number");
}

TEST_F(CntListTest, ModeMenuChecksTheCurrentModeAndNamesGroupsInTheRecentsVariant)
{
    uint32_t chosen = 0;
    // Modes count from 1 and items from 0, so mode 3 checks index 2, and the action of `items[3]`
    // reports mode 4.
    auto items = CntList::modeMenuItems(3, [&](uint32_t m) { chosen = m; });
    ASSERT_EQ(items.size(), 4u);
    const char* texts[] = {"All", "Address book", "Tallik users", "Favorites"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].text, texts[i]);
        EXPECT_EQ(items[i].checked, i == 2);
    }
    items[3].action();
    EXPECT_EQ(chosen, 4u);
    EXPECT_EQ(CntList::modeMenuItems(1, nullptr, true)[3].text, "My groups");
    // Labels end in a space, unlike the menu texts. The unknown mode 9 falls back to "All ".
    const std::pair<uint32_t, const char*> labels[] = {{1, "All "},
                                                       {2, "Address book "},
                                                       {3, "Tallik users "},
                                                       {4, "Favorites "},
                                                       {9, "All "}};
    for (const auto& [mode, text] : labels) EXPECT_EQ(CntList::modeLabel(mode), text);
}

TEST_F(CntListTest, AChipTapRemovesItsEntryAndTellsTheOwner)
{
    rows = {{.name = "Ann", .uid = 42}, {.name = "", .uid = 43}};
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx());
    model->addContact(contactOf(0), 42);
    model->addContact(contactOf(1), 43);
    int told = 0;
    // `told` is captured by reference and declared before `list`, so it outlives the widget that
    // holds the callback.
    std::unique_ptr<QWidget> list(CntList::selectedList(ctx(), model, [&] { ++told; }));
    auto chips = list->findChildren<QWidget*>("selectedContact");
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(chips[1], "selectedName")->text(), "No Name");
    EXPECT_LE(chips[0]->maximumWidth(), CntList::kChipMaxWidth);
    QTest::mouseClick(chips[0], Qt::LeftButton);
    EXPECT_EQ(model->selectedUIDs(), (std::vector<uint64_t>{43}));
    EXPECT_EQ(told, 1);
}

TEST_F(CntListTest, ChipsThatDoNotFitOneRowWrapOntoTheNext)
{
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx());
    for (int i = 0; i < 6; ++i) {
        // `60u` keeps the sum unsigned. A signed sum would be a narrowing conversion, which brace
        // initialization rejects.
        rows.push_back({.name = "Contact number " + std::to_string(i), .uid = 60u + i});
    }
    for (int i = 0; i < 6; ++i) model->addContact(contactOf(i), 60u + i);
    QWidget* list = CntList::selectedList(ctx(), model, nullptr);
    list->setParent(root());
    // The height is asked for at the same width the list is then given, so the bottom check below
    // tests that heightForWidth agrees with the real wrapping.
    const int height = list->heightForWidth(300);
    list->setGeometry(0, 0, 300, height);
    list->show();
    // Chip positions are read only after the layout has had its chance to run.
    settle();
    auto chips = list->findChildren<QWidget*>("selectedContact");
    ASSERT_EQ(chips.size(), 6);
    int bottom = 0;
    for (QWidget* chip : chips) {
        EXPECT_LE(chip->geometry().right(), 300) << "inside the box";
        bottom = std::max(bottom, chip->geometry().bottom());
    }
    EXPECT_GT(chips.back()->y(), chips.front()->y()) << "a later row";
    EXPECT_LE(bottom, height);
    grab(*list, "contact-chips-wrap");
    // Deleting a child also removes it from its parent, so `root()` will not delete it again.
    delete list;
}

// The list is built anew after a tap; the tapped row's check mark then grows in (or shrinks out)
// over 240 ms from what the row showed, and the other rows and later builds draw it at once.
TEST_F(CntListTest, ATappedRowsCheckMarkGrowsInOverAQuarterSecond)
{
    rows = {{.name = "Alex", .uid = 10}, {.name = "Bob", .uid = 11}};
    bool tapped = false;
    // Built directly because `row()` passes no tap callback.
    std::unique_ptr<QWidget> before(
        CntList::buildItem(ctx(), filter(), 0, [&tapped] { tapped = true; }, {.checked = false}));
    auto* box = Tallik::Widgets::childOf<Tallik::Widgets::CheckBox>(before, "rowCheckBox");
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_TRUE(tapped);
    // Built between the tap and the tapped row's rebuild, so it also shows that another row's
    // build does not use up the pending animation.
    auto* other = Tallik::Widgets::childOf<Tallik::Widgets::CheckBox>(row(1, {.checked = true}), "rowCheckBox");
    EXPECT_EQ(other->markScale(), 1.0) << "another row draws its mark at once";
    auto* after = Tallik::Widgets::childOf<Tallik::Widgets::CheckBox>(row(0, {.checked = true}), "rowCheckBox");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->markScale(), 0.0);
    clock().advance(120);
    // 120 of 240 ms is half way, so about 0.5. The next 200 ms bring the total to 320, past the
    // end, where the scale must be exactly 1.
    EXPECT_NEAR(after->markScale(), 0.5, 0.1);
    clock().advance(200);
    EXPECT_EQ(after->markScale(), 1.0);
    EXPECT_EQ(
        Tallik::Widgets::childOf<Tallik::Widgets::CheckBox>(row(0, {.checked = true}), "rowCheckBox")->markScale(), 1.0)
        << "only the build right after the tap animates";
}
