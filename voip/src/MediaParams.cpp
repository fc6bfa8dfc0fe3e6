/*
 * Keeps the media lines of one side of a call, writes them as SDP and reads the other side's SDP
 * into a second set. A change starts as a candidate copied from the committed set: the notice adds
 * or removes lines there, and new engines stay in the candidate's own map. apply then moves the
 * candidate's state and engines into the committed set, keying the engines from the candidate's
 * keys and the answer's. A committed set hands its engines to the session's dispatcher when the
 * lookup finds one and uses its own map otherwise.
 */
#include "MediaParams.h"

#include "Log/Log.h"
#include "MediaDispatcher.h"
#include "MediaEngineDetachedWorker.h"
#include "Notice.h"
#include "SDES.h"
#include "SDPParser.h"
#include "SessionController.h"
#include "SignalRedact.h"
#include "VoIPException.h"
#include "VoIPService.h"
#include "VoIPSession.h"

#include "ASIO/EventLoop.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <thread>

namespace qv {

namespace {

// Callers that have already checked hasAttr dereference the result at once; the others pass the
// failure on.
Utils::Result<std::string, Error> requiredAttr(const Notice& notice, const std::string& name)
{
    auto it = notice.attrs().find(name);
    if (it == notice.attrs().end())
        return Utils::Failure(Error::MissingAttribute, "Failed to find attribute '" + name + "' in notice");
    return it->second;
}

// Accepts one optional sign and then 1 to 10 digits, nothing else: empty text, a lone sign or a
// space is refused.
Utils::Result<int32_t, Error> toInt(const std::string& text)
{
    const auto refuse = [&text] { return Utils::Failure(Error::BadInteger, "bad integer value [" + text + "]"); };
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size() || text.size() - i > 10) return refuse();
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return refuse();
    // Ten digits fit a long long, so strtoll cannot overflow and the range check sees the true
    // value: 2147483648 is refused and -2147483648 passes.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX) return refuse();
    return static_cast<int32_t>(v);
}

// A transport refusal of the SDES lines, as the call layer names it; the line keeps the
// transport's text.
Utils::Failure<Error> keyingFailure(const Utils::Result<CryptoList, MTE::Error>& keys)
{
    // Call it only with a failed result, since the error is read without a check.
    const MTE::Error e = keys.error();
    const bool malformed = e == MTE::Error::MalformedCrypto || e == MTE::Error::MalformedCryptoKey;
    return Utils::Failure(malformed ? Error::MalformedCrypto : Error::Keying, keys.message());
}

// Both candidates' engines other than video are stopped off the calling thread (a voice channel's
// stop waits for the voice engine), by a worker the service's stop joins.
void stopDetached(std::vector<MediaEngine::Ptr> engines)
{
    MediaEngineDetachedWorker::stopEngines(std::move(engines));
}

// Null for a value outside these four, and writeSDP then leaves the direction line out.
const char* directionWord(int32_t d)
{
    switch (d) {
    case toWire(MediaDirection::SendRecv): return "sendrecv";
    case toWire(MediaDirection::SendOnly): return "sendonly";
    case toWire(MediaDirection::RecvOnly): return "recvonly";
    case toWire(MediaDirection::Inactive): return "inactive";
    default: return nullptr;
    }
}

} // namespace

// Reads a number that must be 0 or 1, with an optional sign and leading zeros: "+001" is true and
// "-0" is false, while "-1", "2" and empty text are refused.
Utils::Result<bool, Error> MediaParams::noticeBool(const std::string& text)
{
    size_t i = 0;
    bool minus = false;
    // Stops before the last character, so "000" still leaves one zero to judge below.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    while (i + 1 < text.size() && text[i] == '0') ++i;
    if (i + 1 == text.size() && (text[i] == '0' || (text[i] == '1' && !minus))) return text[i] == '1';
    return Utils::Failure(Error::BadBoolean, "bad boolean value [" + text + "]");
}

// Used for the set parsed from SDP. It has no owner, loop or lookup, so it reaches no dispatcher,
// and its destructor stops nothing.
MediaParams::MediaParams() : m_order{NoVoice, Audio}
{
    VoIPService::instance().getCodecs(m_engineCodecs);
}

