#pragma once
// DP::Net::CnfNode: one node of a conference as the conference node list keeps it, handed out by copy
// (the streams keep copies as their seeders).
#include "RefObj.h"

#include <cstdint>

namespace DP::Net {

class Node;

struct CnfNode {
    RefObj::Ptr<Node> node;
    // A lower value ranks first; compared unsigned.
    uint32_t seedPriority = 0;
    // 0: no decline holds; else the reason of the node's last decline.
    uint32_t declineReason = 0;
    // The steady-clock second up to which the decline holds.
    uint32_t declineExpiry = 0;
};

} // namespace DP::Net
