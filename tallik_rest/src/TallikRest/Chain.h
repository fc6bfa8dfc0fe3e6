#pragma once
// Helpers of the API families over Completion: the text of a failure, a completion of a value
// passed through a function, and a completion that turns a failure into a neutral result.
#include "TallikRest/Completion.h"

#include <QString>

#include <exception>
#include <utility>

namespace TallikRest {

// what() of the failure, as the families' log lines show it.
inline QString errorText(std::exception_ptr error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {}
    return QStringLiteral("unknown error");
}

// f of c's value; a failure of c passes on.
template <class R, class T, class F>
typename Completion<R>::Ptr mapped(const typename Completion<T>::Ptr& c, F f)
{
    auto out = Completion<R>::make();
    c->then([out, f = std::move(f)](const T* value, std::exception_ptr error) {
        if (!value) return out->fail(error);
        out->complete(f(*value));
    });
    return out;
}

// c's value; when c fails, onFailure(error)'s value instead. onFailure runs before the result ends.
template <class T, class OnFailure>
typename Completion<T>::Ptr orElse(const typename Completion<T>::Ptr& c, OnFailure onFailure)
{
    auto out = Completion<T>::make();
    c->then([out, onFailure = std::move(onFailure)](const T* value, std::exception_ptr error) {
        if (value) return out->complete(*value);
        out->complete(onFailure(error));
    });
    return out;
}

} // namespace TallikRest
