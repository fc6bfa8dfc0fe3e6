#include "XML/Escape.h"

namespace XML {

namespace {

void appendTextOnly(std::string& target, const char* p)
{
    for (; *p; ++p) {
        switch (*p) {
        case '&': target += "&amp;"; break;
        case '<': target += "&lt;"; break;
        case '>': target += "&gt;"; break;
        default: target += *p;
        }
    }
}

} // namespace

void escapeChar(std::string& target, char c)
{
    switch (c) {
    case '"': target += "&quot;"; break;
    case '&': target += "&amp;"; break;
    case '\'': target += "&apos;"; break;
    case '<': target += "&lt;"; break;
    case '>': target += "&gt;"; break;
    default: target += c;
    }
}

void appendEscaped(std::string& target, const std::string& text)
{
    appendEscaped(target, text.c_str());
}

void appendEscaped(std::string& target, const char* text)
{
    if (!text) return;
    for (; *text; ++text) escapeChar(target, *text);
}

void appendEscapedText(std::string& target, const std::string& text)
{
    appendTextOnly(target, text.c_str());
}

void appendEscapedText(std::string& target, const char* text)
{
    if (text) appendTextOnly(target, text);
}

void decodeEntities(std::string& target, std::string_view text)
{
    struct Entity {
        std::string_view name;
        char c;
    };
    static constexpr Entity kEntities[] = {{"&amp;", '&'},
                                           {"&quot;", '"'},
                                           {"&apos;", '\''},
                                           {"&lt;", '<'},
                                           {"&gt;", '>'}};

    target.reserve(target.size() + text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            target.append(text.substr(i));
            break;
        }
        target.append(text.substr(i, amp - i));
        i = amp + 1;
        char c = '&';
        for (const Entity& e : kEntities) {
            if (text.substr(amp, e.name.size()) == e.name) {
                c = e.c;
                i = amp + e.name.size();
                break;
            }
        }
        target += c;
    }
}

std::string decoded(std::string_view text)
{
    std::string out;
    decodeEntities(out, text);
    return out;
}

} // namespace XML
