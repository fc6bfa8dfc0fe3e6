#pragma once
// TKD::Zaz::ZazPersonaNumber and readPersonaNumbers: the phone numbers of a persona's user as the
// session's persona and number selection reads them (from the user's contact info, released
// right after reading). Thread: its UI thread.
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

struct ZazPersonaNumber {
    QString e164;
    QString national;
    QString raw;
    QString display;

    // The number the chat side dials: its E.164 form, else its national form, else its raw value.
    QString chatNumber() const { return !e164.isEmpty() ? e164 : !national.isEmpty() ? national : raw; }
    QString displayForm() const { return display.isEmpty() ? chatNumber() : display; }
};

struct ZazPersonaNumbers {
    uint64_t userId = 0;
    std::vector<ZazPersonaNumber> numbers;

    std::optional<ZazPersonaNumber> first() const
    {
        if (numbers.empty()) return std::nullopt;
        return numbers.front();
    }
};

// The contact info of the native user; empty for the null handle.
ZazPersonaNumbers readPersonaNumbers(UiContext& ctx, void* nativeUser);

} // namespace TKD::Zaz
