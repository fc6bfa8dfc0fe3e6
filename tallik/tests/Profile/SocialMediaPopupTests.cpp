/*
 * Drives the social media picker through its real controls, found by object name, and checks what
 * reaches the caller's callback. A test opens the picker with a set of offered keys, ticks marks
 * with mouse clicks, then adds or closes. Each callback call is appended to a vector owned by the
 * test, so an empty vector means that nothing was handed over. Opening, ticking and closing are
 * followed by settle(), because the overlay does part of its work on a later turn of the event
 * loop.
 */
#include "ProfileFixture.h"
#include "Tallik/Utils/SocialMediaPopup.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <vector>

using namespace Tallik::Utils;
using Tallik::Widgets::OverlayLayer;
using Tallik::Widgets::RadioBox;

namespace {

class SocialPicker : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        window->show();
    }
    // The callback keeps the pointer, so the vector must outlive any use of the picker's Add
    // button.
    void open(const std::set<QString>& offered, std::vector<QStringList>* calls)
    {
        SocialMediaPopup::show(
            ctx(), [calls](const QStringList& s) { calls->push_back(s); }, offered);
        settle(); // the overlay lays its items out on the next turn
    }
    QWidget* popup() const { return const_cast<SocialPicker*>(this)->dialog(); }
    // Returns the keys of the visible rows in the order of the widget tree, not by position on
    // screen: "row_twitter" gives "twitter". Visibility is judged relative to the popup, so a row
    // hidden inside it is left out.
    QStringList rows() const
    {
        QStringList out;
        for (QWidget* w : popup()->findChildren<QWidget*>())
            if (w->objectName().startsWith("row_") && w->isVisibleTo(popup())) out << w->objectName().mid(4);
        return out;
    }
    // A click toggles, so ticking the same key twice clears it. The assertion leaves only this
    // helper when the mark is missing; the test itself runs on.
    void tick(const QString& key)
    {
        auto* mark = visible<RadioBox>("mark_" + key);
        ASSERT_NE(mark, nullptr) << key.toStdString();
        QTest::mouseClick(mark, Qt::LeftButton);
        settle();
    }
    // Gives the first child of that name that is not hidden within the popup, or null. The popup
    // must be open.
    template <class T>
    T* visible(const QString& name) const
    {
        for (T* w : Tallik::Widgets::childrenOf<T>(popup(), name))
            if (w->isVisibleTo(popup())) return w;
        return nullptr;
    }
    QAbstractButton* add() const { return visible<QAbstractButton>("add"); }
};

} // namespace

TEST_F(SocialPicker, RowsFollowTheFixedOrderWhateverTheOfferOrder)
{
    // A std::set sorts its keys, so facebook would come first if the rows simply followed the set;
    // the expected order starts with twitter. The key myspace gets no row, and an empty offer
    // still opens a picker, with no rows.
    const struct Case {
        std::set<QString> offered;
        QStringList rows;
    } cases[] = {
        {{"facebook", "linkedin", "instagram", "twitter"}, {"twitter", "instagram", "linkedin", "facebook"}},
        {{"facebook"}, {"facebook"}},
        {{"linkedin", "twitter", "myspace"}, {"twitter", "linkedin"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<QStringList> calls;
        open(c.offered, &calls);
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(rows(), c.rows);
        // The picker has to be gone before the next round, since a show while one is open changes
        // nothing.
        SocialMediaPopup::hide(ctx());
        settle();
    }
}

TEST_F(SocialPicker, AddHandsOverTheKeysInTheOrderTheyWereTicked)
{
    std::vector<QStringList> calls;
    open({"twitter", "instagram", "linkedin", "facebook"}, &calls);
    // This order differs from the row order, which would give twitter, linkedin, facebook, so the
    // result can only come from the order of the clicks.
    tick("linkedin");
    tick("facebook");
    tick("twitter");
    EXPECT_TRUE(visible<RadioBox>("mark_linkedin")->checked());
    EXPECT_FALSE(visible<RadioBox>("mark_instagram")->checked());
    QTest::mouseClick(add(), Qt::LeftButton);
    settle();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (QStringList{"linkedin", "facebook", "twitter"}));
    EXPECT_FALSE(SocialMediaPopup::isOpen(ctx()));
    EXPECT_EQ(overlayItems(), 0u);
}

TEST_F(SocialPicker, TheDialogIsThePickerWithItsOfferAndItsSelection)
{
    std::vector<QStringList> calls;
    open({"linkedin", "twitter", "myspace"}, &calls);
    auto* picker = dynamic_cast<SocialMediaPopup*>(popup());
    ASSERT_NE(picker, nullptr);
    // The offer is kept as given: myspace stays in it although it has no row.
    EXPECT_EQ(picker->offered(), (std::set<QString>{"linkedin", "twitter", "myspace"}));
    EXPECT_TRUE(picker->selection().isEmpty());
    tick("linkedin");
    tick("twitter");
    EXPECT_EQ(picker->selection(), (QStringList{"linkedin", "twitter"}));
    // Unticking removes just that key and leaves the rest of the selection in place.
    tick("linkedin");
    EXPECT_EQ(picker->selection(), (QStringList{"twitter"}));
    SocialMediaPopup::hide(ctx());
    settle();
    open({"facebook"}, &calls);
    picker = dynamic_cast<SocialMediaPopup*>(popup());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->selection().isEmpty()) << "every new picker starts with nothing ticked";
    EXPECT_TRUE(calls.empty());
}

