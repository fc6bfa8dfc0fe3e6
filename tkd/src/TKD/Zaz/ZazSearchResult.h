#pragma once
// TKD::Zaz::ZazSearchResult: one opened found message with the messages around it, loaded by the
// native side. Shared by use count: the last close releases the native result. Registered in its
// context while open. Thread: its UI thread only.
#include "TKD/Zaz/ZazOrderedSet.h"
#include "tkd_api.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

struct ZazSearchResultListener {
    std::function<void()> onState;
};

class ZazSearchResult : public std::enable_shared_from_this<ZazSearchResult> {
public:
    // The fields over handle; not registered (use fromImpl).
    ZazSearchResult(UiContext& ctx, tkd_zaz_sr* handle) : m_ctx(ctx), m_handle(handle) {}
    ZazSearchResult(const ZazSearchResult&) = delete;
    ZazSearchResult& operator=(const ZazSearchResult&) = delete;

    // The registered model of handle, else a new one, registered and linked (not for the null handle).
    static std::shared_ptr<ZazSearchResult> fromImpl(UiContext& ctx, tkd_zaz_sr* handle);

    tkd_zaz_sr* handle() const { return m_handle; }
    int32_t getRefId() const;
    void setRefId(int32_t id);
    int32_t useCount() const { return m_useCount; }

    void open() { ++m_useCount; }
    void close();
    tkd_zaz_msg* foundMessage() const;
    uint64_t foundMessageTS() const;
    bool isReady() const;

    std::shared_ptr<ZazSearchResultListener> createListener(std::function<void()> onState);
    void removeListener(const std::shared_ptr<ZazSearchResultListener>& l) { m_listeners.remove(l); }

    static void __onNewMessage(UiContext& ctx, int32_t index, tkd_zaz_msg* message);
    static void __onStateChanged(UiContext& ctx, int32_t index);

private:
    UiContext& m_ctx;
    tkd_zaz_sr* m_handle;
    int32_t m_useCount = 0;
    ZazOrderedSet<std::shared_ptr<ZazSearchResultListener>> m_listeners;
};

} // namespace TKD::Zaz
