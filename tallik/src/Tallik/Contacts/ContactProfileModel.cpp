#include "Tallik/Contacts/ContactProfileModel.h"

#include "TKD/Rest/TkdRESTName.h"

namespace Tallik::Contacts::ContactProfileModel {

Utils::ProfileEditModel fromContactInfo(const TKD::Zaz::ZazContactInfo& info)
{
    Utils::ProfileEditModel m;
    m.name = info.displayName();
    m.bio = info.bio;
    m.avatarUrl = info.avatarUrl;
    m.phoneNumbers = info.phoneNumbers;
    m.socialIds = info.socialIds;
    return m;
}

TKD::Zaz::ZazContactInfo toContactInfo(const Utils::ProfileEditModel& model, const TKD::Zaz::ZazContactInfo& base)
{
    TKD::Zaz::ZazContactInfo info;
    info.userId = base.userId;
    info.groupId = base.groupId;
    info.value = base.value;
    const auto name = TKD::Rest::TkdRESTName::split(model.name);
    info.firstName = name.firstName;
    info.lastName = name.lastName;
    info.bio = model.bio;
    info.avatarUrl = model.avatarUrl;
    info.phoneNumbers = model.phoneNumbers;
    info.socialIds = model.socialIds;
    return info;
}

} // namespace Tallik::Contacts::ContactProfileModel
