/*
 * Keeps the session's nodes and chooses which node feeds each stream. getNode and moveNodeToUnsed
 * move nodes between the used map and a bounded cache of unused ones, both under m_lock.
 * research4Stream goes through the nodes known for a stream, notes the relevant ones in
 * m_node2Streams and offers the candidates to updateSelectedSeeder; a new selection takes effect
 * with updateSeeder. Link and limit events arrive by node, so they find the affected streams
 * through m_node2Streams and repeat the choice there.
 */
#include "DP/Net/PathFinder.h"

#include "DP/Net/Node.h"
#include "DP/Net/CnfManager.h"
#include "DP/Net/SeederRank.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/Stream.h"

#include "DP/P2PProtocol.h"
#include "Utils/Clock.h"

#include "ASIO/IOStream.h"
#include "DP/Packets/BasePacket.h"
#include "Log/Log.h"

namespace DP::Net {

PathFinder::PathFinder(SessionImpl& session) : m_session(session)
{
    LOG_MA1("DP::PathFinder::PathFinder()");
}

PathFinder::~PathFinder()
{
    clear();
    LOG_MA1("DP::PathFinder::~PathFinder()");
}

// With create set, the call also takes a use of the node, bringing it back from the cache or
// making it when needed. Without it the call is a plain lookup: a cached node is returned but
// stays in the cache, and an unknown one gives null.
RefObj::Ptr<Node> PathFinder::getNode(uint32_t nodeId, bool create)
{
    RefObj::Ptr<Node> node;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_used.find(nodeId);
        if (it != m_used.end()) {
            node = it->second;
        } else if (RefObj::Ptr<Node>* cached = m_unused.find(nodeId)) {
            // Copied before the erase below, because cached points into the entry that is about to
            // go.
            node = *cached;
            if (create) {
                LOG_DBG("Move node %u to used nodes list", nodeId);
                m_used.emplace(nodeId, node);
                m_unused.erase(nodeId);
            }
        } else if (create) {
            node = RefObj::Ptr<Node>::adopt(new Node(m_session, nodeId));
            m_used.emplace(nodeId, node);
        }
    }
    // Counted after the lock is released: m_lock is not recursive, so code reached from here could
    // not otherwise call back into the path finder.
    if (create && node) node->incUse();
    return node;
}

// Returns a copy that holds references, so the caller can walk it without the lock while nodes
// change lists.
std::vector<RefObj::Ptr<Node>> PathFinder::getUsedNodes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<RefObj::Ptr<Node>> out;
    for (const auto& [id, n] : m_used) out.push_back(n);
    return out;
}

std::vector<RefObj::Ptr<Node>> PathFinder::getUnusedNodes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<RefObj::Ptr<Node>> out;
    for (const auto& [id, n] : m_unused) out.push_back(n);
    return out;
}

void PathFinder::send2AllNodes(Packets::BasePacket* packet)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& [id, n] : m_used) {
            if (ASIO::IOStream* c = n->connection()) {
                // Each send gets a reference of its own. The caller's reference is given up at the
                // end, even when no node has a link.
                packet->addRef();
                c->sendBuffer(packet);
            }
        }
    }
    packet->release();
}

void PathFinder::clear()
{
    // The lists are emptied under the lock, but the nodes are shut down after it. A close that
    // reports back ends in getNode, which takes the same mutex and would deadlock.
    std::map<uint32_t, RefObj::Ptr<Node>> used;
    std::vector<RefObj::Ptr<Node>> unused;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        used.swap(m_used);
        for (const auto& [id, n] : m_unused) unused.push_back(n);
        m_unused.clear();
    }
    for (auto& [id, n] : used) {
        n->stopTimers();
        n->closeConnection(false);
    }
    // Cached nodes may still have a timer running, whose callback would keep the node alive beyond
    // this point.
    for (auto& n : unused) n->stopTimers();
}

