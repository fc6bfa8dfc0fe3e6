#pragma once
// TKD::TkdCSCollection: one collection of a window's call list (phone, other-device or host
// lobby): its type, its listeners in the order added, and how a session leaves it.
// Thread: its UI thread.
#include "TKD/TkdCSList.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdOrderedSet.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {

class TkdCSCollection {
public:
    using Call = std::function<void(const TkdCallSessionPtr&)>;

    explicit TkdCSCollection(TkdCSCollectionType type) : m_type(type) {}
    virtual ~TkdCSCollection() = default;
    TkdCSCollection(const TkdCSCollection&) = delete;
    TkdCSCollection& operator=(const TkdCSCollection&) = delete;

    TkdCSCollectionType type() const { return m_type; }

    // A listener with these callbacks (none for an ended call), added and returned.
    std::shared_ptr<TkdCSCListener> createListener(Call onCallAdded, Call onCallChanged, Call onCallRemoved,
                                                   std::function<void()> onAttributesChanged);
    void addListener(std::shared_ptr<TkdCSCListener> l);
    // A null listener is ignored.
    void delListener(const std::shared_ptr<TkdCSCListener>& l);

    // The call list takes a session out of this collection.
    virtual void delCall(const std::shared_ptr<TkdCallSessionImpl>& call) = 0;

    void tellAdded(const std::shared_ptr<TkdCallSessionImpl>& call) const;
    void tellChanged(const std::shared_ptr<TkdCallSessionImpl>& call) const;
    void tellEnded(const std::shared_ptr<TkdCallSessionImpl>& call, int32_t reason) const;
    void tellRemoved(const std::shared_ptr<TkdCallSessionImpl>& call) const;
    void tellAttributesChanged() const;

private:
    TkdCSCollectionType m_type;
    TkdOrderedSet<std::shared_ptr<TkdCSCListener>> m_listeners;
};

} // namespace TKD
