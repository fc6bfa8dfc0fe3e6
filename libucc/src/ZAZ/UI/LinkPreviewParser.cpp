#include "ZAZ/UI/LinkPreviewParser.h"

#include "Log/Log.h"
#include "ZAZ/UI/MsgPreProcessor.h"
#include "ZAZ/UI/NetClient.h"

namespace ZAZ::UI {

LinkPreviewParser::LinkPreviewParser(NetClient* netClient, MsgPreProcessor* owner, uint32_t timeoutSeconds)
    : OGMetaLoader(netClient->loop(), timeoutSeconds), m_owner(owner), m_netClient(netClient)
{
}

LinkPreviewParser::~LinkPreviewParser() = default;

void LinkPreviewParser::load(const std::string& url)
{
    if (m_requested || done || !pageURL.empty()) return;
    m_requested = true;
    Ptr self(this);
    m_netClient->postToIO([self, url] { self->start(url); });
}

void LinkPreviewParser::preset(const std::string& url, const std::string& title, const std::string& description,
                               const std::string& image)
{
    pageURL = url;
    ogTitle = title;
    ogDescription = description;
    ogImage = image;
    done = true;
}

void LinkPreviewParser::onCompleted()
{
    OGMetaLoader::onCompleted();
    postDone();
}

void LinkPreviewParser::onFailure()
{
    OGMetaLoader::onFailure();
    postDone();
}

void LinkPreviewParser::postDone()
{
    if (!m_netClient->isAlive()) return;
    Ptr self(this);
    m_netClient->postToUI(0, [self] { self->ui_onDone(); });
}

void LinkPreviewParser::ui_onDone()
{
    done = true;
    if (!m_netClient->isAlive() || !m_owner) return;
    RefObj::Ptr<MsgPreProcessor> owner(m_owner);
    owner->checkDone();
}

} // namespace ZAZ::UI
