#pragma once
// Tallik::Contacts::ContactProfileModel: the profile editor's model of an address-book entry and
// back: the name, bio, avatar, numbers and social ids; the entry's ids survive the edit.
#include "TKD/Zaz/ZazContactInfo.h"
#include "Tallik/Utils/ProfileEditModel.h"

namespace Tallik::Contacts::ContactProfileModel {

Utils::ProfileEditModel fromContactInfo(const TKD::Zaz::ZazContactInfo& info);
// A new contact info with base's three ids and the model's name (split at the first white space),
// bio, avatar URL, phone numbers and social ids.
TKD::Zaz::ZazContactInfo toContactInfo(const Utils::ProfileEditModel& model, const TKD::Zaz::ZazContactInfo& base);

} // namespace Tallik::Contacts::ContactProfileModel
