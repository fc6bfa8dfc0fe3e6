// The main window signed in, 1000 x 700: the left panel with each page selected, the connection
// bar connecting, lost (the red link) and connected, and the account notices.
#include "App/ShellFixture.h"
#include "GalleryShots.h"
#include "TKD/TkdWindowChannel.h"
#include "Tallik/App/MWPage.h"
#include "Tallik/App/MWState.h"
#include "Tallik/App/MainWindow.h"
#include "Tallik/Mw/ConnectionStatusBar.h"
#include "Tallik/Style/AssetStore.h"

namespace {

using Bar = Tallik::Mw::ConnectionStatusBar;

class ShellGallery : public AppTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(Tallik::Style::AssetStore::of(*ctx).fontsRegistered());
        startSignedIn();
        clientState(5);
        turn();
    }
    Bar* bar() { return content().statusBar(); }
};

TEST_F(ShellGallery, EachPageSelected)
{
    ASSERT_TRUE(content().signedIn());
    Gallery::golden(*host, "main_home");
    for (Tallik::App::MWPage page : Tallik::App::kMWPages) {
        if (page == Tallik::App::MWPage::home) continue;
        Tallik::App::MWState::setPage(*ctx, page);
        turn();
        Gallery::shoot(*host, "main_" + Tallik::App::nameOf(page));
    }
}

TEST_F(ShellGallery, ConnectionBarStates)
{
    // Dropped: nothing for 5 s, then "Connecting " slides in.
    clientState(3);
    advance(6300);
    ASSERT_EQ(bar()->shown(), Bar::Shown::connecting);
    Gallery::shoot(*host, "main_bar_connecting");
    // Stalled past 7.5 s: the red link.
    clientState(0);
    advance(1214);
    ASSERT_EQ(bar()->shown(), Bar::Shown::lost);
    Gallery::golden(*host, "main_bar_lost");
    clientState(2);
    clientState(5);
    advance(400); // sliding out
    Gallery::shoot(*host, "main_bar_connected");
}

TEST_F(ShellGallery, AccountNotices)
{
    Tallik::App::MainWindow::onFraudDetectedStatus(*ctx, "warning");
    turn();
    Gallery::golden(*host, "notice_account_warning");
    Tallik::App::MainWindow::onFraudDetectedStatus(*ctx, "restricted");
    turn();
    Gallery::shoot(*host, "notice_account_restricted");
    Tallik::App::MainWindow::onFraudDetectedStatus(*ctx, "");
    block("fraud");
    turn();
    Gallery::shoot(*host, "notice_account_suspended");
    block("upgrade_required");
    turn();
    Gallery::shoot(*host, "notice_upgrade_required");
    block("");
    turn();
    // A revoked token: the warning over the window.
    const std::string empty;
    TKD::TkdWindowChannel::__onRequest(*ctx, 9, 1, 2, empty.data(), 0);
    turn();
    Gallery::shoot(*host, "notice_logged_out");
}

} // namespace
