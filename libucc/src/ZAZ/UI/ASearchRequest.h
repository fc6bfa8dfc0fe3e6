#pragma once
// ZAZ::UI::ASearchRequest: a message search of the UI, registered with the client while it runs. This base keeps only its id; the transfer is filled in by the chats stage.
// Counted; the UI thread.
#include "RefObj.h"

#include <cstdint>

namespace ZAZ::UI {

class ASearchRequest : public RefObj {
public:
    using Ptr = RefObj::Ptr<ASearchRequest>;

    explicit ASearchRequest(uint64_t id) noexcept : m_id(id) {}

    // Stops the work; empty in the base.
    virtual void cancel() {}
    // The client became ready again: the search is sent again; empty in the base.
    virtual void restart() {}
    // The UI closed the search: nothing reaches it afterwards.
    void markClosed() noexcept { m_closed = true; }
    bool isClosed() const noexcept { return m_closed; }
    uint64_t id() const noexcept { return m_id; }

protected:
    uint64_t m_id;
    bool m_closed = false;
};

} // namespace ZAZ::UI
