#pragma once
// TKD::Zaz::ZazMessage: the UI's read-only picture of one chat message, made over the native
// message handle when something needs to read it; not registered. (Filled by the message model.)
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazMessage {
public:
    // Over the native message; not yet loaded.
    ZazMessage(UiContext& ctx, void* handle) : m_ctx(&ctx), m_handle(handle) {}
    void* handle() const { return m_handle; }
    UiContext& context() const { return *m_ctx; }

private:
    UiContext* m_ctx;
    void* m_handle;
};

} // namespace TKD::Zaz
