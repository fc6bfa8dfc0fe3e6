#pragma once
// TKD::TkdCSList: the user session's call-session list as the session's call tracking uses it:
// the phone collection and the other-device collection, the whole list by index, the list's choice of the active call,
// outgoing calls, and listeners of the phone collection. TkdCSListImpl implements it over the
// native call list; the program's session has none until the executable exports the call bridges.
// Thread: its UI thread.
#include "TKD/TkdCallSession.h"
#include "TKD/TkdStartCallInfo.h"
#include "tkd_api.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {

using TkdCallSessionPtr = std::shared_ptr<TkdCallSession>;

// The events of a call collection; an empty callback is skipped. Only the host lobby tells of
// changed attributes (its auto-accept group).
struct TkdCSCListener {
    std::function<void(const TkdCallSessionPtr&)> onNewCall;
    std::function<void(const TkdCallSessionPtr&)> onCallChanged;
    std::function<void(const TkdCallSessionPtr&, int32_t reason)> onCallEnded;
    std::function<void(const TkdCallSessionPtr&)> onCallRemoved;
    std::function<void()> onAttributesChanged;
};

class TkdCSList {
public:
    virtual ~TkdCSList() = default;

    virtual tkd_csl* handle() const = 0;
    virtual std::vector<TkdCallSessionPtr> phoneSessions() const = 0;
    virtual std::vector<TkdCallSessionPtr> otherDeviceSessions() const = 0;
    // The whole native list in its order (phone, other-device and host-lobby calls alike).
    virtual uint32_t callsCount() = 0;
    virtual TkdCallSessionPtr session(uint32_t index) = 0;
    // The session that should be active now, given the present one.
    virtual TkdCallSessionPtr findActiveCall(const TkdCallSessionPtr& current) = 0;
    virtual TkdCallSessionPtr startOutCall(tkd_us* userSession, const TkdStartCallInfo& info) = 0;
    virtual void addPhoneListener(std::shared_ptr<TkdCSCListener> listener) = 0;
    bool isEmpty() const { return phoneSessions().empty() && otherDeviceSessions().empty(); }
};

} // namespace TKD
