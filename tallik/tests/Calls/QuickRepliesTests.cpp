/*
 * Checks how an incoming call is shown and answered with a text: the reply entries, the request
 * and the hang-up that a reply causes, the parts of the ringing screen, and the box of replies
 * above its link. A test sets fields on a fake call, wraps the call's handle in a session, builds
 * a menu or an IncomingCall screen on that session, and then reads the widgets or the fake's
 * record of native calls. The counts in that record run on through a test, so a check made after
 * earlier hang-ups compares with a count taken just before the step.
 */
#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/IncomingCall.h"
#include "Tallik/Calls/QuickReplies.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

using Tallik::Calls::QuickReplies;

namespace CallsTest {

class QuickReply : public CallsFixture {};

TEST_F(QuickReply, TheEntries)
{
    const auto& e = QuickReplies::entries();
    // Stops the test here on a wrong size, since the lines below index up to entry 3.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].text, "Please, text me.");
    // The apostrophe is the typographic U+2019, so a plain one in the entry would fail the
    // comparison.
    EXPECT_EQ(e[2].text, QString::fromUtf8("I\u2019ll call you back."));
    EXPECT_TRUE(e[3].custom);
    EXPECT_TRUE(e[0].separator && e[1].separator && !e[2].separator);
}

TEST_F(QuickReply, ARepliedCallIsDeclinedAndTheTextGoesToTheMainWindowWhole)
{
    // The request code depends on two things: whether the peer has a user id, and whether the
    // reply is a custom one. With uid 0 the chat is addressed by number (15 with the text, 14
    // without); with uid 41 it is addressed by id (13 with the text, 12 without). A custom reply
    // expects one field, because the user has yet to write the message.
    const struct {
        uint64_t uid;
        const char* number;
        bool custom;
        const char* code;
        std::vector<std::string> fields;
    } cases[] = {
        {0, "chat:ab12", false, "15", {"chat:ab12", "Can you call back later?"}},
        {0, "+15550077", true, "14", {"+15550077"}},
        {41, "", false, "13", {"41", "Can you call back later?"}},
        {41, "", true, "12", {"41"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TKDFake::CallBridge::FakeCall& call = ring(7, 70);
        call.peerUid = c.uid;
        call.peerNumber = c.number;
        auto session = TKD::TkdCallSessionImpl::fromPtr(*three, call.handle());
        // Taken inside the loop because hang-ups add up over the cases; the check below wants
        // exactly one more than this.
        const size_t hungups = count("tkd_csb_hungup");
        QuickReplies::sendMessageAndHangUp(*three, session, "Can you call back later?", c.custom);
        const auto& args = fake().last("tkd_wnd_sendRequest")->args;
        EXPECT_EQ(args.at(1), c.code);
        // The payload is read back as the main window reads it.
        const std::string payload = args.at(4).substr(1, args.at(4).size() - 2);
        // The recorded argument has one enclosing character at either end, which substr has
        // dropped; turning the escaped quotes back into plain ones gives the parser the text it
        // expects.
        QString text = QString::fromStdString(payload).replace("\\\"", "\"");
        // Codes 14 and 15 carry a number and 12 and 13 a user id, so the two pairs go through
        // different parsers.
        if (std::string(c.code) == "14" || std::string(c.code) == "15") {
            const Tallik::Mw::ChatByNumberInfo info = Tallik::Mw::MainWindowIPC::parseChatByNumberInfo(text);
            EXPECT_EQ(info.number.toStdString(), c.fields[0]);
            // A second field is listed just for the cases that send the text; for a custom reply
            // the text is left unchecked.
            if (c.fields.size() > 1) {
                EXPECT_EQ(info.text.toStdString(), c.fields[1]);
            }
        } else {
            const Tallik::Mw::ChatInfo info = Tallik::Mw::MainWindowIPC::parseChatInfo(text);
            EXPECT_EQ(info.uid.toStdString(), c.fields[0]);
            if (c.fields.size() > 1) {
                EXPECT_EQ(info.text.toStdString(), c.fields[1]);
            }
        }
        EXPECT_EQ(count("tkd_csb_hungup"), hungups + 1);
        // Wakes still queued in the fake are delivered while the session exists, before destroy
        // ends it and the next case rings.
        fake().deliverWakes();
        session->destroy(false);
    }
}

TEST_F(QuickReply, TheMenuOfACallCarriesTheCallAndAnswersThroughItsHandler)
{
    TKDFake::CallBridge::FakeCall& call = ring(7, 70);
    // No user id but a number: a reply to this call has to go by number, which is what makes the
    // code below 14.
    call.peerUid = 0;
    call.peerNumber = "+15550077";
    auto session = TKD::TkdCallSessionImpl::fromPtr(*three, call.handle());
    const std::vector<Tallik::Calls::CallMenuElement> menu = QuickReplies::produceMenu(*three, session);
    ASSERT_EQ(menu.size(), QuickReplies::entries().size());
    // The menu runs parallel to the entries, so element i must repeat the text and separator of
    // entry i and add the session and a handler.
    for (size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].call, session) << i;
        EXPECT_EQ(menu[i].text, QuickReplies::entries()[i].text) << i;
        EXPECT_EQ(menu[i].separator, QuickReplies::entries()[i].separator) << i;
        EXPECT_TRUE(menu[i].handler) << i;
    }
    const Tallik::Calls::CallMenuElement& write = menu.back();
    ASSERT_TRUE(write.custom);
    const size_t hungups = count("tkd_csb_hungup");
    // The handler is given its own element, as a click on the menu would do, and has to both send
    // the request and hang up.
    write.handler(write);
    EXPECT_EQ(fake().last("tkd_wnd_sendRequest")->args.at(1), "14") << "the chat by number opens";
    EXPECT_EQ(count("tkd_csb_hungup"), hungups + 1);
    fake().deliverWakes();
    session->destroy(false);
}

TEST_F(QuickReply, TheIncomingScreenFollowsTheRingingCallsInformationAndState)
{
    TKDFake::CallBridge::FakeCall& call = ring(8, 80);
    call.peerName = "Ann Lee";
    auto session = TKD::TkdCallSessionImpl::fromPtr(*three, call.handle());
    Tallik::Calls::IncomingCall screen(*three, session, nullptr, std::nullopt);
    screen.resize(600, 600);
    screen.show();
    // Reads the caller's name as drawn. Pending deletions are carried out first, so that a
    // replaced body waiting for its end is not the one found. A missing body or label gives an
    // empty string, which fails the comparison instead of crashing. Lines are joined with a bar,
    // so a name wrapped over two lines would also differ from the expected text.
    auto caller = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* body = screen.findChild<QWidget*>("incomingCallBody");
        auto* name = body ? Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(body, "incomingCallCaller") : nullptr;
        return name ? name->shownLines().join("|") : QString();
    };
    EXPECT_EQ(caller(), "Ann Lee");
    call.peerName = "Ann Stone";
    // Changing the fake's field alone tells the screen nothing; this callback, with the call's
    // index, is what makes it read the name again.
    call.link()->onSessionInfoChanged(call.index());
    EXPECT_EQ(caller(), "Ann Stone");
    EXPECT_FALSE(screen.isSpamStyled());
    // The spam bit is added with an or, so the flags the call already had stay as they were while
    // it rings on.
    call.state.phoneCallFlags |= 0x1000;
    call.fireStateChanged();
    EXPECT_TRUE(screen.isSpamStyled()) << "a call marked spam while it rings";
    EXPECT_NE(screen.findChild<QWidget*>("incomingCallSpam"), nullptr);
    // The button is looked up after the restyling, so the click goes to the one that the spam look
    // shows.
    QTest::mouseClick(screen.findChild<QWidget*>("incomingCallDecline"), Qt::LeftButton);
    EXPECT_EQ(count("tkd_csb_hungup"), 1u);
}

} // namespace CallsTest

