#pragma once
// TKD::TkdVersion: a program version, major.minor.build, as the update service compares them.
#include <QString>

#include <compare>

namespace TKD {

class TkdLog;

struct TkdVersion {
    int major = 0;
    int minor = 0;
    int build = 0;

    auto operator<=>(const TkdVersion&) const = default;

    // "1.2.10" -> 1.2.10. A text of other than three decimal parts is 0.0.0, with error lines in
    // log when one is given.
    static TkdVersion fromString(const QString& text, TkdLog* log = nullptr);
};

} // namespace TKD
