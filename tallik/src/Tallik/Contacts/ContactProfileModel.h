#pragma once
// Tallik::Contacts::ContactProfileModel: the profile editor's model of an address-book entry and
// back: the name, bio, numbers and social ids; the entry's ids survive the edit.
#include "TKD/Zaz/ZazContactInfo.h"
#include "Tallik/Utils/ProfileEditModel.h"

namespace Tallik::Contacts::ContactProfileModel {

Utils::ProfileEditModel fromContactInfo(const TKD::Zaz::ZazContactInfo& info);
// The edited model over base: base's ids and avatar, the model's texts and lists.
TKD::Zaz::ZazContactInfo toContactInfo(const Utils::ProfileEditModel& model, const TKD::Zaz::ZazContactInfo& base);

} // namespace Tallik::Contacts::ContactProfileModel
