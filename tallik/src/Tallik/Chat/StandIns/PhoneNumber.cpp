#include "Tallik/Chat/StandIns/PhoneNumber.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"

namespace Tallik::Chat::StandIns {

void PhoneNumber::lookup(TKD::UiContext& ctx, const QString& number,
                         std::function<void(const TKD::Zaz::ZazNLCEntry&)> done)
{
    const std::shared_ptr<TKD::Zaz::ZazClient>& client = TKD::Zaz::ZazState::of(ctx).client();
    if (client) {
        const TKD::Zaz::ZazNLCEntry entry = client->nlcEntry(number);
        if (entry.loaded && entry.userId != 0) {
            done(entry);
            return;
        }
    }
    ctx.log.debug("Number lookup [" + number + "] not resolved");
}

void PhoneNumber::openChatForNumber(TKD::UiContext& ctx, const QString& number)
{
    const std::shared_ptr<TKD::Zaz::ZazClient>& client = TKD::Zaz::ZazState::of(ctx).client();
    ctx.log.debug("Try open chat for number [" + number + "] my uid = " +
                  QString::number(client ? client->myUID() : 0));
}

} // namespace Tallik::Chat::StandIns
