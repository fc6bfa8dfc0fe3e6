#pragma once
// TKD::Zaz::ZazPersona: one persona of the account with its lists. (Filled by the client model.)
#include <cstdint>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazPersona {
public:
    // Over the native persona; the null handle gives the empty persona.
    ZazPersona(UiContext&, void* handle) : m_handle(handle) {}
    void* handle() const { return m_handle; }
    uint64_t uid() const { return 0; }

private:
    void* m_handle;
};

} // namespace TKD::Zaz
