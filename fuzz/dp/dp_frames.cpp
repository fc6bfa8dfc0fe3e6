// DP frames fed in arbitrary chunks (the first input byte chooses the reader): 0 and 1 the frame
// readers of the control and peer links, each verified packet's key/value area walked with the
// typed getters; 2 the client side of the server link; 3 the accepted side of a peer link whose
// session knows every node (KEY = DID + 1) and has a test stream 1 and a screen stream 2 in
// conference 1.
#include "DP/BaseNode.h"
#include "DP/BaseProtocol.h"
#include "DP/BaseStream.h"
#include "DP/CSHost.h"
#include "DP/CSProtocol.h"
#include "DP/P2PHost.h"
#include "DP/P2PProtocol.h"
#include "DP/RDataManager.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/Factory.h"
#include "DP/Packets/KVPacket.h"
#include "FuzzLog.h"
#include "FuzzDoubles.h"
#include "common_net/FuzzStream.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Runs the protocol classes on the bytes after the selector, with no real connection behind them.
// The entry function builds one protocol, hands it to a FuzzStream, reports the connection, feeds
// the bytes piece by piece and closes. Reader stops at the packet layer and walks the entries
// itself. The other two protocols call back into CSHost or P2PHost, whose mostly fixed answers let
// handling go on and which lead to the streams built for that input.
class Reader : public DP::BaseProtocol {
public:
    explicit Reader(bool peer) : m_peer(peer) {}
    DP::Packets::BasePacket* makePacket(uint32_t type, uint32_t body) override
    {
        return m_peer ? DP::Packets::makeP2PPacket(type, body) : DP::Packets::makeControlPacket(type, body);
    }
    void applyPacket(DP::Packets::BasePacket* p) override
    {
        // Both sizes must agree by the time a packet is applied; a mismatch aborts, so the fuzzer
        // records the input as a crash.
        if (p->length() != p->size()) std::abort();
        auto* kv = dynamic_cast<DP::Packets::KVPacket*>(p);
        if (!kv) return;
        DP::Packets::KVPacket::Iterator it(*kv);
        // next() has to succeed before the type or a getter is used, as the iterator starts ahead
        // of the first entry.
        while (it.next()) {
            switch (it.type()) {
            case DP::Packets::KVPacket::KVT_CSTRING: (void)it.getCStr(); break;
            case DP::Packets::KVPacket::KVT_UINT32: (void)it.getUInt32(); break;
            case DP::Packets::KVPacket::KVT_UINT16: (void)it.getUInt16(); break;
            case DP::Packets::KVPacket::KVT_SNM_ENTRY: (void)it.getSNMEntry(); break;
            case DP::Packets::KVPacket::KVT_HWADDR: (void)it.getHWAddr(); break;
            default: {
                uint32_t n = 0;
                const uint8_t* b = nullptr;
                it.getBinary(n, b);
                // Touching the last byte makes a length that runs past the buffer show up as a bad
                // read, and volatile keeps the compiler from dropping it. With n at 0 the pointer
                // may still be null and is not followed.
                volatile uint8_t sink = n ? b[n - 1] : 0;
                (void)sink;
            }
            }
        }
        (void)kv->getCStr(1, "");
        (void)kv->getUInt32(14, 0);
    }
    void onIOError(ASIO::IOStream*, uint32_t, const ASIO::Error&) override {}

private:
    bool m_peer;
};

using DPFuzz::Node;
using DPFuzz::Stream;

class CSHost : public DP::CSHost {
public:
    bool isRunning() override { return true; }
    uint32_t nodeFlags() override { return 0; }
    bool localIPv4(uint32_t& a) override
    {
        a = 0x7F000001;
        return true;
    }
    uint16_t p2pPort() override { return 5040; }
    std::string nodeName() override { return "1:fuzz"; }
    std::string attribute() override { return "a"; }
    void onWelcome(DP::CSProtocol*, uint32_t, uint32_t, uint32_t) override {}
    void onServerLinkClosed(DP::CSProtocol*) override {}
    bool onNodeInfo(const DP::Packets::NodeInfo& p) override
    {
        // Each packet is applied to a fresh node that is not stored here, so one node's info does
        // not build on an earlier packet's.
        auto node = makeRef<Node>(p.nodeId(), 0);
        node->applyInfo(p);
        return p.conferenceId() == 1;
    }
    void onCnfJoined(uint32_t, const std::string&, uint32_t) override {}
    bool onCnfLeave(uint32_t c, uint32_t) override { return c == 1; }
    void onCnfKicked(uint32_t) override {}
    void onCnfDeclined(const std::string&, const std::string&) override {}
    bool onStrmStarted(const DP::Packets::StrmStarted&) override { return true; }
    Lookup onStrmJoined(const DP::Packets::StrmJoined&) override { return Lookup::Done; }
    bool onStrmStoped(uint32_t, uint32_t) override { return true; }
    bool onStrmInfo(const DP::Packets::StrmInfo& p) override
    {
        // The pointer is set only for selector 2. The ids in the packet are not compared here, so
        // info for any stream reaches this one.
        if (stream) stream->applyStrmInfo(p);
        return true;
    }
    void onStrmDeclined(uint32_t, const std::string&, const std::string&) override {}
    void onN2NInfo(const DP::Packets::N2NInfo&) override {}
    RefObj::Ptr<Stream> stream;
};

