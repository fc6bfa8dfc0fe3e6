#pragma once
// TKD::Rest::TkdRESTRequest: the model of one native web request of the sign-in and account steps,
// and the base of one class per request. The model creates its native request on the window
// queue, starts it once, and hears exactly once that it completed or failed; the results it needs
// are copied out, the native request is destroyed at once, and the model stays as a record of
// the outcome. Live requests of every kind share one per-window registry. Thread: its UI thread.
#include "TKD/Rest/TkdRESTError.h"
#include "tkd_api.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace TKD {
class UiContext;
}

namespace TKD::Rest {

class TkdRESTRequest {
public:
    using Completed = std::function<void(TkdRESTRequest&)>;
    using Failed = std::function<void(TkdRESTRequest&, const TkdRESTError&)>;
    // The one callback of most account requests: the error, or nothing on success.
    using Done = std::function<void(const std::optional<TkdRESTError>&)>;

    TkdRESTRequest(const TkdRESTRequest&) = delete;
    TkdRESTRequest& operator=(const TkdRESTRequest&) = delete;
    virtual ~TkdRESTRequest() = default;

    // Leaves the registry and destroys the native request; no callback comes afterwards. The
    // finished flag, the error and the results stay. Any number of times.
    void dispose();

    int32_t getRefId() const;
    void setRefId(int32_t id);

    tkd_rest* handle() const { return m_handle; }
    bool finished() const { return m_finished; }
    const std::optional<TkdRESTError>& error() const { return m_error; }
    bool succeeded() const { return m_finished && !m_error; }

    static void __onCompleted(UiContext& ctx, int32_t index);
    static void __onFailed(UiContext& ctx, int32_t index, int32_t type, int32_t code, tkd_EString description,
                           tkd_EString message);

protected:
    TkdRESTRequest(UiContext& ctx, tkd_rest* handle) : m_ctx(ctx), m_handle(handle) {}

    // Makes T(ctx, args...) and registers it with its native twin (not over the null handle).
    template <class T, class... A>
    static std::shared_ptr<T> make(UiContext& ctx, A&&... args)
    {
        std::shared_ptr<T> request(new T(ctx, std::forward<A>(args)...));
        registerRequest(request);
        if (request->handle()) request->registered();
        return request;
    }
    static tkd_queue* queue(UiContext& ctx);

    // After the native request has its link: hand it what it needs besides.
    virtual void registered() {}
    void setCallbacks(Completed onCompleted, Failed onFailed);
    void setCallback(Done done);
    // Keeps done and calls the native start (request) unless over the null handle.
    template <class Start>
    void startWith(Done done, Start& nativeStart)
    {
        setCallback(std::move(done));
        if (m_handle) nativeStart(m_handle);
    }

    // The subclass reads its results, then calls the base, which tells the completion callback.
    virtual void onCompleted();
    virtual void onFailed(const TkdRESTError& error);

    UiContext& m_ctx;

private:
    static void registerRequest(const std::shared_ptr<TkdRESTRequest>& request);

    tkd_rest* m_handle;
    bool m_finished = false;
    std::optional<TkdRESTError> m_error;
    Completed m_onCompleted;
    Failed m_onFailed;
};

} // namespace TKD::Rest
