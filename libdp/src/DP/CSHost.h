#pragma once
// DP::CSHost: what the client side of the server link asks of its session: whether it runs, what
// the hello carries, and where each server message goes (client, conference manager, event
// manager, path finder). The session implements it. Thread: the session's loop.
#include <cstdint>
#include <string>

namespace DP {

class CSProtocol;

namespace Packets {
class N2NInfo;
class NodeInfo;
class StrmInfo;
class StrmJoined;
class StrmStarted;
} // namespace Packets

class CSHost {
public:
    enum class Lookup { Done, NoConference, NoStream };

    virtual ~CSHost() = default;

    virtual bool isRunning() = 0;
    // The hello's fields.
    virtual uint32_t nodeFlags() = 0;
    // The network manager's local address; false: take the connection's own.
    virtual bool localIPv4(uint32_t& address) = 0;
    virtual uint16_t p2pPort() = 0;
    virtual std::string nodeName() = 0;
    virtual std::string attribute() = 0;

    // The client: this connection is ready (DID, KEY, network id) or gone.
    virtual void onWelcome(CSProtocol* link, uint32_t did, uint32_t key, uint32_t net) = 0;
    virtual void onServerLinkClosed(CSProtocol* link) = 0;

    // Conferences; false / NoConference when the conference is unknown.
    virtual bool onNodeInfo(const Packets::NodeInfo& packet) = 0;
    virtual void onCnfJoined(uint32_t conferenceId, const std::string& name, uint32_t attribute) = 0;
    virtual bool onCnfLeave(uint32_t conferenceId, uint32_t nodeId) = 0;
    virtual void onCnfKicked(uint32_t conferenceId) = 0;
    virtual void onCnfDeclined(const std::string& name, const std::string& reason) = 0;
    virtual bool onStrmStarted(const Packets::StrmStarted& packet) = 0;
    virtual Lookup onStrmJoined(const Packets::StrmJoined& packet) = 0;
    virtual bool onStrmStoped(uint32_t conferenceId, uint32_t streamId) = 0;
    virtual bool onStrmInfo(const Packets::StrmInfo& packet) = 0;
    virtual void onStrmDeclined(uint32_t conferenceId, const std::string& name, const std::string& reason) = 0;
    // The path finder.
    virtual void onN2NInfo(const Packets::N2NInfo& packet) = 0;
};

} // namespace DP
