#include "TKE/IdentitySection.h"

#include "JSON/Object.h"

namespace TKE {

void IdentitySection::readKeys(const JSON::Object& object)
{
    subscription_id = object.getString("subscription_id", "").str();
    ws_token = object.getString("ws_token", "").str();
    device_id = object.getString("device_id", "").str();
    selected_persona = object.getString("selected_persona", "").str();
    selected_number = object.getString("selected_number", "").str();
    const JSON::Object& tokens = object.safeObject("access_token");
    access_token = tokens.getString("access_token", "").str();
    token_type = tokens.getString("token_type", "").str();
    expires_at = tokens.getUInt64("expires_at", 0);
    refresh_token = tokens.getString("refresh_token", "").str();
    is_ws_token = tokens.getBool("is_ws_token", false);
}

void IdentitySection::writeKeys(ConfigWriter& writer) const
{
    writer.addString("subscription_id", subscription_id);
    writer.addString("ws_token", ws_token);
    ConfigWriter tokens = writer.openObject("access_token");
    tokens.addString("access_token", access_token);
    tokens.addString("token_type", token_type);
    tokens.addUInt64("expires_at", expires_at);
    tokens.addString("refresh_token", refresh_token);
    tokens.addBool("is_ws_token", is_ws_token);
    tokens.close();
    writer.addString("device_id", device_id);
    writer.addString("selected_persona", selected_persona);
    writer.addString("selected_number", selected_number);
}

void IdentitySection::copyFrom(const ConfigSection& other)
{
    const auto& o = static_cast<const IdentitySection&>(other);
    subscription_id = o.subscription_id;
    ws_token = o.ws_token;
    device_id = o.device_id;
    selected_persona = o.selected_persona;
    selected_number = o.selected_number;
    access_token = o.access_token;
    token_type = o.token_type;
    expires_at = o.expires_at;
    refresh_token = o.refresh_token;
    is_ws_token = o.is_ws_token;
}

void IdentitySection::resetKeepingDevice()
{
    subscription_id.clear();
    ws_token.clear();
    selected_persona.clear();
    selected_number.clear();
    access_token.clear();
    token_type.clear();
    expires_at = 0;
    refresh_token.clear();
    is_ws_token = false;
}

} // namespace TKE
