// The compact picker's drop-down: what opens it, the rows it lists (all of them, a progress row
// while the service's suggestions load, "Nothing found" without rows), and what closes it.
#include "ChatPagesFixture.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Chat/CompactContactPicker.h"
#include "Tallik/Chat/ContactsLayoutDelegate.h"
#include "Tallik/Chat/SuggestionsItem.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QApplication>

#include <algorithm>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace ChatPages;
using Tallik::Chat::CompactContactPicker;

namespace {

// A picker with its drop-down over fourteen fake contacts, shown in an active window but without
// the focus, so that each test opens the list itself. rows() and loadingRowLast() use dropDown()
// unchecked, so a list must be open when they are called.
class PickerDropDown : public ChatPagesFixture {
protected:
    void SetUp() override
    {
        ChatPagesFixture::SetUp();
        TKD_FAKE_ON(tkd_zaz_cnf_isSuggestionsReady, [this](void*) { return ready ? 1 : 0; });
        // Twelve people with uids 100 to 111, then Bob and Bonnie, make the fourteen rows the
        // tests count. Tests also pick by position, with row 3 as uid 103 and row 5 as 105, so a
        // contact put in front would shift them.
        for (uint64_t i = 0; i < 12; ++i) addPerson({100 + i, "Person " + std::to_string(i)});
        addPerson({20, "Bob"});
        addPerson({30, "Bonnie"});
        model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx());
        picker = new CompactContactPicker(ctx(), model, {.withDropDown = true, .withBorder = true, .autoFocus = false},
                                          root());
        picker->setGeometry(30, 100, 400, 40);
        picker->show();
        // Qt reports a widget as focused only in the active window, so without this hasFocus()
        // would stay false after setFocus().
        QApplication::setActiveWindow(root());
        picker->field()->clearFocus(); // the window's activation gave it the focus
        ASSERT_NE(picker->filter(), nullptr);
    }
    void TearDown() override
    {
        delete picker;
        ChatPagesFixture::TearDown();
    }
    // Plays a user's edit. QLineEdit does not emit textEdited for setText(), only for typing, so
    // the signal is sent by hand once the text is in place.
    void type(const QString& text)
    {
        picker->field()->setText(text);
        Q_EMIT picker->field()->textEdited(text);
    }
    // The open drop-down's content, null when none is open.
    QWidget* dropDown()
    {
        // An id of 0 means that no drop-down is open. Otherwise it is taken to be the last overlay
        // item, the one opened latest, so a dialog pushed before it does not get in the way.
        if (picker->suggestionsId() == 0 || layer().items().empty()) return nullptr;
        return layer().items().back()->widget()->findChild<QWidget*>("suggestions");
    }
    // The rows in the list's order (a row that went stays a hidden child until it is deleted).
    QList<QWidget*> rows()
    {
        QList<QWidget*> out;
        auto* list = dropDown()->findChild<QWidget*>("suggestionsRows");
        if (!list) return out;
        // Walks the layout and not the children, since the layout holds the shown order and no
        // longer has the rows that were removed. An entry may be the row itself or a wrapper
        // around it.
        for (int i = 0; i < list->layout()->count(); ++i)
            if (QWidget* w = list->layout()->itemAt(i)->widget())
                if (QWidget* row = w->objectName() == "contactRow" ? w : w->findChild<QWidget*>("contactRow")) out << row;
        return out;
    }
    // True if the progress row exists and lies below the last contact row, or if there are no
    // contact rows. Both positions are mapped to the drop-down first, because y() values under
    // different parents cannot be compared.
    bool loadingRowLast()
    {
        auto* progress = dropDown()->findChild<QWidget*>("suggestionsProgress");
        if (!progress) return false;
        const auto r = rows();
        return r.isEmpty() || progress->mapTo(dropDown(), QPoint()).y() > r.back()->mapTo(dropDown(), QPoint()).y();
    }

    bool ready = true;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> model;
    CompactContactPicker* picker = nullptr;
};

} // namespace

TEST_F(PickerDropDown, TheFocusOpensEveryContactAndAPickKeepsItOpenWithTheRowChecked)
{
    EXPECT_EQ(dropDown(), nullptr);
    picker->field()->setFocus();
    ASSERT_TRUE(picker->field()->hasFocus());
    ASSERT_NE(dropDown(), nullptr);
    ASSERT_EQ(rows().size(), 14) << "every contact, no cap";
    settle();
    EXPECT_TRUE(picker->field()->hasFocus()) << "the drop-down leaves the keys to the field";
    tapRow(rows()[3]);
    EXPECT_EQ(model->selectedUIDs(), (std::vector<uint64_t>{103}));
    ASSERT_NE(dropDown(), nullptr) << "the field keeps the focus and the list stays";
    ASSERT_EQ(rows().size(), 14);
    EXPECT_TRUE(rowPicked(rows()[3]));
    EXPECT_FALSE(rowPicked(rows()[2]));
}

