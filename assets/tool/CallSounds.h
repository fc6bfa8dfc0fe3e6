#pragma once
// The call sounds the voice engine plays from the sounds folder of the UI's assets: each a file
// name (relative to that folder) and its tones, a row of steps of one or two sine frequencies (0
// for none) held for a number of milliseconds. tallik_call_sounds writes them; the playback test
// listens for each one's first step.
#include <array>
#include <string_view>
#include <vector>

namespace CallSounds {

struct Step {
    double hz1;
    double hz2;
    int ms;
};

// Peak amplitude of each frequency of a step (16-bit samples). The alerting sounds are played on
// their own and sit at about -11 dBFS. The talk cues mix into the call's own audio: at that level
// they drowned the other side's first words (a voice after its sender's noise suppression and gain
// control reaches the speaker at about -30 dBFS), so they sit at about -24 dBFS.
inline constexpr double kAlertAmplitude = 9000.0;
inline constexpr double kCueAmplitude = 2000.0;

struct Sound {
    std::string_view file;
    std::vector<Step> steps;
    double amplitude = kAlertAmplitude;
};

// Key tones: rows 697, 770, 852, 941 Hz; columns 1209, 1336, 1477 Hz.
inline Step keyStep(char key)
{
    static constexpr std::string_view keys = "123456789*0#";
    static constexpr std::array<double, 4> rows{697, 770, 852, 941};
    static constexpr std::array<double, 3> cols{1209, 1336, 1477};
    const size_t i = keys.find(key);
    return {rows[i / 3], cols[i % 3], 160};
}

inline std::vector<Sound> all()
{
    std::vector<Sound> out = {
        // Incoming call: a double ring every three seconds.
        {"ringing.wav", {{400, 450, 400}, {0, 0, 200}, {400, 450, 400}, {0, 0, 2000}}},
        // Outgoing call before the far end rings: short low pulses.
        {"connection.wav", {{425, 0, 200}, {0, 0, 800}}},
        // The far end rings: two seconds on, four off.
        {"ringback.wav", {{440, 480, 2000}, {0, 0, 4000}}},
        {"start_talk.wav", {{660, 0, 120}, {880, 0, 160}}, kCueAmplitude},
        {"end_talk.wav", {{880, 0, 120}, {660, 0, 160}}, kCueAmplitude},
        // Alone in a conference: one second on, four off; left alone: half a second on and off.
        {"ringing_tone.wav", {{425, 0, 1000}, {0, 0, 4000}}},
        {"busy_tone.wav", {{480, 620, 500}, {0, 0, 500}}},
        {"line_mute.wav", {{700, 0, 100}, {500, 0, 140}}},
        {"line_unmute.wav", {{500, 0, 100}, {700, 0, 140}}},
        // The speaker test.
        {"welcome.wav", {{523.25, 0, 250}, {659.25, 0, 250}, {783.99, 0, 400}}},
    };
    static constexpr std::array<std::pair<char, std::string_view>, 12> keys{{{'0', "dialpad/0.wav"},
                                                                             {'1', "dialpad/1.wav"},
                                                                             {'2', "dialpad/2.wav"},
                                                                             {'3', "dialpad/3.wav"},
                                                                             {'4', "dialpad/4.wav"},
                                                                             {'5', "dialpad/5.wav"},
                                                                             {'6', "dialpad/6.wav"},
                                                                             {'7', "dialpad/7.wav"},
                                                                             {'8', "dialpad/8.wav"},
                                                                             {'9', "dialpad/9.wav"},
                                                                             {'*', "dialpad/star.wav"},
                                                                             {'#', "dialpad/pound.wav"}}};
    for (const auto& [key, file] : keys) out.push_back({file, {keyStep(key)}});
    return out;
}

} // namespace CallSounds
