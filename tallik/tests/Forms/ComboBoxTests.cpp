/*
 * Checks the drop-down field and the list it opens, from the field's pixels to choosing by mouse
 * and by keyboard. Opening calls the items callback, which builds the rows afresh from the
 * fixture's choices and current; choosing calls the second callback, which records the key in
 * chosen. The field never changes its own text on a choice, as that is left to its owner. Opening
 * and closing take effect by the next turn(), so the tests call it before they look for the list
 * or expect it gone.
 */
#include "FormsFixture.h"
#include "Tallik/Style/IconView.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Controls/ComboBoxList.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/StyleText.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>

#include <string>
#include <vector>

using namespace Tallik::Widgets;

namespace {

class ComboBoxTest : public FormsFixture {
protected:
    // A field in the window at (40, top), 300 wide, whose items come from choices with the one
    // of current marked.
    ComboBox* field(int top = 100)
    {
        auto* combo = new ComboBox(
            ctx(), current,
            [this] {
                ++opened;
                std::vector<ComboBoxItem> items;
                // Reads choices and current at the moment of opening, so a test can change either
                // between two openings and see the new rows. An item is marked by comparing its
                // key, not its text.
                for (const auto& [text, key] : choices) items.push_back({text, key, key == current});
                return items;
            },
            [this](const QString& key) {
                chosen.push_back(key.toStdString());
                // Records whether the list was still on screen at the moment of the callback,
                // which a test could not tell afterwards because the list is closed by then.
                listUpWhenChosen = list() != nullptr && OverlayLayer::isShown(ctx(), list());
            },
            StyleText::regular16(), root());
        combo->setGeometry(40, top, 300, ComboBox::kHeight);
        combo->show();
        return combo;
    }
    ComboBoxList* list()
    {
        // Finds the list by object name and takes only one that is shown, so a closed list still
        // among the children does not count. The cast is unchecked and relies on that name being
        // given to a ComboBoxList and to nothing else. Returns null when no list is open.
        for (auto* l : root()->findChildren<QWidget*>("comboBoxList"))
            if (OverlayLayer::isShown(ctx(), l)) return static_cast<ComboBoxList*>(l);
        return nullptr;
    }
    // Maps to the root's coordinates, in which the field's own geometry is given, so list and
    // field can be compared whatever the list's parent is.
    QRect inRoot(QWidget* w) { return QRect(w->mapTo(root(), QPoint(0, 0)), w->size()); }
    void open(ComboBox* combo)
    {
        clickOn(combo);
        turn();
    }