namespace CallsTest {

TEST_F(QuickReply, SendMessageIsAWhiteTextLinkOnTheGradient)
{
    TKDFake::CallBridge::FakeCall& call = ring(10, 100);
    call.peerName = "Ann Lee";
    auto session = TKD::TkdCallSessionImpl::fromPtr(*three, call.handle());
    Tallik::Calls::IncomingCall screen(*three, session, nullptr, std::nullopt);
    screen.resize(600, 600);
    screen.show();
    QWidget* link = screen.sendMessageLink();
    ASSERT_NE(link, nullptr);
    const QImage shot = screen.grab().toImage();
    // The link's place is mapped into the screen's coordinates, because the picture is of the
    // whole screen. These coordinates index pixels directly, which holds for a device pixel ratio
    // of 1.
    const QRect r(link->mapTo(&screen, QPoint(0, 0)), link->size());
    // The gradient shows through most of it (no ground of its own); the text itself is white.
    std::vector<int> grays;
    int whitest = 0;
    // QRect's bottom and right are the last row and column inside the rectangle, hence the loops
    // run up to and including them.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            grays.push_back(qGray(shot.pixel(x, y)));
            whitest = std::max(whitest, grays.back());
        }
    // Puts the median grey at the middle index without a full sort. Letters cover the smaller part
    // of the link, so the median tells of the ground behind them and the maximum tells of the
    // text.
    std::nth_element(grays.begin(), grays.begin() + grays.size() / 2, grays.end());
    EXPECT_LT(grays[grays.size() / 2], 200) << "no light ground under the text";
    // Slightly below 255, since smoothed letter edges mix with the gradient and thin strokes may
    // hold no pure white pixel.
    EXPECT_GE(whitest, 240) << "white text";
}

