#pragma once
// TKE::Conf::Attendee: one attendee of a conference as the server announced it, with the media
// state its media lists give. Owned by the attendee list on the engine thread.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace TKE::Conf {

struct Attendee {
    enum State : uint32_t { SelfMuted = 0x1, Muted = 0x2, Local = 0x4, HasAudio = 0x8 };
    enum ClientType : uint8_t { Unknown = 0, Private = 1, Foreign = 2 };
    enum AudioState : uint8_t { NoAudio = 1, Audio = 3 };
    enum VideoState : uint8_t { NoVideo = 1, Video = 2, PresentingVideo = 3 };

    uint32_t callId = 0;
    uint8_t clientType = Unknown;
    uint64_t subscriptionId = 0;
    uint64_t memberId = 0; // phone-call member id, 0 when the join had none
    std::string name;
    std::string number;
    uint32_t participantId = 0; // set by the participants list
    uint32_t state = 0;
    uint8_t audioState = NoAudio;
    uint8_t videoState = NoVideo;
    uint32_t reaction = 0;

    // Applies a media list ("audio,video:p,..."; at most four items); true when the audio or
    // video state changed.
    bool setMedia(Utils::StrSlice list);
};

} // namespace TKE::Conf