// The pointer on a row or a chip, and a press on one, outlast a pick elsewhere: only the picked
// row and the new chip are made anew.
TEST_F(PickerDropDown, APickRemakesOnlyThePickedRowAndTheNewChip)
{
    picker->field()->setFocus();
    ASSERT_NE(dropDown(), nullptr);
    settle();
    // This first pick happens before the snapshot, so the second one has an already checked row
    // and an existing chip that it must leave alone.
    tapRow(rows()[3]);
    settle();
    const QList<QWidget*> before = rows();
    ASSERT_EQ(before.size(), 14);
    auto chips = [this] {
        QList<QWidget*> out;
        for (QWidget* c : picker->findChildren<QWidget*>("contactChip"))
            if (!c->isHidden()) out << c;
        return out;
    };
    ASSERT_EQ(chips().size(), 1);
    // A QPointer turns null when its widget is destroyed, so a new chip that happened to get the
    // old address could not pass for the first one.
    const QPointer<QWidget> firstChip = chips()[0];

    tapRow(before[5]);
    settle();
    EXPECT_EQ(model->selectedUIDs(), (std::vector<uint64_t>{103, 105}));
    const QList<QWidget*> after = rows();
    ASSERT_EQ(after.size(), 14);
    // Compares widget pointers: only index 5 may differ, and index 3, picked earlier, must still
    // be the same widget. The old pointers are compared and not dereferenced, as before[5] may be
    // gone by now.
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        if (i == 5)
            EXPECT_NE(after[i], before[i]) << "the picked row shows its check";
        else
            EXPECT_EQ(after[i], before[i]);
    }
    EXPECT_TRUE(rowPicked(after[5]));
    ASSERT_EQ(chips().size(), 2);
    EXPECT_EQ(chips()[0], firstChip.data()) << "the first chip stays";
    clock().advance(1000); // the check's grow animation
    settle();
    grab(*layer().items().back()->widget(), "picker-dropdown-kept-rows");
}

TEST_F(PickerDropDown, APickOrUnpickFarDownTheListKeepsTheDropDownAndItsScrollOffset)
{
    // With the placement that PickersTests checks, a window 420 high leaves the list at most 420 -
    // 20 - 150 = 250.
    root()->resize(600, 420);
    picker->field()->setFocus();
    ASSERT_NE(dropDown(), nullptr);
    settle();
    auto* area = qobject_cast<QScrollArea*>(dropDown());
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "fourteen rows do not fit: the list scrolls";
    const QPointer<QWidget> shown = dropDown();
    const int64_t id = picker->suggestionsId();
    bar->setValue(bar->maximum() / 2);
    const int offset = bar->value();
    // Both rounds tap the same row: the first picks it, and the second relies on that pick to undo
    // it.
    for (const bool pick : {true, false}) {
        SCOPED_TRACE(pick ? "pick" : "unpick");
        tapRow(rows()[12]);
        EXPECT_EQ(model->selectedUIDs().size(), pick ? 1u : 0u);
        settle();
        // Runs the pending deleteLater() calls now, so a drop-down that had been replaced would
        // really be gone and shown would be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        // Stops here on failure, since bar belongs to the scroll area and must not be read below
        // once that is deleted.
        ASSERT_TRUE(shown) << "the open drop-down is refreshed in place";
        EXPECT_EQ(dropDown(), shown.data());
        EXPECT_EQ(picker->suggestionsId(), id);
        EXPECT_EQ(bar->value(), offset) << "the list stays where it was scrolled";
        ASSERT_EQ(rows().size(), 14);
        EXPECT_EQ(rowPicked(rows()[12]), pick);
    }
    grab(*layer().items().back()->widget(), "picker-dropdown-scrolled");
}

