#pragma once
// TKL::Ivr::Boxed: an optional value held on the heap, for records that nest their own kind
// (a charge's next options). Copies are deep; equality compares the values.
#include <memory>

namespace TKL::Ivr {

template <class T>
class Boxed {
public:
    Boxed() = default;
    Boxed(T value) : m_value(std::make_unique<T>(std::move(value))) {}
    Boxed(const Boxed& o) : m_value(o.m_value ? std::make_unique<T>(*o.m_value) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& o)
    {
        if (this != &o) m_value = o.m_value ? std::make_unique<T>(*o.m_value) : nullptr;
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;

    explicit operator bool() const { return m_value != nullptr; }
    T* get() const { return m_value.get(); }
    T& operator*() const { return *m_value; }
    T* operator->() const { return m_value.get(); }
    void reset() { m_value.reset(); }

    bool operator==(const Boxed& o) const
    {
        if (!m_value || !o.m_value) return !m_value && !o.m_value;
        return *m_value == *o.m_value;
    }

private:
    std::unique_ptr<T> m_value;
};

} // namespace TKL::Ivr
