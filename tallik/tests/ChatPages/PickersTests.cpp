/*
 * Checks the compact picker as its user meets it: typed text filters the contacts, the matches
 * open in a drop-down on the overlay layer, and a tapped row goes into the model and comes back as
 * a chip. These tests add their people, build a model and a picker over it, then set the field's
 * text and emit textEdited by hand. The drop-down is read as the layer's last item, which holds
 * only while suggestionsId() is not 0. Two further tests need no picker: the mode labels and the
 * placement of the suggestions under an anchor.
 */
#include "ChatPagesFixture.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Chat/CompactContactPicker.h"
#include "Tallik/Contacts/ContactsPickerModeSelector.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Chat/SuggestionsItem.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>

using namespace ChatPages;

namespace {

// Nothing here focuses the field, and a pick then closes the drop-down; with the focus in the
// field the list would stay open, as PickerDropDownTests checks.
class Pickers : public ChatPagesFixture {
protected:
    // A framed picker with the drop-down of suggestions over model, shown at 30,100 400 x 40.
    Tallik::Chat::CompactContactPicker* suggestionsPicker(
        const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& model)
    {
        auto* picker =
            new Tallik::Chat::CompactContactPicker(ctx(), model,
                                                   {.withDropDown = true, .withBorder = true, .autoFocus = false},
                                                   root());
        // The bottom edge at 100 + 40 and the gap of 10 give the top of 150 that the drop-down is
        // expected at.
        picker->setGeometry(30, 100, 400, 40);
        picker->show();
        return picker;
    }
};

// The base placement exposed for the test.
class PlacedItem : public Tallik::Chat::SuggestionsItem {
public:
    using SuggestionsItem::SuggestionsItem;
    void placeAt(QRect anchor) { alignRelated(anchor); }
};

} // namespace

TEST_F(Pickers, ModeLabels)
{
    using Tallik::Contacts::ContactsPickerModeSelector;
    // The trailing space belongs to each label. 0 and 7 lie outside the modes 1 to 4 and fall back
    // to "All ".
    const std::pair<uint32_t, const char*> cases[] = {{1, "All "},       {2, "Address book "}, {3, "Tallik users "},
                                                      {4, "Favorites "}, {0, "All "},          {7, "All "}};
    for (const auto& [mode, text] : cases) EXPECT_EQ(ContactsPickerModeSelector::label(mode), text) << mode;
}

TEST_F(Pickers, SuggestionsOpenTenPixelsUnderThePickerAsWideAsIt)
{
    // As high as the content, at most down to 20 above the window's bottom.
    const std::pair<int, int> heights[] = {{60, 60}, {2000, 700 - 20 - 150}};
    // Content 60 high is shown whole. Content 2000 high is cut to 530, so it ends at 150 + 530 =
    // 680, which is 20 above the bottom of a window 700 high.
    for (const auto& [content, shown] : heights) {
        auto* label = new QLabel("x");
        label->setFixedHeight(content);
        PlacedItem item(1, nullptr, Tallik::Widgets::OverlayAnchor(root()), label);
        // The item is not pushed on a layer here, so the test supplies the window's size itself,
        // before the placement that needs it for the height limit.
        item.windowSize = QSize(900, 700);
        item.placeAt(QRect(30, 100, 400, 40));
        EXPECT_EQ(item.left, 30);
        EXPECT_EQ(item.top, 150);
        EXPECT_EQ(item.width, 400);
        EXPECT_EQ(item.geometry(), QRect(30, 150, 400, shown)) << content;
    }
}

TEST_F(Pickers, WithSuggestionsTypedTextOpensTheDropDownAndAPickClosesIt)
{
    addPerson({20, "Bob"});
    addPerson({30, "Bonnie"});
    addPerson({40, "Carol"});
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx());
    auto* picker = suggestionsPicker(model);
    ASSERT_NE(picker->filter(), nullptr);
    EXPECT_EQ(picker->field()->hint(), "Enter the name or number");
    picker->field()->setText("bo");
    Q_EMIT picker->field()->textEdited("bo");
    ASSERT_NE(picker->suggestionsId(), 0);
    const auto& items = layer().items();
    ASSERT_FALSE(items.empty());
    auto* item = dynamic_cast<Tallik::Chat::SuggestionsItem*>(items.back().get());
    ASSERT_NE(item, nullptr);
    turn();
    EXPECT_EQ(item->top, 150);
    EXPECT_EQ(item->width, 400);
    const auto rows = item->widget()->findChildren<QWidget*>("contactRow");
    ASSERT_EQ(rows.size(), 2);
    // The second match is Bonnie, uid 30. The pick also has to empty both the field and the
    // filter, so the next search starts from nothing.
    tapRow(rows[1]);
    EXPECT_EQ(model->selectedUIDs(), (std::vector<uint64_t>{30}));
    EXPECT_EQ(picker->suggestionsId(), 0);
    EXPECT_EQ(picker->field()->text(), "");
    EXPECT_EQ(picker->filter()->text(), "");
    EXPECT_EQ(picker->chipCount(), 1);
    EXPECT_TRUE(picker->field()->hint().isEmpty());
    // Deleted before the count is read, and not left to root(), because the filter's destroy call
    // comes with the picker's end.
    delete picker;
    EXPECT_EQ(fake().count("tkd_zaz_cnf_destroy"), 1u); // its own filter
}

