/*
 * Checks the failed-call dialog from two sides: by code through contentFor and show, and through
 * onCallEnded with a fake call whose session flags and end reason vary. The dialog is looked up
 * through the shared ctx, and a second show leaves the first dialog in place, so each table row
 * ends with hide; a dialog left open would stand in for the next row's.
 */
#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/CallErrorPopup.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QLabel>

using Tallik::Calls::CallErrorPopup;

namespace CallsTest {

class ErrorPopup : public CallsFixture {};

TEST_F(ErrorPopup, TextAndButtonByCode)
{
    const struct {
        int64_t code;
        const char* text;
        const char* button;
    } cases[] = {
        {2, "Please check the number you are calling and try again.", "Try again"},
        {3, "The number is not recognized. Please check the number you are calling and try again.", "OK"},
        {4, "You do not have enough balance to call this number", "Add more funds"},
        {5, "", ""},
        {0, "", ""},
    };
    // An empty string in the table means the widget is absent, not blank: code 5 gives a dialog
    // with its title, no callErrorText label and no callErrorButton.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const CallErrorPopup::Content content = CallErrorPopup::contentFor(c.code);
        EXPECT_EQ(content.text, c.text);
        EXPECT_EQ(content.button, c.button);
        CallErrorPopup::show(*ctx, c.code, "+15550099");
        QWidget* box = CallErrorPopup::shownWidget(*ctx);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->findChild<QLabel*>("callErrorTitle")->text(), "Call failed");
        EXPECT_EQ(box->findChild<QLabel*>("callErrorText") != nullptr, *c.text != 0);
        EXPECT_EQ(box->findChild<QWidget*>("callErrorButton") != nullptr, *c.button != 0);
        if (c.code == 2) {
            auto* clock = static_cast<TKD::ManualScheduler*>(&ctx->scheduler());
            clock->advance(0); // the overlay lays out what it shows
            // This first picture is thrown away; it makes the widgets paint once, so that whatever
            // the paint posts to the scheduler runs in the next advance before the kept picture is
            // taken.
            root->grab();
            clock->advance(0);
            grab(*root, "call-error-popup");
        }
        CallErrorPopup::hide(*ctx);
        EXPECT_FALSE(CallErrorPopup::isShown(*ctx));
    }
}

TEST_F(ErrorPopup, OneAtATimeAndEscapeDoesNotSilenceLaterFailures)
{
    CallErrorPopup::show(*ctx, 3, "1");
    QWidget* first = CallErrorPopup::shownWidget(*ctx);
    CallErrorPopup::show(*ctx, 2, "2");
    // The same pointer means that the second failure, with another code and number, did not
    // replace the open dialog.
    EXPECT_EQ(CallErrorPopup::shownWidget(*ctx), first);
    // Escape removes the top dialog without the popup's own buttons.
    Tallik::Widgets::OverlayLayer::removeTopItem(*ctx);
    // The shown state has to follow the overlay layer; if it still counted the removed dialog as
    // open, the next show would be dropped as a second one.
    EXPECT_FALSE(CallErrorPopup::isShown(*ctx));
    CallErrorPopup::show(*ctx, 2, "2");
    EXPECT_TRUE(CallErrorPopup::isShown(*ctx));
    ASSERT_NE(CallErrorPopup::shownWidget(*ctx), nullptr);
    EXPECT_NE(CallErrorPopup::shownWidget(*ctx)->findChild<QWidget*>("callErrorButton"), nullptr);
    CallErrorPopup::hide(*ctx);
}

} // namespace CallsTest

namespace CallsTest {

TEST_F(ErrorPopup, AnEndedCallOfThisDeviceWithAReasonAboveOneShowsThePopup)
{
    constexpr uint32_t onDevice = TKD::TkdCallSessionImpl::kActiveOnDevice;
    // The dialog needs both the device flag and a reason above 1: {onDevice, 1} stays silent,
    // {onDevice, 2} shows, {0, 2} stays silent. The chat column changes neither outcome.
    const struct {
        uint32_t sessionFlags;
        int32_t reason;
        bool chat;
        bool shown;
    } cases[] = {
        {onDevice, 0, false, false}, {onDevice, 1, false, false}, {onDevice, 2, false, true},
        {onDevice, 3, false, true},  {onDevice, 4, false, true},  {onDevice, 5, false, true},
        {onDevice, 7, false, true},  {onDevice, 2, true, true},   {0, 2, false, false},
        {0, 5, false, false},        {0, 3, true, false},
    };
    uint32_t id = 90;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sessionFlags << " " << c.reason << " " << c.chat);
        // The phone-call flag alone does not make the call this device's.
        TKDFake::CallBridge::FakeCall& fc = world->make(id, id + 1, kActive);
        // Each row uses two ids, 90 and 91, then 92 and 93, so no row's call shares an id with an
        // earlier one.
        id += 2;
        fc.state.sessionFlags = c.sessionFlags;
        if (c.chat) chatCalls.insert(fc.handle());
        auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, fc.handle());
        CallErrorPopup::onCallEnded(*ctx, call, c.reason);
        EXPECT_EQ(CallErrorPopup::isShown(*ctx), c.shown);
        if (QWidget* box = CallErrorPopup::shownWidget(*ctx)) {
            EXPECT_EQ(box->findChild<QLabel*>("callErrorTitle")->text(), "Call failed");
            // Reasons 5 and 7 still bring up the dialog, with the title but no button.
            EXPECT_EQ(box->findChild<QWidget*>("callErrorButton") != nullptr, c.reason >= 2 && c.reason <= 4);
        }
        CallErrorPopup::hide(*ctx);
    }
}

} // namespace CallsTest
