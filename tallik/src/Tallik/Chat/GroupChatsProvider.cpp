#include "Tallik/Chat/GroupChatsProvider.h"

#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"

#include <algorithm>

namespace Tallik::Chat {

namespace {

// Seconds of the chat's last message; 0 without messages.
uint64_t lastSeconds(const TKD::Zaz::ZazChat& chat)
{
    if (!chat.lastMessageImpl()) return 0;
    return chat.lastMessage(false)->ts >> 32;
}

} // namespace

bool GroupChatsProvider::GroupChatInfo::test(const std::vector<uint64_t>& selected,
                                             const std::vector<uint64_t>& matched) const
{
    for (uint64_t id : selected)
        if (!memberUids.contains(id)) return false;
    if (matched.empty()) return true;
    return std::any_of(matched.begin(), matched.end(), [this](uint64_t id) { return memberUids.contains(id); });
}

void GroupChatsProvider::reload()
{
    m_chats.clear();
    auto persona = TKD::Zaz::ZazState::of(m_ctx).selectedPersona();
    if (!persona || !persona->chatsList()) return;
    for (const auto& chat : persona->chatsList()->chats()) {
        if (!chat || chat->kind() == TKD::Zaz::ZazChat::Type::Private) continue;
        m_chats.push_back({chat, chat->memberUidSet(), chat->title().toLower()});
    }
}

std::vector<GroupChatsProvider::GroupChatInfo> GroupChatsProvider::findChats(const std::vector<uint64_t>& selected,
                                                                             const std::vector<uint64_t>& matched) const
{
    std::vector<std::pair<uint64_t, GroupChatInfo>> found;
    for (const GroupChatInfo& info : m_chats)
        if (info.test(selected, matched)) found.emplace_back(lastSeconds(*info.chat), info);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second.memberUids.size() != b.second.memberUids.size())
            return a.second.memberUids.size() < b.second.memberUids.size();
        return a.first > b.first;
    });
    std::vector<GroupChatInfo> out;
    out.reserve(found.size());
    for (auto& [ts, info] : found) out.push_back(std::move(info));
    return out;
}

std::vector<GroupChatsProvider::GroupChatInfo> GroupChatsProvider::findByTitle(const QString& text) const
{
    const QString lower = text.toLower();
    std::vector<GroupChatInfo> out;
    for (const GroupChatInfo& info : m_chats)
        if (info.titleLower.contains(lower)) out.push_back(info);
    return out;
}

} // namespace Tallik::Chat
