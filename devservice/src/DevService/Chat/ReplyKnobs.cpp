#include "DevService/Chat/ReplyKnobs.h"

#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/Ok.h"

#include <algorithm>
#include <stdexcept>

namespace DevService::Chat {

void ReplyKnobs::refuse(uint32_t command, int count, uint32_t code, std::string text, bool serviceFlag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusals[command] = Refusal{count, code, std::move(text), serviceFlag};
}

void ReplyKnobs::split(uint32_t command, uint32_t parts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_splits[command] = parts;
}

bool ReplyKnobs::refused(Module& m, Connection& c, const std::string& b, uint32_t command)
{
    Refusal r;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_refusals.find(command);
        if (it == m_refusals.end() || it->second.count <= 0) it = m_refusals.find(kAnyCommand);
        if (it == m_refusals.end() || it->second.count <= 0) return false;
        --it->second.count;
        r = it->second;
    }
    if (Wire::requestId(b)) answerError(m, c, b, r.code, r.text, r.serviceFlag);
    return true;
}

void ReplyKnobs::answerError(Module& m, Connection& c, const std::string& b, uint32_t code, const std::string& text,
                             bool serviceFlag)
{
    UCP::PKT::Error e(code, Utils::StrSlice(text));
    if (serviceFlag) e.addFlags(kServiceErrorFlag);
    m.reply(c, b, e, true);
}

std::vector<size_t> ReplyKnobs::topLevelStarts(const std::string& e)
{
    std::vector<size_t> starts;
    size_t at = 0;
    int depth = 0;
    while (at + 4 <= e.size()) {
        if (depth == 0) starts.push_back(at);
        const uint32_t key = Wire::u32At(e, at);
        at += 4;
        const uint32_t type = key >> 24;
        size_t n = 0;
        switch (type) {
        case 0: depth += (key & 0xFFFFFF) ? 1 : -1; break;
        case 1:
            if (at >= e.size()) throw std::invalid_argument("short string past the end");
            n = 1 + static_cast<uint8_t>(e[at]);
            break;
        case 2: n = 4 + Wire::u32At(e, at); break;
        case 3:
        case 4: n = 4; break;
        case 5:
        case 8: n = 8; break;
        case 6: n = 16; break;
        case 7: n = 12; break;
        default: throw std::invalid_argument("unknown entry type " + std::to_string(type));
        }
        if (depth < 0) throw std::invalid_argument("group end without a group");
        at += n;
    }
    if (at != e.size()) throw std::invalid_argument("entries run past their end");
    return starts;
}

void ReplyKnobs::answerOk(Module& m, Connection& c, const std::string& b, uint32_t command, const std::string& entries)
{
    uint32_t parts = 1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (auto it = m_splits.find(command); it != m_splits.end()) {
            parts = std::max<uint32_t>(1, it->second);
            m_splits.erase(it);
        }
    }
    const std::vector<size_t> starts = topLevelStarts(entries);
    parts = std::min<uint32_t>(parts, std::max<size_t>(1, starts.size()));
    // Entry ranges as even as the entries allow; the last packet carries the final bit.
    size_t from = 0;
    for (uint32_t i = 0; i < parts; ++i) {
        const size_t to = i + 1 == parts ? entries.size() : starts[(i + 1) * starts.size() / parts];
        std::string raw = Module::rawPacket(UCP::PKT::Ok::kType, 0, 0, entries.substr(from, to - from));
        m.sendBytes(c, Wire::asResponse(std::move(raw), b, i + 1 == parts));
        from = to;
    }
}

} // namespace DevService::Chat
