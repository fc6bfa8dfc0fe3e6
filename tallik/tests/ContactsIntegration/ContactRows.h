#pragma once
// What a contact list row of the running program shows, read from its window's probe.
#include "SignInIntegration/SignInSteps.h"

#include <optional>
#include <string>

namespace ContactsRun {

// The letter column of the row titled so: its text, "-" for a row without the column, none when
// no such row shows.
inline std::optional<std::string> letterOf(const SignInRun::AppRun& run, const std::string& title)
{
    const auto controls = run.controls();
    for (const auto& row : controls) {
        if (row.name != "contactRow") continue;
        auto inside = [&](const SignInRun::Control& c) {
            const int cx = c.x + c.w / 2, cy = c.y + c.h / 2;
            return cx >= row.x && cx < row.x + row.w && cy >= row.y && cy < row.y + row.h;
        };
        bool titled = false;
        std::string letter = "-";
        for (const auto& c : controls) {
            if (c.name == "rowTitle" && c.text == title && inside(c)) titled = true;
            if (c.name == "abcLetter" && inside(c)) letter = c.text;
        }
        if (titled) return letter;
    }
    return std::nullopt;
}

} // namespace ContactsRun
