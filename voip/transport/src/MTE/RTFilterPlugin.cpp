/*
 * Runs the P2P signalling of one media stream: it sends numbered text commands to the client
 * through the sink and turns received lines into calls on a DualRTPTransport. Switches, peer info
 * and candidates are kept here, so a transport attached later can be brought up to date. Sending,
 * attaching and detaching are posted to m_loop, and transport calls are posted on to the loop of
 * the transport's bridge. processLine and reset change the same members directly and without a
 * lock, so they belong on m_loop.
 */
#include "MTE/RTFilterPlugin.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "MTE/DualRTPTransport.h"
#include "SDPParser.h"
#include "SignalRedact.h"

#include <cstdio>

namespace qv::MTE {

RTFilterPlugin::RTFilterPlugin(ASIO::EventLoop& serviceLoop, int32_t media, RTFilter::Sink sink)
    : m_loop(serviceLoop), m_media(media), m_sink(std::move(sink))
{}

// An unknown word gives 0, which processLine compares with m_media, so lines for another media are
// not taken. The codes must match those in mediaWord.
int32_t RTFilterPlugin::mediaFromWord(std::string_view w)
{
    return w == "audio" ? 1 : w == "video" ? 8 : 0;
}

const char* RTFilterPlugin::mediaWord(int32_t media)
{
    return media == 1 ? "audio" : media == 8 ? "video" : "unknown";
}

const char* RTFilterPlugin::stateName(int32_t state)
{
    switch (state) {
    case 0: return "OFF";
    case 100: return "PROBE";
    case 200: return "ESTABLISHED";
    case 201: return "ACTIVE";
    case 400: return "FAIL";
    default: return "UNKNOWN";
    }
}

// Forgets the signalling state but keeps m_transport and tells it nothing. With m_pending empty, a
// late RESPONSE to an earlier command is not taken.
void RTFilterPlugin::reset()
{
    m_allowed = m_selected = false;
    m_peerId = 0;
    m_peerInfo.clear();
    m_candidates.clear();
    m_pending.clear();
}

void RTFilterPlugin::send(const char* kind, const std::string& text, const char* dropped)
{
    // Holding self keeps the object alive until the task has run. kind and text are copied for the
    // same reason, but dropped stays a bare pointer, so callers must pass a string that outlives
    // the task, such as a literal.
    RefObj::Ptr<RTFilterPlugin> self(this);
    std::string k = kind;
    m_loop.post([self, k, text, dropped] {
        const RTFilter::Sink& sink = self->m_sink;
        // An unset hasClient counts as a client being there. The check comes before nextCommand,
        // so a dropped line uses up no number.
        if (!sink.send || (sink.hasClient && !sink.hasClient())) {
            LOG_WRN("%s", dropped);
            return;
        }
        uint32_t n = sink.nextCommand ? sink.nextCommand() : 0;
        // With number 7 and audio, a status line reads "P2P-STATUS 7 audio ACTIVE".
        std::string line = k + " " + std::to_string(n) + " " + mediaWord(self->m_media) + " " + text;
        // A line the client failed to send keeps its number pending.
        self->m_pending.insert(n);
        sink.send(line);
    });
}

void RTFilterPlugin::sendInfo(const std::string& text)
{
    send("P2P-INFO", text, "MTE:: drop P2P my info, client not found for session");
}

void RTFilterPlugin::sendICE(const std::string& text)
{
    send("P2P-ICE", text, "MTE:: drop P2P ICE info, client not found for session");
}

void RTFilterPlugin::sendStatus(int32_t state)
{
    send("P2P-STATUS", stateName(state), "MTE:: drop P2P state, client not found for session");
}

// Returns false every time, so a caller can log and reject a line in one statement. The line is
// logged through rtLineNames, not as it came.
bool RTFilterPlugin::refuse(Utils::StrSlice line, const char* reason)
{
    LOG_PNC("RTFilter fail process line [%s]: %s", rtLineNames(line.view()).c_str(), reason);
    return false;
}

// Bounds-checked access: a missing word is logged and gives nullopt, on which processLine gives
// up. The view owns no text, so anything kept longer must be copied into a string.
std::optional<std::string_view> RTFilterPlugin::word(Utils::StrSlice line, const std::vector<Utils::StrSlice>& words,
                                                     size_t i)
{
    if (i < words.size()) return words[i].view();
    char text[96];
    std::snprintf(text, sizeof(text), "Requested vector element %u but size is %u", static_cast<unsigned>(i),
                  static_cast<unsigned>(words.size()));
    refuse(line, text);
    return std::nullopt;
}

// Returns true only for a line that was taken; an unknown kind, a missing word, another media or a
// number not pending gives false. The media is word 1 in P2P commands but word 2 in the NOTIFY
// lines, where word 1 is the peer.
bool RTFilterPlugin::processLine(Utils::StrSlice line, const std::vector<Utils::StrSlice>& words)
{
    const auto kind = word(line, words, 0);
    if (!kind) return false;
    if (*kind == "RESPONSE") {
        const auto number = word(line, words, 1);
        if (!number) return false;
        uint32_t n = sdpUInt(*number);
        // Only a command still pending can be answered, and the answer removes its number.
        if (!m_pending.erase(n)) return false;
        // A missing status word is taken as 0 at every log level.
        uint32_t status = words.size() > 2 ? sdpUInt(words[2].view()) : 0;
        LOG_EVT("MTE:: receive response on RT command %u, status %u", n, status);
        return true;
    }
    if (*kind == "P2P-PROBE" || *kind == "P2P-START" || *kind == "P2P-STOP" || *kind == "P2P-CLOSE") {
        const auto media = word(line, words, 1);
        if (!media) return false;
        if (mediaFromWord(*media) != m_media) return false;
        if (*kind == "P2P-PROBE") {
            m_allowed = true;
            applyProbe();
        } else if (*kind == "P2P-CLOSE") {
            // The state is cleared first because the apply calls read these members. The transport
            // is deselected before P2P is stopped on it.
            m_allowed = m_selected = false;
            m_peerId = 0;
            m_peerInfo.clear();
            m_candidates.clear();
            applySelection();
            applyProbe();
        } else {
            m_selected = *kind == "P2P-START";
            applySelection();
        }
        return true;
    }
    if (*kind == "NOTIFY-P2P-INFO") {
        // The media is checked before the peer is stored, so a line for another stream leaves
        // m_peerId alone.
        const auto media = word(line, words, 2);
        if (!media) return false;
        if (mediaFromWord(*media) != m_media) return false;
        const auto peer = word(line, words, 1);
        if (!peer) return false;
        m_peerId = sdpUInt(*peer);
        const auto info = word(line, words, 3);
        if (!info) return false;
        m_peerInfo = std::string(*info);
        applyPeerInfo();
        return true;
    }
    if (*kind == "NOTIFY-P2P-ICE") {
        const auto media = word(line, words, 2);
        if (!media) return false;
        if (mediaFromWord(*media) != m_media) return false;
        const auto peerWord = word(line, words, 1);
        if (!peerWord) return false;
        uint32_t peer = sdpUInt(*peerWord);
        // Candidates count only for the peer named by the last NOTIFY-P2P-INFO, so that line has
        // to come first. With peer 5 expected, a candidate from peer 6 is refused.
        if (peer != m_peerId) {
            char text[96];
            std::snprintf(text, sizeof(text), "MTE:: receive ICE for peer %u, expected %u", peer, m_peerId);
            return refuse(line, text);
        }
        const auto text = word(line, words, 3);
        if (!text) return false;
        storePeerICE(std::string(*text));
        return true;
    }
    return false;
}

// Keeps the text under its id for replay to a later transport. A repeated id replaces the stored
// text, and texts without an id share key 0; each one is still passed on at once.
void RTFilterPlugin::storePeerICE(const std::string& text)
{
    size_t at = text.find("id:");
    m_candidates[at == std::string::npos ? 0 : sdpUInt(std::string_view(text).substr(at + 3))] = text;
    applyPeerICE(text);
}

template <class F>
void RTFilterPlugin::toTransport(F&& call)
{
    // Nothing is lost without a transport: the state stays in the members and attachTransport
    // replays it.
    if (!m_transport) return;
    // The task holds its own pointer, so it reaches the transport it was posted for even if
    // m_transport has changed by then.
    auto transport = m_transport;
    transport->bridge().loop().post([transport, call = std::forward<F>(call)]() mutable { call(*transport); });
}

void RTFilterPlugin::applyProbe()
{
    LOG_EVT("MTE:: P2P is %s for media %i", m_allowed ? "ON" : "OFF", m_media);
    // Copied because the lambda runs later on the transport's loop and must not read members of
    // this object there.
    bool on = m_allowed;
    toTransport([on](DualRTPTransport& t) { on ? t.startP2P() : t.stopP2P(); });
}

void RTFilterPlugin::applySelection()
{
    LOG_EVT("MTE:: P2P media %i is %s", m_media, m_selected ? "started" : "stoped");
    bool on = m_selected;
    toTransport([on](DualRTPTransport& t) { t.selectP2P(on); });
}

void RTFilterPlugin::applyPeerInfo()
{
    LOG_EVT("MTE:: new peer info for media %i [%s]", m_media, peerInfoForLog(m_peerInfo).c_str());
    std::string info = m_peerInfo;
    toTransport([info](DualRTPTransport& t) { t.setPeerInfo(info); });
}

void RTFilterPlugin::applyPeerICE(const std::string& text)
{
    LOG_EVT("MTE:: P2P ICE [%s] for media %i", text.c_str(), m_media);
    toTransport([text](DualRTPTransport& t) { t.addPeerICE(text); });
}

void RTFilterPlugin::attachTransport(RefObj::Ptr<DualRTPTransport> transport)
{
    RefObj::Ptr<RTFilterPlugin> self(this);
    m_loop.post([self, transport] {
        if (self->m_transport)
            LOG_PNC("MTE:: RTFilterPlugin replace transport %p with %p for media %i",
                    static_cast<void*>(self->m_transport.get()), static_cast<void*>(transport.get()), self->m_media);
        else
            LOG_DBG("MTE:: RTFilterPlugin attach transport %p for media %i", static_cast<void*>(transport.get()),
                    self->m_media);
        self->m_transport = transport;
        // The probe state is applied in either case, so a new transport is told to stop when P2P
        // is off. Peer info, candidates and selection follow only when it is allowed, with the
        // selection last.
        self->applyProbe();
        if (self->m_allowed) {
            self->applyPeerInfo();
            for (auto& [id, text] : self->m_candidates) self->applyPeerICE(text);
            self->applySelection();
        }
    });
}

void RTFilterPlugin::detachTransport(DualRTPTransport* transport)
{
    RefObj::Ptr<RTFilterPlugin> self(this);
    m_loop.post([self, transport] {
        // A late detach of a transport that was already replaced must not drop its successor.
        if (self->m_transport.get() == transport) {
            LOG_DBG("MTE:: RTFilterPlugin detach transport %p from media %i", static_cast<void*>(transport),
                    self->m_media);
            self->m_transport = nullptr;
        } else {
            LOG_PNC("MTE:: RTFilterPlugin try remove transport %p but current transport %p",
                    static_cast<void*>(transport), static_cast<void*>(self->m_transport.get()));
        }
    });
}

} // namespace qv::MTE
