#pragma once
// TKD::AudioPlayerHost: the application's create-audio-player operation. The platform's
// application class derives from it beside TKD::UxApplication; without it no player is made.
// Thread: the caller's (main or UI).
#include "TKD/UxAudioPlayer.h"

#include <string>

namespace TKD {

class AudioPlayerHost {
public:
    virtual ~AudioPlayerHost() = default;
    // A new platform player for the file at path (one reference for the caller), or null.
    virtual UxAudioPlayer::Ptr createAudioPlayer(const std::string& path) = 0;
};

} // namespace TKD
