#include "Log/Handler.h"

#include "Log/formatLine.h"

#include <atomic>

namespace Log {

namespace {
std::atomic<uint32_t> s_lastId{0};
}

Handler::Handler(std::string name) : m_id(s_lastId.fetch_add(1) + 1), m_name(std::move(name)) {}

Handler::~Handler() = default;

void Handler::format(std::string& out, uint32_t level, const char* file, int line, Utils::StrSlice text)
{
    formatLine(out, level, file, line, text);
}

void Handler::flush() {}

void Handler::release()
{
    delete this;
}

} // namespace Log
