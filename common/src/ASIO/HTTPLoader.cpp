/*
 * Offers the steps of a request to an optional plug-in and lets BaseHTTPLoader do the work when
 * there is none or it declines. The methods share one owning pointer, and attach keeps the
 * plug-in's pointer back to the loader in step with it.
 */
#include "ASIO/HTTPLoader.h"

#include "Log/Log.h"

namespace ASIO {

HTTPLoader::HTTPLoader(EventLoop& l, Plugin* p, uint32_t readChunk) : BaseHTTPLoader(l, readChunk), plugin(p)
{
    if (plugin) plugin->attach(this);
}

HTTPLoader::~HTTPLoader()
{
    if (plugin) plugin->release();
}

HTTPLoader::Plugin* HTTPLoader::setPlugin(Plugin* newPlugin, bool releaseOldOnLoop)
{
    Plugin* old = plugin;
    if (old) old->attach(nullptr);
    plugin = newPlugin;
    if (plugin) plugin->attach(this);
    if (releaseOldOnLoop && old) {
        // release() deletes the plug-in by default; posting it lets a call on the loop that is
        // still inside the old plug-in return first.
        loop.post([old] { old->release(); });
        return nullptr;
    }
    return old;
}

void HTTPLoader::buildRequest(std::string& out, int64_t bodyLength)
{
    // The plug-in takes bodyLength by reference, so a change it makes reaches the base even when
    // it returns false.
    if (plugin && plugin->buildRequest(out, bodyLength)) return;
    BaseHTTPLoader::buildRequest(out, bodyLength);
}

void HTTPLoader::finishHeaders(std::string& out)
{
    if (plugin && plugin->addHeaders(out)) return;
    BaseHTTPLoader::finishHeaders(out);
}

void HTTPLoader::watchResponseHeader()
{
    responseHeader->listener = this;
}

void HTTPLoader::onStatusLine(Utils::StrSlice line, uint32_t status, Utils::StrSlice reason)
{
    if (plugin) plugin->onStatusLine(line, status, reason);
}

void HTTPLoader::onHeader(Utils::StrSlice name, Utils::StrSlice value)
{
    if (plugin) plugin->onHeader(name, value);
}

bool HTTPLoader::acceptResponse()
{
    return plugin ? plugin->acceptResponse() : true;
}

void HTTPLoader::sendRequest()
{
    if (plugin && plugin->sendRequest(this, m_stream)) return;
    BaseHTTPLoader::sendRequest();
}

bool HTTPLoader::onResponseHead(const uint8_t* data, uint32_t size)
{
    if (plugin && !plugin->onResponseHead(this, data, size)) return false;
    return BaseHTTPLoader::onResponseHead(data, size);
}

bool HTTPLoader::followRedirect()
{
    if (plugin) plugin->onRedirect();
    return true;
}

void HTTPLoader::onRedirectURL(const Protocols::HTTP::URL& from, const Protocols::HTTP::URL& to)
{
    if (!plugin || from.sameOrigin(to)) return;
    LOG_INF("HTTPLoader[%p] redirect to another origin, plug-in dropped", static_cast<void*>(this));
    Plugin* old = plugin;
    // Cleared before the release, so no later callback reaches a deleted plug-in and the
    // destructor does not release it again.
    plugin = nullptr;
    old->attach(nullptr);
    old->release();
}

} // namespace ASIO