MediaParams::MediaParams(std::shared_ptr<VoIPSession> owner, ASIO::EventLoop* loop, DispatcherLookup lookup)
    : m_owner(std::move(owner)),
      m_loop(loop),
      m_lookup(std::move(lookup)),
      m_order{NoVoice, Audio}
{
    VoIPService::instance().getCodecs(m_engineCodecs);
    setDefaultCodecs();
}

// Copies everything but the engines: the new set's map is empty and later holds just the engines
// made for the change. Keys, endpoints and encryption contexts come along, so lines that the
// change leaves alone keep them.
MediaParams::MediaParams(const MediaParams& previous, bool candidate)
    : m_mask(previous.m_mask),
      m_connectionId(previous.m_connectionId),
      m_owner(previous.m_owner),
      m_loop(previous.m_loop),
      m_lookup(previous.m_lookup),
      m_codecs(previous.m_codecs),
      m_engineCodecs(previous.m_engineCodecs),
      m_address(previous.m_address),
      m_endpoints(previous.m_endpoints),
      m_internal(previous.m_internal),
      m_directions(previous.m_directions),
      m_crypto(previous.m_crypto),
      m_encryption(previous.m_encryption),
      m_flags(previous.m_flags),
      m_order(previous.m_order),
      m_welcomePrompt(previous.m_welcomePrompt),
      m_allPrompts(previous.m_allPrompts),
      m_candidate(candidate),
      m_secure(previous.m_secure)
{}

// The previous set stays untouched. When the notice is refused halfway, the half-changed candidate
// is dropped here and its destructor stops the engines made so far, video aside.
Utils::Result<MediaParams::Ptr, Error> MediaParams::fromNotice(const MediaParams& previous, const Notice& notice)
{
    Ptr set(new MediaParams(previous, true));
    if (auto taken = set->takeNotice(notice); !taken) return taken.failure();
    return set;
}

Utils::Result<void, Error> MediaParams::takeNotice(const Notice& notice)
{
    // A notice without set_media says nothing about media, so the candidate stays a plain copy of
    // the previous set.
    if (!notice.hasAttr("set_media")) return {};
    const MediaStateMap& media = notice.mediaStates();
    if (*requiredAttr(notice, "set_media") == "0") {
        // An entry whose mediaType is 0 is known by its map key instead.
        for (const auto& [kind, entry] : media)
            removeMediaFromNoticeType(typeOfKind(entry.mediaType ? entry.mediaType : kind));
        return {};
    }
    if (notice.hasAttr("welcome_prompt")) m_welcomePrompt = *requiredAttr(notice, "welcome_prompt") != "0";
    if (notice.hasAttr("all_prompts")) m_allPrompts = *requiredAttr(notice, "all_prompts") != "0";
    for (const auto& [key, entry] : media) {
        int32_t kind = entry.mediaType ? entry.mediaType : key;
        int32_t type = typeOfKind(kind);
        addMediaFromNotice(kind, entry.state);
        // The attribute belongs to the whole notice, so it sets or clears bit 0 for each line
        // named in it; writeSDP turns that bit into a=force. Without the attribute the copied bits
        // stay as they were.
        if (notice.hasAttr("br_force")) {
            const auto force = noticeBool(*requiredAttr(notice, "br_force"));
            if (!force) return force.failure();
            if (*force)
                m_flags[type] |= 1;
            else
                m_flags[type] &= ~1;
        }
        // An audio line must name its codec. The index moves to the front of the default list, and
        // a negative one leaves the list alone.
        if (type == Audio) {
            const auto text = requiredAttr(notice, "audio_codec");
            if (!text) return text.failure();
            const auto codec = toInt(*text);
            if (!codec) return codec.failure();
            setAudioCodec(*codec, false);
        }
    }
    return {};
}

// A candidate stops just the engines it still owns; after a successful apply its map is empty, so
// nothing in use is stopped. A committed set ends the dispatcher's engines instead.
MediaParams::~MediaParams()
{
    if (m_candidate) {
        std::vector<MediaEngine::Ptr> drop;
        // A video engine may be the one the dispatcher already runs, since createMedia borrows it,
        // so dropping a candidate must not stop it.
        for (auto& [type, engine] : m_engines)
            if (type != Video) drop.push_back(engine);
        stopDetached(std::move(drop));
        return;
    }
    if (auto d = dispatcher()) d->stopEngines();
}

