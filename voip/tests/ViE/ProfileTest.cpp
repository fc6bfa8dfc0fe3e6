/*
 * Checks how a resolution, a layer and the p2p flag become a profile with type, size and bitrate
 * range, how environment variables override the bitrates, and how the render frame registry tracks
 * its frames. Profiles are checked through a table of expected rows and one helper. The variables
 * are read whenever a profile is built, so an override lasts exactly as long as its scope and the
 * blocks do not affect each other.
 */
#include "ViE/Profile.h"
#include "ViE/RenderFrameRegistry.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace qv::ViE;
using TestSupport::ScopedEnv;

namespace {

// The first four fields are the request, the rest is the expected profile: its type, the size of
// the layer and the range in kbps.
struct Row {
    uint32_t w, h;
    int32_t layer;
    bool p2p;
    int32_t type;
    uint32_t lw, lh, min, max;
};

void check(const Row& r)
{
    // Names the row in a failure message, since all rows fail on the same lines.
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h) + " layer " + std::to_string(r.layer) +
                 (r.p2p ? " p2p" : ""));
    const Profile p = Profile::forResolution(r.w, r.h, 30, r.layer, r.p2p).value();
    EXPECT_EQ(p.type(), r.type);
    EXPECT_EQ(p.width(), r.lw);
    EXPECT_EQ(p.height(), r.lh);
    EXPECT_EQ(p.minBitrateKbps(), r.min);
    EXPECT_EQ(p.maxBitrateKbps(), r.max);
    EXPECT_EQ(p.frameRate(), 30u);
}

} // namespace

TEST(ViEProfile, LayersAndBitrates)
{
    // 720p layers divide by 1, 2 and 4 and cut fractions, so 1279x719 gives 639x359 and 319x179.
    // 1080p layers divide by 1, 3 and 6. 640x480 keeps its size in layer 1 and halves in layer 2,
    // but 320x320 becomes 180x180 where 320x319 becomes 160x159. 352x288 is not reduced at all.
    const Row rows[] = {
        {1280, 720, 0, false, 2, 1280, 720, 500, 700}, {1280, 720, 1, false, 2, 640, 360, 250, 400},
        {1280, 720, 2, false, 2, 320, 180, 120, 240},  {1280, 720, 0, true, 2, 1280, 720, 1200, 1600},
        {1280, 720, 1, true, 2, 640, 360, 250, 400},   {1920, 1080, 0, false, 3, 1920, 1080, 950, 1200},
        {1920, 1080, 1, false, 3, 640, 360, 240, 460}, {1920, 1080, 2, false, 3, 320, 180, 150, 180},
        {640, 480, 0, false, 1, 640, 480, 250, 400},   {640, 480, 1, true, 1, 640, 480, 700, 950},
        {640, 480, 2, false, 1, 320, 240, 120, 240},   {320, 320, 2, false, 1, 180, 180, 120, 240},
        {400, 400, 2, false, 1, 200, 200, 120, 240},   {320, 319, 2, false, 1, 160, 159, 120, 240},
        {352, 288, 2, false, 0, 352, 288, 120, 240},   {352, 288, 0, true, 0, 352, 288, 350, 600},
        {1279, 719, 1, false, 2, 639, 359, 250, 400},  {1279, 719, 2, false, 2, 319, 179, 120, 240},
        {1280, 720, 7, false, 2, 1280, 720, 500, 700}, // any other layer is layer 0
    };
    for (const Row& r : rows) check(r);
    // The width stays the same, so height alone picks the type here. Each pair sits on both sides
    // of a limit: 300, 540 and 900 are the first heights of types 1, 2 and 3.
    for (auto [h, type] : {std::pair{299u, 0}, {300u, 1}, {539u, 1}, {540u, 2}, {899u, 2}, {900u, 3}})
        EXPECT_EQ(Profile::forResolution(1000, h, 30, 0, false)->type(), type) << h;
    // The three 720p layers sum to 1340 kbps: 1 340 000 bps for an encoder that counts in bps.
    uint32_t sum = 0;
    // The terms are 700, 400 and 240.
    for (int32_t layer = 0; layer < 3; ++layer)
        sum += Profile::forResolution(1280, 720, 30, layer, false)->maxBitrateKbps();
    EXPECT_EQ(sum, 1340u);
    // The nearest values outside the valid types 0 to 3.
    for (int32_t type : {-1, 4}) {
        const auto unknown = Profile::create(type, 640, 480, 30, 0, false);
        ASSERT_FALSE(unknown.ok()) << type;
        EXPECT_EQ(unknown.error(), qv::ViE::Error::UnknownProfileType);
        EXPECT_STREQ(toString(unknown.error()), "Can't init ViE::Profile with unknown type");
        EXPECT_EQ(unknown.message(), "Can't init ViE::Profile with unknown type [" + std::to_string(type) + "]");
    }
    EXPECT_EQ(Profile::create(3, 1920, 1080, 30, 0, false)->maxBitrateKbps(), 1200u);
}

