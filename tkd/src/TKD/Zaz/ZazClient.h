#pragma once
// TKD::Zaz::ZazClient: the model of the signed-in session's communications client, with its
// personas and connection state. (Filled by the client model.)
#include <cstdint>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazPersona;

class ZazClient {
public:
    ZazClient(UiContext&, void* handle) : m_handle(handle) {}
    void* handle() const { return m_handle; }
    // The network client handed to API requests' create functions.
    void* netClient() const { return nullptr; }
    std::shared_ptr<ZazPersona> selectedPersona() const { return nullptr; }
    std::shared_ptr<ZazPersona> findPersona(uint64_t) const { return nullptr; }

private:
    void* m_handle;
};

} // namespace TKD::Zaz