// Looked up anew on each call and not stored. Null is an ordinary answer, and the callers then
// fall back to m_engines.
std::shared_ptr<MediaDispatcher> MediaParams::dispatcher() const
{
    if (!m_lookup) return nullptr;
    return m_lookup(m_owner);
}

// Maps a signalling kind to the bit used in m_mask and as the key of the maps. An unknown kind
// gives NoMedia, which the add and remove methods ignore.
int32_t MediaParams::typeOfKind(int32_t kind)
{
    switch (kind) {
    case toWire(MediaKind::Audio): return Audio;
    case toWire(MediaKind::ScreenSharing): return ScreenSharing;
    case toWire(MediaKind::Video): return Video;
    default: return NoMedia;
    }
}

Utils::Result<MediaParams::Endpoint, Error> MediaParams::parseEndpoint(const std::string& address, uint32_t port)
{
    // Checked before the port is narrowed to 16 bits, where 65536 would turn into 0.
    if (port > 65535) return Utils::Failure(Error::BadMediaPort, "wrong media port [" + std::to_string(port) + "]");
    boost::system::error_code ec;
    // This overload reports through ec instead of throwing and takes literal addresses only, so a
    // host name is refused.
    const auto ip = boost::asio::ip::make_address(address, ec);
    if (ec) return Utils::Failure(Error::BadMediaAddress, "wrong media address [" + address + "]");
    return Endpoint(ip, static_cast<uint16_t>(port));
}

// Rebuilds m_codecs as indexes into m_engineCodecs, most preferred first. With no preference the
// order is ISAC 16000, ISAC 32000, opus, G722, PCMU; with preference 3 opus moves to the front,
// and with preference 2 ISAC 32000 does.
void MediaParams::setDefaultCodecs()
{
    int32_t pcmu = -1, g722 = -1, isac16 = -1, isac32 = -1, opus = -1;
    for (size_t i = 0; i < m_engineCodecs.size(); ++i) {
        const MediaCodec& c = m_engineCodecs[i];
        int32_t idx = static_cast<int32_t>(i);
        if (c.payloadType == kPCMUPayload) pcmu = idx;
        if (c.payloadType == kG722Payload) g722 = idx;
        if (c.name == "ISAC" && c.clockRate == 16000) isac16 = idx;
        if (c.name == "ISAC" && c.clockRate == 32000) isac32 = idx;
        if (c.name == "opus") opus = idx;
    }
    const int32_t preferred = VoIPService::instance().getAudioCodec();
    const bool isac32First = preferred == 2 || std::getenv("ZN_AUDIO_CODEC_ISAC32") != nullptr;
    const bool opusFirst = preferred == 3 || std::getenv("ZN_AUDIO_CODEC_OPUS") != nullptr;
    m_codecs.clear();
    // An index still at -1 means that the engine lacks the codec, which is then left out of the
    // list.
    auto add = [this](int32_t idx, bool when) {
        if (idx >= 0 && when) m_codecs.push_back(idx);
    };
    // The two movable codecs are each added twice under opposite conditions, so each lands in the
    // list once, either before or after ISAC 16000.
    add(isac32, isac32First);
    add(opus, opusFirst);
    add(isac16, true);
    add(isac32, !isac32First);
    add(opus, !opusFirst);
    add(g722, true);
    add(pcmu, true);
}

// With only set, the list shrinks to this one codec. Otherwise the default order is rebuilt and
// the index moved to its front, so an earlier choice does not linger.
void MediaParams::setAudioCodec(int32_t index, bool only)
{
    if (index < 0) return;
    if (only) {
        m_codecs.assign(1, index);
        return;
    }
    setDefaultCodecs();
    // Erased first, so that the codec is not listed twice after the insert.
    m_codecs.erase(std::remove(m_codecs.begin(), m_codecs.end(), index), m_codecs.end());
    m_codecs.insert(m_codecs.begin(), index);
}

bool MediaParams::hasMedia(int32_t type) const
{
    return (m_mask & type) && m_endpoints.count(type);
}

int32_t MediaParams::mediaState(int32_t type) const
{
    auto it = m_endpoints.find(type);
    if (it == m_endpoints.end()) return toWire(MediaLineState::Unknown);
    std::string a = it->second.address().to_string();
    return toWire((a == "0.0.0.0" || a == "1.1.1.1") ? MediaLineState::Inactive : MediaLineState::Active);
}

