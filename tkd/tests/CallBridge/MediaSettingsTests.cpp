/*
 * Tests the media settings model and the audio preview against faked tkd_msb_ and tkd_apc_
 * functions. Each model registers a link whose index leads native callbacks back to it, and the
 * fixture keeps a copy of every link so that tests can fire those callbacks themselves. Queries go
 * through to the native side while a model is alive; after destroy() they answer with empty or
 * zero values. Destroying one model can change another's index, which the callback and clean-up
 * tests rely on.
 */
#include "Channel/Value.h"
#include "CallBridgeFixture.h"
#include "TKD/TkdAudioPreview.h"
#include "TKD/TkdMediaSettings.h"

#include <map>

using TKD::TkdMediaDeviceInfo;
using TKD::TkdMediaDeviceType;
using TKD::TkdMediaSettings;

class MediaSettings : public CallBridgeFixture {
protected:
    void SetUp() override
    {
        CallBridgeFixture::SetUp();
        // The native side keeps the link's index as the bridge's reference id.
        TKD_FAKE_ON(tkd_msb_create, [this](void*, const tkd_msb_UxLink* l, int32_t) -> void* {
            TKDFake::Other& o = fake().make<TKDFake::Other>();
            o.refId = int32_t(l->index);
            // Copies the link as it was at creation, so the index in this copy doesn't follow a
            // later move of the model.
            links[o.handle()] = *l;
            return o.handle();
        });
        // Two matches the size of ids and names, which keeps the index passed to the handler below
        // in range.
        TKD_FAKE_ON(tkd_msb_audioOutDevicesCount, [](void*) { return 2u; });
        TKD_FAKE_ON(tkd_msb_audioOutDevice, [this](void*, uint32_t i) {
            return tkd_msb_DeviceInfo{view(ids[i]), view(names[i])};
        });
    }
    // Only points into the string, so whatever is passed must stay alive and unchanged while the
    // view is read.
    static tkd_EString view(const std::string& s) { return {s.data(), int32_t(s.size()), 0}; }
    std::map<void*, tkd_msb_UxLink> links;
    std::string ids[2] = {"out-1", "out-2"};
    std::string names[2] = {"Speakers", "Headset"};
};

TEST_F(MediaSettings, CreateAlwaysPassesZeroAsTheFlag)
{
    auto settings = TkdMediaSettings::create(*ctx);
    const std::vector<std::string>& args = fake().last("tkd_msb_create")->args;
    // A fatal check, since the lines below index into the arguments. The one between queue and
    // flag is not compared.
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], named(ctx->channel.queue()));
    EXPECT_EQ(args[2], "0");
    EXPECT_EQ(links[settings->handle()].index, 0);
}

TEST_F(MediaSettings, DevicesAreReadUpToTheCountAndADestroyedModelHasNone)
{
    auto settings = TkdMediaSettings::create(*ctx);
    EXPECT_EQ(settings->devicesList(TkdMediaDeviceType::audioOutput),
              (std::vector<TkdMediaDeviceInfo>{{"out-1", "Speakers"}, {"out-2", "Headset"}}));
    // No input device count is faked here, and the list is expected to come out empty.
    EXPECT_TRUE(settings->devicesList(TkdMediaDeviceType::audioInput).empty());
    settings->selectDevice(TkdMediaDeviceType::videoInput, "cam-2");
    EXPECT_EQ(fake().last("tkd_msb_selectVideoInDevice")->args[1], "\"cam-2\"");
    // Saved before destroy(), after which handle() no longer gives the bridge to compare with.
    auto* handle = settings->handle();
    settings->destroy();
    EXPECT_EQ(fake().last("tkd_msb_destroy")->args, (std::vector<std::string>{named(handle)}));
    const size_t before = fake().calls().size();
    EXPECT_TRUE(settings->devicesList(TkdMediaDeviceType::audioOutput).empty());
    EXPECT_EQ(settings->currentDevice(TkdMediaDeviceType::audioInput), TkdMediaDeviceInfo{});
    // The unchanged count shows that a destroyed model answers by itself and doesn't pass a dead
    // handle to the native side.
    EXPECT_EQ(fake().calls().size(), before);
}

