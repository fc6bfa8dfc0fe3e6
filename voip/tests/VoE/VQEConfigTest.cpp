// The voice-quality value: defaults, printed form, environment switches and their order, and the
// library's modes and levels.
#include "VoE/Types.h"
#include "VoE/VQEConfig.h"

#include "TestSupport/ScopedEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using qv::VoE::VQEConfig;
using TestSupport::ScopedEnv;

namespace {

// Builds the configuration value under different environment variables and compares its fields,
// its text and its inequality operator with fixed expectations. The default constructor reads the
// ZN_VOE_ variables, the NoEnv constructor does not, and applyEnv() reads them again into an
// existing value. A test that sets a variable therefore has to do so before one of those two
// reads.
const char* const kDefault = "EC(mode=0, enabled=1),NS(level=2, enabled=0),AGC(mode=0, enabled=1),builtin_aec=0,"
                             "high_pass_filter=1,exp_agc=0,ext_filter_aec=1,delay_agnostic_aec=1,exp_ns=0,"
                             "residual_echo_detector=1";

TEST(VQEConfigTest, DefaultsPrintAsTheFixedLine)
{
    EXPECT_EQ(VQEConfig().toString(), kDefault);
    EXPECT_FALSE(VQEConfig() != VQEConfig());
}

struct EnvCase {
    std::vector<std::pair<const char*, const char*>> env;
    int32_t nsLevel;
    bool nsEnabled;
    int32_t agcMode;
    bool agcEnabled;
    int32_t ecMode;
    bool ecEnabled;
};

TEST(VQEConfigTest, EnvironmentSwitchesInTheirOrder)
{
    // A known mode name sets the mode and, for noise suppression, also switches it on; an unknown
    // name leaves the defaults. A DISABLE switch wins over the mode by being present, even when
    // empty: "low" with an empty ZN_VOE_NS_DISABLE gives level 0, switched off.
    const std::vector<EnvCase> cases = {
        {{{"ZN_VOE_NS_MODE", "high"}}, 2, false, 0, true, 0, true}, // level 2 is spelt "level"
        {{{"ZN_VOE_NS_MODE", "level"}}, 2, true, 0, true, 0, true},
        {{{"ZN_VOE_NS_MODE", "krisp"}}, 4, true, 0, true, 0, true},
        {{{"ZN_VOE_NS_MODE", "Krisp"}}, 2, false, 0, true, 0, true}, // case-sensitive
        {{{"ZN_VOE_NS_MODE", "low"}, {"ZN_VOE_NS_DISABLE", ""}}, 0, false, 0, true, 0, true},
        {{{"ZN_VOE_AGC_MODE", "digital"}, {"ZN_VOE_AGC_DISABLE", "1"}}, 2, false, 1, false, 0, true},
        {{{"ZN_VOE_AGC_MODE", "fixed"}}, 2, false, 2, true, 0, true},
        {{{"ZN_VOE_EC_MODE", "aecm"}, {"ZN_VOE_EC_DISABLE", ""}}, 2, false, 0, true, 1, false},
        {{{"ZN_VOE_EC_MODE", "other"}}, 2, false, 0, true, 0, true},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<ScopedEnv>> env;
        // All variables of the row must be set before v is built, and gone before the next row,
        // which expects defaults for whatever it does not name.
        for (const auto& [name, value] : c.env) env.push_back(std::make_unique<ScopedEnv>(name, value));
        VQEConfig v;
        SCOPED_TRACE(c.env.front().first + std::string("=") + c.env.front().second);
        EXPECT_EQ(v.ns_level, c.nsLevel);
        EXPECT_EQ(v.ns_enabled, c.nsEnabled);
        EXPECT_EQ(v.agc_mode, c.agcMode);
        EXPECT_EQ(v.agc_enabled, c.agcEnabled);
        EXPECT_EQ(v.ec_mode, c.ecMode);
        EXPECT_EQ(v.ec_enabled, c.ecEnabled);
    }
}

TEST(VQEConfigTest, AecSwitchesAndComparison)
{
    ScopedEnv on("ZN_VOE_BUILT_IN_AEC_ENABLE", "");
    ScopedEnv da("ZN_VOE_EC_DA_DISABLE", "");
    VQEConfig v;
    EXPECT_TRUE(v.builtin_aec);
    EXPECT_FALSE(v.delay_agnostic_aec);
    EXPECT_TRUE(v != VQEConfig(VQEConfig::NoEnv{}));
    // Enable and disable are now both set; disable has the last word, although builtin_aec was
    // already true.
    ScopedEnv off("ZN_VOE_BUILT_IN_AEC_DISABLE", "");
    v.applyEnv();
    EXPECT_FALSE(v.builtin_aec);
}

TEST(VQEConfigTest, ModesAndLevelsOfTheLibrary)
{
    EXPECT_EQ(qv::VoE::toAGCMode(0), 0);
    EXPECT_EQ(qv::VoE::toAGCMode(2), 2);
    EXPECT_EQ(qv::VoE::toAGCMode(4), -1);
    EXPECT_EQ(qv::VoE::toNSLevel(3), 3);
    // Level 4, which the krisp setting yields, has no counterpart here and maps to -1.
    EXPECT_EQ(qv::VoE::toNSLevel(4), -1);
    VQEConfig v(VQEConfig::NoEnv{});
    EXPECT_TRUE(v.isAGCMode(0));
    v.agc_enabled = false;
    EXPECT_FALSE(v.isAGCMode(0));
}

TEST(VQEConfigTest, LevelScale)
{
    // The results fit raw * 9 / 32767 rounded to the nearest level: 10000 gives 2.75 and so 3,
    // 7500 gives 2.06 and so 2. Negative input is held at 0.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {-5, 0}, {32767, 9}, {3641, 1}, {10000, 3}, {7500, 2}};
    for (const auto& [raw, level] : cases) EXPECT_EQ(qv::VoE::toLevel09(raw), level) << raw;
}

} // namespace