    std::vector<std::pair<QString, QString>> choices{{"Once", "once"}, {"Daily", "daily"}, {"Weekly", "weekly"}};
    QString current = "daily";
    int opened = 0;
    std::vector<std::string> chosen;
    bool listUpWhenChosen = false;
};

TEST_F(ComboBoxTest, TheFieldIsA44HighBorderedBoxWithTheChoiceAndADarkChevron)
{
    ComboBox* combo = field();
    EXPECT_EQ(combo->height(), 44);
    EXPECT_EQ(combo->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    auto* chevron = dynamic_cast<Tallik::Style::IconView*>(combo->chevron());
    ASSERT_NE(chevron, nullptr);
    EXPECT_EQ(chevron->name(), "assets/img/chevron-down.svg");
    // The chevron's x is the field's width less the padding and its own width: 300 - 16 - 16 =
    // 268.
    EXPECT_EQ(chevron->geometry(), QRect(300 - 16 - 16, 16, 16, 16));
    EXPECT_EQ(chevron->tint()->rgba(), KitColors::darkText);
    EXPECT_EQ(combo->cursor().shape(), Qt::PointingHandCursor);

    const QImage image = combo->grab().toImage();
    EXPECT_EQ(image.pixel(150, 0), KitColors::lineGrey) << "the top border";
    EXPECT_EQ(image.pixel(0, 22), KitColors::lineGrey) << "the left border";
    // The text starts 16 in, centred on the field's height.
    int firstInk = -1, top = 44, bottom = -1;
    // Looks column by column for the first dark pixel, starting inside the border so that its line
    // is not taken for text. If nothing is drawn, firstInk stays -1 and fails the check for 16.
    for (int x = 1; x < 100 && firstInk < 0; ++x)
        for (int y = 2; y < 42; ++y)
            if (qGray(image.pixel(x, y)) < 160) {
                firstInk = x;
                break;
            }
    // A second pass finds the highest and lowest dark rows over the whole text, as the first one
    // stopped at its first hit. Their middle may be off 22 by up to 3, because letters do not fill
    // the line evenly.
    for (int y = 2; y < 42; ++y)
        for (int x = 16; x < 100; ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(firstInk, 16);
    EXPECT_LE(firstInk, 19);
    EXPECT_NEAR((top + bottom) / 2.0, 22, 3);
}

TEST_F(ComboBoxTest, WithoutAnItemsCallbackTheFieldShowsAndAClickOpensNothing)
{
    auto* combo = new ComboBox(
        ctx(), "Speaker", nullptr, [this](const QString& k) { chosen.push_back(k.toStdString()); },
        StyleText::regular16(), root());
    combo->setGeometry(40, 100, 300, 44);
    combo->show();
    open(combo);
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
    // An id of -1 means no list has been opened. An opened one has an id above 0.
    EXPECT_EQ(combo->listId(), -1);
    EXPECT_EQ(combo->text(), "Speaker");
}

TEST_F(ComboBoxTest, TheListDropsTwoUnderTheFieldAsWideAsItWithTheCurrentChoiceMarked)
{
    ComboBox* combo = field();
    open(combo);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(opened, 1);
    const QRect r = inRoot(list());
    EXPECT_EQ(r.left(), 40);
    EXPECT_EQ(r.width(), 300);
    // The field's top plus its height plus the gap: 146.
    EXPECT_EQ(r.top(), 100 + 44 + 2);
    ASSERT_EQ(list()->rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QWidget* row = list()->row(i);
        EXPECT_EQ(row->width(), 298) << "inside the 1 px border";
        EXPECT_EQ(list()->rowSelected(i), i == 1);
        EXPECT_EQ(row->layout()->contentsMargins(), QMargins(16, 10, 10, 16));
        EXPECT_EQ(row->findChild<QLabel*>()->text(), choices[size_t(i)].first);
        // Plain text keeps an item's characters as they are; QLabel would otherwise detect markup
        // in them and render it.
        EXPECT_EQ(row->findChild<QLabel*>()->textFormat(), Qt::PlainText);
        EXPECT_EQ(row->cursor().shape(), Qt::PointingHandCursor);
    }
    const QImage image = list()->grab().toImage();
    const QRect selected = list()->row(1)->geometry();
    // The middle of a 298 px row lies beyond these short texts, so this pixel shows the fill and
    // not a letter.
    EXPECT_EQ(image.pixel(selected.center()), KitColors::lightAccent);
    EXPECT_EQ(image.pixel(list()->row(0)->geometry().center()), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(150, 0), KitColors::lineGrey);
}

TEST_F(ComboBoxTest, OnClickDropsTheListUnderTheKeyItIsGivenAndRemembersItsId)
{
    ComboBox* combo = field();
    // Called as the field's tap calls it, with the field's key.
    combo->_onClick(combo);
    turn();
    EXPECT_EQ(opened, 1);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(inRoot(list()), QRect(40, 100 + 44 + 2, 300, list()->height()));
    EXPECT_GT(combo->listId(), 0);

    // Without an items callback it does nothing.
    auto* bare = new ComboBox(ctx(), "Speaker", nullptr, nullptr, StyleText::regular16(), root());
    bare->_onClick(bare);
    EXPECT_EQ(bare->listId(), -1);
}

TEST_F(ComboBoxTest, EachOpeningAsksForTheItemsAgainAndShowsTheOwnersCurrentChoice)
{
    ComboBox* combo = field();
    open(combo);
    click({600, 500}); // outside: closes without a choice
    turn();
    EXPECT_EQ(list(), nullptr);
    EXPECT_TRUE(chosen.empty());

    current = "weekly"; // the owner's data changed meanwhile
    choices.push_back({"Monthly", "monthly"});
    open(combo);
    EXPECT_EQ(opened, 2);
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->rowCount(), 4);
    // The mark has moved from row 1 to row 2 with current, although the field itself was neither
    // rebuilt nor given a new text.
    EXPECT_FALSE(list()->rowSelected(1));
    EXPECT_TRUE(list()->rowSelected(2));
}

TEST_F(ComboBoxTest, ChoosingARowCallsBackWhileTheListIsUpThenClosesItAndTheFieldWaitsForItsOwner)
{
    ComboBox* combo = field();
    open(combo);
    const int64_t id = combo->listId();
    EXPECT_GT(id, 0);
    clickOn(list()->row(2));
    // Checked before turn(): the callback runs within the click, and the list goes away only
    // afterwards.
    EXPECT_EQ(chosen, std::vector<std::string>{"weekly"});
    EXPECT_TRUE(listUpWhenChosen);
    turn();
    EXPECT_EQ(list(), nullptr);
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
    EXPECT_EQ(combo->text(), "daily") << "the owner has not rebuilt it yet";
    combo->setText("Weekly");
    EXPECT_EQ(combo->text(), "Weekly");
}

TEST_F(ComboBoxTest, AnOpenListStillChoosesAndClosesWhenItsFieldIsGone)
{
    ComboBox* combo = field();
    open(combo);
    // The list must not depend on the field for its lifetime or for its callbacks. It stays up
    // without the field, and the choice still reaches the owner and closes it.
    delete combo; // the owner rebuilt its form meanwhile
    ASSERT_NE(list(), nullptr);
    clickOn(list()->row(0));
    EXPECT_EQ(chosen, std::vector<std::string>{"once"});
    turn();
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));
}

