#include "WhiteBoard/ItemWriter.h"

#include "Log/Log.h"

#include <cstring>

namespace WhiteBoard {

void ItemWriter::put(const void* bytes, size_t n)
{
    const size_t at = m_bytes.size();
    m_bytes.resize(at + n);
    std::memcpy(m_bytes.data() + at, bytes, n);
}

bool ItemWriter::write(const Item& item, const State& state)
{
    uint32_t count;
    if (item.id < state.id) return false;
    if (item.id == state.id) {
        if (item.version == state.version) return false;
        if (item.version < state.version) {
            LOG_PNC("Try write item %u.%u, last state is %u.%u", item.id, item.version, state.id, state.version);
            return false;
        }
        count = item.version - state.version;
    } else {
        count = item.version;
    }
    putU16(static_cast<uint16_t>(item.type));
    putU16(static_cast<uint16_t>(count));
    putU32(item.id);
    putU32(item.version);
    item.writePayload(*this, state);
    return true;
}

} // namespace WhiteBoard