TEST_F(MediaSettings, StateChangesReachTheModelOfTheIndex)
{
    struct Counter : TKD::TkdMediaSettingsListenerMixin {
        int n = 0;
        void onMSStateChanged() override { ++n; }
    } first, second;
    auto a = TkdMediaSettings::create(*ctx);
    auto b = TkdMediaSettings::create(*ctx);
    a->addListener(&first);
    b->addListener(&second);
    links[b->handle()].onStateChanged(int32_t(links[b->handle()].index));
    EXPECT_EQ(first.n, 0);
    EXPECT_EQ(second.n, 1);
    a->destroy(); // b moves to index 0
    // The stored link still says 1, so the new index 0 is passed by hand. It must reach second,
    // whose count goes from 1 to 2.
    links[b->handle()].onStateChanged(0);
    EXPECT_EQ(second.n, 2);
    // Index 1 was valid until a was destroyed. With one model left it is out of range and must end
    // in a panic line.
    links[b->handle()].onStateChanged(1);
    EXPECT_EQ(panics(), (std::vector<std::string>{"Bad ref id 1 (have 1 of MediaSettings"}));
}

TEST_F(MediaSettings, DestroyAllInstancesGivesEveryBridgeBack)
{
    auto a = TkdMediaSettings::create(*ctx);
    auto b = TkdMediaSettings::create(*ctx);
    auto c = TkdMediaSettings::create(*ctx);
    TkdMediaSettings::destroyAllInstances(*ctx);
    // Three models and three native destroys: none is skipped or given back twice although the
    // list shrinks meanwhile.
    EXPECT_EQ(fake().count("tkd_msb_destroy"), 3u);
    for (const auto& s : {a, b, c}) EXPECT_EQ(s->handle(), nullptr);
}

TEST_F(MediaSettings, ClosingTheWindowGivesEveryBridgeBackBetweenTheLinkResetAndTheWindow)
{
    auto a = TkdMediaSettings::create(*ctx);
    auto b = TkdMediaSettings::create(*ctx);
    ctx->channel.onMethod("onCloseWindow", Channel::Value());
    std::vector<std::string> order;
    // Keeps just the three names of interest in log order, so other calls made while closing can't
    // disturb the comparison.
    for (const TKDFake::Call& c : fake().calls())
        if (c.name == "tkd_wnd_resetLink" || c.name == "tkd_msb_destroy" || c.name == "tkd_destroyWindown")
            order.push_back(c.name);
    EXPECT_EQ(order, (std::vector<std::string>{"tkd_wnd_resetLink", "tkd_msb_destroy", "tkd_msb_destroy",
                                               "tkd_destroyWindown"}));
    for (const auto& s : {a, b}) EXPECT_EQ(s->handle(), nullptr);
}

TEST_F(MediaSettings, TheVirtualBackgroundTurnsBackOnWithTheLastEffectSeenOn)
{
    std::string effect = "none";
    // Captures effect by reference, so assigning to it below changes what the native side reports
    // from then on.
    TKD_FAKE_ON(tkd_msb_currentVirtualBackgroundEffect, [&](void*) { return view(effect); });
    auto settings = TkdMediaSettings::create(*ctx);
    auto selected = [] { return fake().last("tkd_msb_selectVirtualBackgroundEffect")->args[1]; };
    EXPECT_FALSE(settings->isVirtualBackgroundOn());
    settings->turnVirtualBackground(true);
    // No effect has been seen on yet, so turning on falls back to "blur".
    EXPECT_EQ(selected(), "\"blur\"");
    // From here "office" is on and seen by the model. Turning off selects "none", and the next
    // turn-on must bring back "office" rather than "blur".
    effect = "office";
    EXPECT_TRUE(settings->isVirtualBackgroundOn());
    settings->turnVirtualBackground(false);
    EXPECT_EQ(selected(), "\"none\"");
    effect = "none";
    EXPECT_FALSE(settings->isVirtualBackgroundOn());
    settings->turnVirtualBackground(true);
    EXPECT_EQ(selected(), "\"office\"");
    settings->destroy();
    EXPECT_FALSE(settings->isVirtualBackgroundOn());
    EXPECT_FALSE(settings->noiseReduction());
}

