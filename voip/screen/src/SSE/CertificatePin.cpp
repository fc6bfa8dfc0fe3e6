#include "SSE/CertificatePin.h"

namespace qv::SSE {

std::string CertificatePin::normalise(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ':' || c == ' ' || c == '-') continue;
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
        out.push_back(c);
    }
    return out;
}

bool CertificatePin::matches(std::string_view expected, std::string_view received)
{
    const std::string e = normalise(expected);
    return e.size() == 40 && e == normalise(received);
}

} // namespace qv::SSE
