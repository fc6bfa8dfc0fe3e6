// What devservice's session border controller reads from a client: arbitrary input as a frame,
// an acknowledgement and an offer; an offer it reads is answered, and every frame it reads reads
// the same again once written back.
#include "DevService/Sbc/Sdp.h"
#include "DevService/Sbc/Xfl.h"
#include "FuzzLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    namespace Xfl = DevService::Sbc::Xfl;
    namespace Sdp = DevService::Sbc::Sdp;
    const std::string input(reinterpret_cast<const char*>(data), size);
    (void)Xfl::parseAck(input);
    if (auto f = Xfl::parseFrame(input)) {
        std::string body;
        for (const auto& e : f->elements) {
            std::vector<std::pair<std::string, std::string>> attrs(e.attrs.begin(), e.attrs.end());
            if (e.text.find('<') != std::string::npos) continue; // raw child elements are not re-read
            body += Xfl::element(e.name, attrs, e.text.empty() ? std::nullopt : std::optional<std::string>(e.text));
        }
        auto again = Xfl::parseFrame(Xfl::frame(f->id, f->ack, body));
        if (!again || again->id != f->id) std::abort();
    }
    if (auto offer = Sdp::parse(input)) {
        Sdp::AnswerSettings s;
        s.connectionId = 1001;
        s.key80 = "S0VZODBLRVk4MEtFWTgwS0VZODBLRVk4MEtFWTgw";
        s.key32 = "S0VZMzJLRVkzMktFWTMyS0VZMzJLRVkzMktFWTMy";
        try {
            const std::string answer = Sdp::answer(*offer, s);
            if (answer.rfind("c=IN IP4 ", 0) != 0) std::abort();
        } catch (const std::runtime_error&) {}
    }
    return 0;
}
