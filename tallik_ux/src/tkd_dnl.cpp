// Exports of the downloader.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Text.h"
#include "TKD/UxDownloader.h"

using TKD::guarded;
using TKD::UxDownloader;

namespace {

UxDownloader* downloader(void* handle)
{
    return static_cast<UxDownloader*>(handle);
}

} // namespace

void* tkd_dnl_create(void* queue) noexcept
{
    return guarded<void*>(__func__, [&]() -> void* {
        TKE::UIQueue::Ptr q(static_cast<TKE::UIQueue*>(queue));
        return makeRef<UxDownloader>(std::move(q)).detach();
    });
}

void tkd_dnl_setLink(void* handle, const tkd_dnl_Link* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle && link)
            downloader(handle)->setLink(*link);
    });
}

void tkd_dnl_setRefId(void* handle, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            downloader(handle)->setRefId(refId);
    });
}

int32_t tkd_dnl_refId(void* handle) noexcept
{
    return guarded<int32_t>(__func__, [&] { return handle ? downloader(handle)->refId() : -1; });
}

void tkd_dnl_start(void* handle, void* url) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            downloader(handle)->start(TKD::textOf(url));
    });
}

void tkd_dnl_setMaxSize(void* handle, uint64_t bytes) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            downloader(handle)->setMaxSize(bytes);
    });
}

tkd_EString tkd_dnl_dstPath(void* handle) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        return handle ? TKD::view(downloader(handle)->dstPath()) : tkd_EString{};
    });
}

tkd_dnl_Status tkd_dnl_status(void* handle) noexcept
{
    return guarded<tkd_dnl_Status>(__func__, [&] { return handle ? downloader(handle)->status() : tkd_dnl_Status{}; });
}

void tkd_dnl_destroy(void* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle)
            downloader(handle)->destroy();
    });
}
