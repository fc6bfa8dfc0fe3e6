#pragma once
// Tallik::VisualIvr::IvrRequestSlot: the last request of one visual call-flow control: while it
// runs a new press does nothing; otherwise the old one is disposed (its callbacks dropped) and
// the new one started. Disposes its request when it goes. The UI thread.
#include "TKL/TallikServerRequest.h"

#include <memory>

namespace Tallik::VisualIvr {

class IvrRequestSlot {
public:
    IvrRequestSlot() = default;
    IvrRequestSlot(const IvrRequestSlot&) = delete;
    IvrRequestSlot& operator=(const IvrRequestSlot&) = delete;
    ~IvrRequestSlot() { dispose(); }

    bool isRunning() const { return m_request && m_request->isRunning(); }
    // Starts request unless the last one still runs; false when it was not started.
    bool send(std::shared_ptr<TKL::TallikServerRequest> request,
              TKL::TallikServerRequest::OnSuccess onSuccess = nullptr,
              TKL::TallikServerRequest::OnError onError = nullptr);
    void dispose();
    const std::shared_ptr<TKL::TallikServerRequest>& request() const { return m_request; }

private:
    std::shared_ptr<TKL::TallikServerRequest> m_request;
};

} // namespace Tallik::VisualIvr
