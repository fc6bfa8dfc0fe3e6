#pragma once
// TKD::Zaz::ZazUser: a snapshot of one user of a users list. (Filled by the users model.)
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazUser {
public:
    // Over the native user; the null handle gives the empty user.
    ZazUser(UiContext&, void* handle) : m_handle(handle) {}
    void* handle() const { return m_handle; }

private:
    void* m_handle;
};

} // namespace TKD::Zaz
