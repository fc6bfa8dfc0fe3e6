/*
 * Collects link previews for one message and reports to the chat's message manager when none is
 * outstanding. The constructor seeds parsers from the app meta, setLinks() starts the loads and
 * posts checkDone(), and apply() writes the result. m_chat doubles as the open flag: checkDone()
 * clears it on completion and detach() when the work is given up, after which setLinks() and
 * checkDone() return at once.
 */
#include "ZAZ/UI/Chats/MsgPreProcessor.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Chats/AppMetaMgr.h"
#include "ZAZ/UI/Chats/ChatMessageAction.h"
#include "ZAZ/UI/Chats/ChatMessagesManager.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

MsgPreProcessor::MsgPreProcessor(AChat* chat, AMessage* message, uint32_t previewTimeoutSeconds)
    : m_chat(chat),
      m_netClient(chat ? chat->netClient() : nullptr),
      m_message(message),
      m_timeout(previewTimeoutSeconds)
{
    LOG_MA1("ZAZ::UI::MsgPreProcessor[%p]::MsgPreProcessor(%p, %p)", static_cast<void*>(this), static_cast<void*>(chat),
            static_cast<void*>(message));
    if (!message) return;
    AppMetaMgr meta;
    meta.parse(message->appMeta);
    for (const AppMetaMgr::LinkPreview& p : meta.previews)
        if (LinkPreviewParser* parser = parserFor(p.url)) parser->preset(p.url, p.title, p.description, p.img);
}

MsgPreProcessor::~MsgPreProcessor()
{
    LOG_MA1("ZAZ::UI::MsgPreProcessor[%p]::~MsgPreProcessor(%p, %p)", static_cast<void*>(this),
            static_cast<void*>(m_chat), static_cast<void*>(m_message.get()));
    // The parsers are reference counted and can outlive this object, so the owner they were given
    // is cleared.
    for (auto& [url, parser] : m_parsers) parser->setOwner(nullptr);
}

LinkPreviewParser* MsgPreProcessor::parserFor(const std::string& url)
{
    auto it = m_parsers.find(url);
    // Repeated links share one parser; null comes back only for a new url without a net client.
    if (it != m_parsers.end()) return it->second.get();
    if (!m_netClient) return nullptr;
    auto parser = makeRef<LinkPreviewParser>(m_netClient.get(), this, m_timeout);
    LinkPreviewParser* p = parser.get();
    m_parsers.emplace(url, std::move(parser));
    return p;
}

void MsgPreProcessor::setLinks(const std::vector<std::string>& links)
{
    if (!m_chat) return;
    // Parsers of dropped links stay in the map for reuse, but apply() leaves them out.
    for (auto& [url, parser] : m_parsers) parser->inUse = false;
    m_links = links;
    for (const std::string& link : m_links) {
        LinkPreviewParser* p = parserFor(link);
        if (!p) continue;
        p->inUse = true;
        p->load(link);
    }
    AClient* client = m_netClient ? m_netClient->client() : nullptr;
    if (!client) return;
    // The captured reference keeps this object alive until the posted check has run.
    Ptr self(this);
    client->postToUISync([self] { self->checkDone(); });
}

void MsgPreProcessor::checkDone()
{
    if (!m_chat) return;
    for (auto& [url, parser] : m_parsers) {
        if (!parser->done) {
            LOG_DBG("ZAZ::UI::MsgPreProcessor[%p] url [%s] not ready", static_cast<void*>(this),
                    OGMetaLoader::schemeAndHost(url).c_str());
            return;
        }
    }
    LOG_MA1("ZAZ::UI::MsgPreProcessor[%p] for message %p completed", static_cast<void*>(this),
            static_cast<void*>(m_message.get()));
    // The manager may drop its reference in onPreProcessed(); m_chat is cleared before that call
    // so that a nested checkDone() reports nothing.
    Ptr keep(this);
    AChat* chat = m_chat;
    m_chat = nullptr;
    chat->messages().onPreProcessed(this);
}

void MsgPreProcessor::apply()
{
    if (!m_message) return;
    std::vector<AppMetaMgr::LinkPreview> previews;
    for (const std::string& link : m_links) {
        auto it = m_parsers.find(link);
        if (it == m_parsers.end()) continue;
        const LinkPreviewParser& p = *it->second;
        // A preview without a title is not written.
        if (!p.inUse || p.ogTitle.empty()) continue;
        previews.push_back({p.pageURL, p.ogTitle, p.ogDescription, p.ogImage});
    }
    std::string appMeta = AppMetaMgr::toJSON(previews);
    // Existing app meta is merged with the new previews, not replaced by them.
    if (!m_message->appMeta.empty()) {
        std::string merged = m_message->appMeta;
        AppMetaMgr::mergeUrls(merged, appMeta);
        appMeta = std::move(merged);
    }
    // With a ChatMessageAction attached, the message's own appMeta is not assigned here.
    if (auto* action = dynamic_cast<ChatMessageAction*>(m_message->action))
        action->setAppMeta(appMeta);
    else
        m_message->appMeta = appMeta;
}

void MsgPreProcessor::detach()
{
    m_chat = nullptr;
    for (auto& [url, parser] : m_parsers) parser->setOwner(nullptr);
}

} // namespace ZAZ::UI
