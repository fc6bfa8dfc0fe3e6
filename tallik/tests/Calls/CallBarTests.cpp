#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Widgets/AssetIcon.h"

#include <QLabel>

using Tallik::Calls::CallBarWidget;

namespace CallsTest {

class CallBar : public CallsFixture {};

TEST_F(CallBar, TheActiveCallsBarComesAndGoesAboveThePage)
{
    auto* page = new QLabel("page");
    CallBarWidget bars(*ctx, page, true);
    bars.resize(600, 300);
    bars.show();
    EXPECT_EQ(bars.activeBar(), nullptr);
    TKDFake::CallBridge::FakeCall& c = world->make(90, 91, kActive);
    c.peerName = "Bob Stone";
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    session->setActiveCall(call, false);
    bars.checkCalls();
    ASSERT_NE(bars.activeBar(), nullptr);
    EXPECT_EQ(bars.findChild<QLabel*>("activeCallName")->text(), "Bob Stone");
    QCoreApplication::processEvents();
    grab(bars, "active-call-bar");
    QTest::mouseClick(bars.findChild<QWidget*>("activeCallMic"), Qt::LeftButton);
    EXPECT_EQ(fake().last("tkd_csb_selfMute")->args[1], "1");
    QTest::mouseClick(bars.findChild<QWidget*>("activeCallNameTap"), Qt::LeftButton);
    EXPECT_EQ(Tallik::App::MWState::page(*ctx), Tallik::App::MWPage::phone);
    QTest::mouseClick(bars.findChild<QWidget*>("activeCallHangup"), Qt::LeftButton);
    EXPECT_EQ(count("tkd_csb_hungup"), 1u);

    CallBarWidget phone(*ctx, new QLabel("phone"), false);
    EXPECT_EQ(phone.activeBar(), nullptr);
}

} // namespace CallsTest
