#include "KVC4D/StorageClient.h"

#include "ASIO/BaseHTTPLoader.h"
#include "Auth/BaseHTTP.h"
#include "Auth/BearerHTTP.h"
#include "Log/Log.h"
#include "Utils/functions.h"

namespace KVC4D {

uint32_t mapLoaderError(uint32_t loaderKind)
{
    switch (loaderKind) {
    case ASIO::BaseHTTPLoader::TransportError: return NetworkError;
    case ASIO::BaseHTTPLoader::ProtocolError: return HTTPError;
    default: return OtherError;
    }
}

bool splitBasicAuth(std::string_view authString, std::string& user, std::string& password)
{
    size_t start = authString.find_first_not_of(':');
    if (start == std::string_view::npos) return false;
    size_t colon = authString.find(':', start);
    if (colon == std::string_view::npos || colon + 1 >= authString.size()) return false;
    user.assign(authString.substr(start, colon - start));
    password.assign(authString.substr(colon + 1));
    return true;
}

ASIO::HTTPLoader::Plugin* createAuthPlugin(const StorageSettings& settings)
{
    switch (settings.authType) {
    case StorageSettings::Bearer: return new Auth::BearerHTTP(settings.authString);
    case StorageSettings::Basic: {
        std::string user, password;
        if (splitBasicAuth(settings.authString, user, password)) return new Auth::BaseHTTP(user, password);
        LOG_PNC("KVC4D:: bad authString [%s] for basic AUTH", std::string(settings.authString.size(), '*').c_str());
        return new Auth::BaseHTTP(settings.authString, std::string());
    }
    default: return nullptr;
    }
}

bool authAllowedFor(const StorageSettings& settings, const Protocols::HTTP::URL& target)
{
    try {
        Protocols::HTTP::URL base(settings.url);
        return base.isSecure() && base.sameOrigin(target);
    } catch (const std::exception&) {
        return false;
    }
}

void dropAuthAwayFromStorage(ASIO::HTTPLoader& loader, const StorageSettings& settings,
                             const Protocols::HTTP::URL& target)
{
    if (!loader.getPlugin() || authAllowedFor(settings, target)) return;
    LOG_INF("KVC4D:: loader %p redirected away from the storage, authorisation dropped", static_cast<void*>(&loader));
    loader.setPlugin(nullptr, true);
}

const char* fileSIDProblem(std::string_view sid)
{
    if (sid.empty()) return "empty file SID";
    if (sid == "." || sid == "..") return "file SID is a dot segment";
    if (sid.size() > kMaxFileSIDLength) return "file SID too long";
    for (unsigned char c : sid)
        if (c < 0x20 || c == 0x7F) return "file SID holds a control character";
    return nullptr;
}

void appendPathSegment(std::string& out, std::string_view sid)
{
    // The URL encoder keeps '/', which would split the segment: it is encoded here.
    size_t at = 0;
    while (true) {
        size_t slash = sid.find('/', at);
        std::string_view piece = sid.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
        Utils::appendUrlEncoded(out, Utils::StrSlice(piece));
        if (slash == std::string_view::npos) break;
        out.append("%2F");
        at = slash + 1;
    }
}

} // namespace KVC4D
