#pragma once
// Qorvane::AClient: one participant's screen-sharing client of the data network: keeps one DP
// session to one server, joins one conference, starts the local streams one request at a time
// (a pending operation and a 2.5 s retry tick), and turns the session's events into calls on its
// stream objects. Abstract: the media engine derives from it and creates the remote streams. It is
// its session's network manager: plain TCP connections on its loop unless a derived class says
// otherwise.
// Thread: everything runs on the event loop given to the constructor; callers use that loop.
#include "ASIO/Timer.h"
#include "DP/Net/IEventListener.h"
#include "DP/Net/NetworkManager.h"
#include "Qorvane/ADPStream.h"
#include "Qorvane/ClientLink.h"
#include "RefObj.h"

#include <list>
#include <map>
#include <memory>
#include <string>

namespace ASIO {
class EventLoop;
}

namespace DP::Net {
class SessionImpl;
class SessionMgr;
} // namespace DP::Net

namespace Qorvane {

class AClient : public RefObj, public DP::Net::IEventListener, public DP::Net::NetworkManager {
public:
    enum Operation : uint32_t { None = 0, Connect = 1, Join = 2, StartStream = 3 };
    static constexpr uint32_t kTickMs = 2500;
    static constexpr uint32_t kConnectTimeoutSec = 15;

    // sessions: where sessions come from (the process-wide manager by default).
    explicit AClient(ASIO::EventLoop& loop, DP::Net::SessionMgr* sessions = nullptr);
    ~AClient() override;

    void connect(const std::string& host, uint32_t port, const std::string& conference);
    void disconnect();
    // The client keeps a reference while the stream is in its list; once that is the only one, a
    // remote stream without a DP stream leaves the list (onUnusedStream).
    void addStream(RefObj::Ptr<ADPStream> stream);
    // Takes the stream out of the list; a local stream's DP stream is stopped on the server.
    void removeStream(ADPStream* stream);
    ADPStream* findStream(const std::string& name) const;
    // The decimal number a node's or stream's name begins with ("%u:%s", "%u"); 0 when it begins
    // otherwise or the number does not fit 32 bits.
    static uint32_t leadingNumber(const char* text);
    // Any thread: the stream's holders other than the list let it go; onUnusedStream runs on the
    // loop while the link still names the client.
    static void postUnusedStream(std::shared_ptr<ClientLink> link, ASIO::EventLoop& loop, ADPStream* stream);
    const std::shared_ptr<ClientLink>& link() const noexcept { return m_link; }

    uint32_t nodeId() const noexcept { return m_nodeId; }
    // Between connect and disconnect.
    bool active() const noexcept { return m_active; }
    const std::string& conference() const noexcept { return m_conference; }
    uint32_t joinedConference() const noexcept { return m_joinedCnf; }
    uint32_t connectionState() const noexcept { return m_connState; }
    uint32_t pendingOperation() const noexcept { return m_pending; }
    // The call-session id of a DP node (0: unknown).
    uint32_t sessionOfNode(uint32_t nodeId) const;
    DP::Net::SessionImpl* session() const noexcept { return m_session; }
    ASIO::EventLoop& loop() noexcept { return m_loop; }
    size_t streamCount() const noexcept { return m_streams.size(); }

    // DP::Net::IEventListener
    void detstroyEventListener() override;
    void onSrvConnectionChanged(uint32_t state) override;
    void onCnfJoined(uint32_t cnfId) override;
    void onCnfKicked(uint32_t cnfId) override;
    void onCnfDeclined(const char* cnfName, const char* reason) override;
    void onAddNewNode(uint32_t nodeId, uint32_t cnfId) override;
    void onGetNodeInfo(uint32_t nodeId, uint32_t cnfId) override;
    void onNodeLeave(uint32_t nodeId, uint32_t cnfId) override;
    void onNodeData(uint32_t senderId, RefObj::Ptr<DP::Net::Data> data) override;
    void onDCNodeData(const char* senderName, const uint8_t* data, uint32_t size) override;
    void onStrmStarted(uint32_t cnfId, uint32_t strmId) override;
    void onStrmJoined(uint32_t cnfId, uint32_t strmId) override;
    void onStrmData(uint32_t cnfId, uint32_t strmId) override;
    void onStrmRData(uint32_t cnfId, uint32_t strmId) override;
    void onStrmStoped(uint32_t cnfId, uint32_t strmId) override;
    void onStrmDeclined(uint32_t cnfId, const char* strmName, const char* reason) override;

    // DP::Net::NetworkManager. The local IPv4 address (host order) of a connection's socket, 0 for
    // another stream or an IPv6 socket.
    uint32_t getLocalIp(ASIO::IOStream* stream) override;
    // A plain ASIO::ClientConnection ("ClientConnection") on the client's loop, connecting to host
    // and port within timeoutSec.
    std::shared_ptr<ASIO::IOStream> createConnection(const std::string& host, uint32_t port,
                                                     const std::string& fingerprint, const std::string& secondText,
                                                     uint32_t timeoutSec, Kind kind, ASIO::EventLoop& loop,
                                                     Protocols::IProtocol* protocol) override;

protected:
    // A plain ASIO::ClientConnection ("ClientConnection") on loop, connecting to host and port
    // within timeoutSec.
    static std::shared_ptr<ASIO::IOStream> plainConnection(ASIO::EventLoop& loop, const std::string& host,
                                                           uint32_t port, uint32_t timeoutSec,
                                                           Protocols::IProtocol* protocol);
    virtual void onSessionCreated(DP::Net::SessionImpl&) {}
    // A remote stream appeared: the derived class makes its stream object (or none; the handle
    // is then destroyed).
    virtual RefObj::Ptr<ADPStream> createStream(DP::Net::QVStream* handle, uint32_t type);
    virtual void onError(uint32_t category, int32_t code, const char* text);
    virtual void onConferenceJoined() {}
    virtual void onServerDisconnected() {}
    virtual void onNodeData(uint32_t fromSession, const uint8_t* data, uint32_t size);

    void nextOperation(uint32_t op);
    void completeOperation(uint32_t op);
    void postNextOperation(uint32_t op);

    // Loop: a listed stream nobody else holds: a remote one without a DP stream leaves the list and
    // goes, one still attached stays until the server stops it; a local one is removed as by
    // removeStream.
    void onUnusedStream(ADPStream* stream);
    // Appends to the stream list without asking for the next operation.
    void list(RefObj::Ptr<ADPStream> stream);

    std::string m_nodeName;
    uint32_t m_nodeId = 0;

private:
    void releaseSession();
    void detachAll();
    std::list<RefObj::Ptr<ADPStream>>::iterator unlist(std::list<RefObj::Ptr<ADPStream>>::iterator it);
    ADPStream* activeStream(uint32_t strmId) const;

    ASIO::EventLoop& m_loop;
    std::shared_ptr<ClientLink> m_link = std::make_shared<ClientLink>();
    DP::Net::SessionMgr* m_sessions;
    RefObj::Ptr<ASIO::Timer> m_timer;
    bool m_active = false;
    DP::Net::SessionImpl* m_session = nullptr;
    std::string m_host;
    uint32_t m_port = 0;
    std::string m_conference;
    uint32_t m_pending = None;
    uint32_t m_connState = Lost;
    uint32_t m_joinedCnf = 0;
    std::map<uint32_t, uint32_t> m_nodeToSession, m_sessionToNode;
    std::map<uint32_t, ADPStream*> m_activeStreams;
    std::list<RefObj::Ptr<ADPStream>> m_streams;
};

} // namespace Qorvane
