#include "ZAZ/UxChatCreateInfo.h"

#include "ZAZ/UI/Chats/AChat.h"

namespace ZAZ {

UI::ChatCreateInfo UxChatCreateInfo::toModel() const
{
    UI::ChatCreateInfo record;
    record.members.assign(memberIds.begin(), memberIds.end());
    record.title = title;
    record.profile = profile;
    if (basePrivateChat) record.basePrivateChat = basePrivateChat->chatId().chatId;
    record.type = static_cast<uint32_t>(chatType);
    record.subType = infoValue;
    record.globalFlags = createFlags;
    return record;
}

} // namespace ZAZ
