#pragma once
// qv::VoE::VQEConfig: the voice-quality setting of the voice engine (AGC, noise suppression, echo
// control and seven carried switches). The ZN_VOE_* environment switches override what the program
// asks for; they are read each time a value is built or changed (applyEnv).
#include <cstdint>
#include <string>

namespace qv::VoE {

struct VQEConfig {
    int32_t agc_mode = 0; // 0 adaptive analog, 1 adaptive digital, 2 fixed digital
    bool agc_enabled = true;
    int32_t ec_mode = 0; // 0 conference, 1 mobile
    bool ec_enabled = true;
    int32_t ns_level = 2; // 0 low .. 3 very high, 4 the outside kit
    bool ns_enabled = false;
    bool high_pass_filter = true;
    bool exp_agc = false;
    bool ext_filter_aec = true;
    bool delay_agnostic_aec = true;
    bool exp_ns = false;
    bool residual_echo_detector = true;
    bool builtin_aec = false;

    // Defaults, then the environment.
    VQEConfig();
    // Defaults only.
    struct NoEnv {};
    explicit VQEConfig(NoEnv) {}

    void applyEnv();
    bool operator==(const VQEConfig&) const = default;
    bool isAGCMode(int32_t mode) const { return agc_enabled && agc_mode == mode; }
    void printTo(std::string& text) const;
    std::string toString() const;
};

// Library gain-control mode and noise-suppression level; -1 for a value without one.
int toAGCMode(int32_t mode);
int toNSLevel(int32_t level);

} // namespace qv::VoE
