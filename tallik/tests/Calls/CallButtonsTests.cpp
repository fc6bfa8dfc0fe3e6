/*
 * Drives the in-call buttons with simulated mouse input and checks the calls that reach the faked
 * C bridge. The fixture makes fake calls, puts them on the session's phone list and answers the
 * slot settings from a map; a test then builds a screen, changes a fake call's flags, fires the
 * change and looks the buttons up again by key. Replaced widgets go only with deferred deletion
 * and overlays are laid out on the manual clock's next turn, so checks on them come after these
 * have been flushed.
 */
#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/AddCallDialog.h"
#include "Tallik/Calls/CallAudioActivity.h"
#include "Tallik/Calls/CallButtons.h"
#include "Tallik/Calls/CallWidget.h"
#include "Tallik/Calls/RoundCallButton.h"
#include "Tallik/Calls/SISSelector.h"
#include "Tallik/Settings/AudioSettings.h"
#include "Tallik/Settings/MediaDevices.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <map>

using Tallik::Calls::CallButtons;
using Tallik::Calls::CallWidget;
using Tallik::Calls::RoundCallButton;
using Tallik::Widgets::MIState;

namespace CallsTest {

// Tests that build a screen fill cfg and make their calls first. The helpers find widgets by
// object name or type at each use, since the screen may replace a button when the call changes.
class CallButtonsTest : public CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        // The getters look into cfg each time they are called, so a test can fill the map after
        // SetUp has run.
        TKD_FAKE_ON(tkd_cfg_ui_getCallButton3, [this](void*) { return view("3"); });
        TKD_FAKE_ON(tkd_cfg_ui_getCallButton4, [this](void*) { return view("4"); });
        TKD_FAKE_ON(tkd_cfg_ui_getCallButton5, [this](void*) { return view("5"); });
    }
    // The result is a pointer and a length into cfg, or into a static empty string for a slot
    // without an entry. Nothing is copied, so a view holds only until that entry is assigned
    // again, and a local string here would leave the caller with a dead pointer.
    tkd_EString view(const std::string& slot) const
    {
        auto it = cfg.find(slot);
        static const std::string empty;
        const std::string& s = it == cfg.end() ? empty : it->second;
        return tkd_EString{s.data(), int32_t(s.size()), 0};
    }
    // A call of the session's phone list.
    std::shared_ptr<TKD::TkdCallSessionImpl> call(uint32_t id, uint32_t phoneFlags, uint32_t sessionFlags)
    {
        // The state is filled in before fromPtr wraps the handle, so the session object can start
        // from these values. The fake's address is kept for later flag changes, which needs world
        // to leave its calls where they are.
        TKDFake::CallBridge::FakeCall& c = world->make(id, id, phoneFlags);
        c.state.status = 5;
        c.state.sessionFlags = sessionFlags;
        c.peerName = "Call " + std::to_string(id);
        fakes[id] = &c;
        auto s = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
        calls->phone.push_back(s);
        return s;
    }
    // The flags are written before the change is fired, so that listeners find the new state when
    // they are told. The id must come from call(): for an unknown one operator[] would insert a
    // null pointer and the write would go through it.
    void setSessionFlags(uint32_t id, uint32_t flags)
    {
        fakes[id]->state.sessionFlags = flags;
        fakes[id]->fireStateChanged();
    }
    // Finds the first RoundCallButton with this object name that is not hidden below w.
    // isVisibleTo judges visibility relative to w, so the answer does not depend on w's own
    // parents. Null means that no such button shows; press and rightClick assert on it.
    static RoundCallButton* button(QWidget& w, const QString& key)
    {
        // A rebuilt body leaves the old one hidden until it is deleted.
        for (QWidget* x : w.findChildren<QWidget*>(key))
            if (auto* b = dynamic_cast<RoundCallButton*>(x); b && b->isVisibleTo(&w)) return b;
        return nullptr;
    }
    // Mute, Unhold or Start audio, whichever the call state shows.
    static RoundCallButton* firstButton(QWidget& w)
    {
        // The first visible key in this order wins, which is the right button as long as a call
        // state shows just one of the three.
        for (const char* key : {"callMute", "callUnhold", "callStartAudio"})
            if (RoundCallButton* b = button(w, key)) return b;
        return nullptr;
    }
    // Clicks the middle of the disc, which need not be the middle of the widget. The flush
    // afterwards deletes whatever the click caused to be replaced, possibly b itself, so callers
    // look buttons up again instead of keeping the pointer. A failed ASSERT leaves this helper
    // only, not the calling test.
    static void press(RoundCallButton* b)
    {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->disc().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // QTest's mouse functions deliver mouse events to a widget but no context menu event, so one
    // is built and sent by hand. sendEvent is synchronous, which is why the event can live on the
    // stack.
    static void rightClick(RoundCallButton* b)
    {
        ASSERT_NE(b, nullptr);
        QContextMenuEvent e(QContextMenuEvent::Mouse, b->disc().center(), b->mapToGlobal(b->disc().center()));
        QCoreApplication::sendEvent(b, &e);
    }
    // The overlay's widget of that type, once it is shown.
    template <class T>
    T* overlay()
    {
        // Each widget of type T is followed up its parents until one is found that the overlay
        // shows, so T may sit deep inside a dialog frame. A T that still exists but whose overlay
        // item is gone is passed over, and null is returned if none is left.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = dynamic_cast<T*>(w))
                for (QWidget* up = w; up; up = up->parentWidget())
                    if (Tallik::Widgets::OverlayLayer::isShown(*ctx, up)) return t;
        return nullptr;
    }
    // The screen has no parent and is owned by the test, so a test can destroy it with reset() and
    // check what outlives it.
    std::unique_ptr<CallWidget> screen()
    {
        auto w = std::make_unique<CallWidget>(*ctx);
        w->resize(560, 800);
        w->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w;
    }
    static std::vector<std::string> texts(const std::vector<Tallik::Widgets::CMItem>& items)
    {
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i.text.toStdString());
        return out;
    }
    // The reference points into the given vector, so with a temporary vector it may be used only
    // within the same statement. A text that is not found gives a static placeholder item instead
    // of a dangling reference.
    static const Tallik::Widgets::CMItem& item(const std::vector<Tallik::Widgets::CMItem>& items, const char* text)
    {
        for (const auto& i : items)
            if (i.text == text) return i;
        static const Tallik::Widgets::CMItem none{"(none)"};
        return none;
    }

    // Delivers only the deferred deletes. A QPointer to a widget that was handed to deleteLater
    // stays set until this has run, so survival checks mean nothing before it.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The cast relies on the fixture's context having a manual scheduler. Time stands still until
    // a test advances it, and advance(0) runs what is already due.
    TKD::ManualScheduler* clock() { return static_cast<TKD::ManualScheduler*>(&ctx->scheduler()); }

    // Slot number as text to button name, read by the getters faked in SetUp.
    std::map<std::string, std::string> cfg;
    // Pointers to calls that belong to world, keyed by the id given to call().
    std::map<uint32_t, TKDFake::CallBridge::FakeCall*> fakes;
};

