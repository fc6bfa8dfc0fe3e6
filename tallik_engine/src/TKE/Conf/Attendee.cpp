#include "TKE/Conf/Attendee.h"

#include <vector>

namespace TKE::Conf {

bool Attendee::setMedia(Utils::StrSlice list)
{
    std::vector<Utils::StrSlice> items;
    list.split(',', items, true, 4);
    uint8_t audio = NoAudio;
    uint8_t video = NoVideo;
    for (const Utils::StrSlice& item : items) {
        if (item.startsWith("audio")) {
            audio = Audio;
            state |= HasAudio;
        } else if (item.startsWith("video")) {
            video = item.sub(5) == Utils::StrSlice(":p") ? PresentingVideo : Video;
        } else if (item.startsWith("controlling")) {
            state &= ~static_cast<uint32_t>(HasAudio);
        }
    }
    const bool changed = audio != audioState || video != videoState;
    audioState = audio;
    videoState = video;
    return changed;
}

} // namespace TKE::Conf
