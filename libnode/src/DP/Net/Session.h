#pragma once
// DP::Net::Session: one connection to one DP server with every conference, node, stream and peer
// state that hangs off it. Operations may be called from any thread; they answer one-byte codes
// and hand every change of network state to the session's loop.
#include "DP/NodeInfo.h"
#include "RefObj.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ASIO {
class IOStream;
} // namespace ASIO

namespace DP::Net {

class IEventListener;
class QVStream;

class Session {
public:
    // Results of the operations.
    enum Result : uint8_t { Done = 0, Already = 1, NotPossible = 2, NotFound = 3, NotOwner = 4 };

    // Set when the session is made, never changed afterwards.
    struct Options {
        // Direct links to ordinary nodes of the local node's network; off: only the system proxy.
        bool allowSameNetP2P = true;
        // Open the peer-to-peer listening port (only together with allowSameNetP2P).
        bool listenP2P = true;
        bool reserved = true;
        // Dial a system proxy at its Internet address instead of its local one.
        bool proxyByInetIp = false;
    };

    explicit Session(const Options& options) : options(options) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    virtual ~Session() = default;

    virtual uint8_t start(IEventListener* listener) = 0;
    virtual uint8_t stop() = 0;
    virtual uint8_t connectToServer(std::string host, uint32_t port, const char* nodeName, uint32_t options) = 0;
    virtual uint8_t replaceServerConnection(ASIO::IOStream* oldConnection,
                                            std::weak_ptr<ASIO::IOStream> newConnection) = 0;
    virtual bool isConnected() = 0;
    virtual uint8_t disconnect() = 0;
    virtual uint32_t getMyNodeId() = 0;
    virtual RefObj::Ptr<NodeInfo> getNodeInfo(uint32_t nodeId) = 0;
    virtual uint8_t sendData2Node(uint32_t cnfId, uint32_t nodeId, const uint8_t* data, uint32_t size) = 0;
    virtual uint8_t sendDCNodeData(uint32_t cnfId, const char* target, const uint8_t* data, uint32_t size) = 0;
    virtual uint8_t join2Conference(const char* name) = 0;
    virtual uint8_t leaveConference(uint32_t cnfId) = 0;
    virtual uint8_t startStream(uint32_t cnfId, uint32_t type, const char* name) = 0;
    virtual uint8_t stopStream(uint32_t cnfId, uint32_t strmId) = 0;
    // A new handle owned by the caller, or null.
    virtual QVStream* getQVStream(uint32_t cnfId, uint32_t strmId) = 0;

    const Options options;
};

} // namespace DP::Net
