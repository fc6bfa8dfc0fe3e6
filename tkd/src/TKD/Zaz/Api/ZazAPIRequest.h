#pragma once
// TKD::Zaz::Api::ZazAPIRequest: the model of one one-shot service request the native client runs
// on its connection, and the base of one class per kind. The model creates its native request,
// starts it once and hears exactly once that it completed or failed; the native request is then
// destroyed and the model keeps its results. Live requests of every kind share one per-window
// registry; their native twins call back with the index. Thread: its UI thread only.
#include "TKD/Zaz/Api/ZazError.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz::Api {

class ZazAPICacheEntry;

class ZazAPIRequest {
public:
    using Completed = std::function<void()>;
    using Failed = std::function<void(const ZazError&)>;
    using Factory = std::function<std::shared_ptr<ZazAPIRequest>()>;

    ZazAPIRequest(const ZazAPIRequest&) = delete;
    ZazAPIRequest& operator=(const ZazAPIRequest&) = delete;
    virtual ~ZazAPIRequest() = default;

    // Stores the callbacks and starts the native request on behalf of ownerUID (0: the main
    // persona). Over the null handle nothing happens and no callback ever comes.
    void startRequest(Completed onCompleted, Failed onFailed, uint64_t ownerUID = 0);
    // Leaves the registry and destroys the native request; no callback comes afterwards. The
    // completed flag, the error and the results stay. Any number of times.
    void destroy();

    int32_t getRefId() const;
    void setRefId(int32_t id);

    tkd_zaz_api* handle() const { return m_handle; }
    bool completed() const { return m_completed; }
    const std::optional<ZazError>& error() const { return m_error; }
    // Neither completed nor failed.
    bool isRunning() const { return !m_completed && !m_error; }

    // The cache entry of key: started anew from factory unless a request of it runs or its value
    // is younger than maxAgeSeconds.
    static std::shared_ptr<ZazAPICacheEntry> getCacheEntry(UiContext& ctx, const QString& key, int64_t maxAgeSeconds,
                                                           uint64_t ownerUID, const Factory& factory);

    static void __onCompleted(UiContext& ctx, int32_t index);
    static void __onFailed(UiContext& ctx, int32_t index, tkd_zaz_error* error);

    // The network client the requests run on, which every native create function takes first:
    // the client model's when it exists, else the second client's (null before either).
    static tkd_zaz_net* netClientPtr(UiContext& ctx);

protected:
    ZazAPIRequest(UiContext& ctx, tkd_zaz_api* handle) : m_ctx(ctx), m_handle(handle) {}

    // Makes T(ctx, args...) and registers it with its native twin.
    template <class T, class... A>
    static std::shared_ptr<T> make(UiContext& ctx, A&&... args)
    {
        std::shared_ptr<T> request(new T(ctx, std::forward<A>(args)...));
        registerRequest(request);
        return request;
    }

    // The window queue every native create function takes after the network client.
    static tkd_queue* queue(UiContext& ctx);

    // Reads the results of a completed request, before its completion callback.
    virtual void onCompleted() {}

    UiContext& m_ctx;

private:
    static void registerRequest(const std::shared_ptr<ZazAPIRequest>& request);

    tkd_zaz_api* m_handle;
    bool m_completed = false;
    std::optional<ZazError> m_error;
    Completed m_onCompleted;
    Failed m_onFailed;
};

} // namespace TKD::Zaz::Api
