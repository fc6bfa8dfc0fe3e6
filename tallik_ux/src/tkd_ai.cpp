// Exports of the application icon loader: a file's shell icon delivered through the window's queue.
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/RefOps.h"
#include "TKD/UxAppIcon.h"
#include "tkd_api.h"

using TKD::guarded;

namespace {

TKD::UxAppIcon* iconOf(tkd_ai* handle) noexcept
{
    return TKD::objectOrNull<TKD::UxAppIcon>(handle);
}

} // namespace

tkd_ai* tkd_ai_create(tkd_string* path, tkd_queue* queue, const tkd_ai_Link* link) noexcept
{
    return TKD::handleOf<tkd_ai>(guarded<void*>(__func__, [&]() -> void* {
        return new TKD::UxAppIcon(path, TKE::UIQueue::Ptr(TKD::objectOrNull<TKE::UIQueue>(queue)), link);
    }));
}

void tkd_ai_freeImageBuffer(tkd_ai* loader) noexcept
{
    guarded<void>(__func__, [&] {
        if (loader) iconOf(loader)->freeImageBuffer();
    });
}

void tkd_ai_destroy(tkd_ai* loader) noexcept
{
    guarded<void>(__func__, [&] {
        if (loader) iconOf(loader)->destroy();
    });
}

int32_t tkd_ai_addRef(tkd_ai* loader) noexcept
{
    return guarded<int32_t>(__func__, [&] { return loader ? TKD::addRef(iconOf(loader)) : 0; });
}

uint32_t tkd_ai_release(tkd_ai* loader) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return loader ? TKD::release(iconOf(loader)) : 0u; });
}

int32_t tkd_ai_getRefId(tkd_ai* loader) noexcept
{
    return guarded<int32_t>(__func__, [&] { return loader ? iconOf(loader)->refId() : -1; });
}

void tkd_ai_setRefId(tkd_ai* loader, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (loader) iconOf(loader)->setRefId(refId);
    });
}
