/*
 * Gives a test a running UiContext with id 2 whose native calls end in lambdas that read the
 * fixture's own members. A test sets those members, raises the matching change flag and moves the
 * clock with tick(), and the code under test picks up the new state as it would from the real
 * core. SetUp() installs the fakes before it starts the context, and startWindow() makes the
 * window as a separate step, so calls and participants can be prepared first. TearDown() runs the
 * other way round, from the window down to the fake core.
 */
#pragma once
// Window 2 (the conference window) alone over the fake core, on a manual clock: fake call bridges,
// a scripted video view (slots, screen-share slot, change flag) and camera preview, and a fake
// texture registrar whose frames are flat colours. Fonts are registered before anything paints;
// grabs go to <build>/grabs/.
#include "../../../tkd/tests/Frame/FakeFixture.h"
#include "Channel/Value.h"
#include "TKD/ManualScheduler.h"
#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"
#include "TKDFake/CallBridgeFake.h"
#include "Tallik/App/Main.h"
#include "Tallik/Conf/ConfTextures.h"
#include "Tallik/Conf/ConfWindow.h"
#include "Tallik/Style/AssetStore.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ConfTest {

class ConfFixture : public FakeFixture {
public:
    // Copies nothing: the result points into s, which must outlive it. A temporary string would
    // leave the view dangling.
    static tkd_EString view(const std::string& s) { return tkd_EString{s.data(), static_cast<int32_t>(s.size()), 0}; }

    // The largest difference of a colour channel between two images of one size, and where.
    static std::pair<int, QPoint> worstDifference(const QImage& a, const QImage& b)
    {
        // Alpha is not compared, and b is read at a's coordinates, so it must be at least as
        // large. Pixels (10,20,30) and (12,15,30) differ by 5, the largest of 2, 5 and 0. On a tie
        // the first pixel found stays, and equal images give 0 with a null point.
        std::pair<int, QPoint> worst{0, QPoint()};
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))});
                if (d > worst.first) worst = {d, QPoint(x, y)};
            }
        return worst;
    }

