#include "WS2SIP/FrameWriter.h"

#include "WS2SIP/Names.h"
#include "WS2SIP/Session.h"
#include "XML/Escape.h"

namespace WS2SIP {

namespace {

void attr(std::string& out, const std::string& name, const std::string& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    XML::appendEscaped(out, value);
    out += '"';
}

void textElement(std::string& out, const std::string& name, const std::string& content)
{
    out += '<';
    out += name;
    out += '>';
    XML::appendEscaped(out, content);
    out += "</";
    out += name;
    out += '>';
}

} // namespace

FrameWriter::FrameWriter(Session& session) : BaseFrameWriter(session), m_ws2sip(session) {}

void FrameWriter::writeHello(const Hello& h)
{
    std::string& out = this->out();
    out += '<';
    out += Names::hello;
    bool newForm = !h.userNumber.empty();
    if (newForm) {
        attr(out, Names::toNumber, h.to);
        attr(out, Names::userName, h.name);
        if (!h.address.empty()) attr(out, Names::userEmail, h.address);
        attr(out, Names::userNumber, h.userNumber);
    } else {
        attr(out, Names::to, h.to);
        attr(out, Names::fromName, h.name);
        attr(out, Names::fromNumber, h.address);
    }
    if (!h.userToken.empty()) attr(out, Names::userToken, h.userToken);
    if (h.chat == ChatMode::On)
        attr(out, Names::chat, Names::on);
    else if (h.chat == ChatMode::Off)
        attr(out, Names::chat, Names::off);
    if (!h.rtp) attr(out, Names::rtp, Names::off);
    attr(out, Names::version, std::to_string(newForm ? h.version : kOldHelloVersion));
    attr(out, Names::ua, h.ua);
    out += " />";
}

void FrameWriter::writeInvite(const std::string& sdp)
{
    textElement(out(), Names::invite, sdp);
}

void FrameWriter::writeMessage(const std::string& text)
{
    textElement(out(), Names::message, text);
}

void FrameWriter::writeResponse(int32_t status, const std::string& body)
{
    std::string& out = this->out();
    const std::string& name = m_ws2sip.peerVersion < kResponseVersion ? Names::reInvite : Names::response;
    out += '<';
    out += name;
    attr(out, Names::status, std::to_string(status));
    out += '>';
    XML::appendEscaped(out, body);
    out += "</";
    out += name;
    out += '>';
}

void FrameWriter::writeStoped(const std::string& reason)
{
    std::string& out = this->out();
    out += '<';
    out += Names::stoped;
    attr(out, Names::reason, reason);
    out += " />";
}

void FrameWriter::writeVqr(const std::string& report)
{
    std::string& out = this->out();
    out += '<';
    out += Names::vqr;
    out += '>';
    XML::appendEscapedText(out, report);
    out += "</";
    out += Names::vqr;
    out += '>';
}

void FrameWriter::writeChatMsg(const ChatMsg& m)
{
    std::string& out = this->out();
    out += '<';
    out += Names::chatmsg;
    if (!m.fromSID.empty()) attr(out, Names::fromSID, m.fromSID);
    if (!m.fromName.empty()) attr(out, Names::fromName, m.fromName);
    if (!m.toSID.empty()) attr(out, Names::toSID, m.toSID);
    out += '>';
    if (!m.text.empty()) textElement(out, Names::text, m.text);
    if (!m.meta.empty()) textElement(out, Names::meta, m.meta);
    out += "</";
    out += Names::chatmsg;
    out += '>';
}

} // namespace WS2SIP
