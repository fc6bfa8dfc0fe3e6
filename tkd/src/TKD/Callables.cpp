#include "TKD/Callables.h"

#include "TKD/UiContext.h"

#include <exception>
#include <new>
#include <QString>

namespace TKD {

Callables::~Callables()
{
    for (auto& [key, entry] : m_closures) ffi_closure_free(entry->closure);
}

std::unique_ptr<Callables::Entry> Callables::make(std::unique_ptr<Entry> entry, unsigned arity)
{
    entry->ctx = &m_ctx;
    if (ffi_prep_cif(&entry->cif, FFI_DEFAULT_ABI, arity, &ffi_type_void, entry->types.get()) != FFI_OK)
        throw std::runtime_error("ffi_prep_cif failed");
    entry->closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &entry->code));
    if (!entry->closure) throw std::bad_alloc();
    if (ffi_prep_closure_loc(entry->closure, &entry->cif, &trampoline, entry.get(), entry->code) != FFI_OK) {
        ffi_closure_free(entry->closure);
        throw std::runtime_error("ffi_prep_closure_loc failed");
    }
    return entry;
}

void Callables::trampoline(ffi_cif*, void*, void** args, void* user)
{
    Entry* entry = static_cast<Entry*>(user);
    try {
        entry->dispatch(*entry->ctx, args);
    } catch (const std::exception& e) {
        entry->ctx->panic(QString("Callback failed: ") + e.what());
    } catch (...) {
        entry->ctx->panic("Callback failed");
    }
}

} // namespace TKD
