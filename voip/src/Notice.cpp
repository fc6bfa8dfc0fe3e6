/*
 * Looks up a notice's text attributes, converts them to integers and routes a result code back to
 * the session. getIntAttr passes a failed lookup on unchanged and leaves conversion to strictInt,
 * so an absent attribute and a malformed one give different errors.
 */
#include "Notice.h"

#include "VoIPSession.h"

#include <cerrno>
#include <cstdlib>

namespace qv {

Notice::Notice(int32_t type, std::shared_ptr<VoIPSession> session) : m_type(type), m_session(std::move(session)) {}

Utils::Result<std::string, Error> Notice::getAttr(const std::string& name) const
{
    auto it = m_attrs.find(name);
    if (it == m_attrs.end())
        return Utils::Failure(Error::MissingAttribute, "Failed to find attribute '" + name + "' in notice");
    return it->second;
}

Utils::Result<int32_t, Error> Notice::getIntAttr(const std::string& name) const
{
    const auto text = getAttr(name);
    if (!text) return text.failure();
    return strictInt(*text);
}

void Notice::reply(int32_t code) const
{
    // A notice without a session drops the code silently.
    if (!m_session) return;
    switch (m_type) {
    case Start: m_session->onStartResult(code); break;
    case Terminate: m_session->onTerminateResult(code); break;
    case Dtmf: m_session->onDTMFResult(code); break;
    case Message: m_session->onMessageResult(code); break;
    default: break;
    }
}

Utils::Result<int32_t, Error> strictInt(const std::string& text)
{
    const auto refuse = [&text] { return Utils::Failure(Error::BadNoticeNumber, "bad number '" + text + "'"); };
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return refuse();
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return refuse();
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so a long input is refused before the 64-bit value can
        // overflow. The limit is one above the positive maximum to let "-2147483648" through; the
        // same digits without the minus are refused after the loop.
        if (value > 2147483648LL) return refuse();
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return refuse();
    return static_cast<int32_t>(value);
}

} // namespace qv
