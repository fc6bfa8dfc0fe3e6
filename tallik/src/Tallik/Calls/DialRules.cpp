/*
 * Holds the key table, the character filter and the DTMF route that the pad's widgets build on.
 * The text functions are stateless and share isDialChar(), so they agree on what a dial character
 * is; the last number is kept per UiContext.
 */
#include "Tallik/Calls/DialRules.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"

namespace Tallik::Calls {

namespace {

bool isDialChar(QChar c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#';
}

struct LastDialled {
    explicit LastDialled(TKD::UiContext&) {}
    QString number;
};

} // namespace

// The order is also the layout, as DialPad derives each key's grid cell from its index.
const std::array<DialKeySpec, 12>& DialRules::keys()
{
    static const std::array<DialKeySpec, 12> table{{{"1", ""},
                                                    {"2", "ABC"},
                                                    {"3", "DEF"},
                                                    {"4", "GHI"},
                                                    {"5", "JKL"},
                                                    {"6", "MNO"},
                                                    {"7", "PQRS"},
                                                    {"8", "TUV"},
                                                    {"9", "WXYZ"},
                                                    {"*", ""},
                                                    {"0", "+"},
                                                    {"#", ""}}};
    return table;
}

// Drops other characters and keeps the order: "+1 (555) 010" becomes "+1555010".
QString DialRules::filter(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (isDialChar(c)) out += c;
    return out;
}

// At most one character comes back: "a5b6" gives "5".
QString DialRules::dtmfChar(const QString& text)
{
    for (QChar c : text)
        if (isDialChar(c)) return QString(c);
    return QString();
}

// Does nothing without a session, an active call or a call of the expected implementation type, so
// callers need no check first.
void DialRules::sendToActiveCall(TKD::UiContext& ctx, const QString& digit, bool anyStatus)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    if (!session || !session->activeCall()) return;
    auto call = std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall());
    if (!call) return;
    if (!anyStatus && call->status() != TKD::TkdCallSessionImpl::kStatusJoined) return;
    call->sendDTMF(digit);
}

// Returns a reference for writing too: DialPad::onCall() stores the number through it.
QString& DialRules::lastDialled(TKD::UiContext& ctx)
{
    return ctx.single<LastDialled>().number;
}

} // namespace Tallik::Calls
