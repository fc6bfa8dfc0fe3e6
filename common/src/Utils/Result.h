#pragma once
// Utils::Result<T, E>: a value or the reason there is none. Each layer names its reasons in an
// `enum class` with a `toString(E)` beside it; a call that can fail returns Result<T, E> (or
// Result<void, E>) instead of throwing, and the caller decides. Reading value() of a failed
// result, or error() of a good one, is a programming fault: it aborts in every build.
// A failure whose reason has a variable part (a name, a number, the refused text) may carry its
// whole text as detail(); message() gives that, or toString(error()) when there is none.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace Utils {

// The failure half of a Result, so `return Utils::Failure(Error::Closed);` converts to any
// Result<T, Error>.
template <class E>
struct Failure {
    static_assert(std::is_enum_v<E>, "a Result's error is an enum of the layer's reasons");
    E error;
    std::string detail;
    constexpr explicit Failure(E e) noexcept : error(e) {}
    Failure(E e, std::string text) : error(e), detail(std::move(text)) {}
};

namespace ResultDetail {
[[noreturn]] inline void misuse(const char* what) noexcept
{
    std::fprintf(stderr, "Utils::Result: %s\n", what);
    std::abort();
}

// A failure's own text, held only by failures that have one.
class Detail {
public:
    constexpr Detail() noexcept = default;
    explicit Detail(std::string text) : m_text(text.empty() ? nullptr : new std::string(std::move(text))) {}
    Detail(const Detail& other) : m_text(other.m_text ? new std::string(*other.m_text) : nullptr) {}
    constexpr Detail(Detail&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
    Detail& operator=(Detail other) noexcept
    {
        std::swap(m_text, other.m_text);
        return *this;
    }
    constexpr ~Detail() { delete m_text; }

    const std::string& text() const noexcept
    {
        static const std::string none;
        return m_text ? *m_text : none;
    }

private:
    std::string* m_text = nullptr;
};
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
    Result(Failure<E> failure) : m_ok(false), m_error(failure.error), m_detail(std::move(failure.detail)) {}

    Result(const Result& other) : m_ok(other.m_ok), m_detail(other.m_detail)
    {
        if (m_ok)
            new (&m_value) T(other.m_value);
        else
            m_error = other.m_error;
    }
    Result(Result&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
        : m_ok(other.m_ok), m_detail(std::move(other.m_detail))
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
        m_detail = std::move(other.m_detail);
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
    // The failure's own text; empty when its reason has no variable part.
    const std::string& detail() const noexcept { return m_detail.text(); }
    // The failure as it stands, to hand up as another Result of the same layer.
    Failure<E> failure() const { return detail().empty() ? Failure<E>(error()) : Failure<E>(error(), detail()); }
    std::string message() const
    {
        const std::string& own = detail();
        return own.empty() ? std::string(toString(error())) : own;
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
    ResultDetail::Detail m_detail;
};

template <class E>
class [[nodiscard]] Result<void, E> {
    static_assert(std::is_enum_v<E>, "a Result's error is an enum of the layer's reasons");

public:
    using value_type = void;
    using error_type = E;

    constexpr Result() noexcept = default;
    Result(Failure<E> failure) : m_ok(false), m_error(failure.error), m_detail(std::move(failure.detail)) {}

    constexpr bool ok() const noexcept { return m_ok; }
    constexpr explicit operator bool() const noexcept { return m_ok; }

    E error() const noexcept
    {
        if (m_ok) ResultDetail::misuse("error() of a good result");
        return m_error;
    }
    const std::string& detail() const noexcept { return m_detail.text(); }
    Failure<E> failure() const { return detail().empty() ? Failure<E>(error()) : Failure<E>(error(), detail()); }
    std::string message() const
    {
        const std::string& own = detail();
        return own.empty() ? std::string(toString(error())) : own;
    }

private:
    bool m_ok = true;
    E m_error{};
    ResultDetail::Detail m_detail;
};

} // namespace Utils
