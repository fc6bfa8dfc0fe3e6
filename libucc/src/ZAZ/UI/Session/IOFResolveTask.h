#pragma once
// ZAZ::UI::IOFResolveTask: a resolver task that runs a stored function on the network loop when it
// reaches the head of the active list, after every earlier task was scheduled.
#include "ZAZ/UI/Session/ResolvTask.h"

#include <functional>

namespace ZAZ::UI {

class IOFResolveTask : public ResolvTask {
public:
    explicit IOFResolveTask(std::function<void()> fn);
    ~IOFResolveTask() override;

    bool isReady(Resolver&) override { return true; }
    void scheduleUI(NetClient&, Resolver&) override { m_fn(); }
    std::string taskName() const override { return name; }

private:
    std::function<void()> m_fn;
};

} // namespace ZAZ::UI