// Text typed or pasted with bidirectional marks searches without them: "\u200Ebo\u202E" finds Bob.
TEST_F(Pickers, TypedTextReachesTheFilterWithoutBidirectionalControls)
{
    addPerson({20, "Bob"});
    addPerson({40, "Carol"});
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx());
    auto* picker = suggestionsPicker(model);
    // U+200E is the left-to-right mark and U+202E the right-to-left override. Both are invisible,
    // so if they stayed in the search text Bob would not match and the user could not see why.
    const QString typed = QString::fromUtf8("\u200Ebo\u202E");
    picker->field()->setText(typed);
    Q_EMIT picker->field()->textEdited(typed);
    EXPECT_EQ(picker->filter()->text(), "bo");
    ASSERT_NE(picker->suggestionsId(), 0);
    auto* item = dynamic_cast<Tallik::Chat::SuggestionsItem*>(layer().items().back().get());
    ASSERT_NE(item, nullptr);
    const auto rows = item->widget()->findChildren<QWidget*>("contactRow");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rowName(rows[0]), "Bob");
    turn();
    grab(*root(), "compact-picker-bidi");
    delete picker;
}

// The box shows each pick as the contacts list's chip (avatar, name, close icon) and the drop-down
// lists the contacts list's rows with their check boxes and no letter column; the chip's close
// icon unpicks.
TEST_F(Pickers, ChipsAndRowsAreTheContactsListsOwn)
{
    addPerson({20, "Bob"});
    addPerson({30, "Bonnie"});
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx());
    auto* picker = suggestionsPicker(model);
    picker->field()->setText("bo");
    Q_EMIT picker->field()->textEdited("bo");
    auto* item = dynamic_cast<Tallik::Chat::SuggestionsItem*>(layer().items().back().get());
    ASSERT_NE(item, nullptr);
    auto rows = item->widget()->findChildren<QWidget*>("contactRow");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rowName(rows[0]), "Bob");
    EXPECT_EQ(rows[0]->findChild<QWidget*>("abcLetter"), nullptr);
    ASSERT_NE(rowCheck(rows[0]), nullptr);
    EXPECT_FALSE(rowPicked(rows[0]));
    turn();
    grab(*root(), "compact-picker-rows");
    tapRow(rows[0]);
    EXPECT_EQ(model->selectedUIDs(), (std::vector<uint64_t>{20}));
    picker->resize(400, 60);
    QCoreApplication::processEvents();
    turn();
    grab(*root(), "compact-picker-chip");
    const auto chips = picker->findChildren<QWidget*>("contactChip");
    ASSERT_EQ(chips.size(), 1);
    auto* name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(chips[0], "selectedName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Bob");
    EXPECT_NE(Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(chips[0]), nullptr) << "the close icon";
    // The click goes to the chip's own widget at its centre, and that alone takes the contact out
    // of the model and removes the chip.
    QTest::mouseClick(chips[0], Qt::LeftButton, {}, chips[0]->rect().center());
    EXPECT_TRUE(model->selectedUIDs().empty());
    EXPECT_EQ(picker->chipCount(), 0);
    delete picker;
}

TEST_F(Pickers, TheDropDownTakesSuggestionsThatComeAfterTheLocalMatchesAndOnlyAChangeOfRowsRebuildsIt)
{
    addPerson({20, "Bob"});
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx());
    auto* picker = suggestionsPicker(model);
    ASSERT_NE(picker->filter(), nullptr);
    // Dora is not among the people yet, so the same text finds nothing now and one row after the
    // report below, without another edit.
    picker->field()->setText("dora");
    Q_EMIT picker->field()->textEdited("dora");
    EXPECT_EQ(picker->suggestionsId(), 0) << "no local match";
    // The service's answer: a user outside the book, reported by the filter.
    addPerson({50, "Dora Rate"});
    picker->filter()->onListUpdated();
    const int64_t id = picker->suggestionsId();
    ASSERT_NE(id, 0);
    auto* item = dynamic_cast<Tallik::Chat::SuggestionsItem*>(layer().items().back().get());
    ASSERT_NE(item, nullptr);
    auto rows = item->widget()->findChildren<QWidget*>("contactRow");
    ASSERT_EQ(rows.size(), 1);
    // A report that changes no row keeps the drop-down and its rows, so a click under way lands.
    picker->filter()->onListUpdated();
    // Same id, same item and same row widgets: the lists are compared by pointer, so rows rebuilt
    // with equal contents would fail. The tap that follows uses a row taken before the report.
    EXPECT_EQ(picker->suggestionsId(), id);
    ASSERT_EQ(layer().items().back().get(), item);
    EXPECT_EQ(item->widget()->findChildren<QWidget*>("contactRow"), rows);
    tapRow(rows[0]);
    EXPECT_EQ(model->selectedUIDs(), (std::vector<uint64_t>{50}));
    EXPECT_EQ(picker->suggestionsId(), 0);
    delete picker;
}
