#pragma once
// TKE::Conf::LinkCallStarter: starts the call session of a call a link asks for, as the UI's own
// outgoing calls start; the call lists then announce it to the UI (engine thread).
#include "TKE/AppHooks.h"
#include "TKE/Conf/CallInfo.h"

namespace TKE::Conf {

class LinkCallStarter : public Hooks::CallStarter {
public:
    void startSession(const Call& call) override;

    // The start record of call: the caller as the local party, the callee as the remote one.
    static StartCallInfo startInfoOf(const Call& call);
};

} // namespace TKE::Conf
