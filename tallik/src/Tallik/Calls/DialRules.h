#pragma once
// Tallik::Calls::DialRules: the rules of the dial pad that do not need a widget: the characters a
// number field keeps, the key table, and where a key's digit goes during a call. Qt Core only.
#include <QString>

#include <array>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

struct DialKeySpec {
    const char* digit;
    const char* letters; // "" for none
};

class DialRules {
public:
    // Grid order, three columns by four rows.
    static const std::array<DialKeySpec, 12>& keys();
    // Keeps only 0-9, '+', '*' and '#'.
    static QString filter(const QString& text);
    // The first dial character of a key event's text, or an empty text.
    static QString dtmfChar(const QString& text);
    // Sends digit as DTMF to the user session's active call; only when that call is joined
    // (status 5) unless anyStatus.
    static void sendToActiveCall(TKD::UiContext& ctx, const QString& digit, bool anyStatus);
    // The window's last number dialled from a pad.
    static QString& lastDialled(TKD::UiContext& ctx);
};

} // namespace Tallik::Calls
