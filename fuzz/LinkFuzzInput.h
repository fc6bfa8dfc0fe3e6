#pragma once
// Fuzz::hostAndText: the input of the link fuzz targets: the first line is the web host (a fixed
// one when empty or longer than 64), the rest the text.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Fuzz {

struct HostAndText {
    QString webHost;
    QString text;
};

inline HostAndText hostAndText(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lf = input.find('\n');
    const std::string_view host = lf == std::string_view::npos ? std::string_view() : input.substr(0, lf);
    const std::string_view body = lf == std::string_view::npos ? input : input.substr(lf + 1);
    HostAndText out{QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size())).trimmed(),
                    QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size()))};
    if (out.webHost.isEmpty() || out.webHost.size() > 64) out.webHost = "tallik.test";
    return out;
}

} // namespace Fuzz
