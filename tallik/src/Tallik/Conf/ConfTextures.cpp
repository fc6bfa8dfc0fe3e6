#include "Tallik/Conf/ConfTextures.h"

#include "TKD/UiContext.h"

namespace Tallik::Conf {

ConfTextures& ConfTextures::of(TKD::UiContext& ctx)
{
    return ctx.single<ConfTextures>();
}

} // namespace Tallik::Conf
