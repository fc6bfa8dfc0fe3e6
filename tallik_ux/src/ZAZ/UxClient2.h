#pragma once
// ZAZ::UxClient2: the client model of the conference window (window 2) over the main client's
// network client. Its tasks run on window 2's UI queue, of which it keeps a reference.
// The main client hands the network client over while it asks window 2's UI (request 1), which
// answers with tkd_zaz_cli2_create inside that call. Thread: window 2's UI thread.
#include "TKE/UIQueue.h"
#include "ZAZ/UI/Session/AClient2.h"

namespace ZAZ {

class UxClient2 : public UI::AClient2 {
public:
    UxClient2(UI::NetClient* netClient, TKE::UIQueue::Ptr queue);
    ~UxClient2() override;

    UI::BasePersona* createPersona(uint64_t uid) override;
    void postToUI(Callable fn) override;

    // The network client being handed to window 2, set only during its request-1 call.
    static UI::NetClient* pendingNetClient() noexcept;
    static void setPendingNetClient(UI::NetClient* netClient) noexcept;
    // A new, initialised client over the pending network client and window 2's queue, or null
    // (logged) when no network client is being handed over.
    static UxClient2* create();

private:
    TKE::UIQueue::Ptr m_queue;
};

} // namespace ZAZ