int32_t MediaParams::direction(int32_t type) const
{
    auto it = m_directions.find(type);
    return it == m_directions.end() ? 0 : it->second;
}

int32_t MediaParams::flags(int32_t type) const
{
    auto it = m_flags.find(type);
    return it == m_flags.end() ? 0 : it->second;
}

MediaSet::EndpointResult MediaParams::endpoint(int32_t type) const
{
    auto it = m_endpoints.find(type);
    if (it == m_endpoints.end())
        return Utils::Failure(Error::NoEndpoint, "No endpoint for type=" + std::to_string(type));
    return MediaEndpoint{it->second.address().to_string(), it->second.port()};
}

MediaSet::EndpointResult MediaParams::internalEndpoint(int32_t type) const
{
    auto it = m_internal.find(type);
    if (it == m_internal.end())
        return Utils::Failure(Error::NoInternalEndpoint, "No internall address for type=" + std::to_string(type));
    return MediaEndpoint{it->second.address().to_string(), it->second.port()};
}

CryptoList MediaParams::localCrypto(int32_t type) const
{
    auto it = m_crypto.find(type);
    return it == m_crypto.end() ? CryptoList() : it->second;
}

// Empty both when the type has no keys and when none of them is for this suite.
std::string MediaParams::cryptoKey(int32_t type, int32_t suite) const
{
    auto it = m_crypto.find(type);
    if (it == m_crypto.end()) return {};
    return SDES::findKey(it->second, static_cast<CryptoSuite>(suite)).value_or(std::string());
}

// Compares the masks and then the directions, not addresses, codecs or keys. With mirrored set,
// the other set's direction is turned round first, as an offer and its answer describe one stream
// from opposite ends.
bool MediaParams::sameMedia(const MediaSet& other, bool mirrored) const
{
    if (mediaMask() != other.mediaMask()) return false;
    const auto* o = dynamic_cast<const MediaParams*>(&other);
    for (const auto& [type, value] : m_directions) {
        int32_t theirs;
        if (o) {
            auto it = o->m_directions.find(type);
            // A missing entry counts as a difference here, while direction() would report it as 0.
            if (it == o->m_directions.end()) return false;
            theirs = it->second;
        } else {
            theirs = other.direction(type);
        }
        if ((mirrored ? mirrorDirection(theirs) : theirs) != value) return false;
    }
    return true;
}

// Makes the engine for a type and, where they are still missing, its endpoint and keys. The mask
// is the caller's business. Without a service loop it throws, and so it does when m_address is not
// a literal address.
void MediaParams::createMedia(int32_t type)
{
    if (m_engines.count(type)) return;
    auto factory = MediaEngineFactory::current();
    MediaEngine::Ptr engine;
    if (!m_loop) throw VoIPException("No service loop for media type=" + std::to_string(type));
    if (type == Audio) {
        engine = factory->createVoiceChannel(*m_loop);
    } else if (type == Video) {
        // The session's running video channel is reused, so a new offer does not open a second one
        // beside it.
        if (auto d = dispatcher()) engine = d->getEngine(Video);
        if (!engine) engine = factory->createVideoChannel(*m_loop);
    }
    // The other types, and a factory that gave no channel, get the plain engine.
    if (!engine) engine = std::make_shared<MediaEngine>(type, *m_loop);
    if (m_owner) {
        // The level callback lives in the engine, so it holds the session weakly and cannot keep
        // it alive.
        std::weak_ptr<VoIPSession> weak = m_owner;
        engine->setSession(m_owner, m_owner->sbcInfo(), [weak](const std::map<uint32_t, int32_t>& levels) {
            if (auto session = weak.lock()) session->onCSRCLevels(levels);
        });
    }
    const int32_t port = engine->localPort();
    // An endpoint copied from the previous set is kept. A new one takes the engine's port, and a
    // negative port is written as 65535.
    if (!m_endpoints.count(type))
        m_endpoints.emplace(type, Endpoint(boost::asio::ip::make_address(m_address.empty() ? "0.0.0.0" : m_address),
                                           port < 0 ? uint16_t(65535) : static_cast<uint16_t>(port)));
    // Screen sharing gets no generated keys. Keys already present stay, so a line that goes on is
    // not keyed anew.
    if (m_secure && type != ScreenSharing && !m_crypto.count(type)) {
        auto keys = SDES::generate(true);
        // A system without a random source cannot key a call.
        if (!keys) throw VoIPException(keys.message());
        m_crypto.emplace(type, std::move(keys).value());
    }
    // A candidate keeps the engine to itself: until apply succeeds, the dispatcher and the running
    // call must not see it.
    if (m_candidate) {
        m_engines.emplace(type, engine);
    } else if (auto d = dispatcher()) {
        d->addEngine(type, engine);
    } else {
        m_engines.emplace(type, engine);
    }
}