// Slot 4 asks for a name that is not registered and gets its default, "Add call". That default is
// found, so only the first of the two log lines may appear.
TEST_F(CallButtonsTest, SlotsComeFromTheConfigurationAndFallBackToTheirDefaultThenToHold)
{
    cfg["3"] = "";
    cfg["4"] = "nope";
    cfg["5"] = "record";
    session->setActiveCall(call(80, kActive, 0x104), false);
    auto w = screen();
    EXPECT_EQ(button(*w, "callSlot3")->label(), "Meeting");
    EXPECT_EQ(button(*w, "callSlot4")->label(), "Add call");
    EXPECT_EQ(button(*w, "callSlot5")->label(), "Record");
    EXPECT_TRUE(logged("panic Button [nope] not found"));
    EXPECT_FALSE(logged("panic Backup button [nope] not found"));

    const CallButtons& b = w->buttons();
    EXPECT_EQ(b.registry()[b.findButton("", "video")].id, "video");
    // Neither name is known here, so the search ends at index 0, which the next check shows to be
    // "hold".
    EXPECT_EQ(b.findButton("bad", "worse"), 0u);
    EXPECT_EQ(b.registry()[0].id, "hold");
    EXPECT_TRUE(logged("panic Button [bad] not found"));
    EXPECT_TRUE(logged("panic Backup button [bad] not found"));
    grab(*w, "in-call-buttons");
}

