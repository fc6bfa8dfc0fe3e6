// Exports of the favicon finder: start on a page URL, poll the state, read the icon URLs.
#include "TKD/ExportGuard.h"
#include "TKD/FavIconFinder.h"
#include "TKD/Handle.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "tkd_api.h"

using TKD::guarded;

namespace {

// Callers test the handle for null before they use the result.
TKD::FavIconFinder* finderOf(tkd_fav* handle) noexcept
{
    return TKD::objectOrNull<TKD::FavIconFinder>(handle);
}

} // namespace

tkd_fav* tkd_fav_create(void) noexcept
{
    // The new finder is handed out as a raw pointer with no smart pointer around it, so its owner
    // has to end it with tkd_fav_release.
    return TKD::handleOf<tkd_fav>(guarded<void*>(__func__, [&]() -> void* { return new TKD::FavIconFinder(); }));
}

void tkd_fav_start(tkd_fav* finder, tkd_string* url) noexcept
{
    guarded<void>(__func__, [&] {
        if (finder) finderOf(finder)->start(TKD::textOf(url));
    });
}

int32_t tkd_fav_getState(tkd_fav* finder) noexcept
{
    // A null finder reads as state 0, so the answer alone doesn't tell the two apart.
    return guarded<int32_t>(__func__, [&] { return finder ? finderOf(finder)->state() : 0; });
}

int32_t tkd_fav_getImagesSize(tkd_fav* finder) noexcept
{
    return guarded<int32_t>(__func__,
                            [&] { return finder ? static_cast<int32_t>(finderOf(finder)->urls().size()) : 0; });
}

tkd_EString tkd_fav_getImageUrlByIndex(tkd_fav* finder, uint32_t index) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        // The null test must come first, as the second half dereferences the finder. With two
        // URLs, 0 and 1 are valid and 2 gives an empty string record; before any URL is found,
        // index 0 does so too. Nothing is logged.
        if (!finder || index >= finderOf(finder)->urls().size()) return tkd_EString{};
        return TKD::view(finderOf(finder)->urls()[index]);
    });
}

// Passes on the number that TKD::release returns, or 0 for a null handle.
uint32_t tkd_fav_release(tkd_fav* finder) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return finder ? TKD::release(finderOf(finder)) : 0u; });
}
