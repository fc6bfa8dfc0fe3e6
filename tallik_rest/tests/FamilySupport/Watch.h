#pragma once
// What a family operation's completion ended with, for tests: the value or the failure, and how
// often it ended.
#include "TallikRest/Completion.h"

#include <exception>
#include <memory>
#include <optional>

namespace FamilySupport {

// error as an E, or nothing.
template <class E>
std::optional<E> errorAs(std::exception_ptr error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const E& e) {
        return e;
    } catch (...) {}
    return std::nullopt;
}

template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    int calls = 0;

    bool done() const { return calls > 0; }
    // The failure as an E, or nothing.
    template <class E>
    std::optional<E> as() const
    {
        return errorAs<E>(error);
    }
};

template <class T>
std::shared_ptr<Outcome<T>> watch(const std::shared_ptr<TallikRest::Completion<T>>& c)
{
    auto o = std::make_shared<Outcome<T>>();
    c->then([o](const T* v, std::exception_ptr e) {
        ++o->calls;
        if (v) o->value = *v;
        o->error = e;
    });
    return o;
}

} // namespace FamilySupport