// Brings the no-voice line in step with the mask. While a voice or no-voice endpoint exists, no
// further engine is made; once the bit is gone, the line is removed.
void MediaParams::fixNoVoice()
{
    if (m_mask & NoVoice) {
        if (!m_endpoints.count(Audio) && !m_endpoints.count(NoVoice)) createMedia(NoVoice);
    } else {
        removeMedia(NoVoice);
    }
}

// Does nothing for a type already in the mask, so a repeated notice leaves the engine and keys
// alone.
void MediaParams::addMedia(int32_t type)
{
    if (m_mask & type) return;
    // Voice replaces the no-voice line, other media run beside it: from mask 2, adding 1 gives 1,
    // while adding 8 gives first 8 and then 10, since there is still no voice.
    m_mask = type | (m_mask & ~NoVoice);
    if (m_mask == 0 || !(m_mask & Audio)) m_mask |= NoVoice;
    createMedia(type);
    fixNoVoice();
    // The order only grows. A type that was removed and comes back takes its old place among the
    // SDP lines.
    if (std::find(m_order.begin(), m_order.end(), type) == m_order.end()) m_order.push_back(type);
}

void MediaParams::addMediaFromNotice(int32_t kind, int32_t mode)
{
    int32_t type = typeOfKind(kind);
    if (type == NoMedia) return;
    addMedia(type);
    m_directions[type] = mode;
}

// False when the kind is unknown or the line is not there. Losing voice brings the no-voice line
// back: from mask 9, removing 1 leaves 8, which becomes 10.
bool MediaParams::removeMediaFromNoticeType(int32_t type)
{
    if (type == NoMedia || !(m_mask & type)) return false;
    m_mask &= ~type;
    if (m_mask == 0 || !(m_mask & Audio)) m_mask |= NoVoice;
    if (type == Audio) setDefaultCodecs();
    // Must come before fixNoVoice, which makes no no-voice engine while the voice endpoint still
    // exists.
    removeMedia(type);
    fixNoVoice();
    m_directions.erase(type);
    return true;
}

// Drops the line's endpoint, keys and engine but leaves the mask and m_order to the caller.
void MediaParams::removeMedia(int32_t type)
{
    m_endpoints.erase(type);
    // A line added again is keyed anew: its new stream starts its indexes over.
    m_crypto.erase(type);
    m_encryption.erase(type);
    if (m_candidate) {
        auto it = m_engines.find(type);
        if (it != m_engines.end()) {
            // A candidate's video engine is only let go, as it may be the one the session is
            // using.
            if (type != Video) stopDetached({it->second});
            m_engines.erase(it);
        }
        return;
    }
    if (auto d = dispatcher()) {
        d->removeEngine(type);
    } else {
        auto it = m_engines.find(type);
        if (it != m_engines.end()) {
            it->second->stop();
            m_engines.erase(it);
        }
    }
}