bool PathFinder::onHandShakeFinished(uint32_t nodeId, ASIO::IOStream* connection)
{
    RefObj::Ptr<Node> node = getNode(nodeId, false);
    if (!node) {
        LOG_WRN("Node %u not found", nodeId);
        return false;
    }
    // A refused link changes nothing for the node, so its streams are not looked at again.
    if (!node->assignConnection(connection)) return false;
    onNodeP2PConnectionUpdated(*node);
    return true;
}

void PathFinder::onConnectionClosed(uint32_t nodeId, ASIO::IOStream* connection)
{
    RefObj::Ptr<Node> node = getNode(nodeId, false);
    if (!node || !connection) return;
    // Only the end of the node's present link is closed and reported. If node 7 has already moved
    // to link B, the late end of link A must not take B down.
    if (node->connection() == connection) {
        node->closeConnection(true);
    } else if (node->connection()) {
        return; // an older link of a node that has a newer one
    }
    // Also when the link was dropped by hand before it ended: the streams it fed look again.
    std::vector<Node2Streams::StreamKey> keys;
    // The keys are copied out first, because fixUpStream can add entries to m_node2Streams while
    // the loop runs.
    m_node2Streams.streamsOf(nodeId, keys);
    for (auto [cnfId, strmId] : keys)
        if (RefObj::Ptr<Stream> s = m_session.cnfManager().findStream(cnfId, strmId)) fixUpStream(*s);
}

namespace {

// Gathers what SeederRank compares into plain values, so the ranking itself needs no node or
// stream. A record without a node keeps the defaults.
SeederRank::Candidate factsOf(Stream& stream, const CnfNode& r)
{
    SeederRank::Candidate c;
    if (!r.node) return c;
    c.present = r.node->connection() != nullptr;
    c.nodeId = r.node->nodeId();
    c.sysProxy = r.node->isSystemProxy();
    c.level = stream.levelOf(c.nodeId);
    // A link that runs some other protocol gives null here, and the ping figures then stay at
    // their defaults.
    if (auto* link = r.node->connection() ? dynamic_cast<P2PProtocol*>(r.node->connection()->protocol()) : nullptr) {
        c.pingCount = link->rtt().count;
        c.pingMin = link->rtt().min;
    }
    c.seedPriority = r.seedPriority;
    c.declineReason = r.declineReason;
    c.declineExpiry = r.declineExpiry;
    return c;
}

// Decline expiries are compared with this value, so they must be counted on the same monotonic
// clock and not in time of day.
uint32_t nowSec()
{
    return static_cast<uint32_t>(Utils::monotonicMs() / 1000);
}

} // namespace

// Judges one node as a source for the stream. This is more than a query: it also clears a refusal
// that has run out, in the conference and in rec.
bool PathFinder::isValidSeeder(Conference& cnf, Stream& stream, CnfNode& rec)
{
    if (!rec.node) {
        if (verbose) LOG_DBG("    INVALID: not exists or not connected");
        return false;
    }
    SeederRank::Candidate c = factsOf(stream, rec);
    const uint32_t now = nowSec();
    if (SeederRank::declineExpired(c, now)) {
        // The refusal is cleared in the conference's list for later lookups, in the caller's
        // record, and in the candidate already built from it, which would otherwise still be
        // judged as declined.
        cnf.nodes().setDecline4(c.nodeId, 0, 0);
        rec.declineReason = rec.declineExpiry = 0;
        c.declineReason = c.declineExpiry = 0;
    }
    const SeederRank::Stream sf{stream.n0Id(), cnf.mySeedPriority(), stream.hadSubscribers()};
    const SeederRank::Verdict v = SeederRank::validity(c, sf, now);
    if (verbose) logValidity(v, c, sf, rec.node->name(), now);
    return v == SeederRank::Verdict::Valid;
}

