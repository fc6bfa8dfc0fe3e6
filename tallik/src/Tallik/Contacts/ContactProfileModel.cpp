#include "Tallik/Contacts/ContactProfileModel.h"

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
    TKD::Zaz::ZazContactInfo info = base;
    const QString name = model.name.trimmed();
    const qsizetype blank = name.indexOf(' ');
    info.firstName = blank < 0 ? name : name.left(blank);
    info.lastName = blank < 0 ? QString() : name.mid(blank + 1).trimmed();
    info.bio = model.bio;
    info.phoneNumbers = model.phoneNumbers;
    info.socialIds = model.socialIds;
    return info;
}

} // namespace Tallik::Contacts::ContactProfileModel
