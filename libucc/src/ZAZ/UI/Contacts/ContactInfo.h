#pragma once
// ZAZ::UI::ContactInfo: the record of one contact as the service and the UI exchange it: the
// address-book id, the user it stands for, names, avatar, biography, phone numbers, social ids and
// a few status values; its key/value form inside UCP packets, and filling from a user and from
// profile text. Counted; one thread at a time.
#include "RefObj.h"
#include "Utils/StrSlice.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Numbers/PhoneNumberInfo.h"
#include "ZAZ/UI/Contacts/SocialIdInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UCP::PKT {
class KVCursor;
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

class AUser;
class AUserInfo;

class ContactInfo : public RefObj {
public:
    using Ptr = RefObj::Ptr<ContactInfo>;

    enum Flag : uint32_t { Favorite = 0x1, Verified = 0x2 };
    enum Key : uint32_t {
        KeyFirstName = 8,
        KeyLastName = 9,
        KeyChatId = 22,
        KeyId = 26,
        KeyFlags = 56,
        KeyUserId = 65,
        KeyProfile = 67,
        KeyPhoneNumber = 71,
        KeyGroupId = 76,
        KeyBio = 89,
        KeyAvatar = 90,
        KeyAuxValue = 95,
        KeySocialId = 107,
        KeyGroupAttr = 110,
        KeyConfirmation = 116,
        KeyVisibility = 117,
    };

    ContactInfo() = default;

    // Reads a record from a cursor at its group opener (any group but a number or social-id group,
    // which is taken as the record's first entry) or at its first entry, up to the closing
    // key (or the end); with skipGroupEnd the closing key is stepped over. Unknown keys are
    // logged and skipped. Throws the cursor's Exception on a truncated entry or a known key of
    // the wrong type; the record then holds what was read before.
    void read(UCP::PKT::KVCursor& cursor, bool skipGroupEnd);
    // Appends id (when not 0), flags, userId, names, BIO, avatar, the number and social-id groups.
    void write(UCP::PKT::KVPacket& packet) const;

    // Copies other (its id too when withId); copying onto itself changes nothing.
    void assign(const ContactInfo& other, bool withId);
    void clear();
    // userId and names, the profile, visibility, mcStatus and groupId of the user's record.
    void fromUser(const AUser& user);
    void fromUserInfo(const AUserInfo& info);
    // Avatar, biography, phone numbers, social ids and the verified flag of a profile JSON text.
    void applyProfile(Utils::StrSlice profile);

    bool isFavorite() const noexcept { return (flags & Favorite) != 0; }
    bool isVerified() const noexcept { return (flags & Verified) != 0; }
    // "Contact info for user %llu, social ids: %u\r\n".
    void dump(std::string& out) const;

    uint64_t id = 0;                           // 26
    uint64_t userId = 0;                       // 65
    std::string firstName;                     // 8
    std::string lastName;                      // 9
    std::string avatarURL;                     // 90
    std::string BIO;                           // 89
    uint64_t auxValue = 0;                     // 95
    std::vector<PhoneNumberInfo> phoneNumbers; // 71
    std::vector<SocialIdInfo> socialIds;       // 107
    uint64_t visibility = 0;                   // 117
    uint64_t groupId = 0;                      // 76
    uint32_t flags = 0;                        // 56
    uint32_t groupAttr = 0;                    // 110
    ChatID chatId;                             // 22
    uint32_t confirmation = 0;                 // 116
    uint32_t mcStatus = 0;                     // from the user record only
};

} // namespace ZAZ::UI
