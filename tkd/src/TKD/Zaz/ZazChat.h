#pragma once
// TKD::Zaz::ZazChat: the model over one native chat. (Filled by the chat model.)
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazChat {
public:
    // The registered model of the native chat, or a new one over it; null for the null handle.
    static std::shared_ptr<ZazChat> byImpl(UiContext&, void*) { return nullptr; }
    void* handle() const { return nullptr; }
};

} // namespace TKD::Zaz