TEST_F(MediaSettings, AudioPreviewLevelsAreFractionsOf255)
{
    uint32_t level = 255;
    TKD_FAKE_ON(tkd_apc_create, []() -> void* { return fake().make<TKDFake::Other>().handle(); });
    TKD_FAKE_ON(tkd_apc_speakerLevel, [&](void*) { return level; });
    TKD::TkdAudioPreview preview(*ctx);
    // 255 / 255 gives 1.0 and 0 / 255 gives 0.0, the two ends of the range.
    EXPECT_DOUBLE_EQ(preview.speakerLevel(), 1.0);
    level = 0;
    EXPECT_DOUBLE_EQ(preview.speakerLevel(), 0.0);
    preview.destroy();
    // Raised again so that the 0.0 below can only come from the destroyed state and not from a
    // native level of 0.
    level = 255;
    EXPECT_DOUBLE_EQ(preview.speakerLevel(), 0.0);
    EXPECT_EQ(fake().count("tkd_apc_destroy"), 1u);
}

TEST_F(MediaSettings, EachDeviceKindHasItsOwnNamedOperations)
{
    // These local arrays hide the fixture's members of the same names, but the output device count
    // of 2 from SetUp still applies. The counts 1, 2 and 3 differ, so an operation wired to the
    // wrong kind would show.
    std::string ids[3] = {"mic-1", "out-1", "cam-1"};
    std::string names[3] = {"Microphone", "Speakers", "Camera"};
    TKD_FAKE_ON(tkd_msb_audioInDevicesCount, [](void*) { return 1u; });
    TKD_FAKE_ON(tkd_msb_videoInDevicesCount, [](void*) { return 3u; });
    TKD_FAKE_ON(tkd_msb_currentAudioInDeviceId, [&](void*) { return view(ids[0]); });
    TKD_FAKE_ON(tkd_msb_currentAudioInDeviceName, [&](void*) { return view(names[0]); });
    TKD_FAKE_ON(tkd_msb_currentAudioOutDeviceId, [&](void*) { return view(ids[1]); });
    TKD_FAKE_ON(tkd_msb_currentAudioOutDeviceName, [&](void*) { return view(names[1]); });
    TKD_FAKE_ON(tkd_msb_currentVideoInDeviceId, [&](void*) { return view(ids[2]); });
    TKD_FAKE_ON(tkd_msb_currentVideoInDeviceName, [&](void*) { return view(names[2]); });
    auto settings = TkdMediaSettings::create(*ctx);
    EXPECT_EQ(settings->audioInDevicesCount(), 1u);
    EXPECT_EQ(settings->audioOutDevicesCount(), 2u);
    EXPECT_EQ(settings->videoInDevicesCount(), 3u);
    EXPECT_EQ(settings->currentAudioInDevice(), (TkdMediaDeviceInfo{"mic-1", "Microphone"}));
    EXPECT_EQ(settings->currentAudioOutDevice(), (TkdMediaDeviceInfo{"out-1", "Speakers"}));
    EXPECT_EQ(settings->currentVideoInDevice(), (TkdMediaDeviceInfo{"cam-1", "Camera"}));
    // Pairs each member function with the native call it must end in, so one loop covers all three
    // kinds.
    const struct {
        void (TkdMediaSettings::*select)(const QString&);
        const char* native;
    } selects[] = {{&TkdMediaSettings::selectAudioInDevice, "tkd_msb_selectAudioInDevice"},
                   {&TkdMediaSettings::selectAudioOutDevice, "tkd_msb_selectAudioOutDevice"},
                   {&TkdMediaSettings::selectVideoInDevice, "tkd_msb_selectVideoInDevice"}};
    for (const auto& s : selects) {
        ((*settings).*s.select)("dev-9");
        // Fatal because the next line dereferences the result; it would be null if the native
        // function was not called.
        ASSERT_NE(fake().last(s.native), nullptr) << s.native;
        EXPECT_EQ(fake().last(s.native)->args[1], "\"dev-9\"") << s.native;
    }
    settings->destroy();
    EXPECT_EQ(settings->audioInDevicesCount(), 0u);
    // After destroy() the current device is the dummy, whose id and name are both empty.
    EXPECT_EQ(settings->currentVideoInDevice(), TkdMediaDeviceInfo::dummy());
    EXPECT_EQ(TkdMediaDeviceInfo::dummy(), (TkdMediaDeviceInfo{"", ""}));
}