void PathFinder::logValidity(SeederRank::Verdict v, const SeederRank::Candidate& c, const SeederRank::Stream& sf,
                             const std::string& name, uint32_t now)
{
    using V = SeederRank::Verdict;
    if (v == V::NotConnected) {
        LOG_DBG("    INVALID: not exists or not connected");
        return;
    }
    LOG_DBG("    PathFinder::isValidSeeder node %u '%s' ...", c.nodeId, name.c_str());
    switch (v) {
    case V::Declined:
        LOG_DBG("    INVALID: declineReason %u (expire at %u now %u)", c.declineReason, c.declineExpiry, now);
        break;
    case V::NotReceiving: LOG_DBG("    INVALID: nsl=%i", c.level); break;
    case V::BadPing: LOG_DBG("    INVALID: bad ping (Count: %u, Min: %u)", c.pingCount, c.pingMin); break;
    case V::HigherSeedPriority:
        LOG_DBG("    INVALID: more seed priority then my (%u < %u)", sf.mySeedPriority, c.seedPriority);
        break;
    case V::FeedsOthers:
    case V::Valid:
        if (sf.hadSubscribers)
            LOG_DBG("    CMP: ((n->isSysProxy()) || (n->did() == s->n0Did())) :: %i", v == V::Valid ? 1 : 0);
        break;
    case V::NotConnected: break;
    }
}

// Takes the records by value, because the validity checks may clear an expired refusal in them and
// the caller's copies should not change.
bool PathFinder::isBetterSeeder(Conference& cnf, Stream& stream, CnfNode old, CnfNode neu)
{
    if (verbose) LOG_DBG("  Validate new seeder ...");
    const bool newValid = isValidSeeder(cnf, stream, neu);
    // An invalid new node settles the matter before the old one is examined, so even an invalid
    // old seeder is not replaced by it.
    if (!newValid) {
        if (verbose) LOG_DBG("FALSE: New seeder is invalid");
        return false;
    }
    if (verbose) LOG_DBG("  Validate old seeder ...");
    const bool oldValid = isValidSeeder(cnf, stream, old);
    const SeederRank::Stream sf{stream.n0Id(), cnf.mySeedPriority(), stream.hadSubscribers()};
    // Built after both checks, so that a refusal they have just cleared no longer counts in the
    // comparison.
    const SeederRank::Candidate o = factsOf(stream, old), n = factsOf(stream, neu);
    const bool result = SeederRank::better(o, oldValid, n, newValid, sf);
    // The decision is made by now; the chain below only puts its reason into the log.
    if (!verbose) return result;
    if (!oldValid)
        LOG_DBG("  TRUE: Old seeder is invalid");
    else if (o.nodeId == n.nodeId)
        LOG_DBG("  TRUE: Same seeders");
    else if (n.sysProxy)
        LOG_DBG("  FALSE: New is system proxy");
    else if (o.sysProxy)
        LOG_DBG("  TRUE: Old is system proxy");
    else if (n.nodeId == sf.n0)
        LOG_DBG("  FALSE: New is N0");
    else if (o.nodeId == sf.n0)
        LOG_DBG("  TRUE: Old is N0 and new not SysProxy ...");
    else
        LOG_DBG("  CMP: (n.seedPriority < old.seedPriority) = %i", result ? 1 : 0);
    return result;
}

bool PathFinder::isBetterSeeder(Stream& stream, const CnfNode& old, const CnfNode& neu)
{
    RefObj::Ptr<Conference> cnf = m_session.cnfManager().findById(stream.conferenceId());
    if (!cnf) {
        LOG_PNC("PathFinder::updateSelectedSeeder(%u) - conference %u not found", stream.streamId(),
                stream.conferenceId());
        return false;
    }
    return isBetterSeeder(*cnf, stream, old, neu);
}

