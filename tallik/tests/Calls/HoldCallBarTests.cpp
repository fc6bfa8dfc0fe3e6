/*
 * Checks the bar shown for a held call: when it offers "Transfer", how its buttons behave, and how
 * it looks once the call is on hold. Each test makes calls on the fake bridge, links the held call
 * to its consultation call through a map that the fake reads, and sets the session's active call.
 * The bar then takes its contents from these when it is built, or later when follow() is handed a
 * fresh showsOf(). Clicks are verified by the bridge calls they cause.
 */
#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/HoldCallBar.h"
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <QPointer>
#include <QTest>

#include <map>

using Tallik::Calls::HoldCallBar;

namespace CallsTest {

// Adds a controllable link between a held call and its consultation call to the shared set-up.
class HoldBar : public CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        // A call without an entry answers 0, meaning no consultation call. Looking with count()
        // first keeps operator[] from inserting an entry on a mere question.
        TKD_FAKE_ON(tkd_csb_transferCallId, [this](void* h) { return transfer.count(h) ? transfer[h] : 0u; });
    }
    std::shared_ptr<TKD::TkdCallSessionImpl> call(uint32_t id, uint32_t flags)
    {
        // One number serves as object id and session id, so the ids in the transfer map can be
        // written as the number given here.
        TKDFake::CallBridge::FakeCall& c = world->make(id, id, flags);
        c.peerName = "Call " + std::to_string(id);
        return TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    }
    // From a held call's handle to the session id of its consultation call. The fake reads it at
    // each question, so a test may change it at any time.
    std::map<void*, uint32_t> transfer;
};

TEST_F(HoldBar, TransferOnlyWhileTheActiveCallIsTheConsultationCall)
{
    auto held = call(50, kActive);
    auto consult = call(51, kActive);
    auto other = call(52, kActive);
    auto group = call(53, kActive | 0x20);
    EXPECT_FALSE(HoldCallBar::isReadyToTransfer(*held, consult.get()));
    // From here call 51 is the consultation call. Another active call, 52, or none at all must not
    // allow the transfer.
    transfer[held->handle()] = 51;
    EXPECT_TRUE(HoldCallBar::isReadyToTransfer(*held, consult.get()));
    EXPECT_FALSE(HoldCallBar::isReadyToTransfer(*held, other.get()));
    EXPECT_FALSE(HoldCallBar::isReadyToTransfer(*held, nullptr));
    // The id now matches the active call, yet the answer stays no: the 0x20 flag of call 53 rules
    // it out.
    transfer[held->handle()] = 53;
    EXPECT_FALSE(HoldCallBar::isReadyToTransfer(*held, group.get()));

    // Put back, and the consultation call made active, before the bar is built, since it decides
    // about "Transfer" from both.
    transfer[held->handle()] = 51;
    session->setActiveCall(consult, false);
    HoldCallBar bar(*ctx, held);
    bar.resize(700, 72);
    bar.show();
    grab(bar, "hold-call-bar");
    QWidget* t = bar.findChild<QWidget*>("holdCallTransfer");
    ASSERT_NE(t, nullptr);
    QTest::mouseClick(t, Qt::LeftButton);
    EXPECT_EQ(fake().last("tkd_csb_completeTransfer")->args.at(1), "51");
    QWidget* back = bar.findChild<QWidget*>("holdCallBack");
    QWidget* hangup = bar.findChild<QWidget*>("holdCallHangup");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(hangup, nullptr);
    EXPECT_EQ(back->width(), 160);
    EXPECT_EQ(t->width(), 160);
    EXPECT_EQ(hangup->size(), QSize(36, 36));
    // QRect::right() is the last pixel inside, hence the extra 1: a button from 0 with width 160
    // has right() 159, and a neighbour at 180 gives 180 - 159 - 1 = 20.
    EXPECT_EQ(t->geometry().left() - back->geometry().right() - 1, 20) << "controls 20 px apart";
    EXPECT_EQ(hangup->geometry().left() - t->geometry().right() - 1, 20);
    auto* red = dynamic_cast<Tallik::Widgets::RoundLink*>(hangup);
    ASSERT_NE(red, nullptr);
    QTest::mouseClick(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(count("tkd_csb_hungup"), 1u);
}

// The consultation call becoming active, and then no longer, brings "Transfer" in and out of the
// bar between the other two buttons, which stay with a press under way on them.
TEST_F(HoldBar, TransferComesAndGoesBetweenButtonsThatStay)
{
    auto held = call(55, kActive);
    auto consult = call(56, kActive);
    auto other = call(57, kActive);
    transfer[held->handle()] = 56;
    // Another call is active first, so the bar starts without "Transfer".
    session->setActiveCall(other, false);
    HoldCallBar bar(*ctx, held);
    bar.resize(700, 72);
    bar.show();
    const QPointer<QWidget> back = bar.findChild<QWidget*>("holdCallBack");
    const QPointer<QWidget> hangup = bar.findChild<QWidget*>("holdCallHangup");
    ASSERT_TRUE(back);
    ASSERT_TRUE(hangup);
    EXPECT_EQ(bar.findChild<QWidget*>("holdCallTransfer"), nullptr);
    // The button stays down through both changes below and is released at the very end.
    QTest::mousePress(hangup, Qt::LeftButton, {}, hangup->rect().center());

    session->setActiveCall(consult, false);
    EXPECT_TRUE(bar.follow(HoldCallBar::showsOf(*ctx, held)));
    // Carries out pending deletions, so a button that was rebuilt instead of kept would turn its
    // QPointer null here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(back) << "Back to call stays";
    ASSERT_TRUE(hangup) << "the hang-up stays";
    QWidget* t = bar.findChild<QWidget*>("holdCallTransfer");
    ASSERT_NE(t, nullptr);
    // A widget added to a bar already on screen stays hidden unless it is shown explicitly.
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->geometry().left() - back->geometry().right() - 1, 20) << "between the two, 20 px apart";
    EXPECT_EQ(hangup->geometry().left() - t->geometry().right() - 1, 20);
    grab(bar, "hold-call-bar-transfer-came");

    session->setActiveCall(other, false);
    EXPECT_TRUE(bar.follow(HoldCallBar::showsOf(*ctx, held)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(back);
    ASSERT_TRUE(hangup);
    EXPECT_EQ(bar.findChild<QWidget*>("holdCallTransfer"), nullptr);
    // Counted just before the release, so that the one further hang-up can come from nothing else.
    const size_t hungup = count("tkd_csb_hungup");
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(count("tkd_csb_hungup"), hungup + 1) << "the press from before hung the held call up";
}

TEST_F(HoldBar, AHeldCallsPictureIsCoveredWithThePauseSign)
{
    auto held = call(54, kActive);
    {
        HoldCallBar bar(*ctx, held);
        EXPECT_EQ(bar.findChild<QWidget*>("holdCallCover"), nullptr);
    }
    // Sets the on-hold session flag on the fake; the event on the next line passes it on, and the
    // assertion confirms that the session took it in before the second bar is built.
    TKDFake::CallBridge::CallWorld::call(held->handle())->state.sessionFlags = 0x200;
    TKDFake::CallBridge::CallWorld::call(held->handle())->fireStateChanged();
    ASSERT_TRUE(held->isOnHold());
    HoldCallBar bar(*ctx, held);
    bar.resize(700, 72);
    bar.show();
    EXPECT_NE(bar.findChild<QWidget*>("holdCallCover"), nullptr);
    grab(bar, "hold-call-bar-held");
}

} // namespace CallsTest
