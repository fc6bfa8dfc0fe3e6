#include "TKD/Rest/TkdRESTRequest.h"

#include "TKD/CallableEString.h"
#include "TKD/Rest/TkdRestState.h"
#include "TKD/UiContext.h"

namespace TKD::Rest {

tkd_queue* TkdRESTRequest::queue(UiContext& ctx)
{
    return ctx.channel.queue();
}

void TkdRESTRequest::registerRequest(const std::shared_ptr<TkdRESTRequest>& request)
{
    if (!request->m_handle) return;
    UiContext& ctx = request->m_ctx;
    tkd_rest_Link link{};
    link.refId = ctx.single<TkdRestState>().instances.count();
    link.onCompleted = ctx.callables.get<&TkdRESTRequest::__onCompleted>();
    link.onFailed = ctx.callables.get<&TkdRESTRequest::__onFailed>();
    ctx.rest.setLink(request->m_handle, &link);
    ctx.single<TkdRestState>().instances.add(request);
}

void TkdRESTRequest::setCallbacks(Completed onCompleted, Failed onFailed)
{
    m_onCompleted = std::move(onCompleted);
    m_onFailed = std::move(onFailed);
}

void TkdRESTRequest::setCallback(Done done)
{
    if (!done) {
        setCallbacks(nullptr, nullptr);
        return;
    }
    setCallbacks([done](TkdRESTRequest&) { done(std::nullopt); },
                 [done](TkdRESTRequest&, const TkdRESTError& error) { done(error); });
}

void TkdRESTRequest::onCompleted()
{
    if (const Completed callback = m_onCompleted) callback(*this);
}

void TkdRESTRequest::onFailed(const TkdRESTError& error)
{
    if (const Failed callback = m_onFailed) callback(*this, error);
}

int32_t TkdRESTRequest::getRefId() const
{
    return m_handle ? m_ctx.rest.getRefId(m_handle) : -1;
}

void TkdRESTRequest::setRefId(int32_t id)
{
    if (m_handle) m_ctx.rest.setRefId(m_handle, id);
}

void TkdRESTRequest::dispose()
{
    if (m_handle) {
        FFIInstances<TkdRESTRequest>& instances = m_ctx.single<TkdRestState>().instances;
        const int32_t i = getRefId();
        if (i < 0 || i >= instances.count())
            m_ctx.log.panic(QString("Strange request ref id %1 for 0x%2, instances %3")
                                .arg(i)
                                .arg(reinterpret_cast<quintptr>(m_handle), 0, 16)
                                .arg(instances.count()));
        else
            instances.remove(*this);
        m_ctx.rest.destroy(m_handle);
        m_handle = nullptr;
    }
    m_onCompleted = nullptr;
    m_onFailed = nullptr;
}

void TkdRESTRequest::__onCompleted(UiContext& ctx, int32_t index)
{
    const FFIInstances<TkdRESTRequest>& instances = ctx.single<TkdRestState>().instances;
    const std::shared_ptr<TkdRESTRequest> r = instances.tryByRef(index);
    if (!r) {
        ctx.log.panic(
            QString("Strange request ref id %1 for \"completed\", instances %2").arg(index).arg(instances.count()));
        return;
    }
    r->m_finished = true;
    r->onCompleted();
    r->dispose();
}

void TkdRESTRequest::__onFailed(UiContext& ctx, int32_t index, int32_t type, int32_t code, tkd_EString description,
                                tkd_EString message)
{
    const FFIInstances<TkdRESTRequest>& instances = ctx.single<TkdRestState>().instances;
    const std::shared_ptr<TkdRESTRequest> r = instances.tryByRef(index);
    if (!r) {
        ctx.log.panic(
            QString("Strange request ref id %1 for \"failed\", instances %2").arg(index).arg(instances.count()));
        return;
    }
    const TkdRESTError error(type, code, Tkd::str(description), Tkd::str(message));
    r->m_finished = true;
    r->m_error = error;
    r->onFailed(error);
    r->dispose();
}

} // namespace TKD::Rest
