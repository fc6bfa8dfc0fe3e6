/*
 * Works out a layer's bitrate range and picture size from the picture type, the layer and the kind
 * of call. forResolution picks the type and passes it to create, which looks up the range, applies
 * the environment overrides and lets the constructor scale the size. minBitrate and maxBitrate use
 * the same lookup without building a profile. Nothing is cached, so a changed variable counts from
 * the next call on.
 */
#include "ViE/Profile.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace qv::ViE {

namespace {

struct Range {
    uint32_t min, max;
};

// [type] conference and peer-to-peer ranges of the top entries.
constexpr Range kTopConference[4] = {{120, 240}, {250, 400}, {500, 700}, {950, 1200}};
constexpr Range kTopP2P[4] = {{350, 600}, {700, 950}, {1200, 1600}, {2000, 3000}};
constexpr const char* kTopVariable[4] = {"ZN_BITRATE_180P", "ZN_BITRATE_360P", "ZN_BITRATE_720P", "ZN_BITRATE_1080P"};

// The refusal of each override variable, in the order of kTopVariable.
constexpr Error kBadVariable[4] = {Error::BadBitrate180p, Error::BadBitrate360p, Error::BadBitrate720p,
                                   Error::BadBitrate1080p};

// Matches by text, so both arrays must stay in the same order.
Error badOverride(const char* name)
{
    for (size_t i = 0; i < 4; ++i)
        if (std::strcmp(kTopVariable[i], name) == 0) return kBadVariable[i];
    return Error::BadBitrate180p; // every variable entry() names is in kTopVariable
}

// 0 without the variable; a malformed value is the variable's BadBitrate error.
Utils::Result<uint32_t, Error> readOverride(const char* name)
{
    const char* value = std::getenv(name);
    if (!value) return 0u;
    std::string text(value);
    bool negate = false;
    size_t pos = 0;
    if (pos < text.size() && text[pos] == '+')
        ++pos;
    else if (pos < text.size() && text[pos] == '-') {
        negate = true;
        ++pos;
    }
    // An empty value or a lone sign has no digits and is refused.
    if (pos >= text.size()) return Utils::Failure(badOverride(name));
    uint64_t n = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') return Utils::Failure(badOverride(name));
        n = n * 10 + uint64_t(c - '0');
        // Checking after each digit keeps n within 32 bits before the next multiplication, so the
        // 64-bit sum can't overflow however long the text is.
        if (n > 0xffffffffull) return Utils::Failure(badOverride(name));
    }
    // A minus sign wraps modulo 2^32, so -1 reads as 4294967295.
    return negate ? uint32_t(0u - uint32_t(n)) : uint32_t(n);
}

// Tells which pairs are really scaled down: 360p has only the 180p layer, 720p and 1080p have
// both, 240p has none. For other pairs, entry and the constructor use the full picture.
bool isLowerLayer(int32_t type, int32_t layer)
{
    return (type == Profile::Type360p && layer == Profile::Layer180p) ||
           ((type == Profile::Type720p || type == Profile::Type1080p) &&
            (layer == Profile::Layer360p || layer == Profile::Layer180p));
}

// The entry of a layer: its range and the variable that overrides it.
Range entry(int32_t type, int32_t layer, bool p2p, const char** variable)
{
    // The type indexes the tables below and must be 0 to 3, which the callers check first. The p2p
    // flag matters only for full pictures; lower layers have one range for both kinds of call.
    if (layer != Profile::Layer360p && layer != Profile::Layer180p) layer = Profile::TopLayer;
    if (!isLowerLayer(type, layer)) {
        *variable = kTopVariable[type];
        return p2p ? kTopP2P[type] : kTopConference[type];
    }
    if (layer == Profile::Layer180p) {
        *variable = "ZN_BITRATE_180P";
        return type == Profile::Type1080p ? Range{150, 180} : Range{120, 240};
    }
    *variable = "ZN_BITRATE_360P";
    return type == Profile::Type1080p ? Range{240, 460} : Range{250, 400};
}

