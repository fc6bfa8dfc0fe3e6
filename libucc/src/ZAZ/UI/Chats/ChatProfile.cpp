#include "ZAZ/UI/Chats/ChatProfile.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Log/Log.h"

#include <exception>

namespace ZAZ::UI {

void ChatProfile::parse()
{
    description.clear();
    if (appMeta.empty()) return;
    try {
        JSON::Object root;
        JSON::parseInto(&root, appMeta);
        description = root.getString("description", JSON::Text()).str();
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI:: failed parse chat profile appMeta [%s]: %s", appMeta.c_str(), e.what());
        description.clear();
    }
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
    bool ok = true;
    if (!appMeta.empty()) {
        try {
            JSON::parseInto(&parsed, appMeta);
        } catch (const std::exception& e) {
            LOG_PNC("ZAZ::UI:: failed parse chat profile appMeta [%s]: %s", appMeta.c_str(), e.what());
            ok = false;
        }
    }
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
