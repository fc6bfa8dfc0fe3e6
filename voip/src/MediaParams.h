#pragma once
// qv::MediaParams: the media side of one call leg as the signalling sees it: media types on,
// audio codecs in offer order, endpoints, directions and SDES lists per type, prompt flags, and
// (in a candidate) the engines made for the change. Media types: 1 audio, 2 no-voice audio,
// 4 screen sharing, 8 video. No lock: its users take it one thread at a time.
#include "CryptoParams.h"
#include "MediaEngine.h"
#include "MediaEngineFactory.h"
#include "MediaSet.h"

#include <boost/asio/ip/udp.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ASIO {
class EventLoop;
}

namespace qv {

class MediaDispatcher;
class Notice;
class VoIPSession;

class MediaParams : public MediaSet {
public:
    using Ptr = std::shared_ptr<MediaParams>;
    using Endpoint = boost::asio::ip::udp::endpoint;
    // Finds a session's media dispatcher (the registry's, in the product).
    using DispatcherLookup = std::function<std::shared_ptr<MediaDispatcher>(const std::shared_ptr<VoIPSession>&)>;

    enum Type : int32_t { NoMedia = 0, Audio = 1, NoVoice = 2, ScreenSharing = 4, Video = 8 };
    static constexpr int32_t kPCMUPayload = 0;
    static constexpr int32_t kG722Payload = 9;
    static constexpr int32_t kTelephoneEvent = 101;
    static constexpr int32_t kNoVoicePayload = 22;
    static constexpr int32_t kQorvanePayload = 125;
    static constexpr int32_t kVP8Payload = 120;
    static constexpr int32_t kDisabledPayload = 19;

    // A fresh set: default codec order, both prompts on, media order no-voice then audio.
    MediaParams(std::shared_ptr<VoIPSession> owner, ASIO::EventLoop* loop, DispatcherLookup lookup = {});
    MediaParams& operator=(const MediaParams&) = delete;
    ~MediaParams() override;

    // A candidate from a media notice (start or update); MissingAttribute, BadBoolean or
    // BadInteger (with the attribute's text) when a required attribute is missing or does not
    // convert.
    static Utils::Result<Ptr, Error> fromNotice(const MediaParams& previous, const Notice& notice);
    // A notice's 0/1 attribute: an optional sign and leading zeros, then 0 or 1; a minus only before 0.
    static Utils::Result<bool, Error> noticeBool(const std::string& text);
    // The other side's set from its description, against the local set's codec list:
    // NoOfferedMedia, NoOfferedCrypto, BadMediaPort, BadMediaAddress, or the SDES refusal
    // (MalformedCrypto, Keying).
    static Utils::Result<Ptr, Error> paramsFromSDPOffer(const std::string& sdp, const MediaParams& local);
    Utils::Result<std::string, Error> writeSDP() const override;

    void addMedia(int32_t type);
    void addMediaFromNotice(int32_t kind, int32_t mode);
    bool removeMediaFromNoticeType(int32_t type);
    void removeMedia(int32_t type);
    void createMedia(int32_t type);
    // The committed set takes over an answered candidate; NoRemoteCrypto or Keying when a secure
    // media of the candidate finds no suite in the answer.
    [[nodiscard]] Utils::Result<void, Error> apply(MediaParams& candidate, const MediaParams& answer);
    void setDefaultCodecs();
    void setAudioCodec(int32_t index, bool only);

