#pragma once
// ZAZ::UI::MainClientFTask: a resolver task whose UI step on the main client is a stored function of
// the network-side client.
#include "ZAZ/UI/Session/ResolvTask.h"

#include <functional>

namespace ZAZ::UI {

class MainClientFTask : public ResolvTask {
public:
    explicit MainClientFTask(std::function<void(NetClient&)> fn);
    ~MainClientFTask() override;

    bool isReady(Resolver&) override { return true; }
    void ui_exec(NetClient& netClient, uint64_t) override { m_fn(netClient); }
    std::string taskName() const override { return name; }

private:
    std::function<void(NetClient&)> m_fn;
};

} // namespace ZAZ::UI
