#pragma once
// The media half as the signalling tests see it until the real parameter sets land: a parameter
// set that offers the media of its notices with two SDES lines, reads the answer's c=, i=, m=,
// a=rtpmap and a=crypto lines, narrows its crypto list to the answer's suite, and a dispatcher
// that records what it was told. Media types: 1 audio, 2 no-voice audio, 4 screen sharing, 8 video.
#include "MediaControl.h"
#include "MediaSet.h"
#include "Notice.h"
#include "OLCManager.h"
#include "VoIPException.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace voiptest {

struct FakeMedia {
    int32_t state = 4;
    int32_t direction = 0; // 0 sendrecv, 1 sendonly, 2 recvonly, 3 inactive
    qv::MediaEndpoint endpoint{"127.0.0.2", 65535};
    std::vector<int32_t> codecs;
    std::vector<std::pair<int32_t, std::string>> crypto; // suite (1 _80, 2 _32) → key text
};

class FakeMediaSet : public qv::MediaSet {
public:
    uint32_t mediaMask() const override
    {
        uint32_t m = 0;
        for (const auto& [t, _] : media) m |= static_cast<uint32_t>(t);
        return m;
    }
    bool hasMedia(int32_t t) const override { return media.count(t) != 0; }
    int32_t mediaState(int32_t t) const override
    {
        auto it = media.find(t);
        return it == media.end() ? 0 : it->second.state;
    }
    int32_t direction(int32_t t) const override
    {
        auto it = media.find(t);
        return it == media.end() ? 0 : it->second.direction;
    }
    void setDirection(int32_t t, int32_t d) override { media[t].direction = d; }
    EndpointResult endpoint(int32_t t) const override
    {
        auto it = media.find(t);
        if (it == media.end()) return Utils::Failure(qv::Error::NoEndpoint, "No endpoint for type=" + std::to_string(t));
        return it->second.endpoint;
    }
    EndpointResult internalEndpoint(int32_t) const override { return qv::MediaEndpoint{}; }
    int32_t firstCodec() const override
    {
        auto it = media.find(1);
        return it == media.end() || it->second.codecs.empty() ? -1 : it->second.codecs.front();
    }
    void setAudioCodec(int32_t c) override
    {
        if (media.count(1)) media[1].codecs = {c};
    }
    uint32_t connectionId() const override { return connection; }
    void removeMediaFromNotice(int32_t t) override { media.erase(t); }
    bool noEndpoints() const override { return media.empty(); }
    bool sameMedia(const MediaSet& other, bool mirrored) const override
    {
        if (other.mediaMask() != mediaMask()) return false;
        for (const auto& [t, m] : media) {
            int32_t d = other.direction(t);
            if (mirrored && (d == 1 || d == 2)) d = 3 - d;
            if (d != m.direction) return false;
        }
        return true;
    }
    std::string cryptoKey(int32_t, int32_t) const override { return {}; }
    Utils::Result<std::string, qv::Error> writeSDP() const override
    {
        std::ostringstream s;
        s << "i=userAgentCapabilities: 1,Private,AS,RT\nc=IN IP4 127.0.0.2\na=x-ActiveSpeaker=on\n";
        static const char* dirs[] = {"sendrecv", "sendonly", "recvonly", "inactive"};
        for (const auto& [t, m] : media) {
            const char* transport = m.crypto.empty() ? "RTP/AVP" : "RTP/SAVP";
            if (t == 1) {
                s << "m=audio " << m.endpoint.port << ' ' << transport << ' ';
                for (int32_t c : m.codecs) s << c << ' ';
                s << "101\n";
                for (int32_t c : m.codecs) s << "a=rtpmap:" << c << (c == 9 ? " G722/8000/1\n" : " PCMU/8000/1\n");
                s << "a=rtpmap:101 telephone-event/8000\na=fmtp:101 0-11\n";
            } else if (t == 2) {
                s << "m=audio " << m.endpoint.port << ' ' << transport << " 22\na=rtpmap:22 NOVOICE/8000\n";
            } else if (t == 8) {
                s << "m=video " << m.endpoint.port << ' ' << transport << " 120\na=rtpmap:120 VP8/90000\n"
                  << "a=ssrc-mgr:video-zn2\n";
            } else {
                continue;
            }
            for (const auto& [suite, key] : m.crypto)
                s << "a=crypto:" << suite + 1 << (suite == 1 ? " AES_CM_128_HMAC_SHA1_80" : " AES_CM_128_HMAC_SHA1_32")
                  << " inline:" << key << '\n';
            s << "a=" << dirs[m.direction & 3] << '\n';
        }
        return s.str();
    }

