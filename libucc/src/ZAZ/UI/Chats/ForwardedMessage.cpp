#include "ZAZ/UI/Chats/ForwardedMessage.h"

#include "JSON/Object.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Chats/MetaJson.h"

namespace ZAZ::UI {

ForwardedMessage::ForwardedMessage(std::string& out, const AMessage& forwarded, APersona* persona)
{
    JSON::Object root;
    std::string error;
    if (!forwarded.meta.empty() &&
        !MetaJson::parseObject(Utils::StrSlice(forwarded.meta.data(), static_cast<int32_t>(forwarded.meta.size())),
                               root, error)) {
        LOG_PNC("Fail parse message meta: %s\n%s", error.c_str(), Log::textSize(forwarded.meta).c_str());
    }
    JSON::Object* forward = root.findObject("forward");
    if (!forward) {
        root.remove("forward");
        forward = new JSON::Object();
        root.add("forward", forward);
    }
    forward->putUInt64("msg_ts", forwarded.sentTS);
    if (!(forwarded.flags & AMessage::GuestSender)) {
        forward->putUInt64("from_uid", forwarded.sender);
        AUsersList* users = persona ? persona->usersList() : nullptr;
        AUser* user = users ? users->findUser(forwarded.sender, AUsersList::Known) : nullptr;
        if (user && !user->info().displayName.empty())
            forward->putString("from_name", Utils::StrSlice(user->info().displayName.data(),
                                                            static_cast<int32_t>(user->info().displayName.size())));
        else
            LOG_PNC("ZAZ::UI sender %llu not found or not ready %p for",
                    static_cast<unsigned long long>(forwarded.sender), static_cast<void*>(persona));
    }
    out.clear();
    root.write(out);
}

} // namespace ZAZ::UI
