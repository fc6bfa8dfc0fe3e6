/*
 * Keeps the one shared factory slot, created empty on first use.
 */
#include "TKE/Conf/PreviewCamera.h"

namespace TKE::Conf {

PreviewCamera::Factory& PreviewCamera::factory()
{
    static Factory f;
    return f;
}

} // namespace TKE::Conf
