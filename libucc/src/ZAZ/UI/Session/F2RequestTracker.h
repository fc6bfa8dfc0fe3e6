#pragma once
// ZAZ::UI::F2RequestTracker: a request tracker with a result callable and a progress callable for
// the items that arrive before the result.
#include "ZAZ/UI/Session/RequestTracker.h"

#include <functional>

namespace ZAZ::UI {

class F2RequestTracker : public RequestTracker {
public:
    using Callback = std::function<void(ZAZ::ProgressStatus&)>;

    F2RequestTracker(uint32_t cookie, Callback onResult, Callback onProgress)
        : RequestTracker(cookie), m_result(std::move(onResult)), m_progress(std::move(onProgress))
    {}

    void onResult(ZAZ::ProgressStatus& result) override { m_result(result); }
    bool onProgress(ZAZ::ProgressStatus& item) override
    {
        m_progress(item);
        return true;
    }

private:
    Callback m_result;
    Callback m_progress;
};

} // namespace ZAZ::UI
