#pragma once
// TKD::TkdSimpleCSCollection: the phone or the other-device collection of a call list: its
// sessions in the order added. Thread: its UI thread.
#include "TKD/TkdCSCollection.h"

#include <memory>
#include <vector>

namespace TKD {

class UiContext;

class TkdSimpleCSCollection : public TkdCSCollection {
public:
    TkdSimpleCSCollection(UiContext& ctx, TkdCSCollectionType type) : TkdCSCollection(type), m_ctx(ctx) {}

    const std::vector<std::shared_ptr<TkdCallSessionImpl>>& calls() const { return m_calls; }
    bool isNotEmpty() const { return !m_calls.empty(); }

    void addCall(const std::shared_ptr<TkdCallSessionImpl>& call);
    // Removes the session with the call's object id; a panic line when there is none.
    void delCall(const std::shared_ptr<TkdCallSessionImpl>& call) override;

private:
    UiContext& m_ctx;
    std::vector<std::shared_ptr<TkdCallSessionImpl>> m_calls;
};

} // namespace TKD
