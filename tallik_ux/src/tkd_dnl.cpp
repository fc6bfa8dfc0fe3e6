// Exports of the downloader.
#include "tkd_api.h"

#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKD/UxDownloader.h"

using TKD::guarded;
using TKD::UxDownloader;

namespace {

// Gives null for a null handle, so the exports test the handle first and dereference the result
// only after that.
UxDownloader* downloader(tkd_dnl* handle)
{
    return TKD::objectOrNull<UxDownloader>(handle);
}

} // namespace

tkd_dnl* tkd_dnl_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_dnl>(guarded<void*>(__func__, [&]() -> void* {
        TKE::UIQueue::Ptr q(TKD::objectOrNull<TKE::UIQueue>(queue));
        // detach() takes the new object out of its smart pointer without releasing it, so the
        // handle now carries that reference. Without it the downloader would be released at the
        // end of this statement and the handle would point at nothing.
        return makeRef<UxDownloader>(std::move(q)).detach();
    }));
}

void tkd_dnl_setLink(tkd_dnl* handle, const tkd_dnl_Link* link) noexcept
{
    guarded<void>(__func__, [&] {
        // Both pointers are tested, because *link is dereferenced here; a null link leaves the
        // present one in place.
        if (handle && link) downloader(handle)->setLink(*link);
    });
}

void tkd_dnl_setRefId(tkd_dnl* handle, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) downloader(handle)->setRefId(refId);
    });
}

int32_t tkd_dnl_refId(tkd_dnl* handle) noexcept
{
    // A null handle answers -1 here and not 0, which keeps it apart from a reference id of 0.
    return guarded<int32_t>(__func__, [&] { return handle ? downloader(handle)->refId() : -1; });
}

void tkd_dnl_start(tkd_dnl* handle, tkd_string* url) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) downloader(handle)->start(TKD::textOf(url));
    });
}

void tkd_dnl_setMaxSize(tkd_dnl* handle, uint64_t bytes) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) downloader(handle)->setMaxSize(bytes);
    });
}

void tkd_dnl_setKind(tkd_dnl* handle, int32_t kind) noexcept
{
    guarded<void>(__func__, [&] {
        // The caller's number is turned into a URLKind by urlKindOf before the downloader sees it,
        // so the mapping stays in one place, shared with the image cache's exports.
        if (handle) downloader(handle)->setKind(TKD::urlKindOf(kind));
    });
}

tkd_EString tkd_dnl_dstPath(tkd_dnl* handle) noexcept
{
    return guarded<tkd_EString>(__func__,
                                [&] { return handle ? TKD::view(downloader(handle)->dstPath()) : tkd_EString{}; });
}

tkd_dnl_Status tkd_dnl_status(tkd_dnl* handle) noexcept
{
    return guarded<tkd_dnl_Status>(__func__, [&] { return handle ? downloader(handle)->status() : tkd_dnl_Status{}; });
}

// Calls destroy() alone. Unlike tkd_dcb_destroy, no release() follows in this function.
void tkd_dnl_destroy(tkd_dnl* handle) noexcept
{
    guarded<void>(__func__, [&] {
        if (handle) downloader(handle)->destroy();
    });
}