TEST_F(CallButtonsTest, StatesTitlesAndChevronsFollowTheSessionFlags)
{
    cfg["3"] = "share_screen";
    cfg["5"] = "record";
    session->setActiveCall(call(81, kActive, 0x104), false);
    auto w = screen();
    // One row per flag set, all run on the same call and screen, so each row must also undo what
    // the row before it showed. The second row sets 0x1000 alone and expects no change; only
    // 0x3000 turns Record and More active. With 0x100 the first button reads "Start audio", adding
    // 0x4 gives "Mute" and adding 0x200 gives "Unhold".
    struct Case {
        uint32_t flags;
        const char* first;
        bool firstActive;
        const char* share;
        bool shareChevron;
        bool recordActive;
        bool moreActive;
    } cases[] = {
        {0x104, "Mute", false, "Share screen", false, false, false},
        {0x104 | 0x1000, "Mute", false, "Share screen", false, false, false},
        {0x104 | 0x3000, "Mute", false, "Share screen", false, true, true},
        {0x104 | 0x20, "Mute", false, "Stop sharing", true, false, false},
        {0x100 | 0x200, "Unhold", true, "Share screen", false, false, false},
        {0x100, "Start audio", true, "Share screen", false, false, false},
    };
    for (const Case& c : cases) {
        setSessionFlags(81, c.flags);
        w->rebuild();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(firstButton(*w)->label(), c.first);
        EXPECT_EQ(firstButton(*w)->isActive(), c.firstActive);
        EXPECT_EQ(button(*w, "callSlot3")->label(), c.share);
        EXPECT_EQ(button(*w, "callSlot3")->chevron() != nullptr, c.shareChevron);
        EXPECT_EQ(button(*w, "callSlot5")->isActive(), c.recordActive);
        EXPECT_EQ(button(*w, "callMore")->isActive(), c.moreActive);
        // The Record entry of the More menu must agree with the Record button in slot 5, as both
        // show the same state.
        EXPECT_EQ(item(w->buttons().moreItems(), "Record").state == MIState::active, c.recordActive);
    }
    // The menu also lists what the slots already show: Share screen is in slot 3 and Record in
    // slot 5, yet both appear. The comparison covers the order as well.
    EXPECT_EQ(texts(w->buttons().moreItems()),
              (std::vector<std::string>{"Hold", "Transfer", "Record", "Video", "Share screen", "Chat", "Add call",
                                        "Invite", "Show meeting interface"}));
    // No rebuild() here: the fired change alone has to make the button stop the share when
    // pressed.
    setSessionFlags(81, 0x104 | 0x20);
    press(button(*w, "callSlot3"));
    EXPECT_EQ(count("tkd_csb_stopScreenShaering"), 1u);
}

// A change that only one button shows leaves the others, the hang-up button and the block around
// them as they are: a press on one of them outlasts it.
TEST_F(CallButtonsTest, APressOutlastsAChangeOfAnotherButton)
{
    session->setActiveCall(call(83, kActive, 0x104), false);
    auto w = screen();
    // QPointers turn null when their widget is deleted, which is how the test tells a button that
    // was kept from one made anew under the same name.
    QPointer<QWidget> hangup = w->findChild<QWidget*>("callHangupIcon");
    QPointer<RoundCallButton> slot4 = button(*w, "callSlot4"), more = button(*w, "callMore");
    ASSERT_TRUE(hangup && slot4 && more);
    ASSERT_FALSE(more->isActive());
    QTest::mousePress(hangup, Qt::LeftButton, {}, hangup->rect().center());

    // Recording starts: More shows it, nothing else changes.
    setSessionFlags(83, 0x104 | 0x3000);
    // Without this flush a replaced hang-up button would still exist and the next check would pass
    // wrongly.
    settle();
    ASSERT_TRUE(hangup) << "the hang-up button under the press is still there";
    EXPECT_EQ(button(*w, "callSlot4"), slot4.data()) << "a button that shows the same stays";
    ASSERT_NE(button(*w, "callMore"), nullptr);
    EXPECT_TRUE(button(*w, "callMore")->isActive());
    UiSupport::UiFixture::grab(*w, "call-buttons-in-place");

    // Only a widget that got the press turns the release into a click, so one hang-up call shows
    // that the button lived through the change.
    QTest::mouseRelease(hangup, Qt::LeftButton, {}, hangup->rect().center());
    EXPECT_EQ(count("tkd_csb_hungup"), 1u) << "the press lands";
}

