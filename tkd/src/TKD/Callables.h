#pragma once
// TKD::Callables: the C function pointers a context hands to native objects as callbacks. Each is
// a libffi closure bound to its context, made on the first request for that function and freed
// with the context, so a callback always reaches the models of the UI that registered it.
// Handler: a static function void(UiContext&, A...); the closure has the C type void(*)(A...).
// An exception leaving a handler becomes a panic line of that context. Thread: its UI thread.
#include <ffi.h>

#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

namespace TKD {

class UiContext;

namespace Detail {

template <class T>
ffi_type* ffiType()
{
    if constexpr (std::is_pointer_v<T>)
        return &ffi_type_pointer;
    else if constexpr (std::is_same_v<T, double>)
        return &ffi_type_double;
    else if constexpr (std::is_same_v<T, float>)
        return &ffi_type_float;
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 1)
        return &ffi_type_sint8;
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 1)
        return &ffi_type_uint8;
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 2)
        return &ffi_type_sint16;
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 2)
        return &ffi_type_uint16;
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 4)
        return &ffi_type_sint32;
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 4)
        return &ffi_type_uint32;
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8)
        return &ffi_type_sint64;
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
        return &ffi_type_uint64;
    else
        static_assert(sizeof(T) == 0, "callback parameter kind without a libffi type");
}

template <auto Handler>
struct HandlerTraits;

template <class... A, void (*Handler)(UiContext&, A...)>
struct HandlerTraits<Handler> {
    using CFn = void (*)(A...);
    static constexpr unsigned arity = sizeof...(A);
    static void fill(ffi_type** types)
    {
        unsigned i = 0;
        ((types[i++] = ffiType<A>()), ...);
    }
    template <std::size_t... I>
    static void call(UiContext& ctx, void** args, std::index_sequence<I...>)
    {
        Handler(ctx, *static_cast<A*>(args[I])...);
    }
    static void call(UiContext& ctx, void** args) { call(ctx, args, std::index_sequence_for<A...>{}); }
};

// One tag object per handler: its address keys the context's table.
template <auto Handler>
inline const char handlerTag = 0;

} // namespace Detail

class Callables {
public:
    explicit Callables(UiContext& ctx) : m_ctx(ctx) {}
    Callables(const Callables&) = delete;
    Callables& operator=(const Callables&) = delete;
    ~Callables();

    template <auto Handler>
    typename Detail::HandlerTraits<Handler>::CFn get()
    {
        using T = Detail::HandlerTraits<Handler>;
        const void* key = &Detail::handlerTag<Handler>;
        auto it = m_closures.find(key);
        if (it == m_closures.end()) {
            auto entry = std::make_unique<Entry>();
            entry->types.reset(new ffi_type*[T::arity + 1]);
            T::fill(entry->types.get());
            entry->dispatch = [](UiContext& ctx, void** args) { T::call(ctx, args); };
            it = m_closures.emplace(key, make(std::move(entry), T::arity)).first;
        }
        return reinterpret_cast<typename T::CFn>(it->second->code);
    }

    // Closures made so far (one per handler).
    std::size_t size() const { return m_closures.size(); }

private:
    struct Entry {
        UiContext* ctx = nullptr;
        ffi_cif cif{};
        std::unique_ptr<ffi_type*[]> types;
        void (*dispatch)(UiContext&, void**) = nullptr;
        ffi_closure* closure = nullptr;
        void* code = nullptr;
    };

    std::unique_ptr<Entry> make(std::unique_ptr<Entry> entry, unsigned arity);
    static void trampoline(ffi_cif* cif, void* ret, void** args, void* user);

    UiContext& m_ctx;
    std::map<const void*, std::unique_ptr<Entry>> m_closures;
};

} // namespace TKD
