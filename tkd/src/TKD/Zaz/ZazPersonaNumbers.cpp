#include "TKD/Zaz/ZazPersonaNumbers.h"

#include "TKD/UiContext.h"

namespace TKD::Zaz {

ZazPersonaNumbers readPersonaNumbers(UiContext& ctx, tkd_zaz_user* nativeUser)
{
    ZazPersonaNumbers out;
    if (!nativeUser) return out;
    tkd_zaz_cni* info = ctx.zaz.user_makeContactInfo(nativeUser);
    if (!info) return out;
    const tkd_zaz_ContactInfo record = ctx.zaz.cni_info(info);
    out.userId = record.userId;
    for (uint32_t i = 0; i < record.numbersCount; ++i) {
        out.numbers.push_back(ZazPhoneNumberInfo::create(ctx.zaz.cni_number(info, i)));
    }
    ctx.zaz.cni_release(info);
    return out;
}

} // namespace TKD::Zaz