protected:
    // These bits belong to more than one field, so values may repeat: kParticipantLobby and
    // kSelfMuted are both 0x08. In conference(), kActive and kGroupCall go into the call's state,
    // while kViewer, kAudioOn and kActiveOnDevice go into its session flags.
    static constexpr uint32_t kActive = 0x80;
    static constexpr uint32_t kGroupCall = 0x20;
    static constexpr uint32_t kParticipantLobby = 0x08;
    static constexpr uint32_t kViewer = 0x01;
    static constexpr uint32_t kAudioOn = 0x04;
    static constexpr uint32_t kSelfMuted = 0x08;
    static constexpr uint32_t kCameraOn = 0x10;
    static constexpr uint32_t kActiveOnDevice = 0x400;
    static constexpr uint32_t kLobbyStartPending = 0x4000;
    // The user's own call id. It is also the call id of the first slot that setSlots() makes.
    static constexpr uint32_t kLocalCallId = 7;

    void SetUp() override
    {
        // QApplication keeps references to argc and argv for its whole life, so they are static.
        // It is made only if none exists yet, and then serves the later tests of the process too.
        if (!qApp) {
            static int argc = 1;
            static char name[] = "conf_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        FakeFixture::SetUp();
        world = std::make_unique<TKDFake::CallBridge::CallWorld>();
        // The address of a plain int member serves as the opaque handle. Only its being non-null
        // and distinct matters, as the fakes don't read through it.
        TKD_FAKE_ON(tkd_cfg_create, [this](void*, const tkd_cfg_Link*) -> void* { return &cfgObject; });
        // Finds the participant in the fake call's own list. An unknown handle or call id gives a
        // zeroed record.
        TKD_FAKE_ON(tkd_csb_participantInfoForCallID, [](void* h, uint32_t callId) {
            if (TKDFake::CallBridge::FakeCall* c = TKDFake::CallBridge::CallWorld::call(h))
                for (const tkd_csb_ParticipantInfo& p : c->participants)
                    if (p.callId == callId) return p;
            return tkd_csb_ParticipantInfo{};
        });
        TKD_FAKE_ON(tkd_cvv_create, [this](void*) -> void* { return &videoViewObject; });
        // Reports a change once: the comma expression clears the flag and yields 1, and the next
        // refresh gives 0 until a test raises the flag again.
        TKD_FAKE_ON(tkd_cvv_refresh, [this](void*) -> int32_t { return changed ? (changed = false, 1) : 0; });
        TKD_FAKE_ON(tkd_cvv_slotsCount, [this](void*) { return int32_t(slots.size()); });
        // An index past the end gives a zeroed slot instead of reading outside the vector.
        TKD_FAKE_ON(tkd_cvv_slotsInfo, [this](void*, uint32_t i) {
            return i < slots.size() ? slots[i] : tkd_cvv_SlotInfo{};
        });
        TKD_FAKE_ON(tkd_cvv_ssSlotInfo, [this](void*) { return share; });
        TKD_FAKE_ON(tkd_vpc_create, [this](uint32_t) -> void* { return &previewObject; });
        TKD_FAKE_ON(tkd_vpc_info, [this](void*) { return previewInfo; });
        TKD_FAKE_ON(tkd_vpc_refresh, [this](void*) -> int32_t { return previewChanged ? (previewChanged = false, 1) : 0; });
        auto scheduler = std::make_unique<TKD::ManualScheduler>();
        // The raw pointer is taken before ownership moves into the context. It is valid only as
        // long as that context lives.
        clock = scheduler.get();
        two = std::make_unique<TKD::UiContext>(2, TKD::UiContext::processResolver(), std::move(scheduler));
        // Starting the context and reading the configuration may already call into the core, so
        // this comes after the fakes are installed.
        two->start();
        TKD::TkdAppConfig::of(*two).init();
        // Hands a wake-up of window 2 straight to its channel as the method call "wakeUpQueue".
        // Wake-ups for other ids are ignored, as only this window exists here.
        fake().setHost([this](uint32_t id) {
            if (id != 2) return;
            two->enter();
            two->channel.onMethod("wakeUpQueue", Channel::Value());
        });
        EXPECT_TRUE(Tallik::Style::AssetStore::of(*two).fontsRegistered());
        // The colours are looked up when a frame is asked for, so a test can add or change them
        // after SetUp(). An id without a colour gives a null image, which stands for a texture
        // with no frame.
        Tallik::Conf::ConfTextures::of(*two).setSource([this](int64_t id) {
            const auto it = colours.find(id);
            if (it == colours.end()) return QImage();
            QImage frame(64, 36, QImage::Format_RGBA8888);
            frame.fill(it->second);
            return frame;
        });
    }
    void TearDown() override
    {
        // The window goes first, since it uses the context, and its deferred deletes are sent
        // while the context still exists. The fake calls follow after both. Deleting a null window
        // is harmless, so a test needn't call startWindow().
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        two.reset();
        world.reset();
        FakeFixture::TearDown();
    }

    // Window 2 as its start makes it.
    void startWindow(QSize size = {1280, 800})
    {
        // The "2" among the arguments has to match the id of the context made in SetUp().
        window = Tallik::App::Main::run(*two, {"conf", "2", "{}"}, nullptr);
        ASSERT_NE(window, nullptr);
        window->resize(size);
        window->show();
    }
    Tallik::Conf::ConfWindow::Shared& shared() { return Tallik::Conf::ConfWindow::shared(*two); }
    Tallik::Conf::ConfState& state() { return Tallik::Conf::ConfWindow::confState(*two); }
    Tallik::Conf::ConfWindow* confWindow() { return shared().window; }

    // A conference call of the window's list, active on this device and in the viewer.
    TKDFake::CallBridge::FakeCall& conference(uint32_t objectId = 11, uint32_t sessionId = 5,
                                              uint32_t sessionFlags = kViewer | kActiveOnDevice | kAudioOn)
    {
        TKDFake::CallBridge::FakeCall& c = world->make(objectId, sessionId, kActive | kGroupCall);
        c.state.voipSessionId = kLocalCallId;
        c.state.sessionFlags = sessionFlags;
        c.peerName = "Ann Host";
        return c;
    }
    // The defaults of the other helpers fit together: a participant added with call id 7 is the
    // user's own row and belongs to the first slot.
    void addParticipant(TKDFake::CallBridge::FakeCall& c, uint32_t participantId, uint32_t callId,
                        const std::string& name, uint32_t state = 0x08)
    {
        // The record keeps only a view of the name. Each string is allocated on its own, so its
        // characters stay in place when the vector grows; short strings stored directly in the
        // vector would move.
        names.push_back(std::make_unique<std::string>(name));
        tkd_csb_ParticipantInfo p{};
        p.participantId = participantId;
        p.callId = callId;
        p.state = state;
        p.displayName = view(*names.back());
        c.participants.push_back(p);
    }
    // Changes the flags and then notifies, so that listeners already read the new value.
    static void setSessionFlags(TKDFake::CallBridge::FakeCall& c, uint32_t flags)
    {
        c.state.sessionFlags = flags;
        c.fireStateChanged();
    }
    // n slots of the participants' call ids 7, 8, ... with textures 100, 101, ...
    void setSlots(int n, uint32_t width = 640, uint32_t height = 360)
    {
        slots.clear();
        for (int i = 0; i < n; ++i)
            slots.push_back(tkd_cvv_SlotInfo{100 + i, kLocalCallId + uint32_t(i), width, height, 0});
        // Without the flag the next refresh would report no change. A test that writes slots or
        // share directly has to raise it itself.
        changed = true;
    }
    // One video tick of the conference state.
    void tick(uint64_t ms = 40) { clock->advance(ms); }
    size_t count(const std::string& name) const { return fake().count(name); }
    std::vector<std::vector<std::string>> callsOf(const std::string& name) const
    {
        std::vector<std::vector<std::string>> out;
        for (const TKDFake::Call& c : fake().calls())
            if (c.name == name) out.push_back(c.args);
        return out;
    }
    // Compares level and text joined by one space, and the whole line has to match.
    bool logged(const std::string& levelAndText) const
    {
        for (const TKDFake::LogLine& l : fake().logs())
            if (l.level + " " + l.text == levelAndText) return true;
        return false;
    }
    // The widgets of class T under w, shown or not hidden explicitly.
    template <class T>
    static std::vector<T*> childrenOf(const QWidget& w, bool directOnly = false)
    {
        std::vector<T*> out;
        // The check is on the widget's own hidden flag, so a child of a hidden parent still
        // counts.
        for (T* t :
             Tallik::Widgets::childrenOf<T>(w, directOnly ? Qt::FindDirectChildrenOnly : Qt::FindChildrenRecursively))
            if (!t->isHidden()) out.push_back(t);
        return out;
    }
    static QString grab(QWidget& w, const QString& name) { return UiSupport::UiFixture::grab(w, name); }
    // The invite-info requests made from now on answer url; completeInviteLink finishes the last.
    void fakeInviteLink(const std::string& url)
    {
        // Kept as a member because the url fake returns a view into it.
        inviteUrl = url;
        // Each request gets the address of a new deque element as its handle. A deque doesn't move
        // its elements when it grows at the end, so earlier handles stay valid as keys of
        // inviteLinks.
        TKD_FAKE_ON(tkd_zaz_api_gii_create, [this](auto...) -> void* { return &inviteHandles.emplace_back(0); });
        TKD_FAKE_ON(tkd_zaz_api_setLink, [this](void* h, const tkd_zaz_api_Link* link) { inviteLinks[h] = *link; });
        TKD_FAKE_ON(tkd_zaz_api_getRefId, [this](void* h) { return int32_t(inviteLinks[h].index); });
        TKD_FAKE_ON(tkd_zaz_api_gii_url, [this](void*) {
            return tkd_EString{inviteUrl.data(), int32_t(inviteUrl.size()), 0};
        });
        TKD_FAKE_ON(tkd_zaz_api_gii_numbersCount, [](void*) { return uint32_t(0); });
    }
    // Plays the server's answer for the newest request and returns false if none was made. The
    // link must have been set before, as at() throws for an unknown handle.
    bool completeInviteLink()
    {
        if (inviteHandles.empty()) return false;
        const tkd_zaz_api_Link& link = inviteLinks.at(&inviteHandles.back());
        link.onCompleted(int32_t(link.index));
        return true;
    }

    std::unique_ptr<TKDFake::CallBridge::CallWorld> world;
    std::unique_ptr<TKD::UiContext> two;
    TKD::ManualScheduler* clock = nullptr;
    // Set by startWindow() and deleted in TearDown(), so a test must not delete it itself.
    QWidget* window = nullptr;
    int cfgObject = 0;
    int videoViewObject = 0;
    int previewObject = 0;
    std::vector<tkd_cvv_SlotInfo> slots;
    std::string inviteUrl;
    std::deque<int> inviteHandles;
    std::map<void*, tkd_zaz_api_Link> inviteLinks;
    tkd_cvv_SlotInfo share{};
    bool changed = false;
    tkd_cvv_SlotInfo previewInfo{};
    // Separate from changed: the camera preview is refreshed on its own, and new previewInfo needs
    // this flag.
    bool previewChanged = false;
    // The fake texture registrar's frames by texture id.
    std::map<int64_t, QColor> colours;
    std::vector<std::unique_ptr<std::string>> names;
};

} // namespace ConfTest