// The service confirms a recording or a screen share while the person holds the very button that
// shows it: the button stays, shows the new state, and the release acts on what it shows.
TEST_F(CallButtonsTest, AButtonKeepsAPressWhileItsOwnStateChanges)
{
    cfg["3"] = "share_screen";
    cfg["5"] = "record";
    session->setActiveCall(call(85, kActive, 0x104), false);
    auto w = screen();
    // A null sent marks a button that makes no bridge call; its press is judged by the overlay it
    // opens.
    struct Case {
        const char* button;
        uint32_t flags;
        const char* label;
        bool active;
        bool chevron;
        const char* sent;
    };
    const Case cases[] = {
        {"callSlot5", 0x104 | 0x3000, "Record", true, false, "tkd_csb_turnRecording"},
        {"callSlot3", 0x104 | 0x20, "Stop sharing", true, true, "tkd_csb_stopScreenShaering"},
        {"callMore", 0x104 | 0x3000, "More", true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case goes back to 0x104 first, so the press begins on an inactive button and the
        // state changes between press and release.
        setSessionFlags(85, 0x104);
        settle();
        const QPointer<RoundCallButton> b = button(*w, c.button);
        ASSERT_TRUE(b);
        ASSERT_FALSE(b->isActive());
        // The record of bridge calls grows through the whole test, so the count before the press
        // is kept and only the difference matters.
        const size_t sent = c.sent ? count(c.sent) : 0;
        QTest::mousePress(b, Qt::LeftButton, {}, b->disc().center());
        setSessionFlags(85, c.flags);
        settle();
        ASSERT_TRUE(b) << "the button the press went to";
        EXPECT_EQ(button(*w, c.button), b.data());
        EXPECT_EQ(b->label(), c.label);
        EXPECT_EQ(b->isActive(), c.active);
        EXPECT_EQ(b->chevron() != nullptr, c.chevron) << "sharing: the share menu's chevron";
        if (QString(c.button) == "callSlot3") UiSupport::UiFixture::grab(*w, "call-buttons-sharing-in-place");
        QTest::mouseRelease(b, Qt::LeftButton, {}, b->disc().center());
        settle();
        if (c.sent)
            EXPECT_EQ(count(c.sent), sent + 1) << "the press landed";
        else
            EXPECT_GT(w->lastOverlay(), 0) << "the press opened the More menu";
    }
    // The press began before the recording did, so "0" shows that the action is chosen on release,
    // from the state shown then.
    EXPECT_EQ(fake().last("tkd_csb_turnRecording")->args.at(1), "0") << "recording: the tap stops it";
    UiSupport::UiFixture::grab(*w, "call-buttons-own-state-in-place");
}

TEST_F(CallButtonsTest, TheFirstButtonHoldsMutesOrStartsAudio)
{
    session->setActiveCall(call(82, kActive, 0x104), false);
    auto w = screen();
    press(firstButton(*w));
    EXPECT_EQ(fake().last("tkd_csb_selfMute")->args.at(1), "1");
    // The microphone level and the chevron are checked while the call still shows Mute, before the
    // flags change below.
    EXPECT_NE(firstButton(*w)->micLevelWidget(), nullptr);
    EXPECT_NE(firstButton(*w)->chevron(), nullptr);
    setSessionFlags(82, 0x100);
    w->rebuild();
    press(firstButton(*w));
    EXPECT_EQ(fake().last("tkd_csb_turnAudio")->args.at(1), "1");
    // 0x300 is 0x100 with 0x200 added, so the same place now shows "Unhold", and pressing it sends
    // hold "0".
    setSessionFlags(82, 0x300);
    w->rebuild();
    press(firstButton(*w));
    EXPECT_EQ(fake().last("tkd_csb_turnHold")->args.at(1), "0");
    press(button(*w, "callKeypad"));
    EXPECT_TRUE(w->isKeypadShown());
}

TEST_F(CallButtonsTest, AHeldCallMakesAddCallAMergeAndTransferCompletesDirectly)
{
    auto shown = call(83, kActive, 0x104);
    auto held = call(84, kActive, 0x300);
    session->setActiveCall(shown, false);
    // The session must find 84 by itself as the held call; only 83 was made active. The Merge
    // label and the direct transfer depend on it.
    ASSERT_EQ(session->holdCall(), held);
    cfg["3"] = "transfer";
    auto w = screen();
    const CallButtons& b = w->buttons();
    EXPECT_EQ(button(*w, "callSlot4")->label(), "Merge");
    EXPECT_EQ(button(*w, "callSlot4")->icon(), "assets/img/merge.svg");
    EXPECT_FALSE(button(*w, "callSlot4")->isDisabled());
    EXPECT_EQ(b.transferState(), MIState::active);
    press(button(*w, "callSlot3"));
    // The transfer names the held call, 84, while the merge below names the active one, 83.
    // Neither press may open a dialog.
    EXPECT_EQ(fake().last("tkd_csb_completeTransfer")->args.at(1), "84");
    press(button(*w, "callSlot4"));
    EXPECT_EQ(fake().last("tkd_csb_merge")->args.at(1), "83");
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));

    // Both conferences: no merge, and a held conference takes no transfer.
    fakes[83]->state.phoneCallFlags = kActive | 0x20;
    // This 0x20 goes into phoneCallFlags. The same bit in sessionFlags is the one that makes the
    // share button read "Stop sharing". Both states are written before either change is fired, so
    // no listener sees one conference and one plain call.
    fakes[84]->state.phoneCallFlags = kActive | 0x20;
    fakes[83]->fireStateChanged();
    fakes[84]->fireStateChanged();
    w->rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button(*w, "callSlot4")->isDisabled());
    EXPECT_EQ(b.transferState(), MIState::disabled);
    // Only the shown call becomes a plain one again. The transfer stays disabled because the held
    // call, 84, is still a conference.
    fakes[83]->state.phoneCallFlags = kActive;
    fakes[83]->fireStateChanged();
    EXPECT_EQ(b.transferState(), MIState::disabled);
}

