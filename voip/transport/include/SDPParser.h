#pragma once
// qv::SDPParser: reader of this system's reduced SDP. Fed the whole text once through
// Utils::LbLParser::parse, then read: the global connection address and id, and the media
// sections in the order of their "m=" lines (a repeated name reuses its section). Bad lines are
// logged and skipped; parsing never fails.
#include "Utils/LbLParser.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class SDPParser : public Utils::LbLParser {
public:
    class Section {
    public:
        virtual ~Section() = default;
        // The skip section deletes itself; the parser owns the others.
        virtual void release() {}
        virtual void onLine(std::string_view line) = 0;
    };

    class GlobalSection : public Section {
    public:
        void onLine(std::string_view line) override;

        std::string connectionAddress;
        uint32_t connectionId = 0;
    };

    struct Payload {
        uint32_t type = 0;
        std::string encodingName;
        std::string encodingText; // "name/rate[/channels]" of its rtpmap line
    };

    class Media : public Section {
    public:
        enum Kind : int32_t { UnknownKind = 0, Audio = 1, Video = 2, ScreenSharing = 3 };
        enum Transport : int32_t { UnknownTransport = 0, RTP_AVP = 1, RTP_SAVP = 2 };

        void onLine(std::string_view line) override;
        // Kind, transport and payload list from the "m=" fields; the attribute list emptied.
        void readMediaLine(const std::vector<std::string_view>& fields);

        std::string name;
        std::string connectionAddress;
        uint32_t port = 0;
        Kind kind = UnknownKind;
        Transport transport = UnknownTransport;
        // -1 none; else bit 0 may send, bit 1 may receive (0 inactive ... 3 sendrecv).
        int32_t direction = -1;
        std::string internalAddress;
        uint32_t internalPort = 0;
        std::vector<Payload> payloads;
        std::vector<std::string> attributes;
    };

    SDPParser();
    SDPParser(const SDPParser&) = delete;
    SDPParser& operator=(const SDPParser&) = delete;
    ~SDPParser() override;

    void onLine(Utils::StrSlice line) override;

    const GlobalSection& global() const noexcept { return m_global; }
    const std::vector<std::unique_ptr<Media>>& media() const noexcept { return m_media; }

private:
    void setCurrent(Section* section);
    void startMedia(std::string_view rest);

    GlobalSection m_global;
    std::vector<std::unique_ptr<Media>> m_media;
    Section* m_current;
};

// Leading decimal digits, unsigned 32-bit, 0 for none.
uint32_t sdpUInt(std::string_view text);
// Without leading and trailing spaces, tabs, CR and LF.
std::string_view sdpTrim(std::string_view text);

} // namespace qv