class P2PHost : public DP::P2PHost {
public:
    bool isRunning() override { return true; }
    uint32_t myDid() override { return 1; }
    uint32_t myKey() override { return 2; }
    std::string myName() override { return "1:fuzz"; }
    bool nodeInfo(uint32_t did, uint32_t& key, uint32_t& flags) override
    {
        // DID 5 gives KEY 6 and flags 0; DID 6 gives KEY 7 and flags 2. Varying the flags with the
        // DID lets one input meet both kinds of node.
        key = did + 1;
        flags = did & 2;
        return true;
    }
    bool acceptHandshake(uint32_t, DP::P2PProtocol*) override { return true; }
    void onLinkSucceeded(uint32_t, DP::P2PProtocol*) override {}
    void onLinkFailed(uint32_t, DP::P2PProtocol*) override {}
    void onLinkClosed(uint32_t, DP::P2PProtocol*) override {}
    bool isCurrentLink(uint32_t, DP::P2PProtocol*) override { return true; }
    void onLinkFigures(uint32_t, DP::P2PProtocol*) override {}
    void onLimitsInfo(uint32_t, uint32_t) override {}
    bool findConference(uint32_t id, std::string& name) override
    {
        // The name is filled in even for an unknown id; only the result tells whether the
        // conference exists.
        name = "VOIP_1";
        return id == 1;
    }
    RefObj::Ptr<DP::BaseStream> findStream(uint32_t cnf, uint32_t strm) override
    {
        // Ids start at 1 and slots at 0, so stream 2 is streams[1]. Without the lower bound, id 0
        // would wrap to a huge index.
        if (cnf != 1 || strm < 1 || strm > 2) return nullptr;
        return streams[strm - 1];
    }
    void onNodeData(uint32_t, DP::Packets::P2PNodeData*) override {}
    void onDCNodeData(const char*, uint32_t size, const uint8_t* bytes) override
    {
        volatile uint8_t sink = size ? bytes[size - 1] : 0;
        (void)sink;
    }
    RefObj::Ptr<DP::BaseStream> streams[2];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    // An empty input has no selector byte, and size - 1 below would wrap.
    if (size < 1) return 0;
    boost::asio::io_context ctx;
    auto n0 = makeRef<Node>(5, 6);
    CSHost csHost;
    P2PHost p2pHost;
    Protocols::IProtocol* protocol = nullptr;
    // Only the low two bits count: a first byte of 5 gives 1, which falls to the default and makes
    // a peer Reader.
    switch (data[0] & 3) {
    case 2: {
        // The stream gets a raw node pointer, while n0 holds a reference until the function
        // returns.
        csHost.stream = makeRef<Stream>(1, 2, 2, "s", n0.get());
        csHost.stream->init();
        protocol = new DP::CSProtocol(csHost);
        break;
    }
    case 3: {
        for (uint32_t i = 0; i < 2; ++i) {
            auto s = makeRef<Stream>(1, i + 1, i + 1, "s", n0.get());
            s->init();
            p2pHost.streams[i] = s;
        }
        protocol = new DP::P2PProtocol(p2pHost, DP::P2PProtocol::Accepted);
        break;
    }
    default: protocol = new Reader(data[0] & 1);
    }
    {
        // The inner block drops this reference to the stream before the hosts and the io_context,
        // declared earlier, are destroyed.
        auto stream = std::make_shared<FuzzStream>(ctx, protocol);
        stream->onConnected();
        forEachChunk(data + 1, size - 1, [&](const uint8_t* p, size_t n) { stream->feed(p, n); });
        stream->close();
    }
    return 0;
}
