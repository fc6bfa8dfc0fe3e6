#pragma once
// qv::MTE::RTFilterPlugin: the direct-path negotiation of one media of one session over RT lines.
// It sends the direct transport's info, candidates and state ("P2P-INFO n media text",
// "P2P-ICE n media text", "P2P-STATUS n media state") and turns the server side's lines
// (P2P-PROBE, NOTIFY-P2P-INFO, NOTIFY-P2P-ICE, P2P-START, P2P-STOP, P2P-CLOSE, and the RESPONSE
// to its own commands) into calls of the attached dual transport, posted to that transport's
// loop. The negotiation so far is replayed to a transport attached later. Runs on the service
// loop; the P2PSignals calls come from the transport's loop and are posted there.
#include "MTE/P2P/DirectRTPTransport.h"
#include "RTFilter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace qv::MTE {

class DualRTPTransport;

class RTFilterPlugin : public RTFilter::IPlugin, public P2P::P2PSignals {
public:
    using Ptr = RefObj::Ptr<RTFilterPlugin>;

    RTFilterPlugin(ASIO::EventLoop& serviceLoop, int32_t media, RTFilter::Sink sink);

    // A line of its kinds that lacks a word, or a candidate for another peer, is logged as refused.
    bool processLine(Utils::StrSlice line, const std::vector<Utils::StrSlice>& words) override;
    void reset() override;
    // P2PSignals (any thread; posted to the service loop).
    void sendInfo(const std::string& text) override;
    void sendICE(const std::string& text) override;
    void sendStatus(int32_t state) override;

    // Keeps a peer candidate text under the id after its first "id:" (0 without one), replacing
    // an older text of that id, and hands it to the attached transport. Service loop.
    void storePeerICE(const std::string& text);
    // Posted to the service loop.
    void attachTransport(RefObj::Ptr<DualRTPTransport> transport);
    void detachTransport(DualRTPTransport* transport);

    static int32_t mediaFromWord(std::string_view word);
    static const char* mediaWord(int32_t media);
    static const char* stateName(int32_t state);

    int32_t media() const noexcept { return m_media; }
    bool p2pAllowed() const noexcept { return m_allowed; }
    bool p2pSelected() const noexcept { return m_selected; }
    const std::set<uint32_t>& pendingCommands() const noexcept { return m_pending; }
    const std::map<uint32_t, std::string>& peerCandidates() const noexcept { return m_candidates; }
    uint32_t peerId() const noexcept { return m_peerId; }
    const std::string& peerInfo() const noexcept { return m_peerInfo; }

private:
    static bool refuse(Utils::StrSlice line, const char* reason); // logs; false
    static std::optional<std::string_view> word(Utils::StrSlice line, const std::vector<Utils::StrSlice>& words,
                                                size_t i);
    void send(const char* kind, const std::string& text, const char* dropped);
    void applyProbe();
    void applySelection();
    void applyPeerInfo();
    void applyPeerICE(const std::string& text);
    template <class F>
    void toTransport(F&& call);

    ASIO::EventLoop& m_loop;
    const int32_t m_media;
    RTFilter::Sink m_sink;
    std::set<uint32_t> m_pending;
    bool m_allowed = false;
    bool m_selected = false;
    uint32_t m_peerId = 0;
    std::string m_peerInfo;
    std::map<uint32_t, std::string> m_candidates;
    RefObj::Ptr<DualRTPTransport> m_transport;
};

} // namespace qv::MTE