// Commits a negotiated change: this set takes over the candidate's state and its new engines, and
// answer supplies the remote keys. It writes to the candidate as well, which has no engines left
// after success.
Utils::Result<void, Error> MediaParams::apply(MediaParams& candidate, const MediaParams& answer)
{
    m_mask = candidate.m_mask;
    m_connectionId = candidate.m_connectionId;
    m_codecs = candidate.m_codecs;
    m_address = candidate.m_address;
    m_directions = candidate.m_directions;
    m_welcomePrompt = candidate.m_welcomePrompt;
    m_allPrompts = candidate.m_allPrompts;
    m_secure = candidate.m_secure;
    for (auto& [type, engine] : candidate.m_engines) {
        // An engine whose line has no endpoint is not handed over.
        if (!candidate.m_endpoints.count(type)) continue;
        auto local = candidate.m_crypto.find(type);
        // A line without local keys runs unencrypted. With local keys, the answer must bring keys
        // for the same type, and both lists must agree before a context is built.
        if (local != candidate.m_crypto.end() && !local->second.empty()) {
            auto remote = answer.m_crypto.find(type);
            if (remote == answer.m_crypto.end() || remote->second.empty())
                return Utils::Failure(Error::NoRemoteCrypto);
            if (auto chosen = SDES::negotiate(local->second, remote->second); !chosen)
                return Utils::Failure(Error::Keying, chosen.message());
            // Video answers NACKs with the packets as sent. A context made again under the same
            // local key goes on with the last one's send context.
            const auto before = m_encryption.find(type);
            auto encryption = std::make_shared<MediaEncryption>(
                local->second, remote->second, type == Video,
                before != m_encryption.end() ? before->second.get() : nullptr);
            candidate.m_encryption[type] = encryption;
            // Set before the engine is handed over below, so the dispatcher receives it already
            // keyed.
            engine->setMediaEncryption(std::move(encryption));
        }
        if (m_candidate) {
            m_engines[type] = engine;
        } else if (auto d = dispatcher()) {
            d->addEngine(type, engine);
        } else {
            auto it = m_engines.find(type);
            // The same engine may come back for a type, as a reused video channel does, and must
            // not be stopped then.
            if (it != m_engines.end() && it->second != engine) it->second->stop();
            m_engines[type] = engine;
        }
    }
    // Engines of lines that the candidate no longer has are removed. This compares the old
    // endpoints with the new ones, so it has to run before m_endpoints is overwritten.
    for (auto& [type, endpoint] : m_endpoints) {
        if (candidate.m_endpoints.count(type)) continue;
        if (auto d = dispatcher(); d && !m_candidate) {
            d->removeEngine(type);
        } else {
            auto it = m_engines.find(type);
            if (it != m_engines.end()) {
                it->second->stop();
                m_engines.erase(it);
            }
        }
    }
    m_endpoints = candidate.m_endpoints;
    m_crypto = candidate.m_crypto;
    // Replaced only now, because the loop above takes the previous contexts from the old map.
    m_encryption = candidate.m_encryption;
    m_order = candidate.m_order;
    // The engines now belong to the committed set or the dispatcher; left here, the candidate's
    // destructor would stop them.
    candidate.m_engines.clear();
    return {};
}

// Writes the lines in m_order, so a type keeps its position from one offer to the next. It fails
// when the list holds a codec index outside the engine's table.
Utils::Result<std::string, Error> MediaParams::writeSDP() const
{
    std::string out = "i=userAgentCapabilities: 1,Private,AS,RT";
    // NoPrompt outranks NoWelcome: with all prompts off, the welcome prompt gets no word of its
    // own.
    if (!m_allPrompts)
        out += ",NoPrompt";
    else if (!m_welcomePrompt)
        out += ",NoWelcome";
    out += "\n";
    out += "c=IN IP4 " + m_address + "\n";
    out += "a=x-ActiveSpeaker=on\n";
    for (int32_t type : m_order) {
        auto ep = m_endpoints.find(type);
        // Screen sharing and video that were offered once stay as lines with port 0, which SDP
        // reads as a refused or ended stream. Voice and no-voice lines are simply left out.
        if (ep == m_endpoints.end()) {
            if (type == ScreenSharing) out += "m=qorvane 0 RTP/AVP 19\n";
            if (type == Video) out += "m=video 0 RTP/AVP 19\n";
            continue;
        }
        auto crypto = m_crypto.find(type);
        bool secure = crypto != m_crypto.end();
        std::string transport = secure ? "RTP/SAVP" : "RTP/AVP";
        std::string port = std::to_string(ep->second.port());
        switch (type) {
        case Audio: {
            // Collected apart, because all payload numbers must stand on the m= line before the
            // first rtpmap line follows.
            std::string rtpmaps;
            out += "m=audio " + port + " " + transport + " ";
            for (int32_t idx : m_codecs) {
                if (idx < 0 || static_cast<size_t>(idx) >= m_engineCodecs.size())
                    return Utils::Failure(Error::UnknownCodec, "Couldn't find codec: " + std::to_string(idx));
                const MediaCodec& c = m_engineCodecs[static_cast<size_t>(idx)];
                // The trailing space parts this number from the next one, and the last codec from
                // the telephone-event number.
                out += std::to_string(c.payloadType) + " ";
                rtpmaps += "a=rtpmap:" + std::to_string(c.payloadType) + " " + c.name + "/" +
                           std::to_string(c.payloadType == kG722Payload ? 8000 : c.clockRate) + "/" +
                           std::to_string(c.channels) + "\n";
            }
            out += std::to_string(kTelephoneEvent) + "\n" + rtpmaps;
            out += "a=rtpmap:101 telephone-event/8000\na=fmtp:101 0-11\n";
            break;
        }
        case NoVoice: out += "m=audio " + port + " " + transport + " 22\na=rtpmap:22 NOVOICE/8000\n"; break;
        case ScreenSharing: out += "m=qorvane " + port + " " + transport + " 125\na=rtpmap:125 QORVANE/8000\n"; break;
        case Video:
            out += "m=video " + port + " " + transport + " 120\na=rtpmap:120 VP8/90000\na=ssrc-mgr:video-zn2\n";
            break;
        // The continue belongs to the outer loop, so an unknown type gets no key, force or
        // direction lines either.
        default: LOG_FLT("Unknown media type: %i", type); continue;
        }
        if (secure) out += SDES::write(crypto->second);
        if (flags(type) & 1) out += "a=force\n";
        auto dir = m_directions.find(type);
        if (dir != m_directions.end())
            if (const char* word = directionWord(dir->second)) out += std::string("a=") + word + "\n";
    }
    // Our own text, keys left out.
    LOG_EVT("[OUT]:\n%s", redactSecrets(out).c_str());
    return out;
}

