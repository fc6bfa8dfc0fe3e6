#pragma once
// TKD::TkdAudioPlayerState: what a player row draws: placeholder waveform, played fraction,
// download progress, status, whole-second duration and an error text.
#include <QString>

#include <optional>
#include <vector>

namespace TKD {

struct TkdAudioPlayerState {
    // 0 closed or downloading, 1 play requested during the download, 2 ready, 3 playing,
    // 4 paused (or pause requested during the download), 5 ended, 6 failed.
    enum Status { closed = 0, playRequested = 1, ready = 2, playing = 3, paused = 4, ended = 5, failed = 6 };

    std::vector<int> waveform;
    double position = 0;
    double loaded = 0;
    int status = closed;
    int duration = 0;
    std::optional<QString> errorText;

    // 75 bar heights from 50 to 249; they do not follow the audio.
    static std::vector<int> generateRandomWavData();
};

} // namespace TKD
