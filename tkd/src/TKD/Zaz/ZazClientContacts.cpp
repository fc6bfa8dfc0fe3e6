/*
 * Gives contact code the context's UI client through ZazClient::single().
 */
#include "TKD/Zaz/ZazClientContacts.h"

#include "TKD/Zaz/ZazClient.h"

namespace TKD::Zaz {

ZazClient* uiClient(UiContext& ctx)
{
    return ZazClient::single(ctx);
}

} // namespace TKD::Zaz
