#include "TKD/Zaz/ZazClientContacts.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "TKD/Zaz/ZazPersona.h"

namespace TKD::Zaz {

ZazClient* uiClient(UiContext& ctx) { return ZazClient::single(ctx); }

ZazNLCEntry nlcEntry(UiContext& ctx, const ZazClient& client, const QString& number)
{
    if (!client.handle()) return {};
    return ZazNLCEntry::fromNI(ctx.zaz.cli_getNLCEntry(client.handle(), ctx.tkd.tmpStr1(number)));
}

std::shared_ptr<ZazContact> personaContact(UiContext& ctx, const ZazPersona& persona)
{
    if (!persona.handle()) return ZazContact::dummy(ctx);
    return ZazContactsList::fromImpl(ctx, ctx.zaz.per_contacts(persona.handle()))
        ->needForUser(ctx.zaz.per_uid(persona.handle()));
}

} // namespace TKD::Zaz
