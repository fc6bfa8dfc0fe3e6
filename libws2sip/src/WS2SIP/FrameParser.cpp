#include "WS2SIP/FrameParser.h"

#include "Log/Log.h"
#include "WS2SIP/FrameParserListener.h"
#include "WS2SIP/Names.h"
#include "WS2SIP/Session.h"
#include "XML/AttributesStorage.h"
#include "XML/Escape.h"

namespace WS2SIP {

FrameParser::FrameParser(Session& session, FrameParserListener& listener)
    : BaseFrameParser(session), listener(listener), m_ws2sip(session)
{}

namespace {

// Content of an element whose attributes carry everything: skipped silently.
XML::Listener* ignoreContent(XML::SkipTag& skip)
{
    skip.depth = 1;
    return &skip;
}

} // namespace

XML::Listener* FrameParser::onTopTag(const std::string& name, const XML::AttributesStorage& a)
{
    if (name == Names::qvpresent) {
        listener.onSharePresent(a.getChoice(Names::paused, Names::on, Names::off));
    } else if (name == Names::replaced) {
        listener.onReplaced();
    } else if (name == Names::asn) {
        listener.onAsn(a.getChoice(Names::mode, Names::on, Names::off));
    } else if (name == Names::redirect) {
        listener.onRedirect(a.getRequired(Names::url));
    } else if (name == Names::webmt || name == Names::video) {
        LOG_DBG("Ignore incoming tag '%s'", name.c_str());
    } else {
        return skip(name);
    }
    return ignoreContent(m_ignore);
}

XML::Listener* FrameParser::onFrameTag(const std::string& name, const XML::AttributesStorage& a)
{
    if (name == Names::hello) {
        Hello h;
        h.version = a.getUIntOr(Names::version, kDefaultVersion);
        if (h.version > kOldHelloVersion) {
            h.to = a.getRequired(Names::toNumber);
            h.name = a.getOr(Names::userName, {});
            h.address = a.getOr(Names::userEmail, {});
            h.userNumber = a.getOr(Names::userNumber, {});
        } else {
            h.to = a.getRequired(Names::to);
            h.name = a.getRequired(Names::fromName);
            h.address = a.getRequired(Names::fromNumber);
        }
        h.ua = a.getOr(Names::ua, {});
        h.userToken = a.getOr(Names::userToken, {});
        h.rtp = a.getChoiceOr(Names::rtp, Names::on, Names::off, true);
        std::string chat = a.getOr(Names::chat, Names::rt);
        h.chat = toWire(chat == Names::on ? ChatMode::On : chat == Names::off ? ChatMode::Off : ChatMode::Other);
        m_ws2sip.peerVersion = h.version;
        listener.onHello(h, m_ws2sip);
        return ignoreContent(m_ignore);
    }
    if (name == Names::welcome) {
        Welcome w;
        w.version = a.getUIntOr(Names::version, kDefaultVersion);
        w.sid = a.getUInt(Names::sid);
        w.key = a.getUInt(Names::key);
        w.rtpKey = a.getUIntOr(Names::rtpKey, w.key);
        if (a.has(Names::sbcURL) || a.has(Names::gwURL)) {
            w.sbcUrl = a.getOr(Names::sbcURL, {});
            w.gwUrl = a.getOr(Names::gwURL, {});
        } else {
            w.sbcUrl = a.getOr(Names::mySBCURL, {});
            w.gwUrl = a.getOr(Names::gwDirectURL, {});
        }
        w.vqr = a.getOr(Names::vqr, {});
        w.stun = a.getOr(Names::stun, {});
        m_ws2sip.peerVersion = w.version;
        listener.onWelcome(w);
        return ignoreContent(m_ignore);
    }
    if (name == Names::invite || name == Names::message || name == Names::vqr) {
        text.clear();
        return nullptr;
    }
    if (name == Names::response) {
        m_status = a.getInt(Names::status);
        text.clear();
        return nullptr;
    }
    if (name == Names::chatmsg) return &m_chatParser;
    if (name == Names::stoped) {
        listener.onStoped(a.getRequired(Names::reason));
        return ignoreContent(m_ignore);
    }
    if (name == Names::dtmf) {
        listener.onDtmf(a.getRequired(Names::event));
        return ignoreContent(m_ignore);
    }
    if (name == Names::asn) {
        listener.onAsn(a.getChoice(Names::mode, Names::on, Names::off));
        return ignoreContent(m_ignore);
    }
    if (name == Names::videoCfg) {
        uint32_t version = a.getUInt(Names::version);
        const std::string& streams = a.getRequired(Names::streams);
        const std::string& slots = a.getRequired(Names::slots);
        listener.onVideoCfg(version, streams, slots);
        return ignoreContent(m_ignore);
    }
    if (name == Names::videoCmd) {
        uint32_t version = a.getUInt(Names::version);
        listener.onVideoCmd(version, a.getRequired(Names::slots));
        return ignoreContent(m_ignore);
    }
    return skip(name);
}

void FrameParser::onFrameTagEnd(const std::string& name)
{
    std::string decoded = XML::decoded(text);
    text.clear();
    if (name == Names::invite)
        listener.onInvite(decoded);
    else if (name == Names::message)
        listener.onMessage(decoded);
    else if (name == Names::response)
        listener.onResponse(m_status, decoded);
    else if (name == Names::vqr)
        listener.onVqr(decoded);
}

void FrameParser::ChatMsgParser::onStart(const std::string&, const XML::AttributesStorage& a)
{
    m_depth = 1;
    ChatMsg& m = m_owner.m_chatMsg;
    m.fromSID = a.getOr(Names::fromSID, {});
    m.fromName = a.getOr(Names::fromName, {});
    m.toSID = a.getOr(Names::toSID, {});
    m.text.clear();
    m.meta.clear();
    text.clear();
}

XML::Listener* FrameParser::ChatMsgParser::onChildTag(const std::string& name, const XML::AttributesStorage&)
{
    if (m_depth == 1 && (name == Names::text || name == Names::meta)) {
        text.clear();
        m_depth = 2;
        return nullptr;
    }
    LOG_WRN("Skip tag [%s] in chatmsg (deep: %u)", name.c_str(), m_depth);
    ++m_depth;
    return nullptr;
}

bool FrameParser::ChatMsgParser::onEndTag(const std::string& name)
{
    if (m_depth == 1) { // the chatmsg element itself
        m_depth = 0;
        text.clear();
        m_owner.listener.onChatMsg(m_owner.m_chatMsg);
        return true;
    }
    // The buffer runs from the start of "text" or "meta" to its end: what a skipped child held
    // stays in it.
    if (m_depth == 2) {
        if (name == Names::text)
            XML::decodeEntities(m_owner.m_chatMsg.text, text);
        else if (name == Names::meta)
            XML::decodeEntities(m_owner.m_chatMsg.meta, text);
        text.clear();
    }
    --m_depth;
    return false;
}

} // namespace WS2SIP
