#pragma once
// TKD::Zaz::ZazPersonaNumbers and readPersonaNumbers: the phone numbers of a persona's user as the
// session's persona and number selection reads them (from the user's contact info, released
// right after reading). Thread: its UI thread.
#include "TKD/Zaz/ZazContactInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

struct ZazPersonaNumbers {
    uint64_t userId = 0;
    std::vector<ZazPhoneNumberInfo> numbers;

    std::optional<ZazPhoneNumberInfo> first() const
    {
        if (numbers.empty()) return std::nullopt;
        return numbers.front();
    }
};

// The contact info of the native user; empty for the null handle.
ZazPersonaNumbers readPersonaNumbers(UiContext& ctx, tkd_zaz_user* nativeUser);

} // namespace TKD::Zaz
