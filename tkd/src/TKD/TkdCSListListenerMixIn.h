#pragma once
// TKD::TkdCSListListenerMixIn: what an object that follows a whole call list implements, each with
// an empty default; TkdCSListListenerMixInContainer is the list listener that calls it.
// Thread: its UI thread.
#include "TKD/TkdCallSession.h"

#include <cstdint>

namespace TKD {

class TkdCSListListenerMixIn {
public:
    virtual ~TkdCSListListenerMixIn() = default;
    virtual void onNewCall(const TkdCallSessionPtr& /*call*/) {}
    virtual void onCallChanged(const TkdCallSessionPtr& /*call*/) {}
    virtual void onCallEnded(const TkdCallSessionPtr& /*call*/, int32_t /*reason*/) {}
    virtual void onCallFinished(uint32_t /*objectId*/) {}
};

} // namespace TKD
