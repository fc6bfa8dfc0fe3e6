#pragma once
// The records of the data-network server: nodes, conferences and their streams. Owned by
// DevService::DataNet::Server, touched only on its I/O thread.
#include "DP/Packets/KVPacket.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace DevService::DataNet {

class Link;

struct NodeRecord {
    uint32_t did = 0;
    uint32_t key = 0;
    uint32_t net = 0;
    uint32_t flags = 0; // 2: the system proxy
    std::string name;
    uint32_t localIPv4 = 0; // host order, as announced
    uint32_t inetIPv4 = 0;  // host order, the address the server sees
    uint16_t p2pPort = 0;
    // Hex SHA-1 of the certificate its peer port shows after StartTLS (the system proxy's).
    std::string certFingerprint;
    std::weak_ptr<Link> link; // the client-server link (none for the system proxy)
};

struct StreamRecord {
    uint32_t id = 0;
    uint32_t type = 0;
    std::string name;
    uint32_t n0 = 0;
    // Distribution tree: joined node → its entry.
    std::map<uint32_t, DP::Packets::SNMEntry> tree;
};

struct ConferenceRecord {
    uint32_t id = 0;
    std::string name;
    std::set<uint32_t> members; // node ids, the system proxy included
    std::map<uint32_t, StreamRecord> streams;
    uint32_t nextStream = 1;
};

} // namespace DevService::DataNet