// The keyboard: the focused field opens by Down (or Space, Enter), the open list takes the keys,
// its mark starts on the current choice, the arrows move it within the rows and Enter picks.
TEST_F(ComboBoxTest, TheArrowsMoveThroughTheOpenListAndEnterPicks)
{
    ComboBox* combo = field();
    // Qt reports a focus widget only for the active window, so without this the focus checks below
    // would see null.
    QApplication::setActiveWindow(root()->window());
    combo->setFocus(Qt::TabFocusReason);
    turn();
    ASSERT_EQ(QApplication::focusWidget(), combo);
    key(Qt::Key_Down, true, true);
    turn();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(QApplication::focusWidget(), list());
    EXPECT_EQ(list()->markedRow(), 1) << "the current choice";
    // The mark stops at both ends instead of wrapping: Down on the last row stays at 2 and Up on
    // the first stays at 0. None of these moves may count as a choice.
    const struct {
        Qt::Key key;
        int marked;
    } steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0}};
    for (const auto& step : steps) {
        key(step.key, true, true);
        EXPECT_EQ(list()->markedRow(), step.marked);
    }
    EXPECT_TRUE(chosen.empty());
    key(Qt::Key_Return, true, true);
    EXPECT_EQ(chosen, std::vector<std::string>{"once"});
    EXPECT_TRUE(listUpWhenChosen);
    turn();
    EXPECT_EQ(list(), nullptr);
    for (Qt::Key opener : {Qt::Key_Space, Qt::Key_Enter}) {
        // Puts the focus back on the field, since the key that opens the list must arrive there
        // and not at whatever had the focus last.
        combo->setFocus(Qt::TabFocusReason);
        turn();
        key(opener, true, true);
        turn();
        ASSERT_NE(list(), nullptr) << opener;
        key(Qt::Key_Escape, true, true);
        turn();
        EXPECT_EQ(list(), nullptr) << opener;
    }
    // Still the one choice made with Return above; the two lists closed by Escape added none.
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(ComboBoxTest, AListOpenedByTheMouseShowsNoKeyMarkUntilAnArrowMovesIt)
{
    current = "none"; // no row is the current choice
    QApplication::setActiveWindow(root()->window());
    open(field());
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), list());
    // Grabs the list anew on each call, so the colour is that of the current state and not of an
    // earlier picture.
    const auto centre = [this](int row) { return list()->grab().toImage().pixel(list()->row(row)->geometry().center()); };
    EXPECT_EQ(centre(0), 0xFFFFFFFFu) << "rows that are not the choice are unfilled";
    key(Qt::Key_Down, true, true);
    // With no current choice the mark starts on row 0 without being drawn, so the first Down goes
    // to row 1 and only then does a fill appear.
    EXPECT_EQ(list()->markedRow(), 1);
    EXPECT_EQ(centre(0), 0xFFFFFFFFu);
    EXPECT_EQ(centre(1), KitColors::lightGreyFill);
}