TEST_F(PickerDropDown, TheRowsFollowTheMatchesAndTheSuggestionsLoading)
{
    struct Case {
        const char* typed;
        bool ready;
        int rows;
        bool loadingRow;
        bool nothingFound;
    };
    // "bo" matches Bob and Bonnie, "zz" matches nobody. Each is tried with the suggestions loaded
    // and still loading: the progress row joins existing matches, and "Nothing found" waits for
    // the loading to end.
    const Case cases[] = {
        {"bo", true, 2, false, false},
        {"bo", false, 2, true, false},
        {"zz", false, 0, true, false},
        {"zz", true, 0, false, true},
    };
    picker->field()->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.ready ? " ready" : " loading"));
        ready = c.ready;
        type(c.typed);
        picker->filter()->onListUpdated();
        ASSERT_NE(dropDown(), nullptr);
        EXPECT_EQ(rows().size(), c.rows);
        EXPECT_EQ(loadingRowLast(), c.loadingRow);
        // The message is the content widget itself, a label, and not a child of it. When rows are
        // listed the content is a scroll area and the cast gives null.
        auto* nothing = qobject_cast<QLabel*>(dropDown());
        EXPECT_EQ(nothing != nullptr && nothing->text() == "Nothing found", c.nothingFound);
        // Empties the field so that the next case is a change of text again; the first two cases
        // both type "bo".
        type("");
    }
}

