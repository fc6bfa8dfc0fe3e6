#pragma once
// ZAZ::UI::ChatProfile: a chat's title, description and app meta (a JSON object or empty); the
// description travels inside the app meta.
#include <string>

namespace ZAZ::UI {

struct ChatProfile {
    std::string title;
    std::string description;
    std::string appMeta;

    // Reads the description out of the app meta.
    void parse();
    // The app meta with the description folded in.
    std::string buildAppMeta() const;
    // Takes the other profile when it differs; true on a change.
    bool assign(const ChatProfile& other);
    // Takes the title and the app meta and reads the description out of it.
    void assign(const std::string& newTitle, const std::string& newAppMeta);
    // Takes a differing title and description, and the other's app meta when it is not empty and
    // differs; true on a change.
    bool update(const ChatProfile& other);
    bool operator==(const ChatProfile&) const = default;
};

} // namespace ZAZ::UI
