#pragma once
// ZAZ::UI::F1RequestTracker: a request tracker that hands each result to one callable.
#include "ZAZ/UI/Session/RequestTracker.h"

#include <functional>

namespace ZAZ::UI {

class F1RequestTracker : public RequestTracker {
public:
    using Result = std::function<void(ZAZ::ProgressStatus&)>;

    F1RequestTracker(uint32_t cookie, Result onResult) : RequestTracker(cookie), m_result(std::move(onResult)) {}

    void onResult(ZAZ::ProgressStatus& result) override { m_result(result); }

private:
    Result m_result;
};

} // namespace ZAZ::UI
