#pragma once
// TKD::Zaz::ZazSearchRequest: a text search over one chat's messages through a native search
// request; found messages arrive one by one as message models, page by page. Registered in its
// context until destroy. Thread: its UI thread only.
#include "TKD/Zaz/ZazOrderedSet.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazChat;
class ZazMessage;
class ZazSearchResult;

// Listener object: either callback may be empty.
struct ZazSearchRequestListener {
    std::function<void(const std::shared_ptr<ZazMessage>&)> onMessage;
    std::function<void()> onState;
};

class ZazSearchRequest : public std::enable_shared_from_this<ZazSearchRequest> {
public:
    // The fields over handle; not registered (use create).
    ZazSearchRequest(UiContext& ctx, tkd_zaz_msr* handle) : m_ctx(ctx), m_handle(handle) {}
    ZazSearchRequest(const ZazSearchRequest&) = delete;
    ZazSearchRequest& operator=(const ZazSearchRequest&) = delete;

    // A new native search over chat, registered and linked.
    static std::shared_ptr<ZazSearchRequest> create(UiContext& ctx, const ZazChat& chat);

    tkd_zaz_msr* handle() const { return m_handle; }
    int32_t getRefId() const;
    void setRefId(int32_t id);

    void search(const QString& text);
    void loadMore();
    bool isLoading() const;
    bool isCanLoadmore() const;
    const std::vector<std::shared_ptr<ZazMessage>>& found() const { return m_found; }
    // The found message at index, else a message over the null handle.
    std::shared_ptr<ZazMessage> message(int64_t index) const;
    int64_t getResultIdx(const ZazSearchResult& result) const;
    // The opened result of a found message (its use count raised).
    std::shared_ptr<ZazSearchResult> openResult(uint64_t messageId);
    void destroy();

    std::shared_ptr<ZazSearchRequestListener> createListener(
        std::function<void(const std::shared_ptr<ZazMessage>&)> onMessage, std::function<void()> onState);
    void removeListener(const std::shared_ptr<ZazSearchRequestListener>& l) { m_listeners.remove(l); }

    static void __onNewMessage(UiContext& ctx, int32_t index, tkd_zaz_msg* message);
    static void __onStateChanged(UiContext& ctx, int32_t index);

private:
    UiContext& m_ctx;
    tkd_zaz_msr* m_handle;
    std::vector<std::shared_ptr<ZazMessage>> m_found;
    ZazOrderedSet<std::shared_ptr<ZazSearchRequestListener>> m_listeners;
};

} // namespace TKD::Zaz