TEST_F(QuickReply, TheIncomingScreenDeclinesAndOffersRepliesOnlyOutsideAConference)
{
    TKDFake::CallBridge::FakeCall& call = ring(8, 80);
    call.peerName = "Ann Lee";
    auto session = TKD::TkdCallSessionImpl::fromPtr(*three, call.handle());
    {
        // The inner block ends this screen before the conference's screen is built, so the two do
        // not stand side by side.
        Tallik::Calls::IncomingCall screen(*three, session, nullptr, std::nullopt);
        screen.resize(600, 600);
        screen.show();
        ASSERT_NE(screen.sendMessageLink(), nullptr);
        grab(screen, "incoming-call");
        QTest::mouseClick(screen.findChild<QWidget*>("incomingCallDecline"), Qt::LeftButton);
        EXPECT_EQ(count("tkd_csb_hungup"), 1u);
    }
    // Bit 0x20 on top of the ringing state makes the call a conference; with it the link for
    // replies must be missing altogether, not just hidden.
    TKDFake::CallBridge::FakeCall& group = world->make(9, 90, kRinging | 0x20);
    auto groupSession = TKD::TkdCallSessionImpl::fromPtr(*three, group.handle());
    Tallik::Calls::IncomingCall conference(*three, groupSession, nullptr, std::nullopt);
    EXPECT_EQ(conference.sendMessageLink(), nullptr);
    groupSession->destroy(false);
}

} // namespace CallsTest

namespace CallsTest {

TEST_F(QuickReply, WithAnotherCallTheScreenOffersEndAndAcceptAndMerge)
{
    TKDFake::CallBridge::FakeCall& ringing = ring(10, 100);
    TKDFake::CallBridge::FakeCall& running = world->make(11, 110, kActive);
    auto r = TKD::TkdCallSessionImpl::fromPtr(*three, ringing.handle());
    auto a = TKD::TkdCallSessionImpl::fromPtr(*three, running.handle());
    // The ringing call comes first and the running one second; passing a second session is what
    // brings the merge and end-and-accept buttons.
    Tallik::Calls::IncomingCall screen(*three, r, a, std::nullopt);
    screen.show();
    QTest::mouseClick(screen.findChild<QWidget*>("incomingCallMerge"), Qt::LeftButton);
    // The argument at index 1 is 110, the second number given to the running call, so the merge is
    // asked of that call and not of the ringing one (100).
    EXPECT_EQ(fake().last("tkd_csb_merge")->args.at(1), "110");
    QTest::mouseClick(screen.findChild<QWidget*>("incomingCallEndAndAccept"), Qt::LeftButton);
    // A count of exactly 1 also shows that the merge click before it hung up nothing.
    EXPECT_EQ(count("tkd_csb_hungup"), 1u);
    EXPECT_EQ(count("tkd_csb_accept"), 1u);
    // Two conferences cannot merge.
    TKDFake::CallBridge::FakeCall& g1 = world->make(12, 120, kRinging | 0x20);
    TKDFake::CallBridge::FakeCall& g2 = world->make(13, 130, kActive | 0x20);
    Tallik::Calls::IncomingCall groups(*three, TKD::TkdCallSessionImpl::fromPtr(*three, g1.handle()),
                                       TKD::TkdCallSessionImpl::fromPtr(*three, g2.handle()), std::nullopt);
    EXPECT_EQ(groups.findChild<QWidget*>("incomingCallMerge"), nullptr);
    EXPECT_NE(groups.findChild<QWidget*>("incomingCallEndAndAccept"), nullptr);
}

} // namespace CallsTest