    std::map<int32_t, FakeMedia> media;
    uint32_t connection = 0;
    bool secure = true;
};

class FakeMediaFactory : public qv::MediaSetFactory {
public:
    static constexpr const char* kKey80 = "QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFB";
    static constexpr const char* kKey32 = "QkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJCQkJC";

    std::shared_ptr<qv::MediaSet> createLocal(const std::shared_ptr<qv::VoIPSession>&, bool secure) override
    {
        auto set = std::make_shared<FakeMediaSet>();
        set->secure = secure;
        set->media[2] = make(secure);
        return set;
    }
    SetResult createOffer(const qv::MediaSet& local, const qv::Notice& n) override
    {
        auto set = std::make_shared<FakeMediaSet>(dynamic_cast<const FakeMediaSet&>(local));
        if (!n.hasAttr("set_media")) return std::shared_ptr<qv::MediaSet>(set);
        const bool add = n.getAttr("set_media").value() != "0";
        for (const auto& [type, m] : n.mediaStates()) {
            const int32_t t = type == 1 ? 1 : type == 2 ? 4 : 8;
            if (!add) {
                set->media.erase(t);
                continue;
            }
            if (set->media.count(t)) continue;
            set->media[t] = make(set->secure);
            if (t == 1) {
                set->media.erase(2);
                set->media[1].codecs = {9, 0};
            }
        }
        return std::shared_ptr<qv::MediaSet>(set);
    }
    SetResult parseSDP(const std::string& sdp, const qv::MediaSet&) override
    {
        ++parsed;
        auto set = std::make_shared<FakeMediaSet>();
        std::istringstream in(sdp);
        std::string line, address;
        FakeMedia* cur = nullptr;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("c=IN IP4 ", 0) == 0) {
                address = line.substr(9);
                if (cur) cur->endpoint.address = address;
            } else if (line.rfind("i=connectionId:", 0) == 0) {
                set->connection = static_cast<uint32_t>(std::stoul(line.substr(15)));
            } else if (line.rfind("m=", 0) == 0) {
                std::istringstream f(line.substr(2));
                std::string name, transport;
                uint32_t port = 0;
                f >> name >> port >> transport;
                std::vector<int32_t> pts;
                int32_t pt;
                while (f >> pt) pts.push_back(pt);
                int32_t t = name == "video" ? 8 : name == "qorvane" ? 4 : (!pts.empty() && pts[0] == 22) ? 2 : 1;
                cur = &set->media[t];
                cur->endpoint = {address, static_cast<uint16_t>(port)};
                cur->state = address == "0.0.0.0" || address == "1.1.1.1" ? 3 : 4;
                for (int32_t p : pts)
                    if (p != 101) cur->codecs.push_back(p);
            } else if (cur && line.rfind("a=crypto:", 0) == 0) {
                const int32_t suite = line.find("HMAC_SHA1_32") != std::string::npos ? 2 : 1;
                cur->crypto.emplace_back(suite, line.substr(line.find("inline:") + 7));
            } else if (cur && line == "a=sendonly") {
                cur->direction = 1;
            } else if (cur && line == "a=recvonly") {
                cur->direction = 2;
            } else if (cur && line == "a=inactive") {
                cur->direction = 3;
            }
        }
        return std::shared_ptr<qv::MediaSet>(set);
    }
    Utils::Result<void, qv::Error> apply(std::shared_ptr<qv::MediaSet>& local, const qv::MediaSet& offer,
                                         const qv::MediaSet& answer) override
    {
        auto next = std::make_shared<FakeMediaSet>(dynamic_cast<const FakeMediaSet&>(offer));
        const auto& remote = dynamic_cast<const FakeMediaSet&>(answer);
        for (auto& [t, m] : next->media) {
            auto r = remote.media.find(t);
            if (m.crypto.empty() || r == remote.media.end()) continue;
            std::vector<std::pair<int32_t, std::string>> chosen;
            for (const auto& rc : r->second.crypto)
                for (const auto& lc : m.crypto)
                    if (chosen.empty() && lc.first == rc.first) chosen.push_back(lc);
            if (chosen.empty()) return Utils::Failure(qv::Error::Keying, "Crypto suites negotiation failure");
            m.crypto = chosen;
        }
        local = next;
        ++applied;
        return {};
    }
    int32_t mirrorDirection(int32_t d) const override { return d == 1 ? 2 : d == 2 ? 1 : d; }

    FakeMedia make(bool secure) const
    {
        FakeMedia m;
        if (secure && !plain) m.crypto = {{1, kKey80}, {2, kKey32}};
        return m;
    }

    // Set: local sets made from now on offer no crypto (plain RTP), as a client without SDES would.
    std::atomic<bool> plain{false};

    std::atomic<int> parsed{0};
    std::atomic<int> applied{0};
};

