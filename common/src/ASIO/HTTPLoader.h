#pragma once
// ASIO::HTTPLoader: a BaseHTTPLoader with one replaceable plug-in that may add request headers
// (authorisation), watch the response head or take over sending. The loader owns its plug-in.
// When a redirect leads to another origin (scheme, host or port) the plug-in is dropped, so
// credentials never follow it.
// Thread: as BaseHTTPLoader (its event loop).
#include "ASIO/BaseHTTPLoader.h"

namespace ASIO {

class HTTPLoader : public BaseHTTPLoader {
public:
    class Plugin {
    public:
        Plugin() = default;
        Plugin(const Plugin&) = delete;
        Plugin& operator=(const Plugin&) = delete;
        virtual ~Plugin() = default;
        virtual void attach(HTTPLoader* l) { loader = l; }
        virtual void release() { delete this; }
        virtual void onStatusLine(Utils::StrSlice, uint32_t, Utils::StrSlice) {}
        virtual void onHeader(Utils::StrSlice, Utils::StrSlice) {}
        virtual bool acceptResponse() { return true; }
        virtual void onRedirect() {}
        // True: the plug-in wrote the whole head itself.
        virtual bool buildRequest(std::string&, int64_t&) { return false; }
        // True: the plug-in ended the head itself (no Connection line, blank line or body follow).
        virtual bool addHeaders(std::string&) { return false; }
        // True: the plug-in sent the request itself.
        virtual bool sendRequest(HTTPLoader*, IOStream*) { return false; }
        // False: the loader ignores this head.
        virtual bool onResponseHead(HTTPLoader*, const uint8_t*, uint32_t) { return true; }

        HTTPLoader* loader = nullptr;
    };

    HTTPLoader(EventLoop& loop, Plugin* plugin, uint32_t readChunk);
    ~HTTPLoader() override;

    // Attaches the new plug-in. The old one is detached and either released on the loop
    // (releaseOldOnLoop; returns null) or returned to the caller.
    Plugin* setPlugin(Plugin* newPlugin, bool releaseOldOnLoop);

    void buildRequest(std::string& out, int64_t bodyLength) override;
    void finishHeaders(std::string& out) override;
    void watchResponseHeader() override;
    void onStatusLine(Utils::StrSlice line, uint32_t status, Utils::StrSlice reason) override;
    void onHeader(Utils::StrSlice name, Utils::StrSlice value) override;
    bool acceptResponse() override;
    void sendRequest() override;
    bool onResponseHead(const uint8_t* data, uint32_t size) override;
    bool followRedirect() override;
    void onRedirectURL(const Protocols::HTTP::URL& from, const Protocols::HTTP::URL& to) override;

    Plugin* getPlugin() const { return plugin; }

protected:
    Plugin* plugin = nullptr;
};

} // namespace ASIO
