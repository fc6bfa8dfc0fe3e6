#include "TKE/Conf/Attendee.h"

#include <vector>

namespace TKE::Conf {

bool Attendee::setMedia(Utils::StrSlice list)
{
    std::vector<Utils::StrSlice> items;
    list.split(',', items, true, 4);
    uint8_t audio = 1;
    uint8_t video = 1;
    for (const Utils::StrSlice& item : items) {
        if (item.startsWith("audio")) {
            audio = 3;
            state |= HasAudio;
        } else if (item.startsWith("video")) {
            video = item.sub(5) == Utils::StrSlice(":p") ? 3 : 2;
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
