#pragma once
// ZAZ::UI::AObjectInfo: base of the network-side info objects (users, guests, chats) that a resolver
// keeps: kind, a process-wide sequence id and the resolved / UI-bound / UI-copy-current flags, and
// the publishing step that posts a copy of a changed object to the UI side.
// Thread: the network loop; copies are applied on the UI thread only.
#include "RefObj.h"

#include <cstdint>

namespace ZAZ::UI {

class NetClient;
class Resolver;

class AObjectInfo : public RefObj {
public:
    using Ptr = RefObj::Ptr<AObjectInfo>;
    enum Kind : uint32_t { KindUser = 1, KindGuest = 2, KindChat = 3 };
    enum Flag : uint32_t { Resolved = 0x1, UIBound = 0x2, UICopyCurrent = 0x4 };

    explicit AObjectInfo(uint32_t kind) noexcept;
    // A copy for the UI side: same kind, sequence id and flags.
    AObjectInfo(const AObjectInfo& other) noexcept;
    AObjectInfo& operator=(const AObjectInfo&) = delete;
    ~AObjectInfo() override;

    // Still waiting for data: the base answers "not resolved".
    virtual bool needsResolve() const;
    virtual void checkResolved(Resolver& resolver) = 0;
    // Sets UI-bound; true when the UI copy is not current.
    virtual bool markUIBound();
    // A new copy (count 1) for the UI side.
    virtual AObjectInfo* makeCopy(Resolver& resolver) const = 0;
    // UI thread: applies this copy to the persona's client-side lists.
    virtual void applyOnUI(NetClient& netClient, uint64_t ownerId) = 0;
    // Network-side follow-up after publishing.
    virtual void update(Resolver& resolver);

    // Posts a copy of a resolved, UI-bound object whose copy is not current.
    static void publish(AObjectInfo* info, Resolver& resolver);
    // Info objects alive in the process.
    static uint32_t liveCount() noexcept;

    uint32_t kind() const noexcept { return m_kind; }
    uint32_t seq() const noexcept { return m_seq; }
    uint32_t flags() const noexcept { return m_flags; }
    bool hasFlag(uint32_t f) const noexcept { return (m_flags & f) != 0; }
    bool isResolved() const noexcept { return hasFlag(Resolved); }
    void setFlag(uint32_t f) noexcept { m_flags |= f; }
    void clearFlag(uint32_t f) noexcept { m_flags &= ~f; }
    void setResolved(bool on) noexcept { on ? setFlag(Resolved) : clearFlag(Resolved); }
    // A published field changed.
    void invalidateUICopy() noexcept { clearFlag(UICopyCurrent); }

protected:
    uint32_t m_kind;
    uint32_t m_seq;
    uint32_t m_flags = 0;
};

} // namespace ZAZ::UI
