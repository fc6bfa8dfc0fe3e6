// The virtual background over the test plug-in (it paints the luma plane one value per effect):
// no unprocessed frame before the first processed one, effects handed to the plug-in by configure
// on its caller's thread, and the refusals: a plug-in missing an export, bytes that are not the verified ones, a
// folder others may write, nothing verified yet.
#include "FakeFrames.h"
#include "Log/Levels.h"
#include "PluginFixture.h"
#include "TKE/Conf/VirtualBackground.h"
#include "TKE/Conf/VirtualBackgroundImpl.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <type_traits>

using TKE::Conf::VirtualBackground;
using namespace VideoTest;

namespace {

Media::Video::VideoFrame camera(uint8_t seed)
{
    Media::Video::VideoFrame f;
    f.buffer = pattern(64, 48, seed);
    return f;
}

bool lumaIs(const Media::Video::VideoFrame& f, uint8_t value)
{
    if (!f.buffer) return false;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
            if (f.buffer->dataY()[y * f.buffer->strideY() + x] != value) return false;
    return true;
}

// Feeds camera frames until one comes back processed.
Media::Video::VideoFrame nextProcessed(VirtualBackground& vb)
{
    Media::Video::VideoFrame out;
    eventually([&] {
        out = camera(1);
        return vb.process(out);
    });
    return out;
}

class VirtualBackgroundPlugin : public ::testing::Test {
protected:
    TestSupport::LogCapture log;
    InstalledPlugin plugin;
};

TEST(VirtualBackgroundClass, CreateMakesTheImplementationOfAnAbstractBase)
{
    static_assert(std::is_abstract_v<VirtualBackground>, "the frame operation and the worker are the implementation's");
    auto vb = VirtualBackground::create();
    EXPECT_NE(dynamic_cast<TKE::Conf::VirtualBackgroundImpl*>(vb.get()), nullptr);
}

TEST(EffectKind, NamesToKinds)
{
    const struct {
        const char* name;
        int32_t kind;
    } cases[] = {{"", 1}, {"none", 1}, {"blur", 2}, {"Blur", 3}, {"NONE", 3}, {"/img/beach.jpg", 3}};
    for (const auto& c : cases) EXPECT_EQ(VirtualBackground::effectKind(c.name), c.kind) << c.name;
}

TEST_F(VirtualBackgroundPlugin, FramesLeaveOnlyProcessedAndFollowTheEffect)
{
    plugin.install(TK_VB_TEST_PLUGIN);
    auto vb = VirtualBackground::create();
    ASSERT_TRUE(vb->init());
    EXPECT_TRUE(log.has(Log::DBG, "TKE:: virtual background plugin inited"));
    Media::Video::VideoFrame first = camera(1);
    auto original = first.buffer;
    // The worker may finish this very frame before process looks at its output; what leaves is
    // then the plug-in's copy, never the camera's own picture.
    if (vb->process(first))
        EXPECT_NE(first.buffer, original) << "only a processed copy is sent";
    else
        EXPECT_EQ(first.buffer, original) << "nothing processed yet: the caller's frame is left as it was";

    vb->configure(VirtualBackground::Blur, "");
    Media::Video::VideoFrame blurred = nextProcessed(*vb);
    // Frames the worker took before configure returned may still carry the old effect; once blur
    // shows, it stays.
    ASSERT_TRUE(eventually([&] {
        blurred = nextProcessed(*vb);
        return lumaIs(blurred, 100);
    }));
    EXPECT_EQ(blurred.buffer->dataU()[0], 0) << "the effect came from configure's thread, not the worker";
    EXPECT_TRUE(lumaIs(nextProcessed(*vb), 100));
    EXPECT_NE(original->dataY()[0], 100) << "the camera's own picture is not painted";

    vb->configure(VirtualBackground::Image, "/img/beach.jpg");
    ASSERT_TRUE(eventually([&] { return lumaIs(nextProcessed(*vb), 200); }));
    vb->destroy();
    EXPECT_TRUE(log.has(Log::INF, "FINISHED"));
}

TEST_F(VirtualBackgroundPlugin, APluginWithoutAnExportFailsInitWithItsLogLine)
{
    plugin.install(TK_VB_TEST_PLUGIN_PARTIAL);
    auto vb = VirtualBackground::create();
    EXPECT_FALSE(vb->init());
    EXPECT_EQ(log.count(Log::FLT, "TKE:: fail init virtual background API init 0x"), 1u);
    EXPECT_EQ(log.count(Log::FLT, "setEffect (nil)"), 1u);
    Media::Video::VideoFrame f = camera(1);
    EXPECT_FALSE(vb->process(f)) << "never an unprocessed frame";
    vb->destroy(); // no worker was started: nothing to join
    EXPECT_TRUE(log.has(Log::INF, "TKE::VirtualBackground::destroy["));
}

TEST_F(VirtualBackgroundPlugin, APluginThatGivesNoInstanceFailsInitAndStartsNoWorker)
{
    plugin.install(TK_VB_TEST_PLUGIN);
    TKE::Conf::VBPlugin::Verified v;
    ASSERT_TRUE(TKE::Conf::VBPlugin::get(v));
    v.model.clear();
    TKE::Conf::VBPlugin::record(v);
    auto vb = VirtualBackground::create();
    EXPECT_FALSE(vb->init());
    EXPECT_TRUE(log.has(Log::FLT, "TKE:: virtual background plugin init gave no instance"));
    EXPECT_FALSE(log.has(Log::INF, "Starting"));
    vb->destroy(); // joins nothing
    Media::Video::VideoFrame f = camera(1);
    EXPECT_FALSE(vb->process(f));
}

TEST_F(VirtualBackgroundPlugin, ReleasedWithoutDestroyItStillEndsItsWorkerAndInstance)
{
    plugin.install(TK_VB_TEST_PLUGIN);
    auto vb = VirtualBackground::create();
    ASSERT_TRUE(vb->init());
    vb = nullptr;
    EXPECT_TRUE(log.has(Log::INF, "FINISHED"));
    EXPECT_TRUE(log.has(Log::INF, "TKE::VirtualBackground::destroy["));
}

TEST_F(VirtualBackgroundPlugin, BytesThatAreNotTheVerifiedOnesAreRefused)
{
    plugin.install(TK_VB_TEST_PLUGIN, std::string(64, '0'));
    auto vb = VirtualBackground::create();
    EXPECT_FALSE(vb->init());
    EXPECT_EQ(log.count(Log::FLT, "its bytes are not the verified ones"), 1u);
    vb->destroy();
    EXPECT_TRUE(log.has(Log::PNC, "lib handle is null"));
}

TEST_F(VirtualBackgroundPlugin, AFolderOthersMayWriteIsRefused)
{
    plugin.install(TK_VB_TEST_PLUGIN);
    std::filesystem::permissions(std::filesystem::path(plugin.library).parent_path(), std::filesystem::perms(0777));
    auto vb = VirtualBackground::create();
    EXPECT_FALSE(vb->init());
    EXPECT_EQ(log.count(Log::FLT, "its folder is missing or writable by others"), 1u);
}

TEST_F(VirtualBackgroundPlugin, NothingVerifiedLoadsNothing)
{
    TKE::Conf::VBPlugin::clear();
    auto vb = VirtualBackground::create();
    EXPECT_FALSE(vb->init());
    EXPECT_EQ(log.countContaining("Lib name is"), 0u);
    EXPECT_EQ(log.countContaining("TKE:: loading virtual backgroud plugin"), 0u);
    EXPECT_EQ(log.countContaining("TKE::Conf::VirtualBackground["), 1u) << "the constructor's line alone";
}

} // namespace
