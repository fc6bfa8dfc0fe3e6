#pragma once
// TKD::Zaz::ZazContact: the UI's picture of one contact. (Filled by the contact model.)
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazContact {
public:
    // Over the native contact; the null handle gives the empty contact.
    ZazContact(UiContext&, void* handle) : m_handle(handle) {}
    static std::shared_ptr<ZazContact> empty(UiContext& ctx) { return std::make_shared<ZazContact>(ctx, nullptr); }
    void* handle() const { return m_handle; }

private:
    void* m_handle;
};

} // namespace TKD::Zaz
