#pragma once
// Utils::Result<T, E>: a value or the reason there is none. Each layer names its reasons in an
// `enum class` with a `toString(E)` beside it; a call that can fail returns Result<T, E> (or
// Result<void, E>) instead of throwing, and the caller decides. Reading value() of a failed
// result, or error() of a good one, is a programming fault: it aborts in every build.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace Utils {

// The failure half of a Result, so `return Utils::Failure(Error::Closed);` converts to any
// Result<T, Error>.
template <class E>
struct Failure {
    static_assert(std::is_enum_v<E>, "a Result's error is an enum of the layer's reasons");
    E error;
    constexpr explicit Failure(E e) noexcept : error(e) {}
};

namespace ResultDetail {
[[noreturn]] inline void misuse(const char* what) noexcept
{
    std::fprintf(stderr, "Utils::Result: %s\n", what);
    std::abort();
}
} // namespace ResultDetail

template <class T, class E>
class [[nodiscard]] Result {
    static_assert(std::is_enum_v<E>, "a Result's error is an enum of the layer's reasons");
    static_assert(!std::is_reference_v<T>, "a Result holds its value");

public:
    using value_type = T;
    using error_type = E;

    Result(const T& value) : m_ok(true) { new (&m_value) T(value); }
    Result(T&& value) noexcept(std::is_nothrow_move_constructible_v<T>) : m_ok(true)
    {
        new (&m_value) T(std::move(value));
    }
    Result(Failure<E> failure) noexcept : m_ok(false), m_error(failure.error) {}

    Result(const Result& other) : m_ok(other.m_ok)
    {
        if (m_ok)
            new (&m_value) T(other.m_value);
        else
            m_error = other.m_error;
    }
    Result(Result&& other) noexcept(std::is_nothrow_move_constructible_v<T>) : m_ok(other.m_ok)
    {
        if (m_ok)
            new (&m_value) T(std::move(other.m_value));
        else
            m_error = other.m_error;
    }
    Result& operator=(Result other) noexcept(std::is_nothrow_move_constructible_v<T>)
    {
        destroy();
        m_ok = other.m_ok;
        if (m_ok)
            new (&m_value) T(std::move(other.m_value));
        else
            m_error = other.m_error;
        return *this;
    }
    ~Result() { destroy(); }

    bool ok() const noexcept { return m_ok; }
    explicit operator bool() const noexcept { return m_ok; }

    T& value() &
    {
        if (!m_ok) ResultDetail::misuse("value() of a failed result");
        return m_value;
    }
    const T& value() const&
    {
        if (!m_ok) ResultDetail::misuse("value() of a failed result");
        return m_value;
    }
    T&& value() &&
    {
        if (!m_ok) ResultDetail::misuse("value() of a failed result");
        return std::move(m_value);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    template <class U>
    T valueOr(U&& fallback) const&
    {
        return m_ok ? m_value : static_cast<T>(std::forward<U>(fallback));
    }

    E error() const noexcept
    {
        if (m_ok) ResultDetail::misuse("error() of a good result");
        return m_error;
    }

private:
    void destroy() noexcept
    {
        if (m_ok) m_value.~T();
    }

    bool m_ok;
    union {
        T m_value;
        E m_error;
    };
};

template <class E>
class [[nodiscard]] Result<void, E> {
    static_assert(std::is_enum_v<E>, "a Result's error is an enum of the layer's reasons");

public:
    using value_type = void;
    using error_type = E;

    constexpr Result() noexcept = default;
    constexpr Result(Failure<E> failure) noexcept : m_ok(false), m_error(failure.error) {}

    constexpr bool ok() const noexcept { return m_ok; }
    constexpr explicit operator bool() const noexcept { return m_ok; }

    E error() const noexcept
    {
        if (m_ok) ResultDetail::misuse("error() of a good result");
        return m_error;
    }

private:
    bool m_ok = true;
    E m_error{};
};

} // namespace Utils
