// The conference window as window 2 shows it: the gallery of four cameras, the participant lobby
// before and after asking to join, the side panel open, the view menu over a remote share, and a
// notice above the control panel.
#include "Conf/ConfFixture.h"
#include "GalleryShots.h"
#include "Tallik/Conf/ConfControlPanel.h"
#include "Tallik/Conf/ConfWidget.h"
#include "Tallik/Conf/ViewMenu.h"

namespace {

class ConfGallery : public ConfTest::ConfFixture {
protected:
    // The call and its participants are complete before fireNewCall announces them, and the first
    // tick lets the window take them in before the camera slots arrive.
    void join()
    {
        startWindow({1280, 810});
        call = &conference();
        const char* names[] = {"Ann Lee", "Bob Stone", "Cy Moss", "Di Park"};
        // Ann Lee gets 1 and kLocalCallId itself, Di Park 4 and kLocalCallId + 3.
        for (uint32_t i = 0; i < 4; ++i) addParticipant(*call, 1 + i, kLocalCallId + i, names[i]);
        world->fireNewCall(*call);
        tick();
        const QColor colours4[] = {QColor(214, 69, 65), QColor(67, 160, 71), QColor(30, 136, 229), QColor(251, 192, 45)};
        for (int i = 0; i < 4; ++i) colours[100 + i] = colours4[i];
        setSlots(4, 1280, 720);
        tick();
    }
    TKDFake::CallBridge::FakeCall* call = nullptr;
};

TEST_F(ConfGallery, FourCameras)
{
    join();
    Gallery::shoot(*window, "conf_gallery_four");
}

TEST_F(ConfGallery, SidePanelAndNotice)
{
    join();
    state().showAttendee(true);
    state().showNotification();
    clock->advance(0);
    Gallery::shoot(*window, "conf_side_panel_notice");
}

TEST_F(ConfGallery, ViewMenuOverARemoteShare)
{
    join();
    // The number 300 ties this colour to the share's slot below; changed is set last, so the tick
    // picks up a finished slot.
    colours[300] = QColor(240, 240, 240);
    share = tkd_cvv_SlotInfo{300, 8, 1920, 1080, 0};
    changed = true;
    tick();
    auto* screen = dynamic_cast<Tallik::Conf::ConfWidget*>(confWindow()->content());
    // Without a ConfWidget as content the test ends here instead of calling controlPanel through
    // null.
    ASSERT_NE(screen, nullptr);
    Tallik::Conf::ViewMenu::show(*two, screen->controlPanel(), state());
    clock->advance(0);
    Gallery::shoot(*window, "conf_view_menu_share");
}

TEST_F(ConfGallery, ParticipantLobby)
{
    startWindow({1280, 810});
    TKDFake::CallBridge::FakeCall& c = conference(11, 5, kViewer | kActiveOnDevice | kAudioOn | kLobbyStartPending);
    // Added before fireNewCall, so the window meets the call as a participant lobby from the
    // start.
    c.state.phoneCallFlags |= kParticipantLobby;
    world->fireNewCall(c);
    Gallery::shoot(*window, "conf_lobby_ask");
    // Asking is played by replacing the session flags, with no button pressed: kLobbyStartPending
    // goes and kCameraOn comes. Preview slot 500 then gets its size and colour before the tick.
    setSessionFlags(c, kViewer | kActiveOnDevice | kAudioOn | kCameraOn);
    previewInfo = tkd_cvv_SlotInfo{500, 0, 1280, 720, 0};
    colours[500] = QColor(67, 160, 71);
    previewChanged = true;
    tick();
    Gallery::shoot(*window, "conf_lobby_waiting");
}

} // namespace
