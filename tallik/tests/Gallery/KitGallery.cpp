// The kit's popups and controls in the window they open in (800 x 600, white): the warning,
// confirmation and progress dialogs, the context menu, tooltips, the combo box closed and open,
// and sheets of buttons, two-state controls, sliders and the date picker.
#include "GalleryShots.h"
#include "Kit/KitFixture.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/Button2.h"
#include "Tallik/Widgets/Controls/ButtonWidget.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Controls/DatePicker.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/Slider2.h"
#include "Tallik/Widgets/Text/StyleText.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Controls/TextTabs.h"
#include "Tallik/Widgets/Controls/Toggle.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>

using namespace Tallik::Widgets;

namespace {

// Pictures are taken of root(), so whatever a test wants seen has to be inside it. Tests with
// animated parts move the fixture's clock by a set amount, which catches them at a chosen moment.
class KitGallery : public Kit::KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        onWhite(*root());
        // Weeks start on Monday whatever the machine says.
        TallikUtils::DateTimeUtils::setSettingsProvider([] {
            TallikUtils::SystemClockSettings s;
            s.weekStartsMonday = true;
            return s;
        });
    }
    void TearDown() override
    {
        // The provider is shared by the whole process, so it is taken back here; left set, the
        // Monday rule would carry over into tests of other fixtures.
        TallikUtils::DateTimeUtils::setSettingsProvider(nullptr);
        KitFixture::TearDown();
    }
    // A sheet over the whole root whose grid the test fills.
    QGridLayout* sheet()
    {
        // root() owns the sheet and the sheet owns its layout, so nothing is deleted here. Widgets
        // added to the grid become the sheet's children, which is why tests can create them
        // without a parent.
        auto* s = new QWidget(root());
        s->setGeometry(root()->rect());
        auto* grid = new QGridLayout(s);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(16);
        s->show();
        return grid;
    }
    // turn() runs first so that what a test has just opened or changed is in place. The Gallery::
    // is needed: a plain shoot would find this method again.
    void shoot(const QString& name)
    {
        turn();
        Gallery::shoot(*root(), name);
    }
    // Only this one compares with a stored reference; shoot just saves, so a changed look doesn't
    // fail a test that uses it.
    void golden(const QString& name)
    {
        turn();
        Gallery::golden(*root(), name);
    }
};

// One dialog is open at a time: each is taken off before the next is shown, otherwise the earlier
// one would remain under the later pictures.
TEST_F(KitGallery, Dialogs)
{
    TallikWarningDialog::show(
        ctx(), "It appears you are not connected to the Internet,\nplease check the connection and try again.",
        "Network error", {"OK", nullptr, "Saving the profile"});
    golden("kit_warning_dialog");
    OverlayLayer::removeTopItem(ctx());
    TallikConfirmDialog::push(ctx(), [] {}, "Would you like to block Ann Smith?", "Block user",
                              {nullptr, "Cancel", "Block"});
    shoot("kit_confirm_dialog");
    OverlayLayer::removeTopItem(ctx());
    TallikProgressDialog::show(ctx(), {"Complete captcha in web browser", [] {}, nullptr});
    // The dialog is caught 400 ms after it opens, on the fixture's clock rather than in real time.
    clock().advance(400);
    shoot("kit_progress_dialog");
    TallikProgressDialog::hide(ctx());
}

// Six entries cover an icon on a background, the active state, a chevron, an empty label, a
// disabled entry with no action and the destructive style. The actions do nothing, since no entry
// is chosen.
TEST_F(KitGallery, ContextMenu)
{
    using D = MIDecoration;
    ContextMenu::showAt(
        ctx(),
        {{"Reply", [] {}, "assets/img/corner-up-left.svg", MIState::enabled, MIStyle::normal, {D::iconBackground}},
         {"Pinned", [] {}, "assets/img/pin.svg", MIState::active},
         {"Sort by name", [] {}, "", MIState::enabled, MIStyle::normal, {D::withChevron}, true},
         {""},
         {"Forward", nullptr, "assets/img/share2.svg", MIState::disabled},
         {"Delete", [] {}, "assets/img/trash.svg", MIState::enabled, MIStyle::destructive, {D::iconBackground}}},
        {200, 100});
    golden("kit_context_menu");
}

TEST_F(KitGallery, Tooltips)
{
    auto* owner = new QLabel("Hover me", root());
    owner->setGeometry(100, 120, 80, 24);
    owner->show();
    TooltipOwner::withText(ctx(), owner, "A tooltip below its owner");
    // The hover is sent straight to the label, so no pointer has to move. The tooltip is attached
    // first, or nothing would react to the event.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(owner->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(owner, &e);
    shoot("kit_tooltip");
}