// Reads the other side's SDP into a set without engines. The local codec list decides which audio
// payloads are acceptable; a bad address, bad keys or no usable line makes the whole text fail.
Utils::Result<MediaParams::Ptr, Error> MediaParams::paramsFromSDPOffer(const std::string& sdp, const MediaParams& local)
{
    // The other side's text: keys left out, on one escaped line.
    LOG_DBG("MediaParams::paramsFromSDPOffer:%s\n", redactSignalling(sdp).c_str());
    Ptr set(new MediaParams());
    set->m_engineCodecs = local.m_engineCodecs;
    set->m_codecs = local.m_codecs;
    SDPParser parser;
    parser.parse(sdp.data(), sdp.size());
    set->m_connectionId = parser.global().connectionId;
    for (const auto& section : parser.media()) {
        // Port 0 marks a refused or ended stream, so the section is passed over like one with an
        // unknown transport.
        if (section->port == 0 || section->transport == SDPParser::Media::UnknownTransport) continue;
        int32_t type = NoMedia;
        switch (section->kind) {
        case SDPParser::Media::Audio: {
            if (section->payloads.empty()) break;
            for (const auto& p : section->payloads) {
                // A no-voice payload met before any matching codec settles the section as no-voice
                // audio.
                if (p.type == static_cast<uint32_t>(kNoVoicePayload)) {
                    type = NoVoice;
                    break;
                }
                std::string_view text(p.encodingText);
                size_t slash = text.find('/');
                // Without a slash there is no clock rate to compare, so the payload cannot match.
                if (slash == std::string_view::npos) continue;
                uint32_t rate = sdpUInt(text.substr(slash + 1));
                // The payloads are tried in the order of the text, so its first acceptable one
                // wins, not the first in the local list. The loop walks the local list, which
                // leaves the set's own free to be narrowed to the match.
                for (int32_t idx : local.m_codecs) {
                    if (idx < 0 || static_cast<size_t>(idx) >= set->m_engineCodecs.size()) continue;
                    const MediaCodec& c = set->m_engineCodecs[static_cast<size_t>(idx)];
                    // G722's RTP clock is 8000 as written, its codec rate 16000.
                    uint32_t codecRate = static_cast<uint32_t>(c.payloadType == kG722Payload ? 8000 : c.clockRate);
                    // Payload numbers up to 96 are compared as numbers; higher ones are assigned
                    // per call, so their codec name decides.
                    bool fits =
                        p.type <= 96 ? p.type == static_cast<uint32_t>(c.payloadType) : p.encodingName == c.name;
                    if (fits && rate == codecRate) {
                        set->m_codecs.assign(1, idx);
                        type = Audio;
                        break;
                    }
                }
                // The break above leaves only the codec loop; this one ends the search through the
                // payloads.
                if (type) break;
            }
            break;
        }
        case SDPParser::Media::Video:
            for (const auto& p : section->payloads)
                if (p.encodingName == "VP8") type = Video;
            break;
        case SDPParser::Media::ScreenSharing: type = ScreenSharing; break;
        default: break;
        }
        if (type == NoMedia) continue;
        const auto remote = parseEndpoint(section->connectionAddress, section->port);
        if (!remote) return remote.failure();
        Endpoint internal(boost::asio::ip::address_v4::any(), 0);
        if (!section->internalAddress.empty() && section->internalPort) {
            const auto given = parseEndpoint(section->internalAddress, section->internalPort);
            if (!given) return given.failure();
            internal = *given;
        }
        set->m_mask |= type;
        // When a type appears twice, the first section keeps its endpoints and direction.
        if (!set->m_endpoints.count(type)) {
            set->m_endpoints.emplace(type, *remote);
            set->m_internal.emplace(type, internal);
            int32_t d = section->direction;
            // The direction is stored turned round: 1 and 2 change places, 0 becomes 3, and other
            // values become 0.
            set->m_directions[type] = d == 1 ? 2 : d == 2 ? 1 : d == 0 ? 3 : 0;
        }
        // Screen sharing may carry keys on a plain RTP/AVP line too, so its attributes are read
        // whatever the transport. Only RTP/SAVP makes missing keys a failure.
        if (section->transport == SDPParser::Media::RTP_SAVP || type == ScreenSharing) {
            auto parsed = SDES::parse(section->attributes);
            if (!parsed) return keyingFailure(parsed);
            CryptoList list = std::move(parsed).value();
            if (section->transport == SDPParser::Media::RTP_SAVP && list.empty())
                return Utils::Failure(Error::NoOfferedCrypto);
            if (!list.empty() && !set->m_crypto.count(type)) set->m_crypto.emplace(type, std::move(list));
        }
    }
    // Reached when each section was refused, unknown or without an acceptable codec.
    if (set->m_endpoints.empty()) return Utils::Failure(Error::NoOfferedMedia);
    return set;
}

