#include "TKD/Zaz/ZazCallMsgInfo.h"

#include "TKD/UiContext.h"

#include <iterator>

namespace TKD::Zaz {

ZazCallMsgInfo::ZazCallMsgInfo(UiContext& ctx, tkd_zaz_msg* message)
{
    const tkd_zaz_CallMsg r = ctx.zaz.msg_parseCallMsg(message);
    _callStatus = r.status;
    _duration = r.duration;
}

QString ZazCallMsgInfo::callStatus() const
{
    static constexpr const char* texts[] = {"", "Call failed", "Call started", "Call ended", "Call ended"};
    return _callStatus < std::size(texts) ? QString::fromLatin1(texts[_callStatus]) : QString();
}

QString ZazCallMsgInfo::durationText(uint32_t d)
{
    if (d == 0) return QString();
    const uint32_t h = d / 3600;
    const uint32_t m = (d - 3600 * h) / 60;
    const uint32_t s = d - 3600 * h - 60 * m;
    QString t = QStringLiteral("(");
    if (h > 0) t += QString::number(h) + (h == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours"));
    if (m > 0) t += (h > 0 ? QStringLiteral(" ") : QString()) + QString::number(m) + QStringLiteral(" min");
    if (h == 0 && s > 0) t += (m > 0 ? QStringLiteral(" ") : QString()) + QString::number(s) + QStringLiteral(" sec");
    return t + QStringLiteral(")");
}

} // namespace TKD::Zaz
