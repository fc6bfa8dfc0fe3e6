#pragma once
// qv::ViE::Profile: the encoder setting of one simulcast layer: its size, its bitrate range in kbps
// and its frame rate. The type (0 to 3: 240, 360, 720, 1080) follows from the picture's height; the
// bitrates come from the conference or the peer-to-peer table, overridden per class by
// ZN_BITRATE_180P, ZN_BITRATE_360P, ZN_BITRATE_720P and ZN_BITRATE_1080P (read afresh each time; a
// malformed value is the variable's Error::BadBitrate*). Rates here are kbps: multiply by 1000 for bps.

#include "Utils/Result.h"
#include "ViE/Error.h"

#include <cstdint>

namespace qv::ViE {

class Profile {
public:
    // The class by picture height; it indexes the bitrate tables.
    enum Type : int32_t { Type240p = 0, Type360p = 1, Type720p = 2, Type1080p = 3 };
    // The simulcast layer: the full picture, or the layer scaled to about 360 or 180 lines.
    enum Layer : int32_t { TopLayer = 0, Layer360p = 1, Layer180p = 2 };

    static Utils::Result<Profile, Error> forResolution(uint32_t width, uint32_t height, uint32_t frameRate,
                                                       int32_t layer, bool p2p);
    // The maximum bitrates (kbps) of layers 2, 1 and 0 of 1280 x 720 at 30 fps, not peer-to-peer, summed.
    static Utils::Result<uint32_t, Error> conferenceMaxBitrateKbps();
    // Error::UnknownProfileType outside 0 to 3; its message names the type.
    static Utils::Result<Profile, Error> create(int32_t type, uint32_t width, uint32_t height, uint32_t frameRate,
                                                int32_t layer, bool p2p);

    // 0 for a type outside 0 to 3.
    static Utils::Result<uint32_t, Error> minBitrate(int32_t type, int32_t layer, bool p2p);
    static Utils::Result<uint32_t, Error> maxBitrate(int32_t type, int32_t layer, bool p2p);

    int32_t type() const { return m_type; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    uint32_t minBitrateKbps() const { return m_minBitrate; }
    uint32_t maxBitrateKbps() const { return m_maxBitrate; }
    uint32_t frameRate() const { return m_frameRate; }

private:
    Profile(int32_t type, uint32_t width, uint32_t height, uint32_t frameRate, int32_t layer, uint32_t minBitrate,
            uint32_t maxBitrate);

    int32_t m_type;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_minBitrate;
    uint32_t m_maxBitrate;
    uint32_t m_frameRate;
};

} // namespace qv::ViE
