#pragma once
// TallikRest::Completion<T>: a one-shot completion that many waiters may join. It ends once, with
// a value or an error; each waiter runs once, on the thread that ends it (or at once when joined
// after the end), in the order the waiters joined. Thread: its UI thread only.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace TallikRest {

template <class T>
class Completion {
public:
    using Ptr = std::shared_ptr<Completion<T>>;
    // value is null exactly when error is set.
    using Waiter = std::function<void(const T* value, std::exception_ptr error)>;

    static Ptr make() { return std::make_shared<Completion<T>>(); }

    bool done() const { return m_done; }
    const T* value() const { return m_value ? &*m_value : nullptr; }
    std::exception_ptr error() const { return m_error; }

    // Ends with value; nothing when ended already.
    void complete(T value)
    {
        if (m_done) return;
        m_value.emplace(std::move(value));
        finish();
    }
    // Ends with error; nothing when ended already.
    void fail(std::exception_ptr error)
    {
        if (m_done) return;
        m_error = error ? error : std::make_exception_ptr(std::runtime_error("failed"));
        finish();
    }
    template <class E>
    void fail(E e)
    {
        fail(std::make_exception_ptr(std::move(e)));
    }

    void then(Waiter waiter)
    {
        if (m_done) {
            waiter(value(), m_error);
            return;
        }
        m_waiters.push_back(std::move(waiter));
    }

private:
    void finish()
    {
        m_done = true;
        // A waiter may join more waiters or drop the last owner: run from a moved-out list.
        std::vector<Waiter> waiters = std::move(m_waiters);
        m_waiters.clear();
        for (auto& w : waiters) w(value(), m_error);
    }

    bool m_done = false;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::vector<Waiter> m_waiters;
};

// A completion that carries no value.
using Signal = Completion<std::monostate>;

} // namespace TallikRest
