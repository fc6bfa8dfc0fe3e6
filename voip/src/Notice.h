#pragma once
// qv::Notice: one signalling request of a call (type, session, text attributes, media map). A
// plain value: copies share the session and nothing else. Report maps (channel → session →
// client) are bare attribute maps of the same form.
#include "Error.h"
#include "MediaState.h"
#include "Utils/Result.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qv {

class VoIPSession;

using NoticeAttrs = std::map<std::string, std::string>;

class Notice {
public:
    enum Type : int32_t { Start = 1, Terminate = 2, Update = 4, Dtmf = 6, Message = 7 };

    Notice(int32_t type, std::shared_ptr<VoIPSession> session);

    // MissingAttribute ("Failed to find attribute '<name>' in notice") when absent.
    Utils::Result<std::string, Error> getAttr(const std::string& name) const;
    bool hasAttr(const std::string& name) const { return m_attrs.count(name) != 0; }
    void setAttr(const std::string& name, std::string value) { m_attrs[name] = std::move(value); }
    void setIntAttr(const std::string& name, int32_t value) { m_attrs[name] = std::to_string(value); }
    void removeAttr(const std::string& name) { m_attrs.erase(name); }
    // The attribute read strictly as a signed 32-bit decimal (optional sign, digits only):
    // MissingAttribute or BadNoticeNumber otherwise.
    Utils::Result<int32_t, Error> getIntAttr(const std::string& name) const;

    int32_t type() const noexcept { return m_type; }
    std::shared_ptr<VoIPSession> session() const { return m_session; }
    const NoticeAttrs& attrs() const noexcept { return m_attrs; }
    const MediaStateMap& mediaStates() const noexcept { return m_media; }
    MediaStateMap& mediaStates() noexcept { return m_media; }
    void setMediaStates(MediaStateMap media) { m_media = std::move(media); }

    // Hands a result code to the session's result report for this type (1, 2, 6, 7); other
    // types report nothing.
    void reply(int32_t code) const;

private:
    NoticeAttrs m_attrs;
    int32_t m_type;
    std::shared_ptr<VoIPSession> m_session;
    MediaStateMap m_media;
};

// Strict decimal: an optional sign and digits that fit 32 signed bits; BadNoticeNumber ("bad
// number '<text>'") otherwise.
Utils::Result<int32_t, Error> strictInt(const std::string& text);

} // namespace qv