// Offers one node as the stream's seeder. True means that the selection changed and the caller
// still has to apply it with updateSeeder.
bool PathFinder::updateSelectedSeeder(Conference& cnf, Stream& stream, const CnfNode& candidate)
{
    const uint32_t candidateId = candidate.node ? candidate.node->nodeId() : 0;
    const char* candidateName = candidate.node ? candidate.node->name().c_str() : "";
    if (verbose)
        LOG_DBG("PathFinder::updateSelectedSeeder(%u, %u, %u: '%s') ...", cnf.id(), stream.streamId(), candidateId,
                candidateName);
    // Finds the stronger of the selected and the current seeder, which the candidate then has to
    // beat. With node 7 selected, node 9 current and 9 ranked better, candidate 12 is compared
    // with 9.
    const bool current = isBetterSeeder(cnf, stream, stream.selectedSeeder(), stream.currentSeeder());
    if (verbose && current) LOG_DBG("****** Compare with current seeder ******");
    if (verbose && !current) LOG_DBG("****** Compare with selected seeder ******");
    const CnfNode& reference = current ? stream.currentSeeder() : stream.selectedSeeder();
    // selectSeeder runs only for a candidate that won the comparison, and it can still refuse,
    // which makes the result false.
    const bool result = isBetterSeeder(cnf, stream, reference, candidate) && stream.selectSeeder(candidate);
    if (verbose)
        LOG_DBG("PathFinder::updateSelectedSeeder(%u, %u, %u: '%s') RESULT: %i", cnf.id(), stream.streamId(),
                candidateId, candidateName, result ? 1 : 0);
    return result;
}

bool PathFinder::research4Stream(Conference& cnf, Stream& stream)
{
    const uint32_t myNet = m_session.client().netId();
    bool selected = false;
    for (auto [id, level] : stream.mapLevels()) {
        bool add = false;
        CnfNode rec = cnf.nodes().find(id, add);
        if (!rec.node) {
            LOG_PNC("PathFinder::research4Stream() CNF Node %u not found", id);
            continue;
        }
        const bool proxy = rec.node->isSystemProxy();
        const bool sameNet = rec.node->netId() == myNet;
        // Noted before the candidate test, so a node whose level rules it out now is still found
        // when its link or limit changes later.
        if (proxy || sameNet) m_node2Streams.add(id, cnf.id(), stream.streamId());
        if (!SeederRank::isCandidate(proxy, sameNet, level)) continue;
        // The search does not stop at the first success, since a later node may be better still;
        // selected stays true once set.
        if (updateSelectedSeeder(cnf, stream, rec)) selected = true;
    }
    return selected;
}

void PathFinder::fixUpStream(Stream& stream)
{
    // The local node's own stream needs no seeder, and a closed one no longer has a use for it.
    if (stream.isMine() || stream.isClosed()) return;
    RefObj::Ptr<Conference> cnf = m_session.cnfManager().findById(stream.conferenceId());
    if (!cnf) {
        LOG_PNC("PathFinder::fixUpStream(%u) - conference %u not found", stream.streamId(), stream.conferenceId());
        return;
    }
    if (!research4Stream(*cnf, stream)) return;
    if (verbose) LOG_DBG("PathFinder::fixUpStream() - s->updateSeeder() ...");
    // Applied once, after the whole search, so the stream does not switch through each interim
    // pick.
    stream.updateSeeder(cnf->nodes().isPreferredSeedNode(stream.n0Id()));
}

void PathFinder::onStreamClosed(uint32_t conferenceId, uint32_t streamId)
{
    m_node2Streams.removeStream(conferenceId, streamId);
}

// Turns the stream keys noted for a node into live objects. The entries hold references to the
// conference and stream, so callers can change seeders while walking them.
std::vector<PathFinder::Entry> PathFinder::load4Node(uint32_t nodeId)
{
    std::vector<Entry> out;
    std::vector<Node2Streams::StreamKey> keys;
    m_node2Streams.streamsOf(nodeId, keys);
    for (auto [cnfId, strmId] : keys) {
        RefObj::Ptr<Conference> cnf = m_session.cnfManager().findById(cnfId);
        if (!cnf) {
            LOG_PNC("PathFinder::load4Node() - conference %u not found", cnfId);
            // The stale key is removed for good. The loop walks a copy of the keys, so the removal
            // does not disturb it.
            m_node2Streams.removeStream(cnfId, strmId);
            continue;
        }
        RefObj::Ptr<Stream> s = cnf->getStream(strmId);
        if (!s) {
            LOG_PNC("PathFinder::load4Node() - stream %u not found in conference %u", strmId, cnfId);
            m_node2Streams.removeStream(cnfId, strmId);
            continue;
        }
        bool add = false;
        CnfNode rec = cnf->nodes().find(nodeId, add);
        if (!rec.node) {
            LOG_PNC("PathFinder::load4Node(%u) - CnfNode not found", nodeId);
            // Only skipped, not removed: the stream still exists, and its entries for other nodes
            // must stay.
            continue;
        }
        out.push_back({cnf, s, rec});
    }
    return out;
}