    // MediaSet
    uint32_t mediaMask() const override { return static_cast<uint32_t>(m_mask); }
    bool hasMedia(int32_t type) const override;
    int32_t mediaState(int32_t type) const override;
    int32_t direction(int32_t type) const override;
    void setDirection(int32_t type, int32_t direction) override { m_directions[type] = direction; }
    EndpointResult endpoint(int32_t type) const override;
    EndpointResult internalEndpoint(int32_t type) const override;
    int32_t firstCodec() const override { return m_codecs.empty() ? -1 : m_codecs.front(); }
    // The codec an answer named: from then on the set's only codec.
    void setAudioCodec(int32_t codec) override { setAudioCodec(codec, true); }
    uint32_t connectionId() const override { return m_connectionId; }
    void removeMediaFromNotice(int32_t type) override { removeMediaFromNoticeType(type); }
    bool noEndpoints() const override { return m_endpoints.empty(); }
    bool sameMedia(const MediaSet& other, bool mirrored) const override;
    std::string cryptoKey(int32_t type, int32_t suite) const override;

    static int32_t mirrorDirection(int32_t value) { return value == 1 ? 2 : value == 2 ? 1 : value; }
    // Notice kind (1 audio, 2 screen sharing, 4 video) → media type; 0 for others.
    static int32_t typeOfKind(int32_t kind);

    CryptoList localCrypto(int32_t type) const;
    void setSecure(bool on) { m_secure = on; }
    void setAddress(std::string address) { m_address = std::move(address); }
    const std::vector<int32_t>& codecs() const noexcept { return m_codecs; }
    const std::vector<int32_t>& mediaOrder() const noexcept { return m_order; }
    const std::map<int32_t, MediaEngine::Ptr>& engines() const noexcept { return m_engines; }
    bool isCandidate() const noexcept { return m_candidate; }
    bool welcomePrompt() const noexcept { return m_welcomePrompt; }
    bool allPrompts() const noexcept { return m_allPrompts; }
    int32_t flags(int32_t type) const;

private:
    MediaParams();
    MediaParams(const MediaParams& previous, bool candidate);
    Utils::Result<void, Error> takeNotice(const Notice& notice);
    std::shared_ptr<MediaDispatcher> dispatcher() const;
    void fixNoVoice();
    static Utils::Result<Endpoint, Error> parseEndpoint(const std::string& address, uint32_t port);

    int32_t m_mask = 0;
    uint32_t m_connectionId = 0;
    std::shared_ptr<VoIPSession> m_owner;
    ASIO::EventLoop* m_loop = nullptr;
    DispatcherLookup m_lookup;
    std::vector<int32_t> m_codecs;
    std::vector<MediaCodec> m_engineCodecs;
    std::string m_address;
    std::map<int32_t, Endpoint> m_endpoints;
    std::map<int32_t, Endpoint> m_internal;
    std::map<int32_t, MediaEngine::Ptr> m_engines;
    std::map<int32_t, int32_t> m_directions;
    std::map<int32_t, CryptoList> m_crypto;
    // The SRTP contexts of each secured media line, which the next answered offer goes on from:
    // a line whose local key stays keeps its send context (indexes, rollover counters).
    std::map<int32_t, MediaEncryption::Ptr> m_encryption;
    std::map<int32_t, int32_t> m_flags;
    std::vector<int32_t> m_order;
    bool m_welcomePrompt = true;
    bool m_allPrompts = true;
    bool m_candidate = false;
    bool m_secure = false;
};

// The product's MediaSetFactory over MediaParams.
class MediaParamsFactory : public MediaSetFactory {
public:
    MediaParamsFactory(ASIO::EventLoop& loop, MediaParams::DispatcherLookup lookup);

    std::shared_ptr<MediaSet> createLocal(const std::shared_ptr<VoIPSession>& session, bool secure) override;
    SetResult createOffer(const MediaSet& local, const Notice& notice) override;
    SetResult parseSDP(const std::string& sdp, const MediaSet& current) override;
    Utils::Result<void, Error> apply(std::shared_ptr<MediaSet>& local, const MediaSet& offer,
                                     const MediaSet& answer) override;
    int32_t mirrorDirection(int32_t direction) const override { return MediaParams::mirrorDirection(direction); }

private:
    ASIO::EventLoop& m_loop;
    MediaParams::DispatcherLookup m_lookup;
};

} // namespace qv
