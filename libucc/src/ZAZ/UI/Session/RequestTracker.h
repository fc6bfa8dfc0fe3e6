#pragma once
// ZAZ::UI::RequestTracker: the UI side's memory of one sent request, filed under its cookie in the
// client's RequestTrackersMap until a final result (3 or 4) arrives. UI thread only.
#include "RefObj.h"
#include "ZAZ/ProgressStatus.h"

#include <cstdint>

namespace ZAZ::UI {

class RequestTracker : public RefObj {
public:
    using Ptr = RefObj::Ptr<RequestTracker>;

    explicit RequestTracker(uint32_t cookie) noexcept;
    ~RequestTracker() override;

    virtual void onResult(ZAZ::ProgressStatus& result) = 0;
    // An intermediate item; true when the tracker consumed it.
    virtual bool onProgress(ZAZ::ProgressStatus& item);
    virtual void onCancel();

    uint32_t cookie() const noexcept { return m_cookie; }

private:
    uint32_t m_cookie;
};

} // namespace ZAZ::UI
