#pragma once
// qv::MediaSet: what the signalling channel needs of one media parameter set (local, remote or a
// pending offer). Media types here: 1 audio, 2 no-voice audio, 4 screen sharing, 8 video. The
// media half's parameter sets implement it; MediaSetFactory builds them.
#include "Error.h"
#include "Utils/Result.h"
#include "Utils/WireEnum.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qv {

// The other side's direction of a media, as the description's a= line names it.
enum class MediaDirection : int32_t { SendRecv = 0, SendOnly = 1, RecvOnly = 2, Inactive = 3 };

TK_WIRE_ENUM(MediaDirection)

class Notice;
class VoIPSession;

struct MediaEndpoint {
    std::string address; // dotted IPv4 or IPv6 text
    uint16_t port = 0;
};

class MediaSet {
public:
    virtual ~MediaSet() = default;

    virtual uint32_t mediaMask() const = 0;
    virtual bool hasMedia(int32_t type) const = 0;
    // 3 inactive (address 0.0.0.0 or 1.1.1.1), 4 active, 0 absent.
    virtual int32_t mediaState(int32_t type) const = 0;
    virtual int32_t direction(int32_t type) const = 0;
    virtual void setDirection(int32_t type, int32_t direction) = 0;
    using EndpointResult = Utils::Result<MediaEndpoint, Error>;

    // NoEndpoint ("No endpoint for type=<type>") or NoInternalEndpoint when the media has none.
    virtual EndpointResult endpoint(int32_t type) const = 0;
    virtual EndpointResult internalEndpoint(int32_t type) const = 0;
    virtual int32_t firstCodec() const = 0;
    // The codec the answer named becomes the set's only codec.
    virtual void setAudioCodec(int32_t codec) = 0;
    // The conference session id the answer carries.
    virtual uint32_t connectionId() const = 0;
    virtual void removeMediaFromNotice(int32_t type) = 0;
    virtual bool noEndpoints() const = 0;
    // Same media and, with mirrored, directions mirrored.
    virtual bool sameMedia(const MediaSet& other, bool mirrored) const = 0;
    // The key bytes of the crypto entry with that suite for the media type, empty when none.
    virtual std::string cryptoKey(int32_t type, int32_t suite) const = 0;
    // UnknownCodec ("Couldn't find codec: <index>") for an audio codec the engine lacks.
    virtual Utils::Result<std::string, Error> writeSDP() const = 0;
};

// Builds parameter sets; the media half installs the real one, tests a fake.
class MediaSetFactory {
public:
    using SetResult = Utils::Result<std::shared_ptr<MediaSet>, Error>;

    virtual ~MediaSetFactory() = default;
    // The channel's first local set: connection address "127.0.0.2", the secure flag, no-voice
    // audio added.
    virtual std::shared_ptr<MediaSet> createLocal(const std::shared_ptr<VoIPSession>& session, bool secure) = 0;
    // A new offer from the committed set and a start or update notice; a failure names the
    // notice's attribute that is missing or does not convert.
    virtual SetResult createOffer(const MediaSet& local, const Notice& notice) = 0;
    // The other side's SDP, read against the current set; a failure for malformed text.
    virtual SetResult parseSDP(const std::string& sdp, const MediaSet& current) = 0;
    // local takes over the pending offer against the answer (SDES, encryption, engines); a
    // failure when the SDES keying finds no common suite.
    virtual Utils::Result<void, Error> apply(std::shared_ptr<MediaSet>& local, const MediaSet& offer,
                                             const MediaSet& answer) = 0;
    virtual int32_t mirrorDirection(int32_t direction) const = 0;

    static void install(std::shared_ptr<MediaSetFactory> factory);
    static std::shared_ptr<MediaSetFactory> current();
};

} // namespace qv
