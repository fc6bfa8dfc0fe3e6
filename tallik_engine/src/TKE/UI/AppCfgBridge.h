#pragma once
// TKE::UI::AppCfgBridge: the UI side's handle on the configuration. It keeps its own copy of the
// identity section, listens for section changes and marks the copy stale when "identity" changed,
// so the next access loads it again. Thread: attach, detach, the copy and onSectionChanged on the
// UI thread of its queue's window; registration runs on the engine thread through posted steps.
#include "RefObj.h"
#include "TKE/IdentitySection.h"
#include "TKE/UIQueue.h"

namespace TKE::UI {

class AppCfgBridge : public RefObj {
public:
    using Ptr = RefObj::Ptr<AppCfgBridge>;

    AppCfgBridge();
    ~AppCfgBridge() override;
    // Clears the copy's loaded bit when name is "identity".
    virtual void onSectionChanged(Utils::StrSlice name);

    // Keeps queue and registers the bridge as a configuration listener on the engine thread
    // (skipped once the application stops).
    void attach(const UIQueue::Ptr& queue);
    // Unregisters the bridge on the engine thread.
    void detach();
    // Every identity value back to its default except device_id; nothing is stored.
    void resetIdentity() { identity.resetKeepingDevice(); }
    // The copy, loaded first when stale.
    IdentitySection& currentIdentity();

    const UIQueue::Ptr& queue() const noexcept { return m_queue; }

    IdentitySection identity;

private:
    // Adds (add) or removes the bridge as a configuration listener in a step posted to the engine
    // thread, skipped once the application stops.
    void postListenerChange(bool add);

    UIQueue::Ptr m_queue;
};

} // namespace TKE::UI
