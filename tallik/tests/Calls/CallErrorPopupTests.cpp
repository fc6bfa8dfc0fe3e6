#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/CallErrorPopup.h"
#include "Tallik/Widgets/OverlayLayer.h"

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
    EXPECT_EQ(CallErrorPopup::shownWidget(*ctx), first);
    // Escape removes the top dialog without the popup's own buttons.
    Tallik::Widgets::OverlayLayer::removeTopItem(*ctx);
    EXPECT_FALSE(CallErrorPopup::isShown(*ctx));
    CallErrorPopup::show(*ctx, 2, "2");
    EXPECT_TRUE(CallErrorPopup::isShown(*ctx));
    ASSERT_NE(CallErrorPopup::shownWidget(*ctx), nullptr);
    EXPECT_NE(CallErrorPopup::shownWidget(*ctx)->findChild<QWidget*>("callErrorButton"), nullptr);
    CallErrorPopup::hide(*ctx);
}

} // namespace CallsTest

namespace CallsTest {

TEST_F(ErrorPopup, OnlyFailureReasonsOfAnEndedCallShowThePopup)
{
    TKDFake::CallBridge::FakeCall& c = world->make(90, 91, kActive);
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    for (int32_t reason : {0, 1, 5, 7}) {
        CallErrorPopup::onCallEnded(*ctx, call, reason);
        EXPECT_FALSE(CallErrorPopup::isShown(*ctx)) << reason;
    }
    for (int32_t reason : {2, 3, 4}) {
        CallErrorPopup::onCallEnded(*ctx, call, reason);
        EXPECT_TRUE(CallErrorPopup::isShown(*ctx)) << reason;
        CallErrorPopup::hide(*ctx);
    }
}

} // namespace CallsTest
