/*
 * Exercises the settings pages, the device popups and the virtual background picker as widgets,
 * with real clicks and drags against a fake device model, fake native calls and a hand-moved
 * clock. A recurring rule is that a change refreshes the controls in place: a test holds a
 * QPointer to a control, causes the change, forces the deferred deletions and then expects the
 * pointer to be still set. The fixture installs a factory that makes the fake model, and `last`
 * points at the newest one. Many tests also save a picture of the widget in the build folder.
 */
#include "TKD/TkdAppConfig.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKDFake/CallBridgeFake.h"
#include "TKDFake/Core.h"
#include "Tallik/Conf/ConfTextures.h"
#include "Tallik/Settings/AudioSettings.h"
#include "Tallik/Settings/DeviceSelector.h"
#include "Tallik/Settings/PreferencesPage.h"
#include "Tallik/Settings/SettingsMiscWidget.h"
#include "Tallik/Settings/SettingsWidget.h"
#include "Tallik/Conf/VideoArea.h"
#include "Tallik/Settings/VideoSettings.h"
#include "Tallik/Settings/VirtualBackgroundSelector.h"
#include "Tallik/Settings/VirtualBackgroundTile.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Controls/Slider2.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "TestSupport/FileSizeLimit.h"
#include "Tallik/Widgets/Controls/HoverBg.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "UiSupport/UiFixture.h"
#include "TestSupport/TestPaths.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>


#include <cstdlib>
#include <map>

using namespace Tallik::Settings;
using Type = MediaDevices::Type;

namespace {

// Devices of a machine: two microphones, one speaker, the synthetic camera.
class FakeDevices : public MediaDevices {
public:
    // Counts the calls and leaves the lists alone, so a refresh cannot change what a test has set
    // up.
    void refresh() override { ++refreshes; }
    // Returns a copy. Indexing the map makes an empty list for a type that has none, so a missing
    // type reads as "no devices".
    std::vector<Device> devices(Type type) override { return lists[type]; }
    Device current(Type type) override { return currents[type]; }
    // Every choice is recorded, even one with an unknown id, but the current device changes only
    // if the id is in the list.
    void select(Type type, const QString& id) override
    {
        selected.emplace_back(type, id);
        for (const auto& d : lists[type])
            if (d.id == id) currents[type] = d;
        // Announced after the new current device is stored, so that a listener reading it back
        // sees the choice. The callback is empty when no section has set it.
        if (onChanged) onChanged();
    }
    int inVolume() override { return in; }
    int outVolume() override { return out; }
    void setInVolume(int p) override { in = p; }
    void setOutVolume(int p) override { out = p; }
    bool noiseReduction() override { return noise; }
    void setNoiseReduction(bool on) override { noise = on; }
    bool autoLevel() override { return autoAdjust; }
    void setAutoLevel(bool on) override { autoAdjust = on; }
    double micLevel() override { return mic; }
    double speakerLevel() override { return speaker; }
    // The prefix keeps microphone and speaker previews apart in one list, in the order they were
    // asked for.
    void previewIn(const QString& id) override { previewed.push_back("in:" + id); }
    void previewOut(const QString& id) override { previewed.push_back("out:" + id); }
    void testOut(const QString& id) override { tested.push_back(id); }
    QString currentEffect() override { return effect; }
    // Unlike select, this does not call onChanged, so a picker has to bring its own tiles up to
    // date after a pick.
    void selectEffect(const QString& name) override
    {
        effect = name;
        effects.push_back(name);
    }
    // The virtual background has no flag of its own: it is on whenever the effect is not "none",
    // and turning it on picks "blur".
    bool virtualBackgroundOn() override { return effect != "none"; }
    void turnVirtualBackground(bool on) override { selectEffect(on ? "blur" : "none"); }

    std::map<Type, std::vector<Device>> lists{
        {Type::audioInput, {{"fake-mic-1", "Fake microphone"}, {"fake-mic-2", "Headset microphone"}}},
        {Type::audioOutput, {{"fake-spk", "Fake speaker"}}},
        {Type::videoInput, {{"synthetic", "Synthetic camera"}}}};
    // The current microphone has an empty name on purpose, to test how such a device is shown. The
    // camera has no entry, so its current device is an empty one.
    std::map<Type, Device> currents{{Type::audioInput, {"fake-mic-1", ""}},
                                    {Type::audioOutput, {"fake-spk", "Fake speaker"}}};
    std::vector<std::pair<Type, QString>> selected;
    int refreshes = 0;
    // Volumes in percent: 40 shows as 0.4 on the slider.
    int in = 40, out = 70;
    bool noise = false, autoAdjust = true;
    double mic = 0, speaker = 0;
    std::vector<QString> previewed, tested;
    QString effect = "none";
    std::vector<QString> effects;
};

// Fixture for the settings widgets. It swaps the device model for the fake, stands in for the
// camera preview and the plug-in loader where a test asks for it, and offers lookups for controls
// and tiles.
class SettingsTest : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Installed after the base has made the context and before a test builds a widget, because
        // the widgets ask the factory while they are built.
        MediaDevices::factory(ctx()) = [this](TKD::UiContext&) {
            auto d = std::make_unique<FakeDevices>();
            // The widget owns the model and this is a plain pointer to it, valid for as long as
            // that widget lives. When several models are made it points at the newest.
            last = d.get();
            return d;
        };
    }
    // Looks for a label with exactly this text. Pending events run first so that a rebuild just
    // asked for is seen, and isVisibleTo works even if the widget itself has not been shown.
    static bool has(QWidget& w, const QString& text)
    {
        QCoreApplication::processEvents();
        for (auto* l : w.findChildren<QLabel*>())
            if (l->text() == text && l->isVisibleTo(&w)) return true;
        return false;
    }
    // The kit's controls have no meta-object of their own, so findChild cannot tell them apart.
    template <class T>
    static T* firstOf(QWidget& w)
    {
        // Takes the first match in findChildren order, so pass a row that holds a single control
        // of the type. The result is null when there is none.
        for (auto* c : w.findChildren<QWidget*>())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // The window's camera preview: the slot info and refresh answers given, texture 7 a red 640 x 480.
    void fakeCameraPreview(tkd_cvv_SlotInfo& slot, std::function<int32_t()> refresh)
    {
        // The address of this variable serves as the preview's handle; it has to be non-null and
        // outlive the call.
        static int preview = 0;
        TKD_FAKE_ON(tkd_vpc_create, [](uint32_t) -> void* { return &preview; });
        TKD_FAKE_ON(tkd_vpc_refresh, [refresh](void*) -> int32_t { return refresh(); });
        // The slot is captured by reference. A test can fill it in later and the next tick sees
        // the change, but the variable must outlive the widget.
        TKD_FAKE_ON(tkd_vpc_info, [&slot](void*) { return slot; });
        cameraFrame = QImage(640, 480, QImage::Format_RGBA8888);
        cameraFrame.fill(QColor(200, 30, 40));
        // Texture 7 is the one with a picture; any other id gives a null image.
        Tallik::Conf::ConfTextures::of(ctx()).setSource([this](int64_t id) { return id == 7 ? cameraFrame : QImage(); });
    }
    // A member, since the texture source reads it through the fixture long after the helper has
    // returned.
    QImage cameraFrame;
    // A virtual background loader with no plug-in, installed or loading.
    void idleLoader()
    {
        // The loader belongs to the context, so it has to be set up before a selector is built.
        auto& loader = ctx().single<VirtualBackgroundSelector::Loader>();
        loader.state = [] { return 0; };
        loader.progress = [] { return 0; };
        loader.isLoading = [] { return false; };
        loader.startLoad = [] {};
        loader.pluginsDir = [] { return QString("/nonexistent"); };
    }
    static void grabTo(QWidget& w, const QString& name)
    {
        // Runs pending events first, so the picture shows the finished layout.
        QCoreApplication::processEvents();
        QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
        EXPECT_TRUE(w.grab().save(QString(TK_BINARY_DIR) + "/grabs/" + name + ".png"));
    }
    // The shown tile of a picture.
    static VirtualBackgroundTile* tileOf(VirtualBackgroundSelector& vb, const QString& imagePath)
    {
        // Compares the whole picture path, so a.png and a.jpg are different tiles. Returns null
        // when no tile shows the picture.
        for (auto* w : vb.findChildren<QWidget*>())
            if (auto* t = dynamic_cast<VirtualBackgroundTile*>(w); t && t->image().imagePath == imagePath) return t;
        return nullptr;
    }
    // Null until the first widget has asked the factory for a model.
    FakeDevices* last = nullptr;
};

} // namespace