TEST_F(PickerDropDown, TheClearIconAndEscapeCloseTheListAndNotTheDialogUnderIt)
{
    EXPECT_TRUE(picker->clearIcon()->isHidden());
    // Pushed before the list opens, so it lies under it, and an Escape or click that closed too
    // much would take it away.
    const int64_t dialog = Tallik::Widgets::OverlayLayer::pushDialog(ctx(), new QWidget);
    const auto dialogShown = [&] {
        const auto& items = layer().items();
        return std::any_of(items.begin(), items.end(), [&](const auto& i) { return i->id() == dialog; });
    };
    const std::pair<const char*, std::function<void()>> closers[] = {
        {"clear icon", [this] { QTest::mouseClick(picker->clearIcon(), Qt::LeftButton); }},
        {"Escape", [this] {
             QTest::keyPress(picker->field(), Qt::Key_Escape);
             EXPECT_NE(dropDown(), nullptr) << "closed when the key is released";
             QTest::keyRelease(picker->field(), Qt::Key_Escape);
         }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        picker->field()->setFocus();
        type("bo");
        ASSERT_NE(dropDown(), nullptr);
        EXPECT_FALSE(picker->clearIcon()->isHidden());
        close();
        EXPECT_EQ(dropDown(), nullptr);
        EXPECT_EQ(picker->field()->text(), "");
        EXPECT_EQ(picker->filter()->text(), "");
        EXPECT_FALSE(picker->field()->hasFocus());
        EXPECT_TRUE(picker->clearIcon()->isHidden());
        EXPECT_TRUE(dialogShown());
    }
}

TEST_F(PickerDropDown, LosingTheFocusKeepsTheListOnlyWhileThePointerIsOverIt)
{
    picker->field()->setFocus();
    ASSERT_NE(dropDown(), nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(dropDown(), &enter);
    // Under the pointer the loss of focus is undone: the list stays and the field is focused
    // again, so the same call can be repeated after the leave.
    picker->field()->clearFocus();
    EXPECT_NE(dropDown(), nullptr);
    EXPECT_TRUE(picker->field()->hasFocus()) << "the field takes the focus back";

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(dropDown(), &leave);
    picker->field()->clearFocus();
    EXPECT_EQ(dropDown(), nullptr);
}

TEST_F(PickerDropDown, WrappingChipsGrowTheFlowsHeightAPassLaterWhileTheListStaysOpen)
{
    Tallik::Chat::ContactsLayoutDelegate& layout = *picker->chipsLayout();
    EXPECT_TRUE(layout.flow().heightChanged) << "the picker hears the flow's height";
    picker->field()->setFocus();
    ASSERT_NE(dropDown(), nullptr);
    // rows() is called for each tap because a pick makes the picked row anew, so a list taken once
    // would hold old widgets.
    for (int i = 0; i < 6; ++i) tapRow(rows()[i]);
    settle();
    ASSERT_EQ(picker->chipCount(), 6);
    const int grown = layout.flow().contentHeight();
    EXPECT_GT(grown, Tallik::Chat::ContactsLayoutDelegate::kInputHeight) << "the chips take a second row";
    EXPECT_EQ(grown, layout.heightForWidth(layout.geometry().width()));
    EXPECT_NE(dropDown(), nullptr) << "the list stays open under the grown box";
}

// A filter event that lists the same contacts still brings the open list up to date: a row whose
// contact shows otherwise now is made anew, the others stay.
TEST_F(PickerDropDown, AFilterEventWithTheSameContactsShowsARenamedContactInPlace)
{
    picker->field()->setFocus();
    ASSERT_NE(dropDown(), nullptr);
    settle();
    const QPointer<QWidget> shown = dropDown();
    const QList<QWidget*> before = rows();
    ASSERT_EQ(before.size(), 14);
    int bob = -1;
    for (int i = 0; i < before.size(); ++i)
        if (rowName(before[i]) == "Bob") bob = i;
    ASSERT_GE(bob, 0);
    const auto person = std::find_if(people.begin(), people.end(), [](const FakePerson& p) { return p.uid == 20; });
    auto* contact = fake().as<TKDFake::Contact>(contactFor(*person));
    ASSERT_NE(contact, nullptr);
    contact->info.name = contact->view("Roberta");
    picker->filter()->onListUpdated();
    settle();
    ASSERT_EQ(dropDown(), shown.data()) << "the drop-down stays";
    const QList<QWidget*> after = rows();
    ASSERT_EQ(after.size(), 14);
    EXPECT_EQ(rowName(after[bob]), "Roberta");
    for (int i = 0; i < 14; ++i)
        if (i != bob) {
            EXPECT_EQ(after[i], before[i]) << i;
        }
}

// The drop-down is as wide as the box, also after the box is resized while it is open.
TEST_F(PickerDropDown, TheOpenDropDownFollowsTheBoxsWidth)
{
    picker->field()->setFocus();
    ASSERT_NE(dropDown(), nullptr);
    settle();
    // Climbs from the content to the direct child of suggestionsBox, whose width is the one to
    // compare with the picker's. If no parent has that name it ends at the topmost widget.
    auto boxOf = [this] {
        QWidget* w = dropDown();
        while (w && w->parentWidget() && w->parentWidget()->objectName() != "suggestionsBox") w = w->parentWidget();
        return w;
    };
    ASSERT_NE(boxOf(), nullptr);
    EXPECT_EQ(boxOf()->width(), picker->width());
    picker->setGeometry(30, 100, 300, 40);
    settle();
    ASSERT_NE(dropDown(), nullptr);
    EXPECT_EQ(boxOf()->width(), 300);
    grab(*layer().items().back()->widget(), "picker-dropdown-narrowed");
}

TEST(PickerFlow, ChipsWrapAndTheInputStaysBesideThemWhileTheyFillHalfARowOrItsTextFits)
{
    using Tallik::Chat::ContactsLayoutDelegate;
    struct Case {
        std::vector<int> chips; // widths, each 28 high
        int textWidth;
        std::vector<QPoint> placed; // the chips, then the input
        int inputWidth;
        int height;
    };
    // Neighbours are 4 apart and a new row starts 32 down, which is 28 + 4. Three chips of 100 end
    // at 308, so the input starts at 312 and has 400 - 312 = 88 left: a text of 40 fits, but one
    // of 100 does not, and the input moves to a row of its own, giving 32 + 30 = 62. Of three
    // chips of 150 the third would end at 458, past 400, and wraps.
    const Case cases[] = {
        {{}, 40, {{0, 0}}, 400, 30},
        {{100, 100}, 40, {{0, 0}, {104, 0}, {208, 0}}, 192, 30},
        {{100, 100, 100}, 40, {{0, 0}, {104, 0}, {208, 0}, {312, 0}}, 88, 30},
        {{100, 100, 100}, 100, {{0, 0}, {104, 0}, {208, 0}, {0, 32}}, 400, 62},
        {{150, 150, 150}, 100, {{0, 0}, {154, 0}, {0, 32}, {154, 32}}, 246, 62},
        {{500}, 40, {{0, 0}, {0, 32}}, 400, 62}, // a chip wider than the row keeps a row of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.chips) + " text " + std::to_string(c.textWidth));
        QWidget host;
        auto* input = new QWidget(&host);
        auto* flow = new ContactsLayoutDelegate(input);
        host.setLayout(flow);
        std::vector<QWidget*> chips;
        for (int w : c.chips) {
            auto* chip = new QWidget;
            chip->setFixedSize(w, 28);
            flow->addWidget(chip);
            chips.push_back(chip);
        }
        // Has to come before the height is asked for, since the text's width decides whether the
        // input needs another row.
        flow->setTextWidth(c.textWidth);
        EXPECT_EQ(flow->heightForWidth(400), c.height);
        flow->setGeometry(QRect(0, 0, 400, c.height));
        chips.push_back(input);
        ASSERT_EQ(chips.size(), c.placed.size());
        for (size_t i = 0; i < chips.size(); ++i) EXPECT_EQ(chips[i]->geometry().topLeft(), c.placed[i]) << i;
        EXPECT_EQ(input->width(), c.inputWidth);
    }
}
