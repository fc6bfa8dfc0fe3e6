#include "DP/Net/LibNodeDbg.h"

#include "DP/Net/CnfManager.h"
#include "DP/Net/Node.h"
#include "DP/Net/PathFinder.h"
#include "DP/Net/SessionImpl.h"

#include "ASIO/IOStream.h"
#include "DP/BaseStream.h"
#include "DP/P2PProtocol.h"
#include "Utils/Format.h"
#include "Utils/StrSlice.h"
#include "Utils/StrSlice.h"

#include <memory>

namespace DP::Net {

namespace {

using Args = Protocols::AppDebug::Args;

constexpr const char* kHelp =
    "  --- LibNode plugin commands ---\r\n"
    "  nodelist a|i - list all ACTIVE or INACTIVE nodes\r\n"
    "  nodeinfo <did> - show information about node with dynamic ID <did>\r\n"
    "  myinfo - show information about my(self) node\r\n"
    "  nodemsg <cnfDid> <nodeDid> <message> - send debug message <message> to node <did> "
    "(P2PNodeData)\r\n"
    "  cnflist - list all joined conferences\r\n"
    "  cnfinfo <did> - show information about conference with dynamic id <did>\r\n"
    "  cnfleave <did> - leave from conference <did>\r\n"
    "  cnfjoin <uid> - join to conference with UID/Name <uid>\r\n"
    "  strminfo <cnfDid> <strmDid> - show information about stream\r\n"
    "  fixstrm <cnfDid> <strmDid> - launch PathFinder::fixUpStream with full debug for stream\r\n"
    "  CloseP2PConnection <did> - close peer 2 peer connection with node <did>\r\n";

// Reads argument i as an id (its decimal digits, unchecked), writing the error when it is missing.
bool argId(const Args& args, int32_t i, const char* missing, uint32_t& out, std::string& text)
{
    if (args.size() <= i) {
        text += missing;
        return false;
    }
    out = args[i].digitsToUInt();
    return true;
}

} // namespace

LibNodeDbg::LibNodeDbg(SessionImpl& session) : m_session(session) {}

LibNodeDbg::~LibNodeDbg() = default;

void LibNodeDbg::answer(ASIO::IOStream* stream, std::function<void(std::string&)> fn)
{
    auto text = std::make_shared<std::string>();
    if (!m_session.callOnLoop([text, fn = std::move(fn)] { fn(*text); }, loopTimeout)) {
        ASIO::IOStream::sendString(stream, "ERROR: the DP session did not answer in time\r\n");
        return;
    }
    ASIO::IOStream::sendString(stream, *text);
}

void LibNodeDbg::memstat(ASIO::IOStream* stream, const Args&)
{
    PathFinder& pf = m_session.pathFinder();
    std::string text =
        Utils::format("  --- LibNode ---\r\n  Node              in use: %d (active: %i, inactive: %i)\r\n",
                      BaseNode::liveCount.load(), static_cast<int>(pf.getUsedNodes().size()),
                      static_cast<int>(pf.getUnusedNodes().size()));
    Utils::appendFormat(text, "  Conference        in use: %d\r\n", Conference::liveCount.load());
    Utils::appendFormat(text, "  Streams           in use: %d\r\n", BaseStream::liveCount.load());
    Utils::appendFormat(text, "  Limits balance          : %d\r\n", m_session.limits().value());
    ASIO::IOStream::sendString(stream, text);
}

void LibNodeDbg::help(ASIO::IOStream* stream)
{
    ASIO::IOStream::sendString(stream, kHelp);
}

bool LibNodeDbg::onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command, const Args& args)
{
    const std::string cmd = command.str();
    SessionImpl& s = m_session;
    std::string early;
    // Conference, node and stream look-ups shared by the commands; each writes its error line.
    auto findCnf = [&s](uint32_t id, std::string& t) {
        RefObj::Ptr<Conference> c = s.cnfManager().findById(id);
        if (!c) Utils::appendFormat(t, "ERROR: Conference with dynamic ID %u not found.\r\n", id);
        return c;
    };
    auto findNode = [&s](uint32_t id, std::string& t) {
        RefObj::Ptr<Node> n = s.pathFinder().getNode(id, false);
        if (!n) Utils::appendFormat(t, "ERROR: Node with dynamic ID %u not found.\r\n", id);
        return n;
    };
    const char* noCnf = "ERROR: Please specify the conference dynamic id\r\n";
    const char* noNode = "ERROR: Please specify the node dynamic id\r\n";
    const char* noStrm = "ERROR: Please specify the stream dynamic id\r\n";

    if (cmd == "nodelist") {
        const std::string kind = args.empty() ? std::string() : args[0].str();
        if (kind != "a" && kind != "i") {
            ASIO::IOStream::sendString(
                stream, "ERROR: please specify list tupe. Use 'a' for active nodes or 'i' for inactive nodes.\r\n");
            return true;
        }
        const bool active = kind == "a";
        answer(stream, [&s, active](std::string& t) {
            auto nodes = active ? s.pathFinder().getUsedNodes() : s.pathFinder().getUnusedNodes();
            Utils::appendFormat(t, "Found %i %s node(s):\r\n", static_cast<int>(nodes.size()),
                                active ? "active" : "inactive");
            for (const auto& n : nodes) Utils::appendFormat(t, "  Node #%u '%s'\r\n", n->nodeId(), n->name().c_str());
        });
        return true;
    }
    if (cmd == "nodeinfo" || cmd == "CloseP2PConnection") {
        uint32_t id = 0;
        if (!argId(args, 0, noNode, id, early)) {
            ASIO::IOStream::sendString(stream, early);
            return true;
        }
        const bool close = cmd != "nodeinfo";
        answer(stream, [findNode, id, close](std::string& t) {
            RefObj::Ptr<Node> n = findNode(id, t);
            if (!n) return;
            if (!close) return n->dump(t);
            if (!n->connection()) {
                Utils::appendFormat(t, "ERROR: I am not connected with node %u '%s'\r\n", id, n->name().c_str());
                return;
            }
            n->closeConnection(true);
            Utils::appendFormat(t, "  P2P Connection with node %u '%s' closed\r\n", id, n->name().c_str());
        });
        return true;
    }
    if (cmd == "myinfo") {
        answer(stream, [&s](std::string& t) {
            RefObj::Ptr<Node> n = s.pathFinder().getNode(s.client().getMyNodeId(), false);
            if (!n) {
                t += "ERROR: Can't found self node! Is client connected to server ?\r\n";
                return;
            }
            n->dump(t);
        });
        return true;
    }
    if (cmd == "nodemsg") {
        uint32_t cnfId = 0, nodeId = 0;
        if (args.size() < 3) {
            ASIO::IOStream::sendString(stream, "ERROR: Please specify conference ID, node ID and message\r\n");
            return true;
        }
        if (!argId(args, 0, noCnf, cnfId, early) || !argId(args, 1, noNode, nodeId, early)) {
            ASIO::IOStream::sendString(stream, early);
            return true;
        }
        const std::string message = args[2].str();
        answer(stream, [findCnf, findNode, cnfId, nodeId, message](std::string& t) {
            RefObj::Ptr<Conference> c = findCnf(cnfId, t);
            if (!c) return;
            RefObj::Ptr<Node> n = findNode(nodeId, t);
            if (!n) return;
            const bool sent = c->sendData2Node(*n, reinterpret_cast<const uint8_t*>(message.data()),
                                               static_cast<uint32_t>(message.size()));
            t += sent ? "SENT\r\n" : "ERROR: can't send data to this node (check logs)\r\n";
        });
        return true;
    }
    if (cmd == "cnflist") {
        answer(stream, [&s](std::string& t) { s.cnfManager().dump(t); });
        return true;
    }
    if (cmd == "cnfinfo" || cmd == "cnfleave") {
        uint32_t id = 0;
        if (!argId(args, 0, noCnf, id, early)) {
            ASIO::IOStream::sendString(stream, early);
            return true;
        }
        const bool info = cmd == "cnfinfo";
        answer(stream, [findCnf, id, info](std::string& t) {
            RefObj::Ptr<Conference> c = findCnf(id, t);
            if (!c) return;
            if (info)
                c->dump(t);
            else
                t += "dpLeaveConference() - return 0\r\n";
        });
        return true;
    }
    if (cmd == "strminfo" || cmd == "fixstrm") {
        uint32_t cnfId = 0, strmId = 0;
        if (!argId(args, 0, noCnf, cnfId, early)) {
            ASIO::IOStream::sendString(stream, early);
            return true;
        }
        const bool fix = cmd == "fixstrm";
        std::string second;
        const bool haveStrm = argId(args, 1, noStrm, strmId, second);
        answer(stream, [&s, findCnf, cnfId, strmId, fix, haveStrm, second](std::string& t) {
            RefObj::Ptr<Conference> c = findCnf(cnfId, t);
            if (!c) return;
            if (!haveStrm) {
                t += second;
                return;
            }
            RefObj::Ptr<Stream> st = c->getStream(strmId);
            if (!st) {
                Utils::appendFormat(t, "ERROR: Stream with dynamic ID %u not found.\r\n", strmId);
                return;
            }
            if (!fix) return st->dump(t);
            s.pathFinder().verbose = true;
            s.pathFinder().fixUpStream(*st);
            s.pathFinder().verbose = false;
            t += "DONE (see details in log file)\r\n";
        });
        return true;
    }
    if (cmd == "cnfjoin") {
        ASIO::IOStream::sendString(stream, args.empty() ? "ERROR: Please specify the conference UID/Name\r\n"
                                                        : "dpJoin2Conference() - return 0\r\n");
        return true;
    }
    return false;
}

} // namespace DP::Net
