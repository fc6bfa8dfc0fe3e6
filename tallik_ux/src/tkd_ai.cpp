// Exports of the application icon loader: a file's shell icon delivered through the window's queue.
#include "TKD/ExportGuard.h"
#include "TKD/RefOps.h"
#include "TKD/UxAppIcon.h"
#include "tkd_api.h"

using TKD::guarded;

namespace {

TKD::UxAppIcon* iconOf(void* handle) noexcept
{
    return static_cast<TKD::UxAppIcon*>(handle);
}

} // namespace

void* tkd_ai_create(void* path, void* queue, const tkd_ai_Link* link) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        return new TKD::UxAppIcon(path, TKE::UIQueue::Ptr(static_cast<TKE::UIQueue*>(queue)), link);
    });
}

void tkd_ai_freeImageBuffer(void* loader) noexcept
{
    guarded<void>(__func__, [&] {
        if (loader)
            iconOf(loader)->freeImageBuffer();
    });
}

void tkd_ai_destroy(void* loader) noexcept
{
    guarded<void>(__func__, [&] {
        if (loader)
            iconOf(loader)->destroy();
    });
}

int32_t tkd_ai_addRef(void* loader) noexcept
{
    return guarded<int32_t>(__func__, [&] { return loader ? TKD::addRef(iconOf(loader)) : 0; });
}

uint32_t tkd_ai_release(void* loader) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return loader ? TKD::release(iconOf(loader)) : 0u; });
}

int32_t tkd_ai_getRefId(void* loader) noexcept
{
    return guarded<int32_t>(__func__, [&] { return loader ? iconOf(loader)->refId() : -1; });
}

void tkd_ai_setRefId(void* loader, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (loader)
            iconOf(loader)->setRefId(refId);
    });
}
