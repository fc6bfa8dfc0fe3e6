/*
 * Rewrites a nationally written number into international form, using the user's own number to
 * find the country. forFilter rejects texts that are not plain numbers before it looks up that
 * number, then withCountryOf takes calling code and length bounds from the two tables. Whenever a
 * step finds nothing, the text comes back exactly as typed.
 */
#include "Tallik/Utils/SearchNumber.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TallikUtils/CallingCodes.h"
#include "TallikUtils/NationalNumbers.h"

#include <optional>

namespace Tallik::Utils {

namespace {

constexpr int kLongestCallingCode = 4;

// The digits of a text made of digits and the usual separators only; none for anything else.
std::optional<QString> numberDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.')
            return std::nullopt;
    }
    if (digits.isEmpty()) return std::nullopt;
    return digits;
}

// The calling-code row of an E.164 number: the longest leading code the table knows.
std::optional<TallikUtils::CallingCodesEntry> callingCodeOf(const QString& e164)
{
    const TallikUtils::CallingCodes& codes = TallikUtils::CallingCodes::instance();
    // Starts at four digits, or fewer so that at least one digit is left after the code. For
    // 33612345678 it tries 3361, 336 and then 33; a longer code in the table thus wins over a
    // shorter one.
    for (int n = std::min<int>(kLongestCallingCode, int(e164.size()) - 1); n >= 1; --n) {
        const auto rows = codes.findEntriesByCallingCode(e164.left(n).toLongLong());
        if (!rows.empty()) return rows.front();
    }
    return std::nullopt;
}

} // namespace

QString SearchNumber::withCountryOf(const QString& ownE164, const QString& text)
{
    const std::optional<QString> digits = numberDigits(text);
    if (!digits) return text;
    // numberDigits refuses "+", so it is removed from the own number first.
    const std::optional<QString> own = numberDigits(QString(ownE164).remove('+'));
    if (!own) return text;
    const std::optional<TallikUtils::CallingCodesEntry> code = callingCodeOf(*own);
    if (!code) return text;
    const std::optional<TallikUtils::NationalNumbersEntry> bounds =
        TallikUtils::NationalNumbers::instance().findEntryByCountryIsoCode(code->countryIsoCode());
    if (!bounds) return text;
    auto fits = [&](const QString& d) { return d.size() >= bounds->minLength && d.size() <= bounds->maxLength; };
    QString national = *digits;
    // The leading 0 is dropped only if the number does not fit with it and does without. Given
    // code 33 and bounds of 9 to 9, 0612345678 has 10 digits, becomes 612345678 and results in
    // +33612345678.
    if (!fits(national) && national.startsWith('0') && fits(national.mid(1))) national = national.mid(1);
    if (!fits(national)) return text;
    return "+" + QString::number(code->callingCode()) + national;
}

QString SearchNumber::ownNumber(TKD::UiContext& ctx)
{
    // An empty selected number counts as none, so the search goes on to the main persona.
    if (const TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx))
        if (const TKD::OwnNumber& n = session->selectedNumber(); n && !n->e164.isEmpty()) return n->e164;
    if (TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx))
        if (const auto persona = client->mainPersona()) {
            const auto numbers = persona->numbers().numbers;
            if (!numbers.empty()) return numbers.front().e164;
        }
    return {};
}

QString SearchNumber::forFilter(TKD::UiContext& ctx, const QString& text)
{
    return forFilter(ctx, text, {});
}

QString SearchNumber::forFilter(TKD::UiContext& ctx, const QString& text, const QString& windowE164)
{
    if (text.trimmed().startsWith('+') || !numberDigits(text)) return text;
    const QString own = ownNumber(ctx);
    return withCountryOf(own.isEmpty() ? windowE164 : own, text);
}

} // namespace Tallik::Utils
