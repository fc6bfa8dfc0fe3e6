// The main window's reactions to the session: the active call moves to the Phone page and back,
// pointer activity keeps the session awake, the left panel counts alerts, second pages.
#include "ShellFixture.h"
#include "TKD/TkdCallSession.h"
#include "TKD/TkdNotificationCenter.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/App/MWLeftPanelButton.h"
#include "Tallik/App/MWState.h"
#include "Tallik/App/MainWindowView.h"
#include "Tallik/Contacts/ContactInfoPage.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QPointer>
#include <QMouseEvent>

namespace AppTest {

using namespace Tallik::App;

namespace {

struct Call : TKD::TkdCallSession {
    QString sessionId() const override { return "c1"; }
    tkd_csb* handle() const override { return TKDFake::Handle{const_cast<Call*>(this)}; }
    bool isSessionReady() const override { return false; }
    bool isActive() const override { return false; }
    bool isConference() const override { return false; }
    bool isRinging() const override { return false; }
    uint32_t phoneCallFlags() const override { return 0; }
    bool isNoMainWindow() const override { return false; }
    bool isViewer() const override { return false; }
    bool isHoldByUser() const override { return false; }
    bool isInParitipantLobby() const override { return false; }
    QString peerNumberValue() const override { return {}; }
    void turnActiveFlag(bool) override {}
    void turnHold(bool) override {}
    void accept() override {}
    void requestViewer() override {}
};

} // namespace

class MainWindowStates : public ShellFixture {
protected:
    TKD::TkdUserSession& session() { return *TKD::TkdUserSession::current(*ctx); }
    MWLeftPanelButton* button(MWPage page)
    {
        return static_cast<MWLeftPanelButton*>(host->findChild<QWidget*>("mwButton." + nameOf(page)));
    }
};

TEST_F(MainWindowStates, AnActiveCallShowsThePhonePageAndItsEndReturnsToThePageBefore)
{
    startSignedIn();
    MWState::setPage(*ctx, MWPage::contacts);
    session().setActiveCall(std::make_shared<Call>(), false);
    EXPECT_EQ(MWState::page(*ctx), MWPage::phone);
    EXPECT_EQ(MWState::prevPage(*ctx), MWPage::contacts);
    session().setActiveCall(nullptr, false);
    EXPECT_EQ(MWState::page(*ctx), MWPage::contacts);
}

TEST_F(MainWindowStates, ACallWhileOnThePhonePageKeepsTheRememberedPage)
{
    startSignedIn();
    MWState::setPage(*ctx, MWPage::groups);
    MWState::setPage(*ctx, MWPage::phone, true);
    session().setActiveCall(std::make_shared<Call>(), false);
    EXPECT_EQ(MWState::page(*ctx), MWPage::phone);
    EXPECT_EQ(MWState::prevPage(*ctx), MWPage::groups);
}

TEST_F(MainWindowStates, SelectingAChatShowsTheChatPage)
{
    startSignedIn();
    MWState::setPage(*ctx, MWPage::groups);
    TKD::Zaz::ZazState::of(*ctx).selectChat(nullptr);
    EXPECT_EQ(MWState::page(*ctx), MWPage::groups);
    int handle = 0;
    TKD::Zaz::ZazState::of(*ctx).selectChat(TKD::Zaz::ZazChat::byImpl(*ctx, TKDFake::Handle{&handle}));
    EXPECT_EQ(MWState::page(*ctx), MWPage::chat);
}

TEST_F(MainWindowStates, PointerMovesOverTheWindowKeepTheSessionAwake)
{
    startSignedIn();
    advance(9000);
    QWidget* panel = host->findChild<QWidget*>("mwLeftPanel");
    QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &e);
    advance(2000);
    EXPECT_FALSE(session().isIdle());
    // Without more activity it goes idle.
    advance(10000);
    EXPECT_TRUE(session().isIdle());
}

TEST_F(MainWindowStates, TheLeftPanelCountsTheSelectedPersonasAlerts)
{
    startSignedIn();
    const uint64_t uid = session().persona()->uid();
    TKD::TkdNotificationCenter::of(*ctx).onNewMeetingAlert(uid);
    TKD::TkdNotificationCenter::of(*ctx).onNewMeetingAlert(uid);
    TKD::TkdNotificationCenter::of(*ctx).onNewPhoneHistoryAlert(uid);
    EXPECT_EQ(button(MWPage::home)->alerts(), 2);
    EXPECT_EQ(button(MWPage::phone)->alerts(), 1);
    EXPECT_EQ(button(MWPage::contacts)->alerts(), 0);
    EXPECT_EQ(button(MWPage::chat)->alerts(), 0);
    grab("left_panel_alerts");
}

TEST_F(MainWindowStates, TheContactCardOpensAsTheSecondPage)
{
    startSignedIn();
    MainWindowView::instance(*ctx).showContactInfo(nullptr);
    EXPECT_EQ(MainWindowView::instance(*ctx).pages().size(), 1u) << "no contact, no card";
    TKD::Zaz::ZazContact::SyntheticFields fields;
    fields.displayName = "Ann Smith";
    fields.callNumber = fields.defaultNumber = "+15550100";
    fields.acl1 = 0x1110; // Call allowed; Message, Video and Meeting hidden
    MainWindowView::instance(*ctx).showContactInfo(TKD::Zaz::ZazContact::synthetic(*ctx, fields));
    turn();
    ASSERT_EQ(MainWindowView::instance(*ctx).pages().size(), 2u);
    auto* card = dynamic_cast<Tallik::Contacts::ContactInfoPage*>(MainWindowView::instance(*ctx).currentPage().get());
    ASSERT_NE(card, nullptr);
    QWidget* shown = content().shown();
    ASSERT_NE(shown->findChild<QWidget*>("page.contactInfo"), nullptr);
    auto* name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(shown, "cardTitle");
    ASSERT_NE(name, nullptr) << "the card's own title";
    EXPECT_EQ(name->text(), "Ann Smith");
    EXPECT_NE(shown->findChild<QWidget*>("action.Call"), nullptr);
    EXPECT_EQ(shown->findChild<QWidget*>("action.Message"), nullptr);
    EXPECT_TRUE(shown->objectName() == "callBars" || shown->findChild<QWidget*>("callBars"))
        << "a pushed page sits under the call bars";
    // A redraw that changes nothing shown keeps the card's widgets, a press on Call with them.
    QPointer<QWidget> call = shown->findChild<QWidget*>("action.Call");
    card->update();
    turn();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(call) << "the card updated itself in place";
    grab("main_window_contact_card");
}

} // namespace AppTest
