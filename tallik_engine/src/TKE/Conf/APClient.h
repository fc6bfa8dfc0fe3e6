#pragma once
// TKE::Conf::APClient: the engine side of an audio preview: the microphone check on the effective
// input and, per speaker test, a playout check of "welcome.wav" on an output; both report levels
// 0..9, written into the preview's two words as level x 255 / 9. Owned by its preview; engine
// thread (the level reports may come from the voice engine's threads).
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
    };

    explicit APClient(std::shared_ptr<Levels> levels) : m_levels(std::move(levels)) {}

    void start();
    void stop();
    void openInDevice(const std::string& id);
    void openOutDevice(const std::string& id);
    void testOutDevice(const std::string& id);

    static uint32_t scale(uint32_t level) { return (level > 9 ? 9 : level) * 255 / 9; }

private:
    void startMicCheck();

    std::shared_ptr<Levels> m_levels;
    std::string m_inDevice;
    std::string m_outDevice;
    bool m_playing = false;
};

} // namespace TKE::Conf