TEST(ViEProfile, EnvironmentOverrides)
{
    {
        ScopedEnv env("ZN_BITRATE_720P", "1000");
        // An override replaces both ends of the range, with or without p2p. Layer 1 of the same
        // camera is 360p in size and keeps its own range.
        check({1280, 720, 0, false, 2, 1280, 720, 1000, 1000});
        check({1280, 720, 0, true, 2, 1280, 720, 1000, 1000});
        check({1280, 720, 1, false, 2, 640, 360, 250, 400});
    }
    {
        ScopedEnv env("ZN_BITRATE_180P", "200");
        // The 180p variable covers type 0 and also layer 2 of the larger types, so one setting
        // changes several profiles.
        check({352, 288, 0, false, 0, 352, 288, 200, 200});
        check({1280, 720, 2, false, 2, 320, 180, 200, 200});
        check({1920, 1080, 2, false, 3, 320, 180, 200, 200});
    }
    {
        ScopedEnv env("ZN_BITRATE_360P", "0");
        // Zero is a well-formed number but overrides nothing; the built-in range stays.
        check({640, 480, 0, false, 1, 640, 480, 250, 400});
    }
    {
        ScopedEnv env("ZN_BITRATE_360P", "+500");
        check({640, 480, 0, false, 1, 640, 480, 500, 500});
    }
    // A variable set to an empty text is refused, not treated as unset. A leading blank, a sign
    // without digits and a number beyond 32 bits are refused too.
    for (const char* bad : {"abc", "", " 500", "+", "99999999999"}) {
        SCOPED_TRACE(bad);
        ScopedEnv env("ZN_BITRATE_360P", bad);
        const auto refused = Profile::forResolution(640, 480, 30, 0, false);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), qv::ViE::Error::BadBitrate360p);
        EXPECT_STREQ(toString(refused.error()), "bad conversion of ZN_BITRATE_360P");
    }
    // Each variable names itself in its refusal; all four are read at every build, so a malformed
    // one fails the profiles of every type and layer.
    {
        ScopedEnv env("ZN_BITRATE_180P", "x");
        EXPECT_EQ(Profile::forResolution(1280, 720, 30, 2, false).error(), qv::ViE::Error::BadBitrate180p);
        EXPECT_EQ(Profile::forResolution(1280, 720, 30, 0, false).error(), qv::ViE::Error::BadBitrate180p);
        EXPECT_EQ(Profile::forResolution(1920, 1080, 30, 0, true).error(), qv::ViE::Error::BadBitrate180p);
    }
    {
        ScopedEnv env("ZN_BITRATE_1080P", "-");
        EXPECT_STREQ(toString(Profile::forResolution(1920, 1080, 30, 0, true).error()),
                     "bad conversion of ZN_BITRATE_1080P");
    }
    // With all scopes closed, the built-in maximum is back.
    EXPECT_EQ(Profile::forResolution(640, 480, 30, 0, false)->maxBitrateKbps(), 400u);
}

TEST(ViERenderFrames, AllocatedFramesAreFreedOnlyByTheirRegistry)
{
    TestSupport::LogCapture log;
    RenderFrameRegistry registry;
    auto* a = registry.allocRenderFrame(640, 360);
    auto* b = registry.allocRenderFrame(640, 360);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->width(), 640);
    EXPECT_EQ(a->height(), 360);
    EXPECT_EQ(registry.size(), 2u);
    // The address reads as 16 upper-case hexadecimal digits, without a prefix.
    char address[24];
    std::snprintf(address, sizeof address, "%016" PRIXPTR, reinterpret_cast<uintptr_t>(a));
    char text[96];
    std::snprintf(text, sizeof text, "Allocated render frame(%s)", address);
    EXPECT_TRUE(log.has(Log::EVT, text));
    // Only the address as text is used from here on, so no check reads the frame after its
    // release.
    std::snprintf(text, sizeof text, "Released render frame(%s)", address);
    registry.releaseRenderFrame(a);
    EXPECT_TRUE(log.has(Log::EVT, text));
    std::snprintf(text, sizeof text, "Failed to find render frame(%s) to be released", address);
    registry.releaseRenderFrame(a); // twice: reported, nothing freed
    EXPECT_TRUE(log.has(Log::FLT, text));
    // A null release must be silent, unlike the release of an unknown frame, so the number of log
    // lines is compared.
    const size_t lines = log.texts().size();
    registry.releaseRenderFrame(nullptr);
    EXPECT_EQ(log.texts().size(), lines);
    registry.releaseRenderFrame(b);
    EXPECT_EQ(registry.size(), 0u);
}
