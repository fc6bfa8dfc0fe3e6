#include "VoE/VQEConfig.h"

#include "Media/Audio/Processing/GainControl.h"
#include "Media/Audio/Processing/NoiseSuppression.h"

#include <cstdlib>
#include <cstring>

namespace qv::VoE {

namespace {

const char* env(const char* name)
{
    return std::getenv(name);
}

bool is(const char* value, const char* word)
{
    return value && std::strcmp(value, word) == 0;
}

} // namespace

VQEConfig::VQEConfig()
{
    applyEnv();
}

void VQEConfig::applyEnv()
{
    if (const char* v = env("ZN_VOE_EC_MODE")) {
        if (is(v, "conference") || is(v, "aecm")) {
            ec_mode = is(v, "aecm") ? 1 : 0;
            ec_enabled = true;
        }
    }
    if (env("ZN_VOE_EC_DISABLE")) ec_enabled = false;
    if (const char* v = env("ZN_VOE_NS_MODE")) {
        static const char* const words[] = {"low", "moderate", "level", "very_high", "krisp"};
        for (int32_t i = 0; i < 5; ++i) {
            if (is(v, words[i])) {
                ns_level = i;
                ns_enabled = true;
            }
        }
    }
    if (env("ZN_VOE_NS_DISABLE")) ns_enabled = false;
    if (const char* v = env("ZN_VOE_AGC_MODE")) {
        static const char* const words[] = {"analog", "digital", "fixed"};
        for (int32_t i = 0; i < 3; ++i) {
            if (is(v, words[i])) {
                agc_mode = i;
                agc_enabled = true;
            }
        }
    }
    if (env("ZN_VOE_AGC_DISABLE")) agc_enabled = false;
    if (env("ZN_VOE_BUILT_IN_AEC_ENABLE")) builtin_aec = true;
    if (env("ZN_VOE_BUILT_IN_AEC_DISABLE")) builtin_aec = false;
    if (env("ZN_VOE_EC_DA_ENABLE")) delay_agnostic_aec = true;
    if (env("ZN_VOE_EC_DA_DISABLE")) delay_agnostic_aec = false;
}

void VQEConfig::printTo(std::string& text) const
{
    auto b = [](bool v) { return v ? "1" : "0"; };
    text += "EC(mode=" + std::to_string(ec_mode) + ", enabled=" + b(ec_enabled) + "),";
    text += "NS(level=" + std::to_string(ns_level) + ", enabled=" + b(ns_enabled) + "),";
    text += "AGC(mode=" + std::to_string(agc_mode) + ", enabled=" + b(agc_enabled) + "),";
    text += std::string("builtin_aec=") + b(builtin_aec) + ",high_pass_filter=" + b(high_pass_filter) +
            ",exp_agc=" + b(exp_agc) + ",ext_filter_aec=" + b(ext_filter_aec) +
            ",delay_agnostic_aec=" + b(delay_agnostic_aec) + ",exp_ns=" + b(exp_ns) +
            ",residual_echo_detector=" + b(residual_echo_detector);
}

std::string VQEConfig::toString() const
{
    std::string text;
    printTo(text);
    return text;
}

int toAGCMode(int32_t mode)
{
    using G = Media::Audio::Processing::GainControl;
    switch (mode) {
    case 0: return G::kAdaptiveAnalog;
    case 1: return G::kAdaptiveDigital;
    case 2: return G::kFixedDigital;
    default: return -1;
    }
}

int toNSLevel(int32_t level)
{
    using N = Media::Audio::Processing::NoiseSuppression;
    switch (level) {
    case 0: return N::kLow;
    case 1: return N::kModerate;
    case 2: return N::kHigh;
    case 3: return N::kVeryHigh;
    default: return -1;
    }
}

} // namespace qv::VoE
