#include "Notice.h"

#include "VoIPException.h"
#include "VoIPSession.h"

#include <cerrno>
#include <cstdlib>

namespace qv {

Notice::Notice(int32_t type, std::shared_ptr<VoIPSession> session) : m_type(type), m_session(std::move(session)) {}

const std::string& Notice::getAttr(const std::string& name) const
{
    auto it = m_attrs.find(name);
    if (it == m_attrs.end()) throw VoIPException("Failed to find attribute '" + name + "' in notice");
    return it->second;
}

int32_t Notice::getIntAttr(const std::string& name) const
{
    return strictInt(getAttr(name));
}

void Notice::reply(int32_t code) const
{
    if (!m_session) return;
    switch (m_type) {
    case Start: m_session->onStartResult(code); break;
    case Terminate: m_session->onTerminateResult(code); break;
    case Dtmf: m_session->onDTMFResult(code); break;
    case Message: m_session->onMessageResult(code); break;
    default: break;
    }
}

int32_t strictInt(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) throw VoIPException("bad number '" + text + "'");
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw VoIPException("bad number '" + text + "'");
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) throw VoIPException("bad number '" + text + "'");
    }
    if (negative) value = -value;
    if (value > 2147483647LL) throw VoIPException("bad number '" + text + "'");
    return static_cast<int32_t>(value);
}

} // namespace qv
