// Grabs of the kit's popups and dialogs to <build>/kit_gallery/*.png, for looking at them against
// their colours and sizes.
#include "KitFixture.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/Button2.h"
#include "Tallik/Widgets/Controls/ButtonWidget.h"
#include "Tallik/Widgets/Overlay/DropDownOverlayItem.h"
#include "Tallik/Widgets/Media/FileWidget.h"
#include "Tallik/Widgets/Overlay/ProgressOverlay.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TextTabs.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"
#include "TestSupport/TestPaths.h"

#include <QAbstractButton>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>

using namespace Tallik::Widgets;

namespace {

// Each test sets up one scene and ends in grab(), which writes the picture and fails if the scene
// looks blank. Whether it looks right is judged by eye.
class Gallery : public Kit::KitFixture {
protected:
    void SetUp() override
    {
        // Comes first because the lines below already use root().
        KitFixture::SetUp();
        // Makes root() paint the Window colour set below. The light grey lets the edges and
        // shadows of white popups stand out.
        root()->setAutoFillBackground(true);
        QPalette pal = root()->palette();
        pal.setColor(QPalette::Window, QColor(0xF3, 0xF4, 0xF6));
        root()->setPalette(pal);
        auto* page = new QLabel("Page content", root());
        // Ends at y = 50, above the row 60 where grab() starts looking, so this label alone cannot
        // pass for a drawn popup.
        page->setGeometry(20, 20, 300, 30);
        page->show();
    }
    // Writes the root's grab; true when the file was written and is not blank.
    void grab(const QString& name)
    {
        // Lets the scene settle, so callers can grab right after showing something.
        turn();
        const QString dir = QString(TK_BINARY_DIR) + "/kit_gallery";
        // Creates the folder and its parents as needed, and does no harm when they exist.
        QDir().mkpath(dir);
        const QImage img = root()->grab().toImage();
        // A failed ASSERT leaves only this function; the calling test goes on to its next scene.
        ASSERT_TRUE(img.save(dir + "/" + name + ".png")) << name.toStdString();
        // The popup is drawn: some pixel differs from the page background.
        bool drawn = false;
        // Samples every fourth pixel from row 60 down and stops at the first that differs from the
        // bottom left one, which stands for the background. A scene must therefore draw something
        // below row 60 that is not the same colour as that corner.
        for (int y = 60; y < img.height() && !drawn; y += 4)
            for (int x = 0; x < img.width() && !drawn; x += 4)
                drawn = img.pixel(x, y) != img.pixel(0, img.height() - 1);
        EXPECT_TRUE(drawn) << name.toStdString();
    }
};

TEST_F(Gallery, WarningDialog)
{
    // The message brings its own line break, since a warning does not wrap its text and would
    // shorten a long line with an ellipsis.
    TallikWarningDialog::show(
        ctx(), "It appears you are not connected to the Internet,\nplease check the connection and try again.",
        "Network error", {"OK", nullptr, "Saving the profile"});
    grab("warning_dialog");
}

TEST_F(Gallery, ConfirmDialog)
{
    // Nothing is pressed before the grab, so an empty callback and a null one will do.
    TallikConfirmDialog::push(ctx(), [] {}, "Would you like to block Ann Smith?", "Block user",
                              {nullptr, "Cancel", "Block"});
    grab("confirm_dialog");
}

TEST_F(Gallery, DialogFrameWithFooter)
{
    DialogWidgetOptions o;
    o.width = 420;
    // -1 makes the frame follow its content, so the minimum height of 120 set on the body below
    // decides how tall the picture is.
    o.height = -1;
    o.titleCentered = true;
    o.leftButton = Button::roundBack(ctx(), nullptr);
    o.footer = DialogWidget::buildFooter(Button::solidWithText([] {}, "Save"));
    auto* body = new QLabel("The dialog's content");
    body->setMinimumHeight(120);
    body->setAlignment(Qt::AlignCenter);
    OverlayLayer::pushDialog(ctx(), new DialogWidget(ctx(), body, "Edit profile", o));
    grab("dialog_frame");
}

TEST_F(Gallery, ProgressDialogs)
{
    TallikProgressDialog::show(ctx(), {"Complete captcha in web browser", [] {}, nullptr});
    grab("progress_dialog");
    // Shows are counted, so this hide is needed before the bare spinner is shown; without it one
    // show would be left over at the end.
    TallikProgressDialog::hide(ctx());
    TallikProgressDialog::show(ctx());
    // Moves the fixture's clock on, so the spinner is caught at a fixed point of its turn and not
    // at its start.
    clock().advance(400);
    grab("progress_spinner");
    TallikProgressDialog::hide(ctx());
}

TEST_F(Gallery, TooltipsBelowAndAbove)
{
    auto* below = new QLabel("Hover me", root());
    // High up, with plenty of room underneath for the tooltip.
    below->setGeometry(100, 120, 80, 24);
    below->show();
    auto* above = new QLabel("And me", root());
    // Low and near the right edge, ending at x = 790, so a tooltip centred on this narrow label
    // would run out of the window and has to be moved in.
    above->setGeometry(740, 500, 50, 24);
    above->show();
    TooltipOwner::withText(ctx(), below, "A tooltip below its owner");
    TooltipOwner::withText(ctx(), above, "Above, moved in from the edge");
    // The event is made by hand, so no real mouse is needed to start the hover.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(below->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(below, &e);
    grab("tooltip_below");
    // The same event is used again although its global position belongs to the first label. The
    // tooltip must therefore be placed by its owner, not by the event's point.
    QApplication::sendEvent(above, &e);
    grab("tooltip_above");
}

TEST_F(Gallery, ContextMenu)
{
    using D = MIDecoration;
    // One row for each look: icon with background, active, checked, chevron, separator, disabled
    // and destructive. Rows without a picture still get an icon cell because others have one, and
    // the checked row shows its check in place of the chevron.
    ContextMenu::showAt(
        ctx(),
        {{"Reply", [] {}, "assets/img/arrow-back-up.svg", MIState::enabled, MIStyle::normal, {D::iconBackground}},
         {"Pinned", [] {}, "assets/img/pin.svg", MIState::active},
         {"Sort by name", [] {}, "", MIState::enabled, MIStyle::normal, {D::withChevron}, true},
         {"More", [] {}, "", MIState::enabled, MIStyle::normal, {D::withChevron}},
         {""},
         {"Forward", nullptr, "assets/img/share.svg", MIState::disabled},
         {"Delete", [] {}, "assets/img/trash.svg", MIState::enabled, MIStyle::destructive, {D::iconBackground}}},
        {200, 100});
    grab("context_menu");
    // Takes the first menu away so that it does not appear in the second picture.
    OverlayLayer::removeTopItem(ctx());
    // Opened at (790, 590), where no menu fits, so it is moved in from the corner. There are no
    // icons here, so the destructive row shows its red in the text.
    ContextMenu::showAt(ctx(), {{"Copy"}, {"Delete", [] {}, "", MIState::enabled, MIStyle::destructive}}, {790, 590});
    grab("context_menu_plain_corner");
}

TEST_F(Gallery, Controls)
{
    auto* sheet = new QWidget(root());
    // Starts below the page label and reaches down to 60 + 540 = 600.
    sheet->setGeometry(0, 60, 800, 540);
    auto* grid = new QGridLayout(sheet);
    grid->setSpacing(12);
    // Gives new options on each call, so changing the style of one button leaves the others as
    // they were.
    auto wide = [](int w) {
        ButtonTextOptions o;
        o.width = w;
        return o;
    };
    grid->addWidget(Button::withText([] {}, "Solid", wide(160)), 0, 0);
    // A null callback is what makes this button disabled; the options are the same as for the
    // solid one.
    grid->addWidget(Button::withText(nullptr, "Disabled", wide(160)), 0, 1);
    ButtonTextOptions light = wide(160);
    light.style = 0;
    grid->addWidget(Button::withText([] {}, "Light", light), 0, 2);
    ButtonTextOptions outlined = wide(160);
    outlined.style = 1;
    grid->addWidget(Button::withText([] {}, "Outlined", outlined), 0, 3);
    grid->addWidget(Button::accept(ctx(), false, [] {}), 1, 0);
    grid->addWidget(Button::decline(ctx(), true, [] {}), 1, 1);
    grid->addWidget(new ButtonWidget("Next", false, 120, 40, 8, [] {}), 1, 2);
    grid->addWidget(new ButtonWidget("Dimmed", true, 120, 40, 8, [] {}), 1, 3);
    Button2TextOptions more;
    more.showMore = [] {};
    grid->addWidget(Button2::text(
                        ctx(), [] {}, "Call", more),
                    2, 0);
    grid->addWidget(Button2::smallText(
                        ctx(), [] {}, "Confirm", ButtonType::confirmEmpty, true, nullptr),
                    2, 1);
    grid->addWidget(Button2::bigText(
                        ctx(), [] {}, "Info", false),
                    2, 2);
    grid->addWidget(Button2::smallText(
                        ctx(), [] {}, "Light", ButtonType::confirmLight, true, [] {}),
                    2, 3);
    grid->addWidget(Button::roundClose(ctx(), [] {}), 3, 0);
    grid->addWidget(Button::roundNext(
                        ctx(), [] {}, true),
                    3, 1);
    grid->addWidget(Button::roundNext(ctx(), nullptr), 3, 2);
    grid->addWidget(Button::contactAction(
                        ctx(), "assets/img/phone.svg", [] {}, "Call"),
                    3, 3);
    // Takes one row and two columns, so the file widgets beside it go into columns 2 and 3.
    grid->addWidget(TextTabs::create({TextTabs::button(
                                          true, [] {}, "All"),
                                      TextTabs::button(
                                          false, [] {}, "Missed")}),
                    4, 0, 1, 2);
    grid->addWidget(new FileWidget(ctx(), "Contract.pdf", QString("sign document")), 4, 2);
    // The overlay wraps a file widget of its own, at 35, next to a plain one for comparison.
    grid->addWidget(new ProgressOverlay(ctx(), new FileWidget(ctx(), "Report.docx", QString("uploading")), 35), 4, 3);
    sheet->show();
    // The time is moved on before the grab so that running animations are shown at a fixed point.
    clock().advance(300);
    grab("controls");
}

TEST_F(Gallery, DropDown)
{
    auto* anchor = new QLabel("Choose a country", root());
    anchor->setGeometry(100, 100, 260, 36);
    anchor->show();
    // Created without a parent, since it is handed to the drop-down as its content and not placed
    // on the page.
    auto* list = new QWidget;
    auto* v = new QVBoxLayout(list);
    for (const char* c : {"Austria", "Belgium", "Canada", "Denmark", "Estonia"}) v->addWidget(new QLabel(c));
    // The anchor must be placed and shown by now, as the drop-down takes its position from it.
    DropDownOverlayItem::show(ctx(), 0, nullptr, anchor, list);
    grab("drop_down");
}

} // namespace
