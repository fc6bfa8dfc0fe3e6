#pragma once
// DP::Net::IEventListener: what the data network tells its user. Events arrive synchronously on the
// thread that raises them: the session's loop for everything from the network, the caller of
// connectToServer for the connecting state. Texts are valid for the duration of the call.
#include "DP/Net/Data.h"
#include "RefObj.h"

#include <cstdint>

namespace DP::Net {

class Data;

class IEventListener {
public:
    // Server connection states of onSrvConnectionChanged.
    enum SrvState : uint32_t { Connecting = 1, Connected = 2, Ready = 3, Lost = 4 };

    virtual ~IEventListener() = default;
    // The listener was detached from its session (stop, or the session's deletion).
    virtual void detstroyEventListener() = 0;
    virtual void onSrvConnectionChanged(uint32_t state) = 0;
    virtual void onCnfJoined(uint32_t cnfId) = 0;
    virtual void onCnfKicked(uint32_t cnfId) = 0;
    virtual void onCnfDeclined(const char* cnfName, const char* reason) = 0;
    virtual void onAddNewNode(uint32_t nodeId, uint32_t cnfId) = 0;
    virtual void onGetNodeInfo(uint32_t nodeId, uint32_t cnfId) = 0;
    virtual void onNodeLeave(uint32_t nodeId, uint32_t cnfId) = 0;
    virtual void onNodeData(uint32_t senderId, RefObj::Ptr<Data> data) = 0;
    virtual void onDCNodeData(const char* senderName, const uint8_t* data, uint32_t size) = 0;
    virtual void onStrmStarted(uint32_t cnfId, uint32_t strmId) = 0;
    virtual void onStrmJoined(uint32_t cnfId, uint32_t strmId) = 0;
    virtual void onStrmData(uint32_t cnfId, uint32_t strmId) = 0;
    virtual void onStrmRData(uint32_t cnfId, uint32_t strmId) = 0;
    virtual void onStrmStoped(uint32_t cnfId, uint32_t strmId) = 0;
    virtual void onStrmDeclined(uint32_t cnfId, const char* strmName, const char* reason) = 0;
};

} // namespace DP::Net
