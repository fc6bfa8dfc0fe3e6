#pragma once
// TKE::REST::ClientAPIRequiest<T>: a client request with a reply record T (a ReplyStatus whose
// readBody(body) reads it; throws on a malformed body) that it reads from a 2xx body. retcode 0
// (or ownReplyCheck set) goes on to onReplyRead (reportSuccess unless overridden); any other
// retcode fails with type 4.
#include "TKE/REST/ClientRequest.h"

namespace TKE::REST {

template <class T>
class ClientAPIRequiest : public ClientRequest {
public:
    using ClientRequest::ClientRequest;

    void onResponse(Utils::StrSlice body) override
    {
        reply.readBody(body);
        if (!(flags & OwnReplyCheck) && reply.retcode != ReplyStatus::kSuccess) {
            reportFailure(ServiceRefused, reply.retcode, reply.errorDescription, reply.errors);
            return;
        }
        onReplyRead();
    }

    // The reply was read and accepted.
    virtual void onReplyRead() { reportSuccess(); }

    T reply;
};

} // namespace TKE::REST