TEST_F(SocialPicker, AddActsOnlyWhileSomethingIsTicked)
{
    std::vector<QStringList> calls;
    open({"twitter", "instagram"}, &calls);
    EXPECT_FALSE(add()->isEnabled());
    QTest::mouseClick(add(), Qt::LeftButton);
    EXPECT_TRUE(calls.empty());
    tick("instagram");
    EXPECT_TRUE(add()->isEnabled());
    // Clearing the last tick must bring back the initial state, so the disabled button is clicked
    // once more and the picker must stay open.
    tick("instagram");
    EXPECT_FALSE(add()->isEnabled());
    EXPECT_FALSE(visible<RadioBox>("mark_instagram")->checked());
    QTest::mouseClick(add(), Qt::LeftButton);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(SocialMediaPopup::isOpen(ctx()));
}

TEST_F(SocialPicker, TickingKeepsThePickersControlsAndTheFocus)
{
    std::vector<QStringList> calls;
    open({"twitter", "instagram"}, &calls);
    // A QPointer turns null when its widget is deleted, so these reveal a rebuild. The later
    // comparisons with fresh lookups also catch a new control shown in place of a hidden old one.
    const QPointer<RadioBox> mark = visible<RadioBox>("mark_twitter");
    const QPointer<QAbstractButton> addButton = add();
    const QPointer<QAbstractButton> cancel = visible<QAbstractButton>("cancel");
    ASSERT_TRUE(mark && addButton && cancel);
    // The window's focus widget: offscreen, no window is active.
    const auto focused = [&] { return window->focusWidget(); };
    // The focus is put on a control that the ticks don't touch, so any move of it comes from the
    // update.
    cancel->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), cancel.data());
    tick("twitter");
    // The same controls, updated in place: the focus stays where the user put it.
    ASSERT_TRUE(mark && addButton && cancel) << "ticking remade the picker";
    EXPECT_EQ(visible<RadioBox>("mark_twitter"), mark.data());
    EXPECT_TRUE(mark->checked());
    EXPECT_EQ(add(), addButton.data());
    EXPECT_TRUE(addButton->isEnabled());
    EXPECT_EQ(focused(), cancel.data());
    tick("twitter");
    EXPECT_FALSE(mark->checked());
    EXPECT_FALSE(addButton->isEnabled());
    EXPECT_EQ(focused(), cancel.data());
    EXPECT_TRUE(calls.empty());
}

TEST_F(SocialPicker, AShowWhileOneIsOpenLeavesItAndNeverCallsTheNewCaller)
{
    std::vector<QStringList> first, second;
    open({"twitter"}, &first);
    QWidget* shown = popup();
    // The second offer is dropped whole: popup, rows and callback all remain those of the first
    // call.
    open({"facebook"}, &second);
    EXPECT_EQ(popup(), shown);
    EXPECT_EQ(rows(), QStringList{"twitter"});
    tick("twitter");
    QTest::mouseClick(add(), Qt::LeftButton);
    settle();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
}

TEST_F(SocialPicker, CancelCloseEscapeAndReplacementNeverAddAndLetItOpenAgain)
{
    // Each way looks up its control when it is called, not when the list is built, so it finds the
    // picker opened in its own round.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"cancel", [this] { QTest::mouseClick(visible<QAbstractButton>("cancel"), Qt::LeftButton); }},
        {"close", [this] { QTest::mouseClick(visible<QAbstractButton>("roundClose"), Qt::LeftButton); }},
        {"Escape key", [this] { escape(); }},
        {"Escape key in the picker", [this] { QTest::keyClick(popup(), Qt::Key_Escape); }},
        {"another dialog", [this] { OverlayLayer::showDialog(ctx(), new QLabel("other")); }},
    };
    for (const auto& [name, close] : ways) {
        std::vector<QStringList> calls;
        open({"twitter", "facebook"}, &calls);
        // With a key ticked there is something to hand over, so an empty calls vector proves that
        // closing discards the selection.
        tick("facebook");
        close();
        settle();
        EXPECT_TRUE(calls.empty()) << name;
        EXPECT_FALSE(SocialMediaPopup::isOpen(ctx())) << name;
        open({"twitter"}, &calls);
        EXPECT_TRUE(SocialMediaPopup::isOpen(ctx())) << name;
        EXPECT_FALSE(visible<RadioBox>("mark_twitter")->checked()) << name << ": a new picker starts unticked";
        SocialMediaPopup::hide(ctx());
        // Clears the overlay of a dialog that may remain, such as the label put up by the last
        // way, before the vector goes out of scope.
        OverlayLayer::closeDialog(ctx());
        settle();
    }
    std::vector<QStringList> calls;
    open({"twitter"}, &calls);
    // The point lies near the window's corner, outside the picker.
    clickAt(QPoint(5, 5));
    settle();
    EXPECT_TRUE(SocialMediaPopup::isOpen(ctx())) << "the dialog's barrier eats a tap outside";
}

TEST_F(SocialPicker, PictureOfThePickerWithTwoTicked)
{
    std::vector<QStringList> calls;
    open({"twitter", "instagram", "linkedin", "facebook"}, &calls);
    tick("instagram");
    tick("facebook");
    QWidget* view = popup();
    // The width and the button's height are fixed, while the button's width only has an upper
    // limit.
    EXPECT_EQ(view->width(), SocialMediaPopup::kWidth);
    EXPECT_EQ(add()->height(), SocialMediaPopup::kButtonHeight);
    EXPECT_LE(add()->width(), SocialMediaPopup::kButtonMaxWidth);
    const std::string path = grab(window.get(), "social_media_picker");
    grab(view, "social_media_picker_box");
    // Loading the file back shows that the window's picture was written and can be read as an
    // image.
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}
