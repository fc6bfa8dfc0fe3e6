#pragma once
// WS2SIP::FrameParser: reads WS2SIP elements from incoming XFL documents and calls its listener.
// Text elements are collected by the parser itself and decoded at their end; "chatmsg" content
// goes to the embedded ChatMsgParser. Thread: the session's.
#include "WS2SIP/Records.h"
#include "XFL/BaseFrameParser.h"

#include <cstdint>
#include <string>

namespace WS2SIP {

class FrameParserListener;
class Session;

class FrameParser : public XFL::BaseFrameParser {
public:
    // Reads the content of one "chatmsg" element into the parser's record.
    class ChatMsgParser : public XML::Listener {
    public:
        explicit ChatMsgParser(FrameParser& owner) : m_owner(owner) {}
        void onStart(const std::string& name, const XML::AttributesStorage& attributes) override;
        XML::Listener* onChildTag(const std::string& name, const XML::AttributesStorage& attributes) override;
        bool onEndTag(const std::string& name) override;
        void release() override {}

    private:
        FrameParser& m_owner;
        uint32_t m_depth = 0;
    };

    FrameParser(Session& session, FrameParserListener& listener);

    XML::Listener* onTopTag(const std::string& name, const XML::AttributesStorage& attributes) override;
    XML::Listener* onFrameTag(const std::string& name, const XML::AttributesStorage& attributes) override;
    void onFrameTagEnd(const std::string& name) override;

    FrameParserListener& listener;

private:
    Session& m_ws2sip;
    ChatMsgParser m_chatParser{*this};
    ChatMsg m_chatMsg;
    int32_t m_status = 0;
    XML::SkipTag m_ignore{false, 1};
};

} // namespace WS2SIP
