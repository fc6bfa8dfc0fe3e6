#pragma once
// ZAZ::UI::MsgPreProcessor: prepares an outgoing or edited message whose text holds links: one
// LinkPreviewParser per distinct link, and once every preview is done (loaded, failed or known
// from the message's app meta) the previews go into the message's app meta before its send action
// runs. The chat's message manager creates it, keeps it in its list, and releases it.
// Reference counted. Thread: the UI thread; the previews load on the client's loop.
#include "RefObj.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/LinkPreviewParser.h"

#include <map>
#include <string>
#include <vector>

namespace ZAZ::UI {

class AChat;
class AMessage;
class NetClient;

class MsgPreProcessor : public RefObj {
public:
    using Ptr = RefObj::Ptr<MsgPreProcessor>;

    // Presets a parser for each preview the message's app meta already has.
    MsgPreProcessor(AChat* chat, AMessage* message, uint32_t previewTimeoutSeconds = OGMetaLoader::kDefaultTimeout);
    ~MsgPreProcessor() override;

    // The message's current links, in text order: each gets its parser and is loaded once; then a
    // check of the previews is posted, so a message whose previews are all known completes.
    void setLinks(const std::vector<std::string>& links);
    // Reports completion to the chat's message manager once every parser is done.
    void checkDone();
    // Writes the previews of the current links into the message's app meta (or its action's).
    void apply();
    // Forgets the chat and every parser's link back to this pre-processor.
    void detach();
    // The parser of url, created on first use.
    LinkPreviewParser* parserFor(const std::string& url);

    AChat* chat() const noexcept { return m_chat; }
    AMessage* message() const noexcept { return m_message.get(); }
    const std::vector<std::string>& links() const noexcept { return m_links; }
    const std::map<std::string, LinkPreviewParser::Ptr>& parsers() const noexcept { return m_parsers; }

    // The chat's list of pre-processors, kept by its message manager.
    MsgPreProcessor* prev = nullptr;
    MsgPreProcessor* next = nullptr;

private:
    AChat* m_chat;
    RefObj::Ptr<NetClient> m_netClient;
    AMessage::Ptr m_message;
    std::map<std::string, LinkPreviewParser::Ptr> m_parsers;
    std::vector<std::string> m_links;
    uint32_t m_timeout;
};

} // namespace ZAZ::UI
