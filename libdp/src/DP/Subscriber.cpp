/*
 * Counts live subscribers; when shared_from_this throws, the constructor body never runs and
 * liveCount stays unchanged.
 */
#include "DP/Subscriber.h"

#include "ASIO/IOStream.h"

namespace DP {

Subscriber::Subscriber(ASIO::IOStream* c, uint32_t version) : connection(c->shared_from_this()), peerVersion(version)
{
    liveCount.fetch_add(1);
}

Subscriber::~Subscriber()
{
    liveCount.fetch_sub(1);
}

} // namespace DP
