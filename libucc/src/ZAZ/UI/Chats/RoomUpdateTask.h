#pragma once
// ZAZ::UI::RoomUpdateTask: a room update (title, app meta, version); the network side touches the chat info.
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/Chats/AChatTask.h"

#include <string>

namespace ZAZ::UI {

class RoomUpdateTask : public AChatTask {
public:
    explicit RoomUpdateTask(const ZAZ::RoomUpdateRecord& update)
        : AChatTask("RoomUpdate"), m_title(update.subject), m_appMeta(update.textTwo), m_version(update.timeStamp)
    {
        m_chat = update.chat;
    }

    void requestObjects(Resolver& resolver) override;
    bool isReady(Resolver& resolver) override;
    const std::string& title() const noexcept { return m_title; }
    const std::string& appMeta() const noexcept { return m_appMeta; }
    uint64_t version() const noexcept { return m_version; }

    // No UI step: the change is made on the network side.
    void ui_exec4Chat(NetClient&, AChat&) override {}

private:
    // Touches the chat info and sets the title once the info is resolved.
    void apply(Resolver& resolver);

    std::string m_title;
    std::string m_appMeta;
    uint64_t m_version;
    bool m_applied = false;
};

} // namespace ZAZ::UI
