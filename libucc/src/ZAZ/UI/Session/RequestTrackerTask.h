#pragma once
// ZAZ::UI::RequestTrackerTask: carries one progress report of a tracked request from the listener to
// the UI client's RequestTrackersMap, in its resolver's task order.
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Session/ResolvTask.h"

namespace ZAZ::UI {

class RequestTrackerTask : public ResolvTask {
public:
    RequestTrackerTask(uint32_t cookie, const ZAZ::ProgressStatus& result);
    ~RequestTrackerTask() override;

    bool isReady(Resolver&) override { return true; }
    void ui_exec(NetClient& netClient, uint64_t ownerId) override;
    std::string taskName() const override;

    uint32_t cookie() const noexcept { return m_cookie; }
    const ZAZ::ProgressStatus& result() const noexcept { return m_result; }

private:
    uint32_t m_cookie;
    ZAZ::ProgressStatus m_result;
};

} // namespace ZAZ::UI
