/*
 * Carries a request's outcome over to its UI delegate's queue: success, failure and the release of
 * the delegate itself travel there as tasks. The outcome tasks hold a reference to the request, so
 * a delegate can still read the reply from it. Without a delegate or a queue the outcome is
 * dropped.
 */
#include "TKE/REST/ClientRequest.h"

#include "Log/Log.h"

#include <utility>

namespace TKE::REST {

ClientRequest::ClientRequest(const char* n, UIDelegate::Ptr d) : Request(n), delegate(std::move(d)) {}

ClientRequest::~ClientRequest()
{
    UIDelegate::Ptr d = std::move(delegate);
    if (!d) return;
    UIQueue::Ptr queue = d->queue();
    if (!queue) return;
    // The delegate ends on its UI thread, after the outcomes posted before.
    queue->post([d = std::move(d)]() mutable { d = nullptr; });
}

void ClientRequest::cancel()
{
    Ptr self(this);
    loop.post([self] { self->abort(); });
}

void ClientRequest::reportSuccess()
{
    if (!delegate || !delegate->queue()) return;
    RefObj::Ptr<ClientRequest> self(this);
    delegate->queue()->post([self] {
        // Checked again because this runs later than the post.
        if (self->delegate) self->delegate->onCompleted(self.get());
    });
}

void ClientRequest::onFailed(int32_t type, int32_t code, const std::string& description, const std::string& message)
{
    if (!delegate || !delegate->queue()) return;
    RefObj::Ptr<ClientRequest> self(this);
    delegate->queue()->post([self, type, code, description, message] {
        if (self->delegate) self->delegate->onFailed(type, code, description, message);
    });
}

} // namespace TKE::REST