TEST_F(SettingsTest, DevicesListInOrderWithTheCurrentOneSelectedAndAnEmptyNameReadsDefault)
{
    AudioSettings audio(ctx());
    // Asks for the entries directly, to check the order and the selection apart from the box that
    // shows them.
    auto items = AudioSettings::getDevices(audio.devices(), Type::audioInput);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].key, "fake-mic-1");
    EXPECT_TRUE(items[0].selected);
    EXPECT_FALSE(items[1].selected);
    auto* mic = Tallik::Widgets::childOf<Tallik::Widgets::ComboBox>(audio, "audioInputDevices");
    ASSERT_TRUE(mic);
    // The current microphone's name is empty, and the box reads "Default" in its place instead of
    // staying blank.
    EXPECT_EQ(mic->text(), "Default");
}

TEST_F(SettingsTest, AMovedSliderIsNotOverwrittenForThreeTicks)
{
    AudioSettings audio(ctx());
    auto* in = Tallik::Widgets::childOf<Tallik::Widgets::Slider2>(audio, "audioInputVolume");
    ASSERT_TRUE(in);
    // The fake starts at 40 percent.
    EXPECT_DOUBLE_EQ(in->val1(), 0.4);
    in->resize(200, 30);
    // Ten pixels from the right end of a slider 200 wide, so the value jumps far from 0.4.
    QTest::mouseClick(in, Qt::LeftButton, {}, QPoint(in->width() - 10, 10));
    const double moved = in->val1();
    EXPECT_NE(moved, 0.4);
    last->in = 10; // the device answers later with its own value
    // For kSliderHold ticks after a move the slider ignores the device's 10 percent. Without the
    // hold it would jump back under the user's hand while the device is still catching up.
    for (int i = 0; i < AudioSettings::kSliderHold; ++i) {
        clock().advance(AudioSettings::kTickMs);
        EXPECT_DOUBLE_EQ(in->val1(), moved) << i;
    }
    // The first tick after the hold takes the device's value again: 10 percent is 0.1.
    clock().advance(AudioSettings::kTickMs);
    EXPECT_DOUBLE_EQ(in->val1(), 0.1);
}

// The native model reports every volume step back as a state change: the section refreshes its
// controls in place, so the slider under the pointer keeps its drag.
TEST_F(SettingsTest, AModelChangeRefreshesTheSectionInPlaceAndADraggedSliderKeepsItsDrag)
{
    using Tallik::Widgets::childOf;
    AudioSettings audio(ctx());
    audio.resize(560, 620);
    audio.show();
    QCoreApplication::processEvents();
    // The QPointer turns null if the slider is destroyed, which is how a replaced control would
    // show up.
    QPointer<Tallik::Widgets::Slider2> in = childOf<Tallik::Widgets::Slider2>(audio, "audioInputVolume");
    ASSERT_TRUE(in);
    last->mic = 0.5;
    // val2 is the level meter and val1 the volume; a tick copies the microphone's 0.5 into the
    // meter.
    clock().advance(AudioSettings::kTickMs);
    ASSERT_DOUBLE_EQ(in->val2(), 0.5);
    const int mid = in->height() / 2;
    QTest::mousePress(in, Qt::LeftButton, {}, QPoint(20, mid));
    ASSERT_TRUE(in->dragging());
    // The press has already moved the volume, so the later drag is compared with the value after
    // the press.
    const int first = last->in;

    // Device, automatic level and noise reduction change together, followed by one notification,
    // so a single refresh has to bring all three controls up to date.
    last->currents[Type::audioInput] = {"fake-mic-2", "Headset microphone"};
    last->autoAdjust = false;
    last->noise = true;
    last->onChanged();
    // Deletions by deleteLater are carried out now. A control that had been swapped for a new one
    // would be gone here and its QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(in) << "the dragged slider was replaced";
    EXPECT_EQ(childOf<Tallik::Widgets::Slider2>(audio, "audioInputVolume"), in.data());
    EXPECT_TRUE(in->isVisible());
    EXPECT_TRUE(in->dragging());
    EXPECT_DOUBLE_EQ(in->val2(), 0.5) << "the meter keeps its level";
    // Moves on without a second press. The volume can rise only if the slider still holds the drag
    // begun before the refresh.
    QTest::mouseMove(in, QPoint(in->width() - 20, mid));
    EXPECT_GT(last->in, first) << "the drag goes on after the refresh";
    QTest::mouseRelease(in, Qt::LeftButton, {}, QPoint(in->width() - 20, mid));

    auto* mic = childOf<Tallik::Widgets::ComboBox>(audio, "audioInputDevices");
    ASSERT_TRUE(mic);
    EXPECT_EQ(mic->text(), "Headset microphone");
    auto* autoLevel = audio.findChild<QWidget*>("audioAutoLevel");
    ASSERT_TRUE(autoLevel);
    // The named widget is the row; the check box sits somewhere inside it.
    auto* box = firstOf<Tallik::Widgets::CheckBox>(*autoLevel);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->value());
    auto* noiseRow = audio.findChild<QWidget*>("audioNoiseReduction");
    ASSERT_TRUE(noiseRow);
    auto* noise = firstOf<Tallik::Widgets::TallikSwitch>(*noiseRow);
    ASSERT_TRUE(noise);
    EXPECT_TRUE(noise->value());
    grabTo(audio, "settings-audio-refreshed");
}

TEST_F(SettingsTest, MetersFollowTheAudioTestOnEveryTickAndTheSwitchesAndTestSoundReachTheDevices)
{
    AudioSettings audio(ctx());
    audio.resize(560, 620);
    auto* in = Tallik::Widgets::childOf<Tallik::Widgets::Slider2>(audio, "audioInputVolume");
    auto* out = Tallik::Widgets::childOf<Tallik::Widgets::Slider2>(audio, "audioOutputVolume");
    ASSERT_TRUE(in && out);
    in->resize(200, 30);
    QTest::mouseClick(in, Qt::LeftButton, {}, QPoint(in->width() - 10, 10)); // holds the volumes
    last->mic = 0.5;
    last->speaker = 0.25;
    // Within the hold the volume stays put, but the meters have to move on this very tick.
    clock().advance(AudioSettings::kTickMs);
    EXPECT_DOUBLE_EQ(in->val2(), 0.5) << "the meter moves while the volume is held";
    EXPECT_DOUBLE_EQ(out->val2(), 0.25);

    audio.show();
    QCoreApplication::processEvents();
    auto* noiseRow = audio.findChild<QWidget*>("audioNoiseReduction");
    ASSERT_TRUE(noiseRow);
    auto* noise = firstOf<Tallik::Widgets::TallikSwitch>(*noiseRow);
    ASSERT_TRUE(noise);
    // One click turns the fake's noise reduction from off to on.
    QTest::mouseClick(noise, Qt::LeftButton);
    EXPECT_TRUE(last->noise);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the rebuilt section's old parts
    // Looked up after the deletions, so the search cannot return a part that is about to go.
    auto* autoLevel = audio.findChild<QWidget*>("audioAutoLevel");
    ASSERT_TRUE(autoLevel);
    auto* box = firstOf<Tallik::Widgets::CheckBox>(*autoLevel);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->value());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(last->autoAdjust);
    EXPECT_TRUE(has(audio, "Powered by"));

    auto* play = audio.findChild<QWidget*>("audioTestSound");
    ASSERT_TRUE(play);
    // Called directly instead of through a click. The test sound goes to the current output
    // device, whose id is "fake-spk".
    audio.playTest();
    EXPECT_EQ(last->tested, std::vector<QString>{"fake-spk"});
    grabTo(audio, "settings-audio-test");
}

