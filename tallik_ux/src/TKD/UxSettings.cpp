/*
 * Builds the shared settings once, on the first call to current.
 */
#include "TKD/UxSettings.h"

namespace TKD {

UxSettings UxSettings::defaults()
{
    UxSettings s;
    s.giphyKey = TK_GIPHY_KEY;
    return s;
}

UxSettings& UxSettings::current()
{
    static UxSettings s = defaults();
    return s;
}

} // namespace TKD
