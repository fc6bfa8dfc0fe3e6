#pragma once
// DevService::Sbc::Xfl: the XML frame layer as the session border controller reads and writes it,
// written from the wire format on its own (not the client's codec): "<frame id=.. ack=..>" with
// WS2SIP elements inside, "<ack lrfId=.. />" alone. Entities: the five named ones and &#N;.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace DevService::Sbc::Xfl {

struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string text; // decoded character data (child elements kept as raw text)
    std::string attr(const std::string& key) const
    {
        auto it = attrs.find(key);
        return it == attrs.end() ? std::string() : it->second;
    }
};

struct Frame {
    uint32_t id = 0;
    uint32_t ack = 0;
    std::vector<Element> elements;
};

// A "<frame>" message; nullopt for anything malformed (the link is then dropped).
std::optional<Frame> parseFrame(const std::string& message);
// The lrfId of an "<ack .../>" message; nullopt when the message is no ack.
std::optional<uint32_t> parseAck(const std::string& message);
// One element with attributes and optional text: "<name a="v">text</name>" or "<name a="v" />".
std::string element(const std::string& name, const std::vector<std::pair<std::string, std::string>>& attrs,
                    const std::optional<std::string>& text = std::nullopt);
std::string frame(uint32_t id, uint32_t ack, const std::string& body);
std::string ack(uint32_t id);
std::string escape(const std::string& text);
// Decodes entities; false for an unknown or unterminated one.
bool unescape(const std::string& text, std::string& out);

} // namespace DevService::Sbc::Xfl
