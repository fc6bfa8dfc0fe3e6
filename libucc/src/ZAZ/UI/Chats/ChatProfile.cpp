#include "ZAZ/UI/Chats/ChatProfile.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Log/Log.h"
#include "Log/Redact.h"

#include <exception>

namespace ZAZ::UI {

namespace {

// Parses appMeta into root; false (logged) when it is no JSON object. The app meta is another
// user's text and the reader's error quotes it: both reach the log cut and escaped.
bool parseProfileMeta(const std::string& appMeta, JSON::Object& root)
{
    try {
        JSON::parseInto(&root, appMeta);
        return true;
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI:: failed parse chat profile appMeta [%s]: %s", Log::outsideText(appMeta).c_str(),
                Log::outsideText(e.what()).c_str());
    }
    return false;
}

} // namespace

void ChatProfile::parse()
{
    description.clear();
    if (appMeta.empty()) return;
    JSON::Object root;
    if (parseProfileMeta(appMeta, root)) description = root.getString("description", JSON::Text()).str();
}

std::string ChatProfile::buildAppMeta() const
{
    if (appMeta.empty() && description.empty()) return appMeta;
    std::string out;
    auto fold = [&](JSON::Object& root) {
        root.putString("description", description);
        root.write(out);
    };
    JSON::Object parsed;
    const bool ok = appMeta.empty() || parseProfileMeta(appMeta, parsed);
    if (ok) {
        fold(parsed);
    } else {
        JSON::Object fresh;
        fold(fresh);
    }
    return out;
}

bool ChatProfile::assign(const ChatProfile& other)
{
    if (*this == other) return false;
    *this = other;
    return true;
}

void ChatProfile::assign(const std::string& newTitle, const std::string& newAppMeta)
{
    title = newTitle;
    appMeta = newAppMeta;
    parse();
}

bool ChatProfile::update(const ChatProfile& other)
{
    bool changed = false;
    if (other.title != title) {
        title = other.title;
        changed = true;
    }
    if (other.description != description) {
        description = other.description;
        changed = true;
    }
    if (!other.appMeta.empty() && other.appMeta != appMeta) {
        appMeta = other.appMeta;
        changed = true;
    }
    return changed;
}

} // namespace ZAZ::UI