Utils::Result<Range, Error> withOverride(int32_t type, int32_t layer, bool p2p)
{
    const char* variable = nullptr;
    Range r = entry(type, layer, p2p, &variable);
    // All four are read at every build: a malformed one fails every profile, not only its own.
    uint32_t fixed = 0;
    for (const char* name : kTopVariable) {
        const auto o = readOverride(name);
        if (!o) return Utils::Failure(o.error());
        if (std::strcmp(name, variable) == 0) fixed = o.value();
    }
    // An override pins both ends of the range, so 800 gives 800 to 800. A value of 0 counts as no
    // override and leaves the table's range.
    if (fixed) r = {fixed, fixed};
    return r;
}

} // namespace

Utils::Result<Profile, Error> Profile::forResolution(uint32_t width, uint32_t height, uint32_t frameRate, int32_t layer,
                                                     bool p2p)
{
    // The limits are the midpoints between neighbouring heights: below 300 is 240p, below 540 is
    // 360p, below 900 is 720p, and the rest is 1080p. A height of 480 is thus 360p; the width
    // plays no part.
    static constexpr uint32_t kNominal[4] = {240, 360, 720, 1080};
    int32_t type = Type1080p;
    for (int32_t t = Type240p; t < Type1080p; ++t) {
        if (height < ((kNominal[t] + kNominal[t + 1]) >> 1)) {
            type = t;
            break;
        }
    }
    return create(type, width, height, frameRate, layer, p2p);
}

Utils::Result<Profile, Error> Profile::create(int32_t type, uint32_t width, uint32_t height, uint32_t frameRate,
                                              int32_t layer, bool p2p)
{
    // This check has to come before withOverride, which uses the type as an array index.
    if (type < Type240p || type > Type1080p)
        return Utils::Failure(Error::UnknownProfileType,
                              std::string(toString(Error::UnknownProfileType)) + " [" + std::to_string(type) + "]");
    if (layer != Layer360p && layer != Layer180p) layer = TopLayer;
    const auto r = withOverride(type, layer, p2p);
    if (!r) return Utils::Failure(r.error());
    return Profile(type, width, height, frameRate, layer, r->min, r->max);
}

Profile::Profile(int32_t type, uint32_t width, uint32_t height, uint32_t frameRate, int32_t layer, uint32_t minBitrate,
                 uint32_t maxBitrate)
    : m_type(type),
      m_width(width),
      m_height(height),
      m_minBitrate(minBitrate),
      m_maxBitrate(maxBitrate),
      m_frameRate(frameRate)
{
    // A full picture keeps the size given; only the lower layers are scaled below.
    if (!isLowerLayer(type, layer)) return;
    if (type == Type360p) {
        // A small square picture isn't halved below 180: 320 x 320 would give 160 x 160 and
        // becomes 180 x 180, while 400 x 400 gives 200 x 200.
        const bool square = width != 0 && float(height) / float(width) == 1.0f;
        m_width = width >> 1;
        m_height = height / 2;
        if (square && m_width < 180) m_width = m_height = 180;
    } else if (type == Type720p) {
        // 1280 x 720 gives 640 x 360 or 320 x 180.
        m_width = layer == Layer360p ? width >> 1 : width >> 2;
        m_height = layer == Layer360p ? height / 2 : height / 4;
    } else {
        // Thirds and sixths bring 1920 x 1080 to the same 640 x 360 and 320 x 180.
        m_width = layer == Layer360p ? width / 3 : width / 6;
        m_height = layer == Layer360p ? height / 3 : height / 6;
    }
}

Utils::Result<uint32_t, Error> Profile::minBitrate(int32_t type, int32_t layer, bool p2p)
{
    if (type < Type240p || type > Type1080p) return 0u;
    const auto r = withOverride(type, layer, p2p);
    if (!r) return Utils::Failure(r.error());
    return r->min;
}

Utils::Result<uint32_t, Error> Profile::maxBitrate(int32_t type, int32_t layer, bool p2p)
{
    if (type < Type240p || type > Type1080p) return 0u;
    const auto r = withOverride(type, layer, p2p);
    if (!r) return Utils::Failure(r.error());
    return r->max;
}

// Without overrides this is 240 + 400 + 700 = 1340. The first layer that fails ends the sum with
// its error.
Utils::Result<uint32_t, Error> Profile::conferenceMaxBitrateKbps()
{
    uint32_t sum = 0;
    for (int32_t layer = 2; layer >= 0; --layer) {
        const auto profile = forResolution(1280, 720, 30, layer, false);
        if (!profile) return Utils::Failure(profile.error());
        sum += profile->maxBitrateKbps();
    }
    return sum;
}

} // namespace qv::ViE
