// The connection bar over the top edge of the signed-in layout: its timeline as a table of steps (client state,
// time, reconnect click) against what it shows, and the cases where it stays away.
#include "ShellFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Mw/ConnectionStatusBar.h"

#include <QTest>

namespace AppTest {

using Bar = Tallik::Mw::ConnectionStatusBar;

namespace {

struct Step {
    enum Kind { state, wait, click } kind;
    int value;            // the client's state, or the milliseconds to wait
    Bar::Shown shown;     // then shown
    double slide;         // then the bar's slide (0 hidden, 1 fully in; -1: moving)
    const char* text;     // then the text on the bar
    const char* grabName; // a grab of the window, or null
};

} // namespace

class ConnectionStatusBarTest : public ShellFixture {
protected:
    Bar* bar() { return content().statusBar(); }
    void run(const std::vector<Step>& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (s.kind) {
            case Step::state: clientState(s.value); break;
            case Step::wait: advance(s.value); break;
            case Step::click:
                ASSERT_NE(bar()->reconnectLink(), nullptr);
                QTest::mouseClick(bar()->reconnectLink(), Qt::LeftButton);
                break;
            }
            ASSERT_NE(bar(), nullptr);
            EXPECT_EQ(bar()->shown(), s.shown);
            if (s.slide >= 0)
                EXPECT_DOUBLE_EQ(bar()->slide(), s.slide);
            else
                EXPECT_TRUE(bar()->slide() > 0 && bar()->slide() < 1) << bar()->slide();
            EXPECT_EQ(bar()->text().toStdString(), s.text);
            EXPECT_EQ(bar()->isVisible(), bar()->slide() > 0);
            if (s.grabName) grab(s.grabName);
        }
    }
};

TEST_F(ConnectionStatusBarTest, DroppedThenStalledThenReconnectedFollowsTheTimeline)
{
    startSignedIn();
    const Bar::Shown connected = Bar::Shown::connected, connecting = Bar::Shown::connecting, lost = Bar::Shown::lost;
    run({
        {Step::state, 5, connected, 0, "", "status_bar_hidden"},
        // The sessions dropped: a connection attempt, nothing shown for 5 s.
        {Step::state, 3, connecting, 0, "", nullptr},
        {Step::wait, 4999, connecting, 0, "", nullptr},
        {Step::wait, 1, connecting, 0, "", nullptr},
        {Step::wait, 600, connecting, -1, "Connecting ", nullptr},
        {Step::wait, 700, connecting, 1, "Connecting ", "status_bar_connecting"},
        // Disconnected: the attempt that began at 0 is judged stalled after 7.5 s.
        {Step::state, 0, connecting, 1, "Connecting ", nullptr},
        {Step::wait, 1150, connecting, 1, "Connecting ", nullptr},
        {Step::wait, 64, lost, 1, "Connection lost, click here to reconnect", "status_bar_lost"},
        {Step::wait, 10000, lost, 1, "Connection lost, click here to reconnect", nullptr},
        {Step::click, 0, lost, 1, "Connection lost, click here to reconnect", nullptr},
        // The client's next report rebuilds the window: connecting again.
        {Step::state, 2, connecting, 1, "Connecting ", nullptr},
        {Step::state, 5, connected, 1, "Connected ", nullptr},
        {Step::wait, 400, connected, -1, "Connected ", "status_bar_connected"},
        {Step::wait, 1250, connected, 0, "", nullptr},
    });
    EXPECT_EQ(fake().count("tkd_zaz_cli_forceReconnect"), 1u);
}

TEST_F(ConnectionStatusBarTest, ADropShorterThanFiveSecondsShowsNothing)
{
    startSignedIn();
    run({
        {Step::state, 5, Bar::Shown::connected, 0, "", nullptr},
        {Step::state, 3, Bar::Shown::connecting, 0, "", nullptr},
        {Step::wait, 4900, Bar::Shown::connecting, 0, "", nullptr},
        {Step::state, 5, Bar::Shown::connected, 0, "", nullptr},
        {Step::wait, 10000, Bar::Shown::connected, 0, "", nullptr},
    });
}

TEST_F(ConnectionStatusBarTest, ReadyAtSixSecondsSlidesOutShowingConnected)
{
    startSignedIn();
    run({
        {Step::state, 5, Bar::Shown::connected, 0, "", nullptr},
        {Step::state, 1, Bar::Shown::connecting, 0, "", nullptr},
        {Step::wait, 6000, Bar::Shown::connecting, -1, "Connecting ", nullptr},
        {Step::state, 5, Bar::Shown::connected, -1, "Connected ", nullptr},
        {Step::wait, 2000, Bar::Shown::connected, 0, "", nullptr},
    });
}

TEST_F(ConnectionStatusBarTest, AfterTheUserChoseDisconnectNoBarShows)
{
    TKD_FAKE_ON(tkd_us_manualOnlineStatus, [](void*) -> int32_t { return -1; });
    startSignedIn();
    run({
        {Step::state, 0, Bar::Shown::connected, 0, "", nullptr},
        {Step::wait, 20000, Bar::Shown::connected, 0, "", nullptr},
        {Step::state, 3, Bar::Shown::connected, 0, "", nullptr},
        {Step::wait, 20000, Bar::Shown::connected, 0, "", nullptr},
    });
}

TEST_F(ConnectionStatusBarTest, TheBarLiesOverTheTopEdgeOfTheSignedInLayoutAcrossTheWholeWidth)
{
    startSignedIn();
    int handle = 0;
    TKD::Zaz::ZazState::of(*ctx).selectChat(TKD::Zaz::ZazChat::byImpl(*ctx, TKDFake::Handle{&handle}));
    turn();
    auto* header = host->findChild<QWidget*>("chatHeader");
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(header->isVisible());
    auto inHost = [&](QWidget* w) { return QRect(w->mapTo(host.get(), QPoint(0, 0)), w->size()); };
    const QRect headerBefore = inHost(header);
    clientState(3);
    // Hidden, sliding in, fully in: the layout stays where it is, the bar over its top edge.
    for (int ms : {0, 5600, 1400}) {
        advance(ms);
        QCoreApplication::sendPostedEvents();
        SCOPED_TRACE(ms);
        EXPECT_EQ(content().shown()->geometry().top(), 0);
        EXPECT_EQ(inHost(header), headerBefore);
        if (bar()->isVisible()) {
            EXPECT_EQ(bar()->geometry().topLeft(), QPoint(0, 0));
            EXPECT_EQ(bar()->width(), content().width());
            QWidget* top = content().childAt(content().width() / 2, bar()->height() / 2);
            EXPECT_TRUE(top == bar() || bar()->isAncestorOf(top)) << "the bar is on top";
        }
    }
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->geometry(), QRect(0, 0, content().width(), Bar::kHeight));
    // The chat area's top edge is the tab's tiny title bar over the chat header.
    auto* titleBar = host->findChild<QWidget*>("titleBar");
    ASSERT_NE(titleBar, nullptr);
    EXPECT_TRUE(inHost(bar()).intersects(inHost(titleBar)));
    EXPECT_LE(inHost(titleBar).bottom(), inHost(header).top());
    EXPECT_EQ(bar()->text().toStdString(), "Connecting ");
    grab("status_bar_over_chat");
}

} // namespace AppTest