TEST_F(ComboBoxTest, EscapeAndASecondaryClickOutsideCloseTheListWithoutAChoice)
{
    ComboBox* combo = field();
    open(combo);
    key(Qt::Key_Escape, true, true);
    turn();
    EXPECT_EQ(list(), nullptr);
    open(combo);
    ASSERT_NE(list(), nullptr);
    click({600, 500}, Qt::RightButton);
    turn();
    EXPECT_EQ(list(), nullptr);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ComboBoxTest, AnEmptyItemsListOpensAnEmptyWhiteBoxUnderTheField)
{
    choices.clear();
    ComboBox* combo = field();
    open(combo);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->rowCount(), 0);
    const QRect r = inRoot(list());
    EXPECT_EQ(r.width(), 300);
    // An empty list is still opened, and what remains is the 1 px border at the top and at the
    // bottom.
    EXPECT_EQ(r.height(), 2) << "its border only";
}

TEST_F(ComboBoxTest, AListThatWouldCrossTheWindowsBottomMovesUp)
{
    // Under this field the list would start at 540 + 44 + 2 = 586, too low for three rows. It is
    // moved up until it ends at 590, 10 px above the window's bottom at 600. The rows' margins
    // alone take 3 * 26 = 78 px, so the list then covers the field.
    ComboBox* combo = field(540);
    open(combo);
    ASSERT_NE(list(), nullptr);
    const QRect r = inRoot(list());
    EXPECT_EQ(r.bottom() + 1, 600 - 10);
    EXPECT_EQ(r.left(), 40);
}

} // namespace

TEST_F(ComboBoxTest, ALeadingPictureStandsBeforeTheTextInTheFieldAndInItsRow)
{
    ComboBox* combo = field();
    const int plain = combo->sizeHint().width();
    auto* pic = new QWidget;
    combo->setLeading(pic, {32, 32});
    EXPECT_EQ(combo->leading(), pic);
    EXPECT_EQ(pic->parentWidget(), combo);
    // Centred in the field's height: (44 - 32) / 2 = 6 px from the top.
    EXPECT_EQ(pic->geometry(), QRect(ComboBox::kPadding, (ComboBox::kHeight - 32) / 2, 32, 32));
    EXPECT_EQ(combo->sizeHint().width(), plain + 32 + ComboBox::kLeadingGap);
    combo->setLeading(nullptr, {});
    EXPECT_EQ(combo->sizeHint().width(), plain);

    // A row with a leading widget holds it before its text; one without holds the text alone.
    std::vector<ComboBoxItem> items{{"Alone", "a"}, {"With", "w", true, [] { return new QWidget; }}};
    ComboBoxList rows(items, StyleText::regular16(), [](const QString&) {});
    // Counts direct children only, so whatever a label or picture holds inside does not disturb
    // the number.
    EXPECT_EQ(rows.row(0)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    const auto with = rows.row(1)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(with.size(), 2);
    EXPECT_FALSE(qobject_cast<QLabel*>(with[0]));
    EXPECT_TRUE(qobject_cast<QLabel*>(with[1]));
}
