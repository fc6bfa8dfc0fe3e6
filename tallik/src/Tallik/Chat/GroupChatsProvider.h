#pragma once
// Tallik::Chat::GroupChatsProvider: the new-chat page's index of the current persona's group
// chats (every chat that is not private), in the chats list's order, by member ids and by
// lower-cased title. Loaded again on every change of the chats list.
#include <QString>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat {

class GroupChatsProvider {
public:
    struct GroupChatInfo {
        std::shared_ptr<TKD::Zaz::ZazChat> chat;
        std::set<uint64_t> memberUids;
        QString titleLower;

        // Holds every selected id, and one of matched unless matched is empty.
        bool test(const std::vector<uint64_t>& selected, const std::vector<uint64_t>& matched) const;
    };

    explicit GroupChatsProvider(TKD::UiContext& ctx) : m_ctx(ctx) {}

    void reload();
    // The chats that pass test, fewest members first, then the newest last message first.
    std::vector<GroupChatInfo> findChats(const std::vector<uint64_t>& selected,
                                         const std::vector<uint64_t>& matched) const;
    // The chats whose title holds text in any letter case, in list order.
    std::vector<GroupChatInfo> findByTitle(const QString& text) const;

    const std::vector<GroupChatInfo>& chats() const { return m_chats; }

private:
    TKD::UiContext& m_ctx;
    std::vector<GroupChatInfo> m_chats;
};

} // namespace Tallik::Chat