TEST_F(CallButtonsTest, WithoutAHeldCallAddCallAndTransferOpenTheAddCallDialog)
{
    cfg["3"] = "transfer";
    session->setActiveCall(call(85, kActive, 0x104), false);
    auto w = screen();
    EXPECT_EQ(w->buttons().transferState(), MIState::enabled);
    press(button(*w, "callSlot4"));
    auto* dialog = overlay<Tallik::Calls::AddCallDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->startButton(), nullptr);
    // Opened from Add call the dialog has no transfer button; opened from Transfer, further down,
    // it has one.
    EXPECT_EQ(dialog->transferButton(), nullptr);
    EXPECT_EQ(w->lastOverlay() > 0, true);
    Tallik::Widgets::OverlayLayer::closeDialog(*ctx);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    press(button(*w, "callSlot3"));
    dialog = overlay<Tallik::Calls::AddCallDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->transferButton(), nullptr);
    // The screen closes what it opened last when it goes.
    w.reset();
    // The overlay gets a turn of the clock and then the deferred deletes before the test expects
    // it to be empty.
    clock()->advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
}

TEST_F(CallButtonsTest, TheShareSelectionReopenedOnTheApplicationsPageIsTheOverlayTheScreenCloses)
{
    session->setActiveCall(call(88, kActive, 0x104), false);
    auto w = screen();
    std::function<void(int64_t)> reopened;
    // The share selection is a replaceable function of the context. This one shows a plain label,
    // returns its overlay id and keeps the callback, so the test can play the reopening itself.
    CallButtons::shareSelection(*ctx) = [&reopened](TKD::UiContext& c, const std::shared_ptr<TKD::TkdCallSessionImpl>&,
                                                    std::function<void(int64_t)> onReopened) {
        reopened = std::move(onReopened);
        return Tallik::Widgets::OverlayLayer::showAt(c, {}, new QLabel("panels"));
    };
    const int64_t panels = w->buttons().showSIS();
    EXPECT_EQ(w->lastOverlay(), panels);
    ASSERT_TRUE(reopened);
    // The frame gives its place to the applications page.
    Tallik::Widgets::OverlayLayer::removeItem(*ctx, panels);
    const int64_t apps = Tallik::Widgets::OverlayLayer::showAt(*ctx, {}, new QLabel("apps"));
    reopened(apps);
    EXPECT_EQ(w->lastOverlay(), apps);
    w.reset();
    clock()->advance(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
    reopened(apps + 1); // a screen that went is not told
}

TEST_F(CallButtonsTest, OnlySlotButtonsCanBeReplacedAndTheChoiceIsStored)
{
    session->setActiveCall(call(86, kActive, 0x104), false);
    auto w = screen();
    for (const char* fixed : {"callMute", "callKeypad", "callMore"}) {
        rightClick(button(*w, fixed));
        const auto* shown = overlay<Tallik::Widgets::TallikWarningDialog>();
        ASSERT_NE(shown, nullptr) << fixed;
        Tallik::Widgets::OverlayLayer::closeDialog(*ctx);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<size_t> told;
    const std::vector<Tallik::Widgets::CMItem> items =
        w->buttons().replaceItems([&told](size_t entry) { told.push_back(entry); });
    EXPECT_EQ(texts(items), (std::vector<std::string>{"Hold", "Transfer", "Record", "Share screen", "Chat", "Invite",
                                                      "Show meeting interface"}));
    // Plain icons here; the More and audio options menus draw them on a background.
    for (const auto& i : items) EXPECT_TRUE(i.decorations.empty()) << i.text.toStdString();
    for (const auto& i : w->buttons().moreItems())
        EXPECT_TRUE(i.has(Tallik::Widgets::MIDecoration::iconBackground)) << i.text.toStdString();
    for (const auto& i : w->buttons().audioItems())
        EXPECT_TRUE(i.has(Tallik::Widgets::MIDecoration::iconBackground)) << i.text.toStdString();
    item(items, "Record").action();
    EXPECT_EQ(told, (std::vector<size_t>{2}));
    EXPECT_EQ(count("tkd_cfg_ui_setCallButton3"), 0u);

    rightClick(button(*w, "callSlot3"));
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
    EXPECT_EQ(w->lastOverlay() > 0, true);
    auto* menu = overlay<Tallik::Widgets::ContextMenu>();
    ASSERT_NE(menu, nullptr);
    clock()->advance(0);
    grab(*root, "in-call-replace-menu");
    QWidget* record = nullptr;
    // Seven rows, one for each entry compared above. The row is found by its text, so the click
    // does not depend on its position.
    for (int row = 0; row < 7; ++row)
        if (auto* text = dynamic_cast<QLabel*>(menu->textCell(row)); text && text->text() == "Record") record = text;
    ASSERT_NE(record, nullptr);
    QTest::mouseClick(record, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count("tkd_cfg_ui_setCallButton3"), 1u);
    EXPECT_EQ(count("tkd_cfg_ui_flush"), 1u);
    // Storing the choice does not touch cfg, so the getter still answers as before; the new label
    // has to come from the choice itself.
    EXPECT_EQ(button(*w, "callSlot3")->label(), "Record");
}

TEST_F(CallButtonsTest, TheMoreAndAudioOptionsMenusStandAboveTheirButtonsFromTheirLeftEdges)
{
    session->setActiveCall(call(92, kActive, 0x104), false);
    root->resize(800, 900); // room for the whole More menu above its button
    // The screen is a child of root here, as mapTo(root) needs root to be an ancestor of the
    // widget being mapped.
    auto w = std::make_unique<CallWidget>(*ctx, root);
    w->setGeometry(root->rect());
    w->show();
    settle();
    // The top overlay item's menu, in the root's coordinates.
    auto shownMenu = [this]() -> QRect {
        clock()->advance(0); // the overlay lays its items out on the next turn
        QCoreApplication::processEvents();
        auto& layer = ctx->single<Tallik::Widgets::OverlayLayer>();
        // With no overlay, or a top item that is not a context menu, the result is an invalid
        // rectangle, and the callers' isValid() assertion stops the test.
        if (layer.items().empty()) return {};
        auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer.items().back()->widget());
        return menu ? QRect(menu->mapTo(root, QPoint()), menu->size()) : QRect();
    };
    RoundCallButton* more = button(*w, "callMore");
    ASSERT_NE(more, nullptr);
    press(more);
    const QRect moreMenu = shownMenu();
    ASSERT_TRUE(moreMenu.isValid());
    const QPoint disc = more->mapTo(root, more->disc().topLeft());
    EXPECT_EQ(moreMenu.left(), disc.x());
    // QRect::bottom() is top + height - 1, hence the + 1: a menu at y 100 with height 50 has
    // bottom 149 and must meet a disc that starts at 150.
    EXPECT_EQ(moreMenu.bottom() + 1, disc.y());
    EXPECT_EQ(w->lastOverlay() > 0, true);
    grab(*root, "in-call-more-menu");
    Tallik::Widgets::OverlayLayer::removeTopItem(*ctx);
    settle();

    w->setKeypadShown(true);
    settle();
    QWidget* speaker = nullptr;
    // The name may belong to more than one widget, so only the one visible within the screen is
    // taken.
    for (QWidget* x : w->findChildren<QWidget*>("callSpeaker"))
        if (x->isVisibleTo(w.get())) speaker = x;
    ASSERT_NE(speaker, nullptr);
    QWidget* glyph = speaker->findChild<QWidget*>("callSpeakerIcon");
    ASSERT_NE(glyph, nullptr);
    QTest::mouseClick(glyph, Qt::LeftButton);
    const QRect audioMenu = shownMenu();
    ASSERT_TRUE(audioMenu.isValid());
    const QPoint at = speaker->mapTo(root, QPoint());
    EXPECT_EQ(audioMenu.left(), at.x());
    // The audio menu is placed from the whole speaker widget, not from the clicked icon, and ends
    // 10 pixels above it.
    EXPECT_EQ(audioMenu.bottom() + 1, at.y() - 10);
    grab(*root, "in-call-audio-options-keypad");
    Tallik::Widgets::OverlayLayer::removeTopItem(*ctx);
    settle();
}

TEST_F(CallButtonsTest, ALevelViewKeepsItsCallAliveAfterTheCallWent)
{
    // The call is made directly and not through the fixture's call(), which would put a second
    // shared pointer on calls->phone. The weak pointer would then stay alive whatever the level
    // view did.
    TKDFake::CallBridge::FakeCall& c = world->make(87, 87, kActive);
    auto call = TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    const std::weak_ptr<TKD::TkdCallSessionImpl> weak = call;
    Tallik::Calls::CallAudioActivity levels(call);
    const auto id = levels.createListener([] {});
    call->destroy(false);
    call.reset();
    ASSERT_FALSE(weak.expired()) << "a retired meter still reads its state";
    EXPECT_EQ(levels.micLevel(), 0.0);
    // Removing the listener must still work after the call was destroyed.
    levels.removeListener(id);
}

namespace {

// Offers one device of each type and reports none as current. picked must be set before a device
// is chosen, because select() writes through it; tests that choose no device leave it null.
struct FakeDevices : Tallik::Settings::MediaDevices {
    std::vector<std::string>* picked = nullptr;
    void refresh() override {}
    std::vector<Device> devices(Type type) override
    {
        Device d;
        d.id = type == Type::audioInput ? "mic-1" : type == Type::audioOutput ? "spk-1" : "cam-1";
        d.name = d.id;
        return {d};
    }
    Device current(Type) override { return {}; }
    void select(Type, const QString& id) override { picked->push_back(id.toStdString()); }
    int inVolume() override { return 0; }
    int outVolume() override { return 0; }
    void setInVolume(int) override {}
    void setOutVolume(int) override {}
};

} // namespace

TEST_F(CallButtonsTest, AMicrophoneSelectorOpenedFromTheScreenStillChoosesAfterTheScreenWent)
{
    // Declared before the screen and captured by reference, so it is still there when the row is
    // clicked after the screen has gone.
    std::vector<std::string> picked;
    Tallik::Settings::MediaDevices::factory(*ctx) = [&](TKD::UiContext&) {
        auto d = std::make_unique<FakeDevices>();
        d->picked = &picked;
        return d;
    };
    session->setActiveCall(call(88, kActive, 0x104), false);
    auto w = screen();
    RoundCallButton* mute = button(*w, "callMute");
    ASSERT_NE(mute, nullptr);
    ASSERT_NE(mute->chevron(), nullptr);
    QTest::mouseClick(mute->chevron(), Qt::LeftButton);
    QWidget* row = nullptr;
    for (QWidget* x : QApplication::allWidgets())
        if (x->objectName() == "device.mic-1") row = x;
    ASSERT_NE(row, nullptr);
    QPointer<QWidget> guard = row;
    w.reset();
    // The clock is not advanced, unlike in the tests that expect the overlay to be closed. The
    // selector's row still stands, and its click must work without the destroyed screen.
    settle();
    ASSERT_TRUE(guard);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(picked, (std::vector<std::string>{"mic-1"}));
}

TEST_F(CallButtonsTest, TheMicrophoneSelectorOfTheScreenTurnsTheShownCallsAudio)
{
    Tallik::Settings::MediaDevices::factory(*ctx) = [](TKD::UiContext&) { return std::make_unique<FakeDevices>(); };
    session->setActiveCall(call(89, kActive, 0x104), false);
    auto w = screen();
    RoundCallButton* mute = button(*w, "callMute");
    ASSERT_NE(mute, nullptr);
    ASSERT_NE(mute->chevron(), nullptr);
    QTest::mouseClick(mute->chevron(), Qt::LeftButton);
    QWidget* audio = nullptr;
    // The selector is searched for among all widgets, since it need not be a child of the screen.
    for (QWidget* x : QApplication::allWidgets())
        if (x->objectName() == "deviceCallAudio") audio = x;
    ASSERT_NE(audio, nullptr);
    QTest::mouseClick(audio, Qt::LeftButton);
    const auto* turned = TKDFake::Core::instance().last("tkd_csb_turnAudio");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->args.back(), "0"); // the call's audio was on
}

