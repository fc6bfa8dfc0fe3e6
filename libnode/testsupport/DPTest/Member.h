#pragma once
// One libnode session for runs of several nodes: started on the caller's loop, listening for peers
// on loopback, named "<prefix>:<who>" on the server link (the prefix picks its network on the
// service's data-network server).
#include "DPTest/Listener.h"

#include "ASIO/EventLoop.h"
#include "DP/Net/CnfManager.h"
#include "DP/Net/Conference.h"
#include "DP/Net/Node.h"
#include "DP/Net/QVStream.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/Stream.h"
#include "TestSupport/Pump.h"

#include <cstdint>
#include <memory>
#include <string>

namespace DPTest {

constexpr uint32_t kTest = 1, kScreen = 2; // stream types

// One session, named "<prefix>:<who>" on the server link.
struct Member {
    Member(ASIO::EventLoop& loop, std::string name, const DP::Net::Session::Options& options = {})
        : loop(loop), name(std::move(name))
    {
        session = new DP::Net::SessionImpl(nullptr, "dp://127.0.0.1/", loop, options);
        session->p2pListenAddress = "127.0.0.1";
        session->p2pBasePort = 0;
        session->start(&listener);
    }
    bool joined(uint16_t port, const char* conference)
    {
        if (session->connectToServer("127.0.0.1", port, name.c_str(), 0) != 0) return false;
        if (!TestSupport::pumpUntil(loop, [&] { return session->getMyNodeId() != 0; })) return false;
        if (session->join2Conference(conference) != DP::Net::Session::Done) return false;
        return TestSupport::pumpUntil(loop, [&] { return listener.cnf != 0; });
    }
    // The id of the stream this member learned of with the given name.
    uint32_t streamNamed(uint32_t type, const char* want)
    {
        for (const auto& [id, on] : listener.started) {
            std::unique_ptr<DP::Net::QVStream> h(session->getQVStream(listener.cnf, id));
            if (type == kScreen && h && std::string(h->getName()) == want) return id;
        }
        return 0;
    }
    // The node this member takes the stream from (0: none yet).
    uint32_t seederOf(uint32_t sid)
    {
        RefObj::Ptr<DP::Net::Stream> s = session->cnfManager().findStream(listener.cnf, sid);
        return (s && s->currentSeeder().node) ? s->currentSeeder().node->nodeId() : 0;
    }
    // The reason of the decline this member keeps for a node of its conference (0: none).
    uint32_t declineFrom(uint32_t node)
    {
        RefObj::Ptr<DP::Net::Conference> c = session->cnfManager().findById(listener.cnf);
        bool add = false;
        return c ? c->nodes().find(node, add).declineReason : 0;
    }
    void end()
    {
        session->release(true);
        session = nullptr;
    }

    ASIO::EventLoop& loop;
    std::string name;
    DP::Net::SessionImpl* session;
    DPTest::Listener listener;
};

} // namespace DPTest
