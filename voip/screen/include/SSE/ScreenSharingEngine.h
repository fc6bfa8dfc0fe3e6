#pragma once
// qv::ScreenSharingEngine: the one object through which the call layer drives screen sharing of
// a call's media session: start and stop, the server endpoint and certificate that signalling
// delivered, who broadcasts, the local cursor and stream properties; the agent hears about
// streams, pictures, cursors and the whiteboard. Owns one qv::SSE::Engine. Every call is carried
// onto the engine's loop (the VoIP service loop), so the engine needs no lock; setAgent, stop,
// setStreamProperty and the destructor wait for it (bounded). Agent calls come from the streams'
// task threads, never from the facade.
#include "Qorvane/Decoder.h"
#include "RefObj.h"
#include "WhiteBoard/LocalPainter.h"
#include "WhiteBoard/RemotePainter.h"

#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

struct SBCInfo;

namespace SSE {
class Engine;
struct EngineSetup;
} // namespace SSE

class ScreenSharingEngine {
public:
    using Endpoint = boost::asio::ip::tcp::endpoint;

    // One cursor entry as it travels: x then y.
    struct Cursor {
        int32_t x = 0;
        int32_t y = 0;
    };
    // A stream's whiteboard painter: the presenter's (local) or a participant's (remote); both
    // empty when the stream has none.
    struct Painter {
        RefObj::Ptr<WhiteBoard::LocalPainter> local;
        RefObj::Ptr<WhiteBoard::RemotePainter> remote;
    };
    // The nearest whiteboard item to a point and its author.
    struct DrawInfo {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t owner = 0;
        uint32_t distance = 0;
    };

    class Agent {
    public:
        virtual ~Agent() = default;
        virtual void onQVStreamStarted(uint32_t sessionId) = 0;
        virtual void onRemotePainterID(uint32_t painterId) = 0;
        virtual void onQVStreamStopped(uint32_t sessionId) = 0;
        virtual void onQVDataAvailable(const uint8_t* data, uint32_t size, uint32_t senderSessionId) = 0;
        virtual void onQVPropertyChanged(uint32_t propertyId, const uint8_t* data, uint32_t size) = 0;
        virtual void onCursorPositions(const std::vector<Cursor>& cursors) = 0;
        virtual void onScreenImage(const Qorvane::Decoder::Image& image) = 0;
        virtual void onPainterReady(const Painter& painter) = 0;
        virtual void onWhiteBoardImageChanged() = 0;
        virtual void onDrawInfoReceived(const DrawInfo& info);
        // True when an image went nowhere (nobody could show it yet) and now someone can: the
        // participant stream hands its last image again at its next refresh. Codec thread.
        virtual bool wantsImage() { return false; }

        // The facade this agent is installed on (none before and after).
        ScreenSharingEngine* facade() const noexcept { return m_facade; }

    private:
        friend class ScreenSharingEngine;
        ScreenSharingEngine* m_facade = nullptr;
    };

    // sbc: the call's border-controller record (the gateway and the IPv6 prefix come from it).
    explicit ScreenSharingEngine(std::shared_ptr<SBCInfo> sbc);
    // With the loop, session manager and codec thread given (tests; none: the process-wide ones).
    ScreenSharingEngine(std::shared_ptr<SBCInfo> sbc, const SSE::EngineSetup& setup);
    ~ScreenSharingEngine();
    ScreenSharingEngine(const ScreenSharingEngine&) = delete;
    ScreenSharingEngine& operator=(const ScreenSharingEngine&) = delete;

    void setAgent(Agent* agent, uint64_t conferenceId);
    // sessionId: the local participant's call session; the server's receive endpoint and internal
    // address; the server certificate's SHA-1 fingerprint and common name. Always true.
    bool OnStart(uint32_t sessionId, const Endpoint& rxEndpoint, const Endpoint& intAddr, const std::string& crtFp,
                 const std::string& crtCname);
    void onEndpointChanged(const Endpoint& rxEndpoint, const Endpoint& intAddr, const std::string& crtFp,
                           const std::string& crtCname);
    void onBroadcasterChanged(uint32_t broadcasterSessionId, uint64_t subConferenceId);
    void stop();
    void setCursorPositions(const std::vector<Cursor>& cursors);
    // True when a host stream of this participant took the property.
    bool setStreamProperty(uint32_t propertyId, const uint8_t* data, uint32_t size);

    SSE::Engine& engine() const noexcept { return *m_engine; }

private:
    // Runs fn on the engine's loop: now when called there, else posted; with wait, returns once it
    // ran (at most 5 s).
    void onLoop(std::function<void()> fn, bool wait);
    // The engine's stop on its loop, waiting for it and for the stream threads.
    void stopEngine();

    RefObj::Ptr<SSE::Engine> m_engine;
    Agent* m_agent = nullptr;
};

} // namespace qv
