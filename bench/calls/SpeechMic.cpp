/*
 * Prepares a speech recording with sox and plays it through a sound server in place of the tone.
 * The constructor makes the file, load must then put it into each server's cache, and speak plays
 * it from there by name. The destructor removes the working directory.
 */
#include "SpeechMic.h"

#include "SpeechPeer.h"

#include <unistd.h>

#include <filesystem>

namespace CallCost {

namespace {
constexpr const char* kSample = "tk-speech";
}

SpeechMic::SpeechMic(int seconds)
    : m_dir((std::filesystem::temp_directory_path() / ("tk-speech-mic-" + std::to_string(::getpid()))).string())
{
    const MediaBench::Sentence sentence("tk-speech-mic-sentence-");
    if (!sentence.ready()) return;
    std::filesystem::create_directories(m_dir);
    m_wav = m_dir + "/speech48.wav";
    // Repeated past the span and cut to it; peaks at -6 dBFS, near the tones' level.
    const int copies = seconds / 8 + 2;
    // For 20 seconds, copies is 4 and the trim keeps 22. The gain comes last, so the peak is set
    // on the part kept.
    m_ready = MediaBench::run({"sox", sentence.path("speech.wav"), "-r", "48000", "-c", "1", "-b", "16", m_wav, "repeat",
                               std::to_string(copies), "trim", "0", std::to_string(seconds + 2), "gain", "-n", "-6"},
                              m_dir + "/sox.log");
}

SpeechMic::~SpeechMic()
{
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
}

bool SpeechMic::load(const CallRun::Sound& sound) const
{
    if (!m_ready || sound.sineInput.empty()) return false;
    sound.pulse.pactl(std::string("upload-sample '") + m_wav + "' " + kSample);
    // The upload's own result isn't used; the server's sample list decides.
    return sound.pulse.pactl("list short samples").find(kSample) != std::string::npos;
}

void SpeechMic::speak(const CallRun::Sound& sound) const
{
    sound.muteTone(true);
    sound.pulse.pactl(std::string("play-sample ") + kSample + " mic");
}

} // namespace CallCost