namespace CallsTest {

TEST_F(QuickReply, ASuspectedSpamCallIsStyledSo)
{
    // The spam bit is there from the start, so the screen must take the spam look while it is
    // built, without a state change to prompt it.
    TKDFake::CallBridge::FakeCall& spam = world->make(14, 140, kRinging | 0x1000);
    spam.peerNumber = "+15550666";
    Tallik::Calls::IncomingCall screen(*three, TKD::TkdCallSessionImpl::fromPtr(*three, spam.handle()), nullptr,
                                       std::nullopt);
    screen.resize(600, 600);
    screen.show();
    EXPECT_TRUE(screen.isSpamStyled());
    EXPECT_NE(screen.findChild<QWidget*>("incomingCallSpam"), nullptr);
    // The spam look has its own sign in place of the caller's picture, so finding both would mean
    // that the two looks were mixed.
    EXPECT_EQ(screen.findChild<QWidget*>("incomingCallAvatar"), nullptr);
    grab(screen, "incoming-call-spam");
}

} // namespace CallsTest

namespace CallsTest {

TEST_F(QuickReply, ThePartyBlocksFollowThePersonasTheCallerAndThePrice)
{
    // The replies below capture these two by reference, so the loop changes what the fake answers
    // by assigning to them, without setting the replies again.
    int personas = 1;
    int64_t cost = 0;
    TKD_FAKE_ON(tkd_isHavePersonas, [&]() -> int32_t { return personas; });
    TKD_FAKE_ON(tkd_csb_cost, [&](void*) { return cost; });
    const std::string display = "+1 555 0101";
    // Replaces the peer answer to supply a display number. A handle the world does not know gets
    // the zeroed struct.
    TKD_FAKE_ON(tkd_csb_peerInfo, [&](void* h) {
        tkd_csb_CallPeerInfo out{};
        if (auto* c = TKDFake::CallBridge::CallWorld::call(h)) {
            out.uid = c->peerUid;
            out.name = c->view(c->peerName);
            out.numberDisplay = c->view(display);
        }
        return out;
    });
    TKDFake::CallBridge::FakeCall& call = ring(15, 150);
    call.peerName = "Ann Lee";
    auto session = TKD::TkdCallSessionImpl::fromPtr(*three, call.handle());
    // Each row states which parts to expect. The local block follows personas, the number line
    // needs uid 0 and a call that is no chat, and the badge needs a cost. Row four, for example,
    // has personas 0, uid 42 and cost 25000, so it shows the badge alone.
    const struct {
        int personas;
        uint64_t uid;
        int64_t cost;
        bool localBlock, numberLine, badge;
        bool chat = false;
    } cases[] = {
        {1, 0, 0, true, true, false},
        {0, 0, 0, false, true, false},
        {1, 42, 0, true, false, false},
        {0, 42, 25000, false, false, true},
        {0, 0, 0, false, false, false, true}, // a chat call shows no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.personas) + " " + std::to_string(c.uid) + " " + std::to_string(c.cost));
        personas = c.personas;
        cost = c.cost;
        call.peerUid = c.uid;
        // The mark is in place just while the screen is constructed, which is enough to leave out
        // the number, and is taken back at once so that it cannot affect a later case.
        if (c.chat) chatCalls.insert(call.handle());
        Tallik::Calls::IncomingCall screen(*three, session, nullptr, std::nullopt);
        chatCalls.erase(call.handle());
        EXPECT_EQ(screen.findChild<QWidget*>("incomingCallLocalAvatar") != nullptr, c.localBlock);
        auto* number = screen.findChild<QLabel*>("incomingCallNumber");
        EXPECT_EQ(number != nullptr, c.numberLine);
        if (number) {
            EXPECT_EQ(number->text().toStdString(), display);
        }
        auto* badge = screen.findChild<QLabel*>("incomingCallEarn");
        ASSERT_EQ(badge != nullptr, c.badge);
        if (badge) {
            // Checks the frame of the text and leaves the amount open.
            EXPECT_TRUE(badge->text().startsWith("You earn $"));
            EXPECT_TRUE(badge->text().endsWith("/min"));
            screen.resize(600, 600);
            screen.show();
            grab(screen, "incoming-call-earn");
        }
    }
    session->destroy(false);
}

} // namespace CallsTest

