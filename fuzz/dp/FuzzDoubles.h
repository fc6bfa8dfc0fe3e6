#pragma once
// Doubles of the DP fuzz targets: a node that is never released for good and a stream whose
// packets to the server and seeders are dropped.
#include "DP/BaseNode.h"
#include "DP/BaseStream.h"
#include "DP/RDataManager.h"

#include <cstdint>

namespace DPFuzz {

class Node : public DP::BaseNode {
public:
    using BaseNode::BaseNode;
    void onUnused() override {}
};

class Stream : public DP::BaseStream {
public:
    using BaseStream::BaseStream;
    DP::RDataManager* createRDM(uint32_t) override { return new DP::RDataManager("RDataReceiver"); }
    void send2Server(DP::Packets::BasePacket* p) override { p->release(); }
    void send2Seeder(DP::Packets::BasePacket* p) override { p->release(); }
};

} // namespace DPFuzz
