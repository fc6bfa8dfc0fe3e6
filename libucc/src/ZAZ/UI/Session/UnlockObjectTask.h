#pragma once
// ZAZ::UI::UnlockObjectTask: stands in a resolver's task list for one info object being resolved;
// later tasks wait behind it, and once the data arrived it publishes the object (a chat with its
// members and guests first). The network loop only; it has no UI step.
#include "RefObj.h"
#include "ZAZ/UI/Session/AObjectInfo.h"
#include "ZAZ/UI/Session/ResolvTask.h"

namespace ZAZ::UI {

class UnlockObjectTask : public ResolvTask {
public:
    explicit UnlockObjectTask(AObjectInfo* info);
    ~UnlockObjectTask() override;

    bool isReady(Resolver& resolver) override;
    void scheduleUI(NetClient& netClient, Resolver& resolver) override;
    void onDropped() override;
    std::string taskName() const override;

private:
    AObjectInfo::Ptr m_info;
};

} // namespace ZAZ::UI
