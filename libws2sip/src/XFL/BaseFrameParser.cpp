/*
 * Reads the envelope of one incoming document and routes its elements to hooks by nesting depth.
 * Numbered frames go through the session, which applies the acknowledgement and decides whether
 * the content is new. A hook that returns a listener hands the subtree over, while null keeps the
 * element here and deepens the count.
 */
#include "XFL/BaseFrameParser.h"

#include "Log/Log.h"
#include "XFL/BaseSession.h"
#include "XFL/Names.h"
#include "XML/AttributesStorage.h"

namespace XFL {

void BaseFrameParser::reset()
{
    depth = 0;
    inFrame = false;
    text.clear();
}

XML::Listener* BaseFrameParser::skip(const std::string& name)
{
    LOG_PNC("XFL::FrameParser skip tag [%s] on doc level %u (session %p)", name.c_str(), depth,
            static_cast<void*>(&session));
    m_skip.depth = 1;
    return &m_skip;
}

XML::Listener* BaseFrameParser::onChildTag(const std::string& name, const XML::AttributesStorage& attributes)
{
    XML::Listener* child = nullptr;
    if (depth == 0) {
        if (name == Names::ack) {
            session.onAck(attributes.getUInt(Names::lrfId));
        } else if (name == Names::frame) {
            uint32_t id = attributes.getUInt(Names::id);
            uint32_t ack = attributes.getUInt(Names::ack);
            // A frame with an acknowledgement but no number still gets here: id 0 is never above
            // lastReceivedId, so its ack counts and its content is skipped.
            if (id != 0 || ack != 0) {
                if (!session.onFrameHeader(id, ack)) {
                    m_skip.depth = 1;
                    return &m_skip;
                }
            } else {
                LOG_DBG("XFL::BaseFrameParser accept OOB frame");
            }
            inFrame = true;
        } else {
            child = onTopTag(name, attributes);
            if (child) return child;
        }
    } else if (depth == 1) {
        child = inFrame ? onFrameTag(name, attributes) : onOobTag(name, attributes);
        if (child) return child;
    } else {
        return skip(name);
    }
    ++depth;
    return nullptr;
}

bool BaseFrameParser::onEndTag(const std::string& name)
{
    if (depth > 0) --depth;
    // Depth is already lowered: 1 means a child of the frame ended, while the frame's own end
    // gives 0.
    if (inFrame && depth == 1) onFrameTagEnd(name);
    return depth == 0;
}

XML::Listener* BaseFrameParser::onTopTag(const std::string& name, const XML::AttributesStorage&)
{
    return skip(name);
}

XML::Listener* BaseFrameParser::onOobTag(const std::string& name, const XML::AttributesStorage&)
{
    return skip(name);
}

XML::Listener* BaseFrameParser::onFrameTag(const std::string& name, const XML::AttributesStorage&)
{
    return skip(name);
}

} // namespace XFL
