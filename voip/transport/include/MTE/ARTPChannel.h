#pragma once
// qv::MTE::ARTPChannel: one way of a transport to carry RTP and RTCP to the far end. Its type is
// its priority (higher preferred); its status is Down, Pending or Established. The transport keeps
// its channels in a list in the order they were appended and starts, stops and activates them
// only from its selection, on its loop.
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace qv::MTE {

class ARTPChannel : public RefObj {
public:
    using Ptr = RefObj::Ptr<ARTPChannel>;
    // The values of status (a plain 32-bit field).
    enum Status : int32_t { Down = 0, Pending = 1, Established = 2 };

    // A channel that names itself nowhere shows as "ARTP".
    explicit ARTPChannel(int32_t type, std::string name = "ARTP") : type(type), name(std::move(name)) {}

    virtual bool isBetterThan(const ARTPChannel* best) const
    {
        return status == Established && (!best || best->status != Established || best->type < type);
    }
    virtual bool shouldRun(const ARTPChannel* best) const
    {
        return !(best && best != this && best->status == Established && best->type >= type);
    }
    virtual void start(int32_t index)
    {
        (void)index;
        started = true;
    }
    virtual void stop()
    {
        started = false;
        active = false;
    }
    virtual void onTimer() {}
    virtual void close()
    {
        started = false;
        active = false;
    }
    virtual void activate() { active = true; }
    virtual void deactivate() { active = false; }
    virtual bool sendRTP(const uint8_t* data, uint32_t length) = 0;
    virtual bool sendRTCP(const uint8_t* data, uint32_t length) = 0;
    virtual bool sendRTPPing(const uint8_t* data, uint32_t length) = 0;
    virtual bool sendRTCPPing(const uint8_t* data, uint32_t length) = 0;

    const int32_t type;
    bool started = false;
    bool active = false;
    int32_t status = 0;
    std::string name;
};

} // namespace qv::MTE