TEST_F(KitGallery, Buttons)
{
    QGridLayout* grid = sheet();
    ButtonTextOptions solid;
    solid.width = 160;
    // Copied from solid, so the width of 160 carries over and only the style differs.
    ButtonTextOptions light = solid;
    light.style = 0;
    ButtonTextOptions outlined = solid;
    outlined.style = 1;
    grid->addWidget(Button::withText([] {}, "Solid", solid), 0, 0);
    grid->addWidget(Button::withText(nullptr, "Disabled", solid), 0, 1);
    grid->addWidget(Button::withText([] {}, "Light", light), 0, 2);
    grid->addWidget(Button::withText([] {}, "Outlined", outlined), 0, 3);
    grid->addWidget(Button::accept(ctx(), false, [] {}), 1, 0);
    grid->addWidget(Button::decline(ctx(), true, [] {}), 1, 1);
    grid->addWidget(new ButtonWidget("Next", false, 120, 40, 8, [] {}), 1, 2);
    grid->addWidget(new ButtonWidget("Dimmed", true, 120, 40, 8, [] {}), 1, 3);
    grid->addWidget(Button2::smallText(
                        ctx(), [] {}, "Confirm", ButtonType::confirmEmpty, true, nullptr),
                    2, 0);
    grid->addWidget(Button2::bigText(
                        ctx(), [] {}, "Info", false),
                    2, 1);
    grid->addWidget(Button::roundClose(ctx(), [] {}), 2, 2);
    grid->addWidget(Button::roundNext(
                        ctx(), [] {}, true),
                    2, 3);
    grid->addWidget(TextTabs::create({TextTabs::button(
                                          true, [] {}, "All"),
                                      TextTabs::button(
                                          false, [] {}, "Missed")}),
                    3, 0, 1, 2);
    clock().advance(300); // the pending button's spinner under way
    shoot("kit_buttons");
}

TEST_F(KitGallery, TwoStateControlsAndSliders)
{
    QGridLayout* grid = sheet();
    // The first and last arguments run through their four combinations across row 0.
    grid->addWidget(TallikSwitch::build(
                        true, [](bool) {}, true),
                    0, 0);
    grid->addWidget(TallikSwitch::build(
                        false, [](bool) {}, true),
                    0, 1);
    grid->addWidget(TallikSwitch::build(
                        true, [](bool) {}, false),
                    0, 2);
    grid->addWidget(TallikSwitch::build(
                        false, [](bool) {}, false),
                    0, 3);
    grid->addWidget(Toggle::buildLabeled(false, [](bool) {}), 1, 0);
    grid->addWidget(Toggle::buildLabeled(true, [](bool) {}), 1, 1);
    grid->addWidget(CheckBox::build(ctx(), true, [](bool) {}), 2, 0);
    grid->addWidget(CheckBox::build(ctx(), false, [](bool) {}), 2, 1);
    grid->addWidget(CheckBox::build(
                        ctx(), true, [](bool) {}, CheckBoxShape::squire),
                    2, 2);
    grid->addWidget(CheckBox::withRightLabel(
                        ctx(), Qt::AlignLeft, true, [](bool) {}, "Remember me"),
                    2, 3);
    int row = 3;
    // Rows 0 to 2 are taken, so the sliders land in rows 3 to 5, each two columns wide. The second
    // value stays below the first in each pair: 0.0 with 0.75, 0.3 with 0.5, 0.6 with 1.0.
    for (const auto& v : {std::pair{0.75, 0.0}, std::pair{0.5, 0.3}, std::pair{1.0, 0.6}}) {
        auto* s = new Slider2(v.first);
        s->setVal2(v.second);
        s->setFixedWidth(260);
        grid->addWidget(s, row++, 0, 1, 2);
    }
    shoot("kit_toggles_sliders");
}

TEST_F(KitGallery, DatePicker)
{
    // The date is fixed, so the month doesn't depend on the day of the run. 1 March 2026 is a
    // Sunday, so with weeks from Monday the month touches six of them: the 1st alone, then 2 to 8,
    // and so on to 30 and 31.
    auto* picker = new Tallik::Widgets::DatePicker(
        ctx(), QDate(2026, 3, 18), [](const QDate&) {}, root());
    picker->move(24, 24);
    picker->show();
    shoot("kit_date_picker");
}

TEST_F(KitGallery, ComboClosedAndOpen)
{
    const auto items = [] {
        return std::vector<ComboBoxItem>{{"Once", "once"}, {"Every day", "daily", true}, {"Every week", "weekly"}};
    };
    auto* combo = new ComboBox(ctx(), "Every day", items, nullptr, StyleText::regular16(), root());
    combo->setGeometry(40, 40, 300, 44);
    combo->show();
    shoot("kit_combo");
    // The click handler is called directly, with no mouse event; the shot that follows runs a turn
    // first and then shows the list open.
    combo->_onClick(combo);
    shoot("kit_combo_open");
}

} // namespace
