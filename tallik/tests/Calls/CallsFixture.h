#pragma once
// The main-window request fixture (window 1 with a session and the request handler, window 2)
// with window 3 beside it: fake call bridges, its incoming-call window as the window start makes
// it, and a manual clock of its own. Window 1's overlay lies on an 800 x 600 root. Fonts are
// registered before anything paints; grabs go to <build>/grabs/.
#include "../Mw/MainWindowRequestsFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKDFake/CallBridgeFake.h"
#include "Tallik/App/IncomingCallWindow.h"
#include "Tallik/App/Main.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "UiSupport/UiFixture.h"

#include <QApplication>
#include <QTest>

#include <set>

namespace CallsTest {

class CallsFixture : public MwTest::MainWindowRequests {
protected:
    void SetUp() override
    {
        if (!qApp) {
            static int argc = 1;
            static char name[] = "calls_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        MainWindowRequests::SetUp();
        world = std::make_unique<TKDFake::CallBridge::CallWorld>();
        TKD_FAKE_ON(tkd_csb_isChatCall, [this](void* h) -> int32_t { return chatCalls.count(h) ? 1 : 0; });
        TKD_FAKE_ON(tkd_isHavePersonas, []() -> int32_t { return 1; });
        auto clock = std::make_unique<TKD::ManualScheduler>();
        clock3 = clock.get();
        three = std::make_unique<TKD::UiContext>(3, TKD::UiContext::processResolver(), std::move(clock));
        three->start();
        fake().setHost([this](uint32_t id) {
            TKD::UiContext& c = id == 1 ? *ctx : id == 2 ? *two : *three;
            c.enter();
            c.channel.onMethod("wakeUpQueue", Channel::Value());
        });
        EXPECT_TRUE(Tallik::Style::AssetStore::of(*ctx).fontsRegistered());
        Tallik::Style::AssetStore::of(*three);
        root = new QWidget;
        root->setObjectName("root");
        root->resize(800, 600);
        Tallik::Widgets::OverlayRoot::set(*ctx, root);
        root->show();
    }
    void TearDown() override
    {
        delete window;
        delete root;
        three.reset();
        world.reset();
        MainWindowRequests::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Window 3 as its start makes it.
    void startWindow()
    {
        window = Tallik::App::Main::run(*three, {"call", "3", "{}"}, nullptr);
        ASSERT_NE(window, nullptr);
        window->show();
    }
    Tallik::App::IncomingCallWindow::State& state() { return Tallik::App::IncomingCallWindow::state(*three); }
    Tallik::App::IncomingCallWindow* callWindow() { return state().window; }
    // A call of window 3's list; a chat call names its chat as the peer's number.
    TKDFake::CallBridge::FakeCall& ring(uint32_t objectId, uint32_t sessionId, const std::string& chat = {})
    {
        TKDFake::CallBridge::FakeCall& c = world->make(objectId, sessionId, kRinging);
        if (!chat.empty()) {
            chatCalls.insert(c.handle());
            c.peerNumber = chat;
        }
        return c;
    }
    // The calls that wait for the user beside the active one: Ann Lee in the lobby of meeting 9
    // (lobbyFlags: 0x04 and any other), and a call on another device, "Desk phone".
    void fireWaitingCalls(uint32_t lobbyFlags = 0x04)
    {
        TKDFake::CallBridge::FakeCall& lobbyCall = world->make(60, 60, lobbyFlags);
        lobbyCall.peerName = "Ann Lee";
        lobbyCall.meetingId = 9;
        world->fireNewCall(lobbyCall);
        TKDFake::CallBridge::FakeCall& other = world->make(61, 61, 0x10);
        other.peerName = "Desk phone";
        world->fireNewCall(other);
    }
    static void setFlags(TKDFake::CallBridge::FakeCall& c, uint32_t flags)
    {
        c.state.phoneCallFlags = flags;
        c.fireStateChanged();
    }
    size_t count(const std::string& name) const { return fake().count(name); }
    int countSeen(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& s : seen) n += s.rfind(prefix, 0) == 0;
        return n;
    }
    // The session id the screen shows, or "none".
    std::string shownCall()
    {
        const auto& r = state().ringing;
        return r ? r->sessionId().toStdString() : "none";
    }

    // The kit's grabs into <build>/grabs/.
    static QString grab(QWidget& w, const QString& name) { return UiSupport::UiFixture::grab(w, name); }
    static void grab2x(QWidget& w, const QString& name) { UiSupport::UiFixture::grab2x(w, name, Qt::white); }

    static constexpr uint32_t kRinging = 0x02;
    static constexpr uint32_t kActive = 0x80;
    // Session flags: on hold, the device's active call.
    static constexpr uint32_t kOnHold = 0x200;
    static constexpr uint32_t kActiveHere = 0x400;

    std::unique_ptr<TKDFake::CallBridge::CallWorld> world;
    std::unique_ptr<TKD::UiContext> three;
    TKD::ManualScheduler* clock3 = nullptr;
    std::set<void*> chatCalls;
    QWidget* window = nullptr;
    QWidget* root = nullptr;
};

} // namespace CallsTest