// Records what the signalling side asks of a session's media.
class FakeDispatcher : public qv::MediaControl {
public:
    void setupVoice(const qv::MediaEndpoint& remote, int32_t codec) override
    {
        std::lock_guard<std::mutex> g(lock);
        voice = remote;
        voiceCodec = codec;
        ++setups;
    }
    void setupNoVoice(const qv::MediaEndpoint& remote) override
    {
        std::lock_guard<std::mutex> g(lock);
        voice = remote;
        ++setups;
    }
    void setupVideo(const qv::MediaEndpoint&) override {}
    void sendDTMF(const std::string& digits) override
    {
        std::lock_guard<std::mutex> g(lock);
        dtmf += digits;
    }
    void setServerMute(bool mute) override
    {
        std::lock_guard<std::mutex> g(lock);
        serverMute = mute;
        ++mutes;
    }
    void onCallState(int32_t) override {}
    void onSessionsChanged(const qv::SessionController::SessionInfo& info, bool) override
    {
        std::lock_guard<std::mutex> g(lock);
        pushed.push_back(info.id);
    }
    void stop() override { stopped = true; }

    std::mutex lock;
    qv::MediaEndpoint voice;
    int32_t voiceCodec = -1;
    int setups = 0;
    std::string dtmf;
    bool serverMute = false;
    int mutes = 0;
    std::vector<uint32_t> pushed;
    bool stopped = false;
};

// Installs the fakes for the whole test program; the last dispatcher made is kept.
inline std::shared_ptr<FakeMediaFactory> installFakeMedia()
{
    static std::shared_ptr<FakeMediaFactory> factory = [] {
        auto f = std::make_shared<FakeMediaFactory>();
        qv::MediaSetFactory::install(f);
        return f;
    }();
    return factory;
}

inline std::shared_ptr<FakeDispatcher>& lastDispatcher()
{
    static std::shared_ptr<FakeDispatcher> d;
    return d;
}

inline void installFakeDispatchers()
{
    qv::OLCManager::instance().setDispatcherFactory([](const std::shared_ptr<qv::VoIPSession>&) {
        auto d = std::make_shared<FakeDispatcher>();
        lastDispatcher() = d;
        return d;
    });
}

} // namespace voiptest
