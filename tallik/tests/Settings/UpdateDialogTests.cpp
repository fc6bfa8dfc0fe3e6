#include "TKDFake/Core.h"
#include "Tallik/Settings/UpdateDialog.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "UiSupport/UiFixture.h"
#include "TestSupport/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

using Tallik::Settings::UpdateDialog;
using Tallik::Widgets::OverlayLayer;

namespace {
class UpdateDialogTest : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        TKD_FAKE_ON(tkd_us_progress, [] { return int32_t(-1); }); // no download runs
    }
};
} // namespace

TEST_F(UpdateDialogTest, OneProposalAtATimeNeverOverAnotherPopupAndLaterClosesIt)
{
    auto* busy = new QWidget;
    OverlayLayer::showDialog(ctx(), busy);
    UpdateDialog::_showUpdateProposal(ctx(), true);
    EXPECT_LE(UpdateDialog::dialogId(ctx()), 0); // the overlay shows something: wait
    OverlayLayer::removeWidget(ctx(), busy);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(OverlayLayer::hasItem(ctx()));

    UpdateDialog::_showUpdateProposal(ctx(), true);
    const int64_t id = UpdateDialog::dialogId(ctx());
    EXPECT_GT(id, 0);
    UpdateDialog::_showUpdateProposal(ctx(), true);
    EXPECT_EQ(UpdateDialog::dialogId(ctx()), id); // not shown twice
    UpdateDialog::_showUpdateProposal(ctx(), false);
    EXPECT_EQ(UpdateDialog::dialogId(ctx()), -1);
    EXPECT_FALSE(OverlayLayer::hasItem(ctx()));

    UpdateDialog dialog(ctx());
    onWhite(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(dialog.grab().save(QString(TK_BINARY_DIR) + "/grabs/update-dialog.png"));
    EXPECT_TRUE(dialog.findChild<QWidget*>("groupPrimary.Update now"));
    EXPECT_TRUE(dialog.findChild<QWidget*>("updateLater"));
}
