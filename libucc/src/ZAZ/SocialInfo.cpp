#include "ZAZ/SocialInfo.h"

#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/PhoneUID.h"

#include <exception>

namespace ZAZ {

SocialInfo::SocialInfo(std::string one, std::string two, Utils::StrSlice profileText)
    : nameOne(std::move(one)), nameTwo(std::move(two))
{
    fromJSON(profileText);
}

void SocialInfo::fromJSON(Utils::StrSlice text)
{
    try {
        JSON::Object root;
        JSON::parseInto(&root, text);
        const JSON::Text none;
        wall = root.getString("wall", none);
        virtualPhone = root.getString("virtual_phone", none);
        bio = root.getString("bio", none);
        avatar = root.getString("avatar", none);
        verified = root.getBool("verified", false);
        const JSON::Array& numbers = root.safeArray("phone_numbers");
        for (uint32_t i = 0; i < numbers.size(); ++i) {
            const JSON::Object& o = numbers.safeObjectTry(i);
            Phone p;
            p.country = o.getString("country", none);
            p.e164 = o.getString("e164", none);
            p.global = o.getString("global", none);
            p.local = o.getString("local", none);
            p.name = o.getString("name", none);
            p.flags = Phone::kFromJSON;
            phones.push_back(std::move(p));
        }
        const JSON::Array& ids = root.safeArray("social_ids");
        for (uint32_t i = 0; i < ids.size(); ++i) {
            const JSON::Object& o = ids.safeObjectTry(i);
            SocialId s;
            s.protocol = o.getString("protocol", none);
            s.label = o.getString("label", none);
            s.value = o.getString("value", none);
            s.type = numberKind(o.getString("type", none).slice());
            socialIds.push_back(std::move(s));
        }
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI:: fail parse profile JSON [%s]: %s", Log::textSize(text.view()).c_str(), e.what());
    }
}

uint32_t SocialInfo::numberKind(Utils::StrSlice text) noexcept
{
    if (text == Utils::StrSlice("mobile")) return 1;
    if (text == Utils::StrSlice("home")) return 2;
    if (text == Utils::StrSlice("work")) return 3;
    return 0;
}

std::string SocialInfo::toJSON(const SocialInfo& profile)
{
    std::string out = "{";
    JSON::ObjectBuilder root(out);
    root.add("bio", profile.bio);
    root.add("avatar", profile.avatar);
    root.key("verified");
    out += profile.verified ? "true" : "false";
    root.key("phone_numbers");
    out += '[';
    JSON::ArrayBuilder list(out);
    for (const Phone& p : profile.phones) {
        JSON::ObjectBuilder o = JSON::Writer::openObject(list);
        o.add("country", p.country);
        o.add("e164", p.e164);
        o.add("global", p.global);
        o.add("local", p.local);
        o.add("name", p.name);
        o.close();
    }
    list.close();
    root.close();
    return out;
}

int32_t SocialInfo::findPhone(Utils::StrSlice number) const
{
    std::string digits;
    const bool plus = phoneDigits(digits, number);
    for (size_t i = 0; i < phones.size(); ++i) {
        const std::string& e = phones[i].e164;
        if (plus ? e == digits : e.find(digits) != std::string::npos) return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace ZAZ
