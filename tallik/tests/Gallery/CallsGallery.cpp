// The incoming-call window as window 3 shows it: a call ringing alone, and with another call
// active (hold and accept).
#include "Calls/CallsFixture.h"
#include "GalleryShots.h"
#include "Tallik/Calls/IncomingCall.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

namespace {

// Puts fake calls before the call window that SetUp() opens and takes a picture of the whole
// window. Each test sets the peer's name before fireNewCall() announces the call, then checks that
// the incomingCall child exists, so a missing panel fails the test before a picture is taken.
class CallsGallery : public CallsTest::CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        startWindow();
    }
};

TEST_F(CallsGallery, RingingAlone)
{
    TKDFake::CallBridge::FakeCall& call = ring(21, 7);
    call.peerName = "Ann Lee";
    world->fireNewCall(call);
    ASSERT_NE(Tallik::Widgets::childOf<Tallik::Calls::IncomingCall>(callWindow(), "incomingCall"), nullptr);
    Gallery::golden(*window, "incoming_call");
}

TEST_F(CallsGallery, RingingOverAnActiveCall)
{
    // Announced first and already active, so that call 21 rings over it.
    TKDFake::CallBridge::FakeCall& active = world->make(20, 9, kActive);
    active.peerName = "Bob Stone";
    world->fireNewCall(active);
    TKDFake::CallBridge::FakeCall& call = ring(21, 7);
    call.peerName = "Ann Lee";
    world->fireNewCall(call);
    ASSERT_NE(Tallik::Widgets::childOf<Tallik::Calls::IncomingCall>(callWindow(), "incomingCall"), nullptr);
    Gallery::shoot(*window, "incoming_call_with_active");
}

} // namespace
