#pragma once
// ZAZ::UI::ResolvTask: one unit of work handed to a persona's resolver. On the network loop it names
// the info objects it needs and waits for them; then its UI step is posted to the client's UI queue.
// The creator hands its only reference to the resolver (addTask or runTask).
// Thread: the network loop, except ui_exec / ui2_exec (the UI thread of the client).
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

class NetClient;
class Resolver;

class ResolvTask : public RefObj {
public:
    using Ptr = RefObj::Ptr<ResolvTask>;

    explicit ResolvTask(const char* name) noexcept;
    ~ResolvTask() override;

    virtual void requestObjects(Resolver& resolver);
    // Runs isReady for its side effects.
    virtual void refresh(Resolver& resolver);
    virtual bool isReady(Resolver& resolver) = 0;
    virtual void ui_exec(NetClient& netClient, uint64_t ownerId);
    virtual void ui2_exec(NetClient& netClient, uint64_t ownerId);
    // Posts ui_exec to the main client's UI queue.
    virtual void scheduleUI(NetClient& netClient, Resolver& resolver);
    virtual void onDropped();
    virtual std::string taskName() const = 0;

    // Posts ui2_exec to the second client's UI queue, when there is one.
    void scheduleUI2(NetClient& netClient, Resolver& resolver);
    static uint32_t liveCount() noexcept;

    // Link in the resolver's active or queued list.
    ResolvTask* next = nullptr;
    const char* const name;
};

} // namespace ZAZ::UI