void PathFinder::onNodeP2PConnectionUpdated(Node& node)
{
    for (Entry& e : load4Node(node.nodeId())) {
        if (e.stream->isCurrentSeeder(&node)) {
            // A stream already fed by this node keeps it and just learns of the new link. If the
            // node no longer qualifies, the full search runs; streams fed by others compare only
            // this one node.
            if (isValidSeeder(*e.cnf, *e.stream, e.rec)) {
                e.stream->onSeederConnectionUpdated(&node, false);
            } else {
                LOG_WRN("PathFinder::onNodeP2PConnectionUpdated() - current seeder became invalid for stream %u '%s'",
                        e.stream->streamId(), e.stream->name().c_str());
                fixUpStream(*e.stream);
            }
        } else if (updateSelectedSeeder(*e.cnf, *e.stream, e.rec)) {
            e.stream->updateSeeder(e.cnf->nodes().isPreferredSeedNode(e.stream->n0Id()));
        }
    }
}

void PathFinder::onLimitsInfo(Node& node, uint32_t limit)
{
    // Read as signed, so 0 and values from 0x80000000 up, such as 0xFFFFFFFF read as -1, leave
    // refusals as they are.
    if (static_cast<int32_t>(limit) <= 0) return;
    for (Entry& e : load4Node(node.nodeId())) {
        // A positive limit lifts only refusals with reason 2; the others last until their expiry.
        if (e.rec.declineReason != 2) continue;
        e.cnf->nodes().setDecline4(node.nodeId(), 0, 0);
        // e.rec is a copy made before the conference's list was changed. Left as it was, it would
        // still make the node count as declined in the next call.
        e.rec.declineReason = e.rec.declineExpiry = 0;
        if (updateSelectedSeeder(*e.cnf, *e.stream, e.rec))
            e.stream->updateSeeder(e.cnf->nodes().isPreferredSeedNode(e.stream->n0Id()));
    }
}

void PathFinder::moveNodeToUnsed(Node* node)
{
    const uint32_t id = node->nodeId();
    // The stream keys go before the link, so a close that reports back finds no streams to search
    // for again.
    m_node2Streams.eraseNode(id);
    node->dropConnection();
    // Holds the nodes pushed out of the cache until the lock is released, because letting go of
    // the last reference runs the node's destructor.
    std::vector<RefObj::Ptr<Node>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_used.find(id);
        if (it == m_used.end()) {
            LOG_PNC("PathFinder::moveNodeToUnsed() - node %u not found in used list", id);
        } else if (m_unused.contains(id)) {
            LOG_PNC("PathFinder::moveNodeToUnsed() - node %u already in unused list", id);
        } else {
            LOG_DBG("Move node %u to UNused nodes list", id);
            // The cache takes its reference before m_used gives up its own, which keeps the plain
            // pointer node valid for the lines below.
            m_unused.pushHead(id, it->second);
            m_used.erase(it);
            Utils::LinkedMap<uint32_t, RefObj::Ptr<Node>>::Item oldest;
            while (m_unused.size() > kMaxUnused && m_unused.popTail(oldest)) dropped.push_back(oldest.second);
        }
    }
    // A link that is still there after the move is ended as well, this time with a report to the
    // server.
    if (node->connection()) node->closeConnection(true);
}

} // namespace DP::Net
