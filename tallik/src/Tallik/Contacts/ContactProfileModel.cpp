/*
 * Hands both conversions between a contact info and the editor's model to ProfileEditModel, with
 * base supplying what the model doesn't hold.
 */
#include "Tallik/Contacts/ContactProfileModel.h"


namespace Tallik::Contacts::ContactProfileModel {

Utils::ProfileEditModel fromContactInfo(const TKD::Zaz::ZazContactInfo& info)
{
    Utils::ProfileEditModel m;
    m.loadFromContactInfo(info);
    return m;
}

TKD::Zaz::ZazContactInfo toContactInfo(const Utils::ProfileEditModel& model, const TKD::Zaz::ZazContactInfo& base)
{
    return model.makeContactInfo(base);
}

} // namespace Tallik::Contacts::ContactProfileModel