TEST_F(CallButtonsTest, TheShareChevronOpensTheShareMenuAndAudioPreferencesTheAudioSettingsDialog)
{
    Tallik::Settings::MediaDevices::factory(*ctx) = [](TKD::UiContext&) { return std::make_unique<FakeDevices>(); };
    cfg["3"] = "share_screen";
    session->setActiveCall(call(91, kActive, 0x104 | 0x20), false);
    auto w = screen();
    RoundCallButton* share = button(*w, "callSlot3");
    ASSERT_NE(share, nullptr);
    ASSERT_NE(share->chevron(), nullptr);
    // The chevron's action at an anchor of the window.
    auto* anchor = new QWidget(root);
    anchor->setGeometry(600, 500, 20, 20);
    anchor->show();
    const CallButtons& b = w->buttons();
    // A failed search would return entry 0, "hold", so the action is asserted before it is called.
    const auto& entry = b.registry()[b.findButton("share_screen", "share_screen")];
    ASSERT_TRUE(entry.chevronAction);
    entry.chevronAction(anchor);
    QCoreApplication::processEvents();
    // The share menu stands in the overlay's positioned slot.
    auto* menu = dynamic_cast<Tallik::Calls::SISSelector*>(
        ctx->single<Tallik::Widgets::OverlayLayer>().slotWidget());
    ASSERT_NE(menu, nullptr);
    menu->clickRow(1);
    settle();
    EXPECT_EQ(count("tkd_csb_stopScreenShaering"), 1u);

    item(w->buttons().audioItems(), "Open Audio Preferences").action();
    QCoreApplication::processEvents();
    auto* settings = overlay<Tallik::Settings::AudioSettings>();
    ASSERT_NE(settings, nullptr);
    bool titled = false;
    // The title is not expected inside the settings widget itself, so the labels below each of its
    // ancestors are searched too.
    for (QWidget* up = settings; up; up = up->parentWidget())
        for (QLabel* l : up->findChildren<QLabel*>())
            titled = titled || l->text() == "Audio settings";
    EXPECT_TRUE(titled);
    Tallik::Widgets::OverlayLayer::removeTopItem(*ctx);
}

} // namespace CallsTest
