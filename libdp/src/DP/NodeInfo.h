#pragma once
// DP::NodeInfo: the base of the node-information handle given to the network's client.
#include "RefObj.h"

#include <cstdint>

namespace DP {

class NodeInfo : public RefObj {
public:
    explicit NodeInfo(uint32_t nodeId) : nodeId(nodeId) {}
    // The derived handle's own description.
    virtual const char* name() const = 0;

    const uint32_t nodeId;
};

} // namespace DP
