/*
 * Builds the adapter objects that stand behind the model's abstract interfaces and answers two
 * small lookups. Each make function returns a fresh object from plain new, typed as its base
 * class. The lookups keep no state and read the persona or message they are given.
 */
#include "ZAZ/UxClientFactories.h"

#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UxMessage.h"
#include "ZAZ/UxNLCache.h"
#include "ZAZ/UxPNM.h"
#include "ZAZ/UxPersona.h"
#include "ZAZ/UxPersona2.h"

namespace ZAZ {

UI::APersona* makePersona(UI::NetClient* netClient, uint64_t uid)
{
    return new UxPersona(netClient, uid);
}

UI::BasePersona* makePersona2(UI::NetClient* netClient, uint64_t uid, uint32_t clientId)
{
    return new UxPersona2(netClient, uid, clientId);
}

UI::ANLCache* makeNLCache(UI::NetClient* netClient)
{
    return new UxNLCache(netClient);
}

UI::APhoneNumberManager* makePNM(UI::NetClient* netClient)
{
    return new UxPNM(netClient);
}

UI::AMessage* makeMessage(const UI::MessageInfo& info)
{
    return new UxMessage(info);
}

void dropTextPieces(UI::AMessage* message)
{
    UxMessage::dropTextPiecesOf(message);
}

// Falls back to number at every gap: null persona, no contacts list, no matching contact or an
// empty display name. The StrSlice borrows number's bytes for the search.
std::string contactNameOf(UI::APersona* persona, const std::string& number)
{
    UI::AContactsList* contacts = persona ? persona->contactsList() : nullptr;
    UI::AContact* contact =
        contacts ? contacts->findForPhoneNumber(Utils::StrSlice(number.data(), number.size())) : nullptr;
    return contact && !contact->displayName.empty() ? contact->displayName : number;
}

// name is cleared first, so a null message leaves it empty too; otherwise attachmentPathOf fills
// it.
std::string attachmentCachePath(const std::string& appDir, UI::AMessage* message, int32_t index, std::string& name)
{
    name.clear();
    if (!message) return {};
    const UI::AttachmentMessage view(*message);
    return UxMessage::attachmentPathOf(*message, view, index, appDir, &name);
}

} // namespace ZAZ
