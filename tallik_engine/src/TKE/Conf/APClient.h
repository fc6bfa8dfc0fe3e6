#pragma once
// TKE::Conf::APClient: the engine side of an audio preview: the microphone check on the chosen
// input and, per speaker test, a playout check of "welcome.wav" on an output; both report levels
// 0..9, written into the preview's two words as level x 255 / 9 (0 once the test sound ended).
// Each id goes through the media settings' effective-device rule and the resolved device becomes
// the voice engine's current one, standing for the system default when the given id was empty.
// A new speaker test replaces the one before: only the newest reports. Owned by its preview;
// engine thread (the level reports may come from the voice engine's threads).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace TKE::Conf {

class APClient {
public:
    // The two level words of the preview, shared with the check reports.
    struct Levels {
        std::atomic<uint32_t> mic{0};
        std::atomic<uint32_t> speaker{0};
        std::atomic<uint32_t> speakerTest{0}; // the newest speaker test; older ones' reports are dropped
    };

    explicit APClient(std::shared_ptr<Levels> levels) : m_levels(std::move(levels)) {}

    // The media settings' selected microphone and speaker, as openInDevice and openOutDevice.
    void start();
    void stop();
    void openInDevice(const std::string& id);
    void openOutDevice(const std::string& id);
    void testOutDevice(const std::string& id);

    static uint32_t scale(uint32_t level) { return (level > 9 ? 9 : level) * 255 / 9; }

private:
    // Resolves the id and makes the device the voice engine's microphone.
    void selectIn(const std::string& id);
    void startMicCheck();

    std::shared_ptr<Levels> m_levels;
    std::string m_inDevice;
    std::string m_outDevice;
    bool m_playing = false;
};

} // namespace TKE::Conf
