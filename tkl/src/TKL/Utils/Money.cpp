/*
 * Converts dollars to cents digit by digit from decimal text, because multiplying 0.29 by 100
 * gives slightly less than 29.
 */
#include "TKL/Utils/Money.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace TKL::Utils {

int64_t Money::centsOf(double dollars)
{
    // The limit also keeps the cents, at most 10^14, well within int64_t.
    if (!std::isfinite(dollars) || std::fabs(dollars) > 1.0e12) throw std::range_error("amount out of range");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(dollars), std::chars_format::fixed);
    if (r.ec != std::errc()) throw std::range_error("amount out of range");
    const std::string_view text(buf, size_t(r.ptr - buf));
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    int64_t cents = 0;
    for (char c : whole) cents = cents * 10 + (c - '0');
    // Missing digits count as zero: "0.5" gives 50.
    for (size_t i = 0; i < 2; ++i) cents = cents * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    // The third digit decides alone: 1.005 gives 100, then 101.
    if (fraction.size() > 2 && fraction[2] >= '5') ++cents;
    return dollars < 0 ? -cents : cents;
}

} // namespace TKL::Utils