TEST_F(SettingsTest, MiscSwitchesStoreAndSaveAtOnce)
{
    auto& fake = TKDFake::Core::instance();
    // The fake settings start with ringing on and video off, so the two clicks go in opposite
    // directions and a switch that always wrote the same value would be noticed.
    int ring = 1, startVideo = 0;
    TKD_FAKE_ON(tkd_cfg_notifications_getRingOnIncomingCall, [&](tkd_cfg*) { return ring; });
    TKD_FAKE_ON(tkd_cfg_notifications_setRingOnIncomingCall, [&](tkd_cfg*, int32_t on) { ring = on; });
    TKD_FAKE_ON(tkd_cfg_lobby_getStartVideo, [&](tkd_cfg*) { return startVideo; });
    TKD_FAKE_ON(tkd_cfg_lobby_setStartVideo, [&](tkd_cfg*, int32_t on) { startVideo = on; });
    SettingsMiscWidget misc(ctx());
    misc.resize(450, 420);
    misc.show();
    // One switch with the native setter it calls and the call that saves it. A null flush means
    // that no save is checked, as with autostart.
    struct Case {
        const char* name;
        const char* setter;
        const char* flush;
    } cases[] = {
        {"miscRing", "tkd_cfg_notifications_setRingOnIncomingCall", "tkd_cfg_notifications_flush"},
        {"miscChat", "tkd_cfg_notifications_setChatNotifications", "tkd_cfg_notifications_flush"},
        {"miscStartVideo", "tkd_cfg_lobby_setStartVideo", "tkd_cfg_lobby_flush"},
        {"miscMuteMic", "tkd_cfg_lobby_setMuteMic", "tkd_cfg_lobby_flush"},
        {"miscAutostart", "tkd_cfg_sw_config_setStartupEnabled", nullptr},
    };
    for (const Case& c : cases) {
        // Clears out deleted parts before the next switch is searched for by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* sw = misc.findChild<QWidget*>(c.name);
        ASSERT_TRUE(sw) << c.name;
        // Counted just before the click. Several rows share one flush function, so the earlier
        // rows' calls must not count.
        const size_t sets = fake.count(c.setter);
        const size_t flushes = c.flush ? fake.count(c.flush) : 0;
        QTest::mouseClick(sw, Qt::LeftButton);
        EXPECT_EQ(fake.count(c.setter), sets + 1) << c.name;
        if (c.flush) {
            EXPECT_EQ(fake.count(c.flush), flushes + 1) << c.name;
        }
    }
    // The table counts calls; these two lines show that the stored values were really inverted.
    EXPECT_EQ(ring, 0);
    EXPECT_EQ(startVideo, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UiFixture::onWhite(misc);
    grabTo(misc, "settings-misc");
}

TEST_F(SettingsTest, ATappedMiscSwitchSlidesFromItsOldEnd)
{
    int ring = 1;
    TKD_FAKE_ON(tkd_cfg_notifications_getRingOnIncomingCall, [&](tkd_cfg*) { return ring; });
    TKD_FAKE_ON(tkd_cfg_notifications_setRingOnIncomingCall, [&](tkd_cfg*, int32_t on) { ring = on; });
    SettingsMiscWidget misc(ctx());
    misc.resize(450, 420);
    misc.show();
    // Drawing the widget once also settles its layout, so the switch has its final place before it
    // is clicked.
    misc.grab();
    QPointer<Tallik::Widgets::TallikSwitch> tapped = Tallik::Widgets::childOf<Tallik::Widgets::TallikSwitch>(&misc, "miscRing");
    ASSERT_TRUE(tapped);
    QTest::mouseClick(tapped, Qt::LeftButton);
    // The section moves the same switch to the stored value. Looked at before the event loop runs
    // again: the slide, on the real clock, has not moved the knob yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(tapped);
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::TallikSwitch>(&misc, "miscRing"), tapped.data());
    // The value is off already while the knob still stands at the on end. The two differ for as
    // long as the slide lasts.
    EXPECT_FALSE(tapped->value());
    EXPECT_EQ(tapped->knobRect().x(), 18); // where the tapped knob stood, sliding to the off end
}

