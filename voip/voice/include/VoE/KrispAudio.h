#pragma once
// qv::VoE::KrispAudio: the seam of the outside noise-suppression kit. The kit is absent on Linux:
// without an installed Kit, initialize() fails and logs it, isInitialized() stays false and the
// voice engine serves level 4 with the library's suppressor. Tests install a scripted Kit.
// Processor is the capture post-processing step of a channel's processing module: Initialize and
// Process on the capture thread, enable/getNoiseState on the voice engine's loop (one lock).
#include "Media/Audio/Processing/CustomProcessing.h"
#include "Utils/Mutex.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qv::VoE {

struct NoiseState {
    bool voice = false;
    bool noise = false;

    void clear() { voice = noise = false; }
    bool differs(const NoiseState& o) const { return voice != o.voice || noise != o.noise; }
    // First flag in the low byte, second in the high byte.
    uint16_t toFlags() const { return static_cast<uint16_t>((voice ? 1 : 0) | (noise ? 0x100 : 0)); }
};

class KrispAudio {
public:
    // The kit's C functions; they return kSuccess or a failure code.
    class Kit {
    public:
        static constexpr int kSuccess = 0;
        struct Stats {
            uint32_t voice = 0;
            uint32_t noise[4] = {0, 0, 0, 0};
        };
        virtual ~Kit() = default;
        virtual int globalInit() = 0;
        virtual int setModel(const std::string& path, const std::string& name) = 0;
        // Null for a rate the kit does not serve.
        virtual void* createSession(int inputRate, int outputRate, int frameMs, const std::string& model) = 0;
        virtual int closeSession(void* session) = 0;
        virtual int globalDestroy() = 0;
        virtual void cleanFrame(void* session, int16_t* samples, size_t count) = 0;
        virtual void stats(void* session, Stats& out) = 0;
    };

    static constexpr const char* kModelFile = "c6.f.s.ced125.kw";
    static constexpr const char* kModelName = "krisp-ns-model-name";

    // Process-wide kit; none by default (the kit is not shipped on this platform).
    static void installKit(std::shared_ptr<Kit> kit);
    static void initialize(const std::string& modelFolder);
    static void destroy();
    static bool isInitialized();

    class Processor final : public Media::Audio::Processing::CustomProcessing {
    public:
        Processor();
        ~Processor() override;

        void initialize(int sampleRate, int channels) override;
        void process(Media::Audio::Processing::AudioBuffer& audio) override;
        std::string toString() const override { return "VEXA_APM_KRISP_PROCESSOR"; }

        void enable(bool on);
        bool isEnabled() const;
        NoiseState getNoiseState();
        void closeSession();

    private:
        void closeSessionLocked() TK_REQUIRES(m_lock);

        mutable Utils::Mutex m_lock;
        const std::shared_ptr<Kit> m_kit;
        void* m_session TK_GUARDED_BY(m_lock) = nullptr;
        int m_sampleRate TK_GUARDED_BY(m_lock) = 0;
        int m_channels TK_GUARDED_BY(m_lock) = 0;
        uint32_t m_reportedVoice TK_GUARDED_BY(m_lock) = 0, m_reportedNoise TK_GUARDED_BY(m_lock) = 0,
                                 m_previousVoice TK_GUARDED_BY(m_lock) = 0, m_previousNoise TK_GUARDED_BY(m_lock) = 0;
        NoiseState m_state TK_GUARDED_BY(m_lock);
        bool m_enabled TK_GUARDED_BY(m_lock) = false;
    };
};

} // namespace qv::VoE
