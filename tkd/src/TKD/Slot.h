#pragma once
// TKD::Slot: one bound export. The function's type comes from its declaration in tkd_api.h; the
// address is asked of the context's resolver at the first call and kept, so each name is looked
// up at most once per context. A name the resolver does not know throws MissingExport at each
// call and leaves the slot empty. Thread: the owning UI thread only.
#include "TKD/MissingExport.h"

#include <functional>

namespace TKD {

// Finds an export's address by its exact name; null when there is none.
using Resolver = std::function<void*(const char* name)>;

template <class F>
class Slot;

template <class R, class... A>
class Slot<R (*)(A...) noexcept> {
public:
    using Fn = R (*)(A...) noexcept;

    Slot(const char* name, const Resolver& resolver) : m_name(name), m_resolver(resolver) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    R operator()(A... args)
    {
        if (!m_fn) bind();
        return m_fn(args...);
    }

    const char* name() const { return m_name; }
    bool bound() const { return m_fn != nullptr; }

private:
    void bind()
    {
        void* address = m_resolver(m_name);
        if (!address) throw MissingExport(m_name);
        m_fn = reinterpret_cast<Fn>(address);
    }

    const char* m_name;
    const Resolver& m_resolver;
    Fn m_fn = nullptr;
};

} // namespace TKD