// A change, the section's own or one made elsewhere, leaves every switch in place: each slides
// to its stored value.
TEST_F(SettingsTest, MiscSwitchesStayAndFollowTheStoredValues)
{
    // There is no fake setter for the microphone option: its value changes outside this page,
    // through the variable below.
    int startVideo = 0, muteMic = 0;
    TKD_FAKE_ON(tkd_cfg_lobby_getStartVideo, [&](tkd_cfg*) { return startVideo; });
    TKD_FAKE_ON(tkd_cfg_lobby_setStartVideo, [&](tkd_cfg*, int32_t on) { startVideo = on; });
    TKD_FAKE_ON(tkd_cfg_lobby_getMuteMic, [&](tkd_cfg*) { return muteMic; });
    SettingsMiscWidget misc(ctx());
    misc.resize(450, 420);
    misc.show();
    using Tallik::Widgets::TallikSwitch;
    QPointer<TallikSwitch> video = Tallik::Widgets::childOf<TallikSwitch>(&misc, "miscStartVideo");
    QPointer<TallikSwitch> mic = Tallik::Widgets::childOf<TallikSwitch>(&misc, "miscMuteMic");
    ASSERT_TRUE(video && mic);
    // The section's own change. The pressed switch has to survive it and show the stored value.
    QTest::mouseClick(video, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(video) << "the pressed switch was made anew";
    EXPECT_EQ(Tallik::Widgets::childOf<TallikSwitch>(&misc, "miscStartVideo"), video.data());
    EXPECT_TRUE(video->value());
    // The conference window's lobby stores the microphone option and the model announces it.
    muteMic = 1;
    // Changing the variable tells nobody. The page reads the stored values again when the model
    // notifies its listeners.
    TKD::TkdAppConfig::of(ctx()).lobby.notifyListeners();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(mic);
    EXPECT_EQ(Tallik::Widgets::childOf<TallikSwitch>(&misc, "miscMuteMic"), mic.data());
    EXPECT_TRUE(mic->value());
    UiFixture::onWhite(misc);
    grabTo(misc, "settings-misc-followed");
}

TEST_F(SettingsTest, TheChosenSectionStaysAcrossVisitsOfTheTab)
{
    // The chosen page is kept in the context and not in the widget, which is why it outlasts a
    // visit. Setting it first fixes where the tab opens.
    PreferencesPage::curPage(ctx()) = SettingsPage::audio;
    {
        // The block destroys the first tab before the second is made, as leaving and coming back
        // would.
        SettingsWidget tab(ctx());
        UiFixture::onWhite(tab);
        tab.resize(1000, 640);
        tab.show();
        EXPECT_TRUE(has(tab, "Recording devices"));
        grabTo(tab, "settings-audio");
        auto* video = tab.findChild<QWidget*>("settingsMenu.Video");
        ASSERT_TRUE(video);
        // The menu's items highlight under the pointer; the chosen one is tinted, the others white.
        auto* audioItem = dynamic_cast<Tallik::Widgets::HoverBg*>(tab.findChild<QWidget*>("settingsMenu.Audio"));
        auto* videoItem = dynamic_cast<Tallik::Widgets::HoverBg*>(video);
        // The items are found by object name, and the cast gives access to their fill.
        ASSERT_TRUE(audioItem && videoItem);
        EXPECT_EQ(audioItem->fill(), QColor::fromRgba(Tallik::Widgets::KitColors::lightAccent));
        EXPECT_EQ(videoItem->fill(), QColor(Qt::white));
        EXPECT_EQ(videoItem->cursor().shape(), Qt::PointingHandCursor);
        // The click stores the new page in the context and swaps the section shown.
        QTest::mouseClick(video, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(PreferencesPage::curPage(ctx()), SettingsPage::video);
        EXPECT_TRUE(has(tab, "Video source"));
        grabTo(tab, "settings-video");
        // The page form's controls are as wide as the content width where the page has room.
        auto* controls = tab.findChild<QWidget*>("videoControls");
        ASSERT_TRUE(controls);
        EXPECT_EQ(controls->width(), 450);
        auto* updates = tab.findChild<QWidget*>("settingsMenu.Updates");
        ASSERT_TRUE(updates);
        QTest::mouseClick(updates, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(has(tab, "No updates available"));
        grabTo(tab, "settings-updates");
    }
    // Building a new tab must not reset the choice: it is still "updates" from the last click.
    SettingsWidget again(ctx());
    EXPECT_EQ(PreferencesPage::curPage(ctx()), SettingsPage::updates);
}

// A tap on the menu brings the page up to date in place: the items stay with the pointer's hover,
// the chosen one shows tinted, and a tap on the chosen one leaves its section, the focus in it and
// its scrolled body as they are.
TEST_F(SettingsTest, AMenuTapKeepsTheMenuItemsTheBodyAndTheFocusInTheSection)
{
    PreferencesPage::curPage(ctx()) = SettingsPage::audio;
    {
        SettingsWidget tab(ctx());
        UiFixture::onWhite(tab);
        tab.resize(1000, 640);
        tab.show();
        // Keyboard focus exists in the active window alone, so hasFocus further down needs this
        // wait.
        QApplication::setActiveWindow(&tab);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
        // Looks the item up anew at each call, so its result can be compared with the pointer held
        // since the start.
        auto item = [&](const char* name) {
            return dynamic_cast<Tallik::Widgets::HoverBg*>(tab.findChild<QWidget*>(QString("settingsMenu.") + name));
        };
        QPointer<Tallik::Widgets::HoverBg> audio = item("Audio"), video = item("Video");
        ASSERT_TRUE(audio && video);
        // The pointer is moved first, so that the item is hovered before the tap and the hover can
        // be expected to last.
        QTest::mouseMove(video, video->rect().center());
        QTest::mouseClick(video, Qt::LeftButton, {}, video->rect().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(PreferencesPage::curPage(ctx()), SettingsPage::video);
        EXPECT_TRUE(has(tab, "Video source"));
        ASSERT_TRUE(audio && video) << "the same items";
        EXPECT_EQ(item("Video"), video.data());
        EXPECT_TRUE(video->hovered());
        EXPECT_EQ(video->fill(), QColor::fromRgba(Tallik::Widgets::KitColors::lightAccent));
        EXPECT_EQ(audio->fill(), QColor(Qt::white));
        auto* videoText = video->findChild<QLabel*>();
        ASSERT_TRUE(videoText);
        // The chosen item is told by its heavier text as well as by its tint.
        EXPECT_EQ(videoText->font().weight(), Tallik::Widgets::KitFont::semibold(15).weight());
        grabTo(tab, "settings-video-in-place");

        QPointer<QWidget> section = tab.findChild<QWidget*>("videoControls");
        ASSERT_TRUE(section);
        QWidget* focused = nullptr;
        // Any visible control of the section that takes focus by Tab will do; the first one found
        // is used.
        for (QWidget* w : section->findChildren<QWidget*>())
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
                focused = w;
                break;
            }
        ASSERT_TRUE(focused) << "a control of the section takes the keys";
        focused->setFocus();
        QPointer<QScrollArea> body = qobject_cast<QScrollArea*>(section->parentWidget());
        // Climbs from the section through its parents until a scroll area turns up. The section
        // need not be its direct child, since a scroll area has a viewport and a body widget in
        // between.
        for (QWidget* up = section; up && !body; up = up->parentWidget()) body = qobject_cast<QScrollArea*>(up);
        ASSERT_TRUE(body);
        // The second tap is on the item that is already chosen. A section made anew would lose the
        // focus, and a new scroll area would lose its position.
        QTest::mouseClick(video, Qt::LeftButton, {}, video->rect().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(section) << "the chosen section stays";
        EXPECT_TRUE(body) << "in the same body";
        EXPECT_TRUE(focused->hasFocus());
    }
    PreferencesPage::curPage(ctx()) = SettingsPage::audio;
}

TEST_F(SettingsTest, TheDebugSectionShowsTheCallSessionListWithoutTheScrollableBodyAndNoMenuItem)
{
    // Set directly, because the menu has no item that leads to this page.
    PreferencesPage::curPage(ctx()) = SettingsPage::debug;
    {
        SettingsWidget tab(ctx());
        UiFixture::onWhite(tab);
        tab.resize(1000, 640);
        tab.show();
        QCoreApplication::processEvents();
        auto* calls = tab.findChild<QWidget*>("callsListWidget");
        ASSERT_TRUE(calls);
        EXPECT_TRUE(calls->isVisibleTo(&tab));
        // Checks each parent up to the tab itself, so a scroll area at any depth would be found.
        for (QWidget* up = calls->parentWidget(); up && up != &tab; up = up->parentWidget())
            EXPECT_FALSE(qobject_cast<QScrollArea*>(up)) << "the debug section sits in a scrollable body";
        // The menu keeps its four items, none of them chosen.
        for (const char* item : {"Audio", "Video", "Misc", "Updates"})
            EXPECT_TRUE(tab.findChild<QWidget*>(QString("settingsMenu.") + item)) << item;
        EXPECT_FALSE(tab.findChild<QWidget*>("settingsMenu.Debug"));
        grabTo(tab, "settings-debug");
    }
    PreferencesPage::curPage(ctx()) = SettingsPage::audio;
}

TEST_F(SettingsTest, TheSelectorTicksTheCurrentDeviceOrTheFirstAndAChoiceSelectsIt)
{
    // A known id is ticked itself, an id that has gone falls back to the first device, and an
    // empty list gives an empty id.
    EXPECT_EQ(DeviceSelector::tickedId({{"a", "A"}, {"b", "B"}}, "b"), "b");
    EXPECT_EQ(DeviceSelector::tickedId({{"a", "A"}, {"b", "B"}}, "gone"), "a");
    EXPECT_EQ(DeviceSelector::tickedId({}, "gone"), "");
    // Made here and passed by reference. It is declared before the popups so that it is destroyed
    // after them.
    FakeDevices devices;
    DeviceSelector popup(ctx(), devices, Type::audioInput);
    onWhite(popup);
    popup.resize(popup.sizeHint());
    popup.show();
    EXPECT_TRUE(has(popup, "Select a Microphone"));
    EXPECT_TRUE(has(popup, "Select a Speaker"));
    // A white rounded box with the popup's shadow.
    auto* box = dynamic_cast<Tallik::Widgets::RoundBox*>(popup.findChild<QWidget*>("deviceSelectorBox"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->fill(), QColor(Qt::white));
    EXPECT_GT(box->radius(), 0);
    EXPECT_TRUE(box->graphicsEffect());
    grabTo(popup, "device-selector");
    // Entries are named "device." followed by the device's id.
    auto* headset = popup.findChild<QWidget*>("device.fake-mic-2");
    ASSERT_TRUE(headset);
    QTest::mouseClick(headset, Qt::LeftButton);
    ASSERT_EQ(devices.selected.size(), 1u);
    // The microphone popup lists speakers as well, so the recorded type matters as much as the id.
    EXPECT_EQ(devices.selected[0], std::make_pair(Type::audioInput, QString("fake-mic-2")));

    // The microphone popup switches noise reduction; without a call it offers no audio entries.
    auto* noise = popup.findChild<QWidget*>("deviceNoiseReduction");
    ASSERT_TRUE(noise);
    QTest::mouseClick(noise, Qt::LeftButton);
    EXPECT_TRUE(devices.noise);
    // The two audio entries need a call, and this popup was built without one.
    EXPECT_FALSE(has(popup, "Audio settings ..."));
    EXPECT_FALSE(has(popup, "Start audio"));

    // The camera popup turns the virtual background on and off and opens the video settings.
    DeviceSelector camera(ctx(), devices, Type::videoInput);
    camera.resize(camera.sizeHint());
    camera.show();
    auto* vb = camera.findChild<QWidget*>("deviceVirtualBackground");
    ASSERT_TRUE(vb);
    // The effect goes from "none" to "blur", the effect that switching on picks.
    QTest::mouseClick(vb, Qt::LeftButton);
    EXPECT_EQ(devices.effect, "blur");
    ASSERT_TRUE(camera.findChild<QWidget*>("deviceVideoSettings"));
    EXPECT_TRUE(has(camera, "Video settings ..."));
    grabTo(camera, "device-selector-camera");
}

TEST_F(SettingsTest, WithACallTheMicrophonePopupTurnsTheCallsAudioTheOtherWayAndOpensTheAudioSettings)
{
    TKDFake::CallBridge::CallWorld world;
    const struct {
        // The call's state, the entry the popup should offer for it, and the argument the native
        // call should get. A call with audio is offered to leave it, which sends "0"; one without
        // is offered to start, which sends "1".
        uint32_t sessionFlags;
        const char* entry;
        const char* turnedTo;
    } cases[] = {
        {TKD::TkdCallSessionImpl::kAudioOn, "Leave computer audio", "0"},
        {0, "Start audio", "1"},
    };
    // A new number for each round gives each fake call its own identity: 1 with 10, then 2 with
    // 20.
    uint32_t object = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        TKDFake::CallBridge::FakeCall& fc = world.make(object, object * 10, 0);
        ++object;
        // Set before the popup is built, because the popup chooses its entry from the call's
        // state.
        fc.state.sessionFlags = c.sessionFlags;
        auto call = TKD::TkdCallSessionImpl::fromPtr(ctx(), fc.handle());
        ASSERT_TRUE(call);
        FakeDevices devices;
        DeviceSelector popup(ctx(), devices, Type::audioInput, nullptr, call);
        popup.resize(popup.sizeHint());
        popup.show();
        EXPECT_TRUE(has(popup, c.entry));
        EXPECT_TRUE(has(popup, "Audio settings ..."));
        if (c.sessionFlags) grabTo(popup, "device-selector-call");
        auto* audio = popup.findChild<QWidget*>("deviceCallAudio");
        ASSERT_TRUE(audio);
        QTest::mouseClick(audio, Qt::LeftButton);
        // Takes the most recent call. The two rounds expect different arguments, so a click that
        // did nothing in the second round would still show the first round's "0" and fail.
        const auto* turned = TKDFake::Core::instance().last("tkd_csb_turnAudio");
        ASSERT_NE(turned, nullptr);
        EXPECT_EQ(turned->args.back(), c.turnedTo);
        ASSERT_TRUE(popup.findChild<QWidget*>("deviceAudioSettings"));
    }
}

// A plain test without the fixture, since the choice is a function of its arguments and needs no
// window.
TEST(VideoSettingsCamera, TheBoxShowsTheCurrentCameraElseTheFirstElseNothing)
{
    const std::vector<MediaDevices::Device> two{{"c1", "Front"}, {"c2", "Back"}};
    const struct {
        QString current;
        std::vector<MediaDevices::Device> cameras;
        QString shown;
    } cases[] = {
        {"Back", two, "Back"},
        {"", two, "Front"}, // a current camera without a name
        {"", {}, ""},       // no camera
    };
    for (const auto& c : cases) EXPECT_EQ(VideoSettings::shownCamera(c.current, c.cameras), c.shown);
}

// The smaller limit wins and fractions are cut. 650 * 9 / 16 is 365.6, so 365, which holds at
// height 900 because 900 - 268 = 632 is larger. At height 600 the limit is 600 - 268 = 332. At
// height 200 it would be -68, which is raised to 0.
TEST(VideoSettingsSize, ThePreviewIsNeverHigherThanNineSixteenthsOfItsWidthNorTheHeightLess268)
{
    const struct {
        int width, height;
        QSize area;
    } cases[] = {
        {650, 900, {650, 365}}, // 9/16 of the width
        {650, 600, {650, 332}}, // the height less 268
        {450, 200, {450, 0}},   // no room
        {0, 600, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoSettings::previewSize(c.width, c.height), c.area) << c.width << "x" << c.height;
}

TEST_F(SettingsTest, TheCameraPreviewPaintsItsTextureFittedAndCentredAndGoesWithTheSection)
{
    int refreshes = 0;
    tkd_cvv_SlotInfo slot{};
    // The fake refresh answers 1 on its first call and 0 from then on, and the slot is still empty
    // at that time.
    fakeCameraPreview(slot, [&refreshes] { return refreshes++ == 0 ? 1 : 0; });
    {
        VideoSettings video(ctx());
        onWhite(video);
        video.resize(650, 600);
        video.show();
        QCoreApplication::processEvents();
        // 600 - 268 = 332. The area takes its height even while there is no picture to show.
        EXPECT_EQ(video.previewArea()->height(), 332);
        EXPECT_FALSE(video.findChild<QWidget*>("videoPreview"));
        // The slot now names texture 7 with a 640 x 480 picture. The fake returns this variable,
        // so the next refresh tick finds it.
        slot = tkd_cvv_SlotInfo{7, 0, 640, 480, 0};
        clock().advance(VideoSettings::kRefreshMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The preview widget appears with the texture; before that tick the area held none.
        auto* shown = video.findChild<QWidget*>("videoPreview");
        ASSERT_TRUE(shown);
        // 640 x 480 into 650 x 332: 442.67 x 332, centred.
        EXPECT_EQ(shown->geometry(), QRect(103, 0, 442, 332));
        const QImage grab = video.grab().toImage();
        // The scaler's bilinear weights are seven-bit: a flat colour may come out a level or two off.
        const QColor centre(grab.pixel(325, 166));
        EXPECT_LE(std::abs(centre.red() - 200), 2) << centre.name().toStdString();
        EXPECT_LE(std::abs(centre.green() - 30), 2) << centre.name().toStdString();
        EXPECT_LE(std::abs(centre.blue() - 40), 2) << centre.name().toStdString();
        // At x 50 the area is left of the picture, which begins at x 103. A picture stretched over
        // the whole width would be red here.
        EXPECT_NE(QColor(grab.pixel(50, 166)), QColor(200, 30, 40));
        EXPECT_NE(QColor(grab.pixel(104, 1)), QColor(200, 30, 40)); // a rounded corner
        grabTo(video, "settings-video-preview");
        // A change of the media settings names the chosen camera in the same box, over the same video.
        const QPointer<QWidget> video0 = shown;
        // The box and the preview are both held by QPointer, so either one being made again would
        // show.
        const QPointer<Tallik::Widgets::ComboBox> box = Tallik::Widgets::childOf<Tallik::Widgets::ComboBox>(&video, "videoInputDevices");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "Synthetic camera");
        // Taken from the section itself and not from `last`, because the section's effects picker
        // makes a device model of its own, which may be the newer one.
        auto& devices = static_cast<FakeDevices&>(video.devices());
        devices.lists[Type::videoInput].push_back({"usb", "USB camera"});
        // Selecting the new camera fires the change notification, and the box must take the new
        // name without being rebuilt.
        devices.select(Type::videoInput, "usb");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(box) << "the box stays, an open list of it with it";
        EXPECT_EQ(box->text(), "USB camera");
        EXPECT_TRUE(video0) << "the same preview stays";
        // No native preview has been destroyed yet. The section's end, at the close of this block,
        // must do it, as the check after the block shows.
        EXPECT_EQ(TKDFake::Core::instance().last("tkd_vpc_destroy"), nullptr);
    }
    EXPECT_NE(TKDFake::Core::instance().last("tkd_vpc_destroy"), nullptr);
}

// A resize fits the shown preview into its new area in place: the same picture, refitted.
TEST_F(SettingsTest, AResizeRefitsTheCameraPreviewInPlace)
{
    // The slot is filled before the section is built, so the preview is there without a tick of
    // the clock, and refresh can answer 0 throughout.
    tkd_cvv_SlotInfo slot{7, 0, 640, 480, 0};
    fakeCameraPreview(slot, [] { return 0; });
    VideoSettings video(ctx());
    onWhite(video);
    video.resize(650, 600);
    video.show();
    QCoreApplication::processEvents();
    const QPointer<QWidget> shown = video.findChild<QWidget*>("videoPreview");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->geometry(), QRect(103, 0, 442, 332));
    // At height 900 the width sets the limit: the area grows from 332 to 365.
    video.resize(650, 900);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shown) << "the same preview stays";
    EXPECT_EQ(video.findChild<QWidget*>("videoPreview"), shown.data());
    // 640 x 480 into 650 x 365: 486.67 x 365, centred.
    EXPECT_EQ(video.previewArea()->height(), 365);
    EXPECT_EQ(shown->geometry(), QRect(81, 0, 486, 365));
    // The video keeps its exact width of 486.67, which rounds to 487, while the widget's own box
    // is cut to 486. The left edge is (650 - 486.67) / 2 = 81.67, cut to 81.
    EXPECT_EQ(static_cast<Tallik::Conf::VideoArea*>(shown.data())->videoSize().toSize(), QSize(487, 365));
    const QImage grab = video.grab().toImage();
    // The middle of the 650 x 365 area. The red must reach it after the refit, or the picture was
    // not drawn again.
    const QColor centre(grab.pixel(325, 182));
    EXPECT_LE(std::abs(centre.red() - 200), 2) << centre.name().toStdString();
    grabTo(video, "settings-video-preview-resized");
}

TEST_F(SettingsTest, AnEffectPickedBeforeThePluginIsInstalledStartsItsDownloadAndIsAppliedOnceInstalled)
{
    QTemporaryDir plugins;
    // The loader's state as the test steps through the installation. The functions below capture
    // it by reference, so a changed field is seen on the next tick.
    struct Loader {
        int state = 0, progress = 0, starts = 0, cancels = 0;
        bool loading = false;
    } l;
    // Set up before the selector is built, since the selector gets its loader from the context.
    auto& loader = ctx().single<VirtualBackgroundSelector::Loader>();
    loader.state = [&] { return l.state; };
    loader.progress = [&] { return l.progress; };
    loader.isLoading = [&] { return l.loading; };
    // Turns loading on as well, so that the second pick finds a download already running.
    loader.startLoad = [&] {
        ++l.starts;
        l.loading = true;
    };
    loader.cancelLoading = [&] { ++l.cancels; };
    loader.pluginsDir = [&] { return plugins.path(); };

    VirtualBackgroundSelector vb(ctx(), false);
    // The folder lies outside the temporary directory, so pictures left there by another test are
    // cleared first.
    QDir(vb.imageUserDir()).removeRecursively();
    QDir().mkpath(vb.imageUserDir());
    // The three names test the filter: an upper-case ending counts as a picture and a text file
    // does not. The files may stay empty, because they are listed by name.
    for (const char* name : {"a.PNG", "b.txt", "c.jpg"}) {
        QFile f(vb.imageUserDir() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    vb.updateVbImages();
    std::vector<QString> effects;
    // Shortens each entry for the comparison: the add tile becomes "+", an effect path becomes its
    // file name, and "none" and "blur" stay as they are.
    for (const auto& t : vb.backgroundImageList()) effects.push_back(t.onTap == BackgroundImage::Tap::addFile ? "+" : QFileInfo(t.effect).fileName());
    EXPECT_EQ(effects, (std::vector<QString>{"none", "blur", "background0.jpg", "background1.jpg", "background2.jpg",
                                             "background3.jpg", "a.PNG", "c.jpg", "+"}));
    // Entries 2 to 5 are the built-in pictures, whose effects are files in the plug-in's folder;
    // entry 6 is the user's first picture.
    EXPECT_EQ(vb.backgroundImageList()[2].effect, plugins.path() + "/virtual_background/img/background0.jpg");
    EXPECT_EQ(vb.backgroundImageList()[1].title, QString("Blur"));
    EXPECT_FALSE(vb.backgroundImageList()[6].builtIn);

    // The plug-in is absent, so the pick starts the download and is kept for later instead of
    // being applied.
    vb.chooseVb("blur");
    EXPECT_EQ(l.starts, 1);
    vb.chooseVb(vb.backgroundImageList()[3].effect); // while loading: no second start, the last pick counts
    EXPECT_EQ(l.starts, 1);
    l.progress = 40;
    // The selector learns about the progress by polling the loader, so the 40 percent show after a
    // tick.
    clock().advance(VirtualBackgroundSelector::kLoaderMs);
    EXPECT_TRUE(has(vb, "Installing"));
    EXPECT_TRUE(has(vb, "40%"));
    vb.resize(450, 180);
    vb.show();
    grabTo(vb, "settings-virtual-background");
    // Neither of the two picks may have reached the devices while the plug-in is missing.
    EXPECT_TRUE(last->effects.empty());

    QDir().mkpath(plugins.path() + "/virtual_background");
    QFile info(plugins.path() + "/virtual_background/info.json");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // The version file is in place before the loader reports that the plug-in is installed.
    info.write(R"({"version":"1.0.3"})");
    info.close();
    l.loading = false;
    l.state = VirtualBackgroundSelector::kInstalled;
    // This tick notices the end of the installation and applies the pending pick once. The list
    // holds background1.jpg alone: the earlier "blur" was replaced and is not applied first.
    clock().advance(VirtualBackgroundSelector::kLoaderMs);
    EXPECT_EQ(last->effects, std::vector<QString>{vb.backgroundImageList()[3].effect});
    vb.chooseVb("blur"); // installed: at once
    EXPECT_EQ(last->effect, "blur");

    // Deleting the current picture falls back to blur, another keeps the effect.
    last->effect = vb.imageUserDir() + "/a.PNG";
    // c.jpg is not the current effect, so deleting it must leave the effect on a.PNG.
    tileOf(vb, vb.imageUserDir() + "/c.jpg")->removeFile(vb.imageUserDir() + "/c.jpg");
    EXPECT_EQ(last->effect, vb.imageUserDir() + "/a.PNG");
    // a.PNG is the current effect. Its file goes and the effect cannot stay on it, so it becomes
    // blur.
    tileOf(vb, vb.imageUserDir() + "/a.PNG")->removeFile(vb.imageUserDir() + "/a.PNG");
    EXPECT_EQ(last->effect, "blur");
    EXPECT_FALSE(QFile::exists(vb.imageUserDir() + "/a.PNG"));
}

// A deleted picture gives way to blur only when it is the current effect's file, extension and
// all: a picture of the same name in another type, or one named after "none", leaves the effect.
// The installation's progress ticks and a change of the media settings leave the tiles as they are:
// the area's scroll, the tile under a press and the press itself outlast them; only the status
// line says the new percentage, and the lit tile follows the effect in place. A picture added to
// or removed from the folder keeps the other pictures' tiles too.
TEST_F(SettingsTest, TheTilesOutlastTheInstallationsTicksAndTheEffectsChanges)
{
    QTemporaryDir plugins;
    int progress = 10, starts = 0;
    auto& loader = ctx().single<VirtualBackgroundSelector::Loader>();
    loader.state = [] { return 0; };
    loader.progress = [&progress] { return progress; };
    // Loading never ends in this test, so a pick is remembered and does not reach the devices.
    loader.isLoading = [] { return true; };
    loader.startLoad = [&starts] { ++starts; };
    loader.pluginsDir = [&plugins] { return plugins.path(); };
    VirtualBackgroundSelector vb(ctx(), false);
    QDir(vb.imageUserDir()).removeRecursively();
    QDir().mkpath(vb.imageUserDir());
    // Names p00.png to p11.png; the two-digit padding keeps them in number order when sorted by
    // name. With the seven fixed tiles that makes 19, more than the small area can show.
    for (int i = 0; i < 12; ++i) {
        QFile f(vb.imageUserDir() + QString("/p%1.png").arg(i, 2, 10, QChar('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    vb.updateVbImages();
    vb.resize(320, 180);
    vb.show();
    QCoreApplication::processEvents();
    auto* area = vb.findChild<QScrollArea*>("vbTiles");
    ASSERT_NE(area, nullptr);
    // The range has to go beyond 60, or the value set next would be clipped and the later
    // comparisons would mean little.
    ASSERT_GT(area->verticalScrollBar()->maximum(), 60) << "more tiles than the area shows";
    area->verticalScrollBar()->setValue(60);
    // Found by the path of its thumbnail, which is not its effect name "blur".
    const QPointer<VirtualBackgroundTile> blur = tileOf(vb, "assets/img/vb/blur.jpg");
    ASSERT_TRUE(blur);

    // The button stays down over the progress tick and the media change below. A click needs press
    // and release on the same widget, so a rebuilt tile would lose the pick.
    QTest::mousePress(blur, Qt::LeftButton, {}, blur->rect().center());
    progress = 20;
    clock().advance(VirtualBackgroundSelector::kLoaderMs);
    last->select(Type::videoInput, "synthetic"); // the media settings tell of a change
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(blur) << "the tile stays";
    EXPECT_EQ(area->verticalScrollBar()->value(), 60) << "and the area where the user scrolled it";
    EXPECT_TRUE(has(vb, "20%"));
    QTest::mouseRelease(blur, Qt::LeftButton, {}, blur->rect().center());
    // savedEffect is the remembered pick. The fake's own effect would not show it, since the
    // plug-in is still loading.
    EXPECT_EQ(vb.savedEffect(), "blur") << "the press across the ticks picked blur";
    grabTo(vb, "settings-virtual-background-kept-tiles");

    // A picture more, then one fewer: the tiles of the other pictures stay, the new one shows, the
    // area keeps its offset, and a press held across both on a kept tile still picks it.
    const QPointer<VirtualBackgroundTile> none = tileOf(vb, "assets/img/vb/none.png");
    ASSERT_TRUE(none);
    QTest::mousePress(none, Qt::LeftButton, {}, none->rect().center());
    // An empty file is enough to get a tile. By its name it comes after p11.png.
    QFile more(vb.imageUserDir() + "/q.png");
    ASSERT_TRUE(more.open(QIODevice::WriteOnly));
    more.close();
    vb.updateVbImages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(blur) << "the blur tile stays";
    EXPECT_TRUE(tileOf(vb, vb.imageUserDir() + "/q.png")) << "the new picture has its tile";
    EXPECT_EQ(area->verticalScrollBar()->value(), 60);
    // p00.png is the first of the user's pictures, so its removal shifts the ones that follow, and
    // the scroll offset still has to stay at 60.
    ASSERT_TRUE(QFile::remove(vb.imageUserDir() + "/p00.png"));
    vb.updateVbImages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tileOf(vb, vb.imageUserDir() + "/p00.png")) << "the removed picture's tile goes";
    ASSERT_TRUE(none) << "the pressed tile stays";
    EXPECT_EQ(area->verticalScrollBar()->value(), 60);
    // Ends the press that began before either change. It counts as a click because the tile is
    // still the same widget.
    QTest::mouseRelease(none, Qt::LeftButton, {}, none->rect().center());
    EXPECT_EQ(vb.savedEffect(), "none") << "the press across the folder's changes picked none";
    grabTo(vb, "settings-virtual-background-picture-added-kept-tiles");
}

// Each tick of the download says the new percentage in the same status line: a press on "Cancel"
// held across the ticks still cancels.
TEST_F(SettingsTest, CancelHeldAcrossTheDownloadsTicksStillCancels)
{
    int progress = 10, cancels = 0;
    auto& loader = ctx().single<VirtualBackgroundSelector::Loader>();
    // Not installed and loading, the state in which the status line offers Cancel.
    loader.state = [] { return 0; };
    loader.progress = [&progress] { return progress; };
    loader.isLoading = [] { return true; };
    loader.startLoad = [] {};
    loader.cancelLoading = [&cancels] { ++cancels; };
    loader.pluginsDir = [] { return QString("/nonexistent"); };
    VirtualBackgroundSelector vb(ctx(), false);
    vb.resize(450, 180);
    vb.show();
    // After one tick the line must show Cancel and 10 percent.
    clock().advance(VirtualBackgroundSelector::kLoaderMs);
    QCoreApplication::processEvents();
    const QPointer<QWidget> cancel = vb.findChild<QWidget*>("vbCancel");
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(has(vb, "10%"));

    // Press and release use the same point, so the release is a click as long as the widget
    // beneath has not changed.
    const QPoint middle = cancel->rect().center();
    QTest::mousePress(cancel, Qt::LeftButton, {}, middle);
    // Two ticks with different percentages, so the line really has to change its text while the
    // button is held.
    for (int p : {20, 35}) {
        progress = p;
        clock().advance(VirtualBackgroundSelector::kLoaderMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(cancel) << "the same Cancel";
    EXPECT_TRUE(has(vb, "35%"));
    // The old figure must be gone: the line is rewritten, not added to.
    EXPECT_FALSE(has(vb, "10%"));
    QTest::mouseRelease(cancel, Qt::LeftButton, {}, middle);
    EXPECT_EQ(cancels, 1);
    grabTo(vb, "settings-virtual-background-installing");
}

TEST_F(SettingsTest, DeletingAPictureFallsBackToBlurOnlyForTheCurrentEffectsFile)
{
    idleLoader();
    VirtualBackgroundSelector vb(ctx(), false);
    const QString dir = vb.imageUserDir();
    const struct {
        // The effect before, the file deleted, and the effect expected afterwards. beach.png
        // beside beach.jpg shows that the ending counts, and none.png and blur.jpg show that a
        // file's base name is not taken for an effect's name.
        QString current, removed, after;
    } cases[] = {
        {dir + "/beach.jpg", dir + "/beach.jpg", "blur"},
        {dir + "/beach.jpg", dir + "/beach.png", dir + "/beach.jpg"},
        {"none", dir + "/none.png", "none"},
        {"blur", dir + "/blur.jpg", "blur"},
        {dir + "/beach.jpg", dir + "/sea.jpg", dir + "/beach.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed.toStdString() + " with " + c.current.toStdString());
        // Each case starts with an empty folder, then gets the one file it deletes.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        QFile f(c.removed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        vb.updateVbImages();
        // Written straight into the fake, with no notification, so it stands for an effect chosen
        // earlier.
        last->effect = c.current;
        last->effects.clear();
        VirtualBackgroundTile* tile = tileOf(vb, c.removed);
        ASSERT_TRUE(tile);
        EXPECT_FALSE(tile->image().builtIn);
        // Calls the tile's own delete action, which removes the file from disk and decides about
        // the effect.
        tile->removeFile(c.removed);
        EXPECT_FALSE(QFile::exists(c.removed));
        EXPECT_EQ(last->effect, c.after);
    }
}

// A user folder that cannot be listed logs why, and the tiles are the built-in ones, add last.
TEST_F(SettingsTest, AUserFolderThatCannotBeListedLogsTheErrorAndKeepsTheBuiltInTiles)
{
    idleLoader();
    VirtualBackgroundSelector vb(ctx(), false);
    // The folder itself is removed here and not recreated, so that listing it fails.
    QDir(vb.imageUserDir()).removeRecursively();
    vb.updateVbImages();
    ASSERT_FALSE(logs("panic").empty());
    // The line carries both the path and the system's reason, so a reader can tell a missing
    // folder from one without permission.
    EXPECT_EQ(logs("panic").back(), ("Error while opening default vb path " + vb.imageUserDir() +
                                     ": No such file or directory")
                                        .toStdString());
    // None, blur, four built-in pictures and the add tile make seven.
    ASSERT_EQ(vb.backgroundImageList().size(), 7u);
    EXPECT_EQ(vb.backgroundImageList().back().onTap, BackgroundImage::Tap::addFile);
    QDir().mkpath(vb.imageUserDir());
}

// The video section and the effects picker (also the lobby's) hold media settings of their own
// and start no audio test: only the audio section measures the microphone.
TEST_F(SettingsTest, TheVideoSectionAndTheEffectsPickerStartNoAudioTest)
{
    idleLoader();
    // Removes the fake model, so the widgets make the native one, whose create and destroy calls
    // are counted below.
    MediaDevices::factory(ctx()) = nullptr;
    int settings = 0, destroyed = 0, previews = 0;
    // One handle for each of the three models expected. Distinct addresses keep them apart.
    std::vector<int> handles(3);
    TKD_FAKE_ON(tkd_msb_create, [&](void*, const tkd_msb_UxLink*, int32_t) -> void* { return &handles[settings++]; });
    TKD_FAKE_ON(tkd_msb_destroy, [&](void*) { ++destroyed; });
    TKD_FAKE_ON(tkd_apc_create, [&]() -> void* {
        ++previews;
        return nullptr;
    });
    {
        // The block ends the widgets' lives before the destroy count is read.
        VirtualBackgroundSelector vb(ctx(), true);
        VideoSettings video(ctx());
        EXPECT_EQ(settings, 3) << "the lone picker's, the video section's and its picker's";
    }
    EXPECT_EQ(destroyed, 3) << "each destroyed with its owner";
    // tkd_apc_create starts the microphone test, so a count of 0 shows that neither widget opened
    // it.
    EXPECT_EQ(previews, 0) << "no audio test";
}

// A picture added to the virtual backgrounds that cannot be written (a file size limit stands in
// for a full disk) leaves no tile and tells the person which picture could not be saved and why.
TEST_F(SettingsTest, AnAddedPictureThatCannotBeWrittenIsTold)
{
    idleLoader();
    VirtualBackgroundSelector vb(ctx(), false);
    QDir(vb.imageUserDir()).removeRecursively();
    QDir().mkpath(vb.imageUserDir());
    QTemporaryDir chosen;
    // The same 64 KiB picture with and without a limit of 4096 bytes, which it exceeds sixteen
    // times over. The case that succeeds comes first: the warning text is collected from all
    // widgets, so a dialog left by the failing case would be found again.
    const struct {
        const char* name;
        rlim_t limit; // RLIM_INFINITY: none
        bool saved;
    } cases[] = {{"kept.png", RLIM_INFINITY, true}, {"full.png", 4096, false}};
    // Collects the text of the warnings and strips all white space. The label wraps a long path at
    // any place, so the comparison has to ignore where the lines break.
    auto warning = [] {
        QString shown;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = dynamic_cast<Tallik::Widgets::LinesLabel*>(w); l && l->objectName() == "warningMessage")
                shown += l->shownLines().join("");
        return shown.remove(QRegularExpression("\\s"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = chosen.filePath(c.name);
        {
            // The inner block closes the file, which writes its buffer out before the picture is
            // copied.
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(64 * 1024, 'p'));
        }
        // Replaces the file dialog with one that answers at once, so addFile has finished when it
        // returns.
        vb.filesPicker = [&](std::function<void(QStringList)> done) { done({source}); };
        {
            // The block takes in addFile alone. The source was written before it, since 64 KiB
            // would not fit under the limit either.
            TestSupport::FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.ok());
            vb.addFile();
        }
        const QString target = vb.imageUserDir() + "/" + c.name;
        // QFileInfo reports size 0 for a file that does not exist, so a missing copy and a cut-off
        // copy both count as not saved.
        EXPECT_EQ(QFileInfo(target).size() == 64 * 1024, c.saved);
        const QString told = QString("Tallik could not save the picture (%1):").arg(target);
        // The expected text loses its spaces too, to match the stripped warning. The contains test
        // must be false for the picture that was saved.
        EXPECT_EQ(warning().contains(QString(told).remove(' ')), !c.saved) << warning().toStdString();
    }
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "warningDialog") grabTo(*w, "settings-virtual-background-not-saved");
}

TEST_F(SettingsTest, TheTilesWrapAtTheWidthOfTheirArea)
{
    idleLoader();
    VirtualBackgroundSelector vb(ctx(), false);
    QDir(vb.imageUserDir()).removeRecursively();
    QDir().mkpath(vb.imageUserDir());
    vb.updateVbImages();
    ASSERT_EQ(vb.backgroundImageList().size(), 7u); // none, blur, four pictures, add
    bool labelled = false;
    for (auto* l : vb.findChildren<QLabel*>()) labelled = labelled || l->text() == "VirtualBackground:";
    EXPECT_TRUE(labelled);
    vb.show();
    // Three widths that give different numbers of columns.
    for (int width : {450, 330, 220}) {
        vb.resize(width, 180);
        QCoreApplication::processEvents();
        auto* area = vb.findChild<QScrollArea*>("vbTiles");
        ASSERT_TRUE(area);
        // The viewport's width is used because a vertical scroll bar takes its room from the area.
        const int inside = area->viewport()->width();
        std::map<int, int> rows;    // top → tiles
        std::map<int, int> bottoms; // top → bottom
        for (auto* t : area->widget()->findChildren<QWidget*>()) {
            // Labels and other parts inside a tile are children as well and would spoil the count
            // of tiles per row.
            if (t->objectName() != "vbTile" && t->objectName() != "vbAddTile") continue;
            EXPECT_LE(t->geometry().right(), inside) << width;
            ++rows[t->y()];
            bottoms[t->y()] = t->geometry().bottom();
        }
        // The area is 130 high; further rows scroll.
        EXPECT_EQ(area->height(), VirtualBackgroundSelector::kAreaHeight) << width;
        // The first row must fit wholly into the visible part, so that no tile is cut off before
        // scrolling.
        EXPECT_LT(bottoms.begin()->second, area->viewport()->height()) << width;
        // n tiles need 96 * n + 10 * (n - 1) pixels, which gives n = (inside + 10) / 106, cut
        // down. An inside width of 440 makes 450 / 106 = 4 columns.
        const int columns = (inside + 10) / (96 + 10); // tiles 96 wide, 10 apart
        ASSERT_FALSE(rows.empty());
        // Seven tiles always fill the top row at these widths, so its count equals the number of
        // columns.
        EXPECT_EQ(rows.begin()->second, columns) << width;
        // Division rounded up: with 4 columns, (7 + 3) / 4 = 2 rows, the second holding three
        // tiles.
        EXPECT_EQ(int(rows.size()), (7 + columns - 1) / columns) << width;
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << width;
        if (width == 450) grabTo(vb, "settings-virtual-background-tiles");
    }
}

// With the plug-in installed, a pick lights its tile at once and no other; the titles of None and
// Blur stand on a dark band.
TEST_F(SettingsTest, APickLightsItsTileAloneAndTheTitlesStandOnADarkBand)
{
    QTemporaryDir plugins;
    QDir().mkpath(plugins.path() + "/virtual_background");
    QFile info(plugins.path() + "/virtual_background/info.json");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // With this file present and the state below set to installed, a pick goes to the devices at
    // once and no download starts.
    info.write(R"({"version":"1.0.3"})");
    info.close();
    auto& loader = ctx().single<VirtualBackgroundSelector::Loader>();
    loader.state = [] { return VirtualBackgroundSelector::kInstalled; };
    loader.progress = [] { return 0; };
    loader.isLoading = [] { return false; };
    loader.startLoad = [] {};
    loader.pluginsDir = [&] { return plugins.path(); };
    VirtualBackgroundSelector vb(ctx(), false);
    QDir(vb.imageUserDir()).removeRecursively();
    QDir().mkpath(vb.imageUserDir());
    vb.updateVbImages();
    vb.resize(450, 200);
    vb.show();
    QCoreApplication::processEvents();
    // Lets pending updates run and then removes deleted widgets, so the searches below see each
    // tile once.
    auto settled = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Collects the file names of the visible tiles marked as current. A list instead of a single
    // name also reveals a second lit tile.
    auto lit = [&] {
        settled();
        QStringList out;
        for (auto* t : vb.findChildren<QWidget*>())
            if (t->isVisibleTo(&vb) && t->property("current").toBool())
                out << QFileInfo(t->property("effect").toString()).fileName();
        return out;
    };
    // The fake model starts with the effect "none", so its tile is lit before any pick.
    EXPECT_EQ(lit(), QStringList{"none"});
    // Hides the fixture's function of the same name. This one finds a tile by its effect, as None
    // and Blur are known by that and not by a picture path.
    auto tileOf = [&](const QString& effect) -> QWidget* {
        settled();
        for (auto* t : vb.findChildren<QWidget*>("vbTile"))
            if (t->isVisibleTo(&vb) && t->property("effect").toString() == effect) return t;
        return nullptr;
    };
    // A fixed effect, a picture and back to none. The file name of "blur" is "blur" itself, so one
    // comparison serves all three.
    for (const QString& pick : {QString("blur"), vb.backgroundImageList()[3].effect, QString("none")}) {
        QWidget* tile = tileOf(pick);
        ASSERT_TRUE(tile) << pick.toStdString();
        QTest::mouseClick(tile, Qt::LeftButton);
        EXPECT_EQ(last->effect, pick);
        // Exactly one name is expected, so the tile lit before must have gone dark.
        EXPECT_EQ(lit(), QStringList{QFileInfo(pick).fileName()});
    }

    for (const char* effect : {"none", "blur"}) {
        SCOPED_TRACE(effect);
        const QImage grab = tileOf(effect)->grab().toImage();
        // The foot of the thumbnail, where the title is: dark enough for the white text.
        double sum = 0;
        int n = 0;
        // Averages the grey of a strip from 20 to 7 pixels above the bottom edge, leaving out 10
        // pixels on each side. The white letters are part of the average, which still has to stay
        // below 140 of 255.
        for (int x = 10; x < grab.width() - 10; ++x)
            for (int y = grab.height() - 20; y < grab.height() - 6; ++y, ++n) sum += qGray(grab.pixel(x, y));
        EXPECT_LT(sum / n, 140.0);
    }

    // A tile that kept an under-mouse flag from a rebuild under the resting pointer is not lit
    // while the pointer is elsewhere.
    QWidget* stale = tileOf(vb.backgroundImageList()[2].effect);
    ASSERT_TRUE(stale);
    // Puts the pointer 200 pixels beyond the window's lower right corner, so it is over no tile.
    QCursor::setPos(vb.mapToGlobal(QPoint(vb.width() + 200, vb.height() + 200)));
    // Sets by hand the flag Qt keeps for "the pointer is over this widget". Drawing must not rely
    // on it, because here it contradicts the pointer's real place.
    stale->setAttribute(Qt::WA_UnderMouse, true);
    const QImage border = stale->grab().toImage();
    // One pixel below the top edge, in the middle, lies the border. This tile is not the current
    // one either, so nothing may colour it with the accent.
    EXPECT_NE(border.pixel(border.width() / 2, 1), Tallik::Widgets::KitColors::accent);
    grabTo(vb, "settings-virtual-background-picked");
}

TEST_F(SettingsTest, AFailedInstallationOffersRetry)
{
    int starts = 0;
    auto& loader = ctx().single<VirtualBackgroundSelector::Loader>();
    // The state stays failed for the whole test, so the status line offers Retry.
    loader.state = [] { return VirtualBackgroundSelector::kFailed; };
    loader.progress = [] { return 0; };
    loader.isLoading = [] { return false; };
    loader.startLoad = [&] { ++starts; };
    loader.pluginsDir = [] { return QString("/nonexistent"); };
    // Without a key to check the package the line says why; with one it gives no reason.
    bool keyMissing = true;
    // Reads the variable at each call, so the test can switch the answer for the second selector.
    loader.keyMissing = [&] { return keyMissing; };
    {
        // The block ends this selector before the answer changes.
        VirtualBackgroundSelector shown(ctx(), false);
        auto* reason = shown.findChild<QLabel*>("vbFailReason");
        ASSERT_TRUE(reason);
        EXPECT_EQ(reason->text(), "This build has no key to check the plug-in's signature, so it installs no plug-in.");
        shown.resize(450, 220);
        shown.show();
        grabTo(shown, "settings-virtual-background-no-key");
    }
    // Changed before the second selector is built, which must show the failure without the reason
    // line.
    keyMissing = false;
    VirtualBackgroundSelector vb(ctx(), false);
    EXPECT_TRUE(has(vb, "Installation failed"));
    EXPECT_FALSE(vb.findChild<QLabel*>("vbFailReason"));
    auto* retry = vb.findChild<QWidget*>("vbRetry");
    ASSERT_TRUE(retry);
    vb.show();
    QCoreApplication::processEvents();
    QTest::mouseClick(retry, Qt::LeftButton);
    // Retry asks the loader to start once more, exactly once for a click.
    EXPECT_EQ(starts, 1);
    // Endings are compared without regard to case, and a gif is not accepted as a picture.
    EXPECT_TRUE(VirtualBackgroundSelector::isImage("x.JPEG"));
    EXPECT_FALSE(VirtualBackgroundSelector::isImage("x.gif"));
}

TEST_F(SettingsTest, TheAutomaticLevelBoxShowsEachNewValueInPlace)
{
    AudioSettings audio(ctx());
    audio.resize(560, 620);
    audio.show();
    QCoreApplication::processEvents();
    auto* autoLevel = audio.findChild<QWidget*>("audioAutoLevel");
    ASSERT_TRUE(autoLevel);
    // Held by QPointer, as the click must change this box and not bring a new one.
    QPointer<Tallik::Widgets::CheckBox> box = firstOf<Tallik::Widgets::CheckBox>(*autoLevel);
    ASSERT_TRUE(box);
    // The fake starts with the automatic level on, so the click below turns it off.
    ASSERT_TRUE(box->value());
    QTest::mouseClick(box, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(last->autoAdjust);
    ASSERT_TRUE(box) << "the box the pointer is over stays";
    EXPECT_FALSE(box->value());
    // The model's own change reaches the same box.
    last->autoAdjust = true;
    // Setting the field alone goes unnoticed; the notification makes the section read it.
    last->onChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->value());
    // A second on the test clock is enough for the mark's animation to end, so the mark stands at
    // full size.
    clock().advance(1000);
    EXPECT_DOUBLE_EQ(box->markScale(), 1.0);
    grabTo(audio, "settings-audio-auto-level");
}

TEST_F(SettingsTest, ABuildOfThePageKeepsTheShownSectionRunningUntilAnotherIsChosen)
{
    PreferencesPage::curPage(ctx()) = SettingsPage::audio;
    SettingsWidget tab(ctx());
    UiFixture::onWhite(tab);
    tab.resize(1000, 640);
    tab.show();
    QCoreApplication::processEvents();
    // The section is followed by QPointer through two taps: it must outlive the first and be gone
    // after the second.
    QPointer<QWidget> audio = tab.findChild<QWidget*>("audioSettings");
    ASSERT_TRUE(audio);
    auto& fake = TKDFake::Core::instance();
    // The native audio previews made so far. A section built again would be free to make another,
    // so the count must not grow.
    const size_t previews = fake.count("tkd_apc_create");
    // The chosen item again rebuilds the page; the section, its preview and its meters go on.
    QTest::mouseClick(tab.findChild<QWidget*>("settingsMenu.Audio"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(audio) << "the audio section was made again";
    // Being alive is not enough: the kept section has to be shown in the page as well.
    EXPECT_TRUE(audio->isVisibleTo(&tab));
    EXPECT_EQ(fake.count("tkd_apc_create"), previews);
    grabTo(tab, "settings-audio-again");
    // Another section replaces it.
    QTest::mouseClick(tab.findChild<QWidget*>("settingsMenu.Misc"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once another section is chosen, the audio section is deleted and not just hidden, so its
    // meters do not go on unseen.
    EXPECT_FALSE(audio);
    PreferencesPage::curPage(ctx()) = SettingsPage::audio;
}
