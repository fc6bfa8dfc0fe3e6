#include "TKD/Zaz/ZazPersonaNumbers.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz {

ZazPersonaNumbers readPersonaNumbers(UiContext& ctx, void* nativeUser)
{
    ZazPersonaNumbers out;
    if (!nativeUser) return out;
    void* info = ctx.zaz.user_makeContactInfo(nativeUser);
    if (!info) return out;
    const tkd_zaz_ContactInfo record = ctx.zaz.cni_info(info);
    out.userId = record.userId;
    for (uint32_t i = 0; i < record.numbersCount; ++i) {
        const tkd_zaz_PhoneNumberInfo n = ctx.zaz.cni_number(info, i);
        out.numbers.push_back(ZazPersonaNumber{Tkd::str(n.e164), Tkd::str(n.local), Tkd::str(n.raw), Tkd::str(n.display)});
    }
    ctx.zaz.cni_release(info);
    return out;
}

} // namespace TKD::Zaz