MediaParamsFactory::MediaParamsFactory(ASIO::EventLoop& loop, MediaParams::DispatcherLookup lookup)
    : m_loop(loop), m_lookup(std::move(lookup))
{}

// Makes a session's first committed set, which begins with the no-voice line alone.
std::shared_ptr<MediaSet> MediaParamsFactory::createLocal(const std::shared_ptr<VoIPSession>& session, bool secure)
{
    auto set = std::make_shared<MediaParams>(session, &m_loop, m_lookup);
    // Address and security come before addMedia, because createMedia reads both for the new line's
    // endpoint and keys.
    set->setAddress("127.0.0.2");
    set->setSecure(secure);
    set->addMedia(MediaParams::NoVoice);
    return set;
}

// The local set must be a MediaParams; for another kind of MediaSet the reference cast throws
// std::bad_cast, as it does in the two methods below.
MediaSetFactory::SetResult MediaParamsFactory::createOffer(const MediaSet& local, const Notice& notice)
{
    auto set = MediaParams::fromNotice(dynamic_cast<const MediaParams&>(local), notice);
    if (!set) return set.failure();
    return std::shared_ptr<MediaSet>(std::move(set).value());
}

MediaSetFactory::SetResult MediaParamsFactory::parseSDP(const std::string& sdp, const MediaSet& current)
{
    auto set = MediaParams::paramsFromSDPOffer(sdp, dynamic_cast<const MediaParams&>(current));
    if (!set) return set.failure();
    return std::shared_ptr<MediaSet>(std::move(set).value());
}

Utils::Result<void, Error> MediaParamsFactory::apply(std::shared_ptr<MediaSet>& local, const MediaSet& offer,
                                                     const MediaSet& answer)
{
    auto& committed = dynamic_cast<MediaParams&>(*local);
    // The offer's const is cast away because apply stores the encryption contexts in it and
    // empties its engine map, so the offer must not be an object defined const.
    return committed.apply(const_cast<MediaParams&>(dynamic_cast<const MediaParams&>(offer)),
                           dynamic_cast<const MediaParams&>(answer));
}

} // namespace qv
