#pragma once
// XFL::BaseFrameParser: the root listener of every incoming document. Reads the envelope
// ("frame" with its numbers, "ack") and hands the elements to the hooks below; the base skips
// them all. Owned by its session: release() does nothing. Thread: the session's.
#include "XML/Listener.h"
#include "XML/SkipTag.h"

#include <cstdint>
#include <string>

namespace XFL {

class BaseSession;

class BaseFrameParser : public XML::Listener {
public:
    explicit BaseFrameParser(BaseSession& session) : session(session) {}

    XML::Listener* onChildTag(const std::string& name, const XML::AttributesStorage& attributes) override;
    bool onEndTag(const std::string& name) override;
    void release() override {}

    // A document-level element other than "frame" and "ack".
    virtual XML::Listener* onTopTag(const std::string& name, const XML::AttributesStorage& attributes);
    // An element directly inside a document-level element that is not a frame.
    virtual XML::Listener* onOobTag(const std::string& name, const XML::AttributesStorage& attributes);
    // An element directly inside a frame.
    virtual XML::Listener* onFrameTag(const std::string& name, const XML::AttributesStorage& attributes);
    // The end of an element directly inside a frame that the parser kept.
    virtual void onFrameTagEnd(const std::string& /*name*/) {}

    // Before each document.
    void reset();

    BaseSession& session;
    uint32_t depth = 0;
    bool inFrame = false;

protected:
    // Logs the skip and hands the element with its subtree to the embedded skip listener.
    XML::Listener* skip(const std::string& name);

    XML::SkipTag m_skip{false, 1};
};

} // namespace XFL
