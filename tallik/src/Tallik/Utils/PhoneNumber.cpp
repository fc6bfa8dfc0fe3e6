#include "Tallik/Utils/PhoneNumber.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContactInfo.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Widgets/Dialogs/NLWaitDialog.h"

#include <stdexcept>

namespace Tallik::Utils {

using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazNLCEntry;

void PhoneNumber::lookup(TKD::UiContext& ctx, const QString& number, Callback callback, bool ignoreErrorDialog)
{
    const QString digits = TKD::Zaz::ZazPhoneNumberInfo::makeE164(number);
    ZazClient* client = ZazClient::single(ctx);
    if (!client) return;
    const ZazNLCEntry entry = client->nlcEntry(digits);
    if (!entry.loaded) {
        Widgets::NLWaitDialog::show(ctx, ignoreErrorDialog, digits, std::move(callback));
        return;
    }
    if (entry.userId != 0 || ignoreErrorDialog) {
        if (callback) callback(entry);
        return;
    }
    Widgets::NLWaitDialog::showNotSupportedError(ctx);
}

void PhoneNumber::openChatForNumber(TKD::UiContext& ctx, const QString& number, std::optional<uint64_t> myUid)
{
    ZazClient* client = ZazClient::single(ctx);
    if (!client) return;
    const uint64_t uid = myUid ? *myUid : client->myUID();
    ctx.log.debug("Try open chat for number [" + forLog(number) + "] my uid = " + QString::number(uid));
    lookup(ctx, number,
           [&ctx, uid](const ZazNLCEntry& entry) { TKD::Zaz::ZazState::of(ctx).selectPrivateChat(uid, entry.userId); });
}

void PhoneNumber::sendMessaggeToChatForNumber(TKD::UiContext& ctx, const QString& text, const QString& myUid,
                                              const QString& number)
{
    ZazClient* client = ZazClient::single(ctx);
    uint64_t uid = 0;
    if (!myUid.isEmpty()) {
        bool ok = false;
        uid = myUid.toULongLong(&ok, 10);
        if (!ok) throw std::invalid_argument("persona uid is not a decimal number");
    } else if (client) {
        uid = client->myUID();
    }
    if (!client) return;
    ctx.log.debug("Try to send message for number [" + forLog(number) + "] myUid = " + QString::number(uid));
    lookup(ctx, number, [&ctx, uid, text](const ZazNLCEntry& entry) {
        ZazClient* c = ZazClient::single(ctx);
        if (!c) return;
        if (std::shared_ptr<TKD::Zaz::ZazChat> chat = c->privateChat(uid, entry.userId)) chat->sendMessage(text);
    });
}

QString PhoneNumber::forLog(const QString& number)
{
    constexpr int kShown = 4;
    if (number.size() <= kShown) return number;
    return QString(number.size() - kShown, '*') + number.right(kShown);
}

} // namespace Tallik::Utils