namespace CallsTest {

TEST_F(QuickReply, TheRepliesStandInABoxAboveTheLinkWithTheNewMessageAtItsBottom)
{
    QWidget root;
    root.resize(800, 700);
    // The menu opens under this root and not under the screen, so it has to be registered before
    // the click, and the menu is looked up from it.
    Tallik::Widgets::OverlayRoot::set(*three, &root);
    TKDFake::CallBridge::FakeCall& call = ring(15, 150);
    call.peerName = "Ann Lee";
    call.peerNumber = "+15550077";
    auto session = TKD::TkdCallSessionImpl::fromPtr(*three, call.handle());
    auto* screen = new Tallik::Calls::IncomingCall(*three, session, nullptr, std::nullopt, &root);
    screen->setGeometry(100, 50, 600, 600);
    root.show();
    QWidget* link = screen->sendMessageLink();
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // Advancing by 0 runs the work that is due now without letting time pass; the menu is looked
    // up after that.
    clock3->advance(0);
    QWidget* menu = root.findChild<QWidget*>("quickReplyMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->size(), QSize(300, 200));
    // The link and the menu have different parents, so both rectangles are mapped to the root
    // before they are compared.
    const QRect linkRect(link->mapTo(&root, QPoint(0, 0)), link->size());
    const QRect box(menu->mapTo(&root, QPoint(0, 0)), menu->size());
    // QRect's bottom is top + height - 1. A box 200 high at y 300 has its bottom at 499, so a link
    // that touches it starts at 500.
    EXPECT_EQ(box.bottom() + 1, linkRect.top()) << "above the link";
    // Whole-pixel centres may differ by one when the widths are not both even or both odd.
    EXPECT_NEAR(box.center().x(), linkRect.center().x(), 1) << "centred on it";
    auto* write = menu->findChild<QLabel*>("quickReply3");
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write->text(), "+Write a new message");
    EXPECT_TRUE(write->alignment() & Qt::AlignHCenter);
    // The box is 200 high, so the entry has to start within its last 60 pixels.
    EXPECT_GT(write->mapTo(menu, QPoint(0, 0)).y(), 140) << "at the bottom of the box";
    EXPECT_TRUE(menu->findChild<QLabel*>("quickReply0")->alignment() & Qt::AlignLeft);
    grab(root, "incoming-call-quick-replies");

    const size_t hungups = count("tkd_csb_hungup");
    QTest::mouseClick(write, Qt::LeftButton, {}, write->rect().center());
    EXPECT_EQ(fake().last("tkd_wnd_sendRequest")->args.at(1), "14") << "the chat by number opens";
    EXPECT_EQ(count("tkd_csb_hungup"), hungups + 1);
    clock3->advance(0);
    // The closed menu is deleted later by Qt; without sending that event findChild could still
    // return it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(root.findChild<QWidget*>("quickReplyMenu"), nullptr);
    fake().deliverWakes();
    // The screen is a child of root, but it is deleted by hand so that it goes before its session
    // is destroyed.
    delete screen;
    session->destroy(false);
    // The root is a local widget, so its registration is taken back before it goes out of scope.
    Tallik::Widgets::OverlayRoot::set(*three, nullptr);
}

} // namespace CallsTest
