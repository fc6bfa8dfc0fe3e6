#pragma once
// Tallik::Utils::SearchNumber: a contact search text that is a phone number the way a local user
// writes it (no "+", a national number of the user's country, perhaps with its trunk "0") becomes
// the international number ("+" calling code and national digits), so that it matches the stored
// E.164 numbers and the service's number lookup. Names, partial numbers and numbers with "+" stay
// as typed. The user's country is the calling code of the signed-in user's selected number, else
// of the client's own persona's first number, else (a window without a session of its own, such as
// the conference window) of the number the window gives.
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class SearchNumber {
public:
    // text for a filter, with ownE164 (the user's number in E.164 digits, "+" optional).
    static QString withCountryOf(const QString& ownE164, const QString& text);
    static QString forFilter(TKD::UiContext& ctx, const QString& text);
    // The same, with windowE164 (the window's own number, as its call has it) where the context
    // knows no number of the user.
    static QString forFilter(TKD::UiContext& ctx, const QString& text, const QString& windowE164);
    // The signed-in user's own number in E.164 digits; empty when none is known.
    static QString ownNumber(TKD::UiContext& ctx);
};

} // namespace Tallik::Utils
