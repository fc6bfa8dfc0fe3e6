/*
 * Translates between meta type codes and the "type" text of a JSON meta, in both directions
 * through one name table. Reading runs the parser with a single-member map whose handler fills a
 * local record, then looks that text up in the table. Writing picks the quoted name or the decimal
 * number by code.
 */
#include "ZAZ/UI/Chats/AMetaMessage.h"

#include "JSON/PathMap.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Log/Redact.h"

#include <exception>
#include <string>
#include <string_view>

namespace ZAZ::UI {

namespace {

// "type" text by code; codes 4 and 5 are read but written as numbers.
constexpr const char* kTypeNames[] = {nullptr, "MRX", "attachment", "quote", "SPCRecording", "ConfRecording"};
constexpr int32_t kWrittenAsText = 3;

// seen tells a meta without a "type" member from one whose "type" is an empty text.
struct TypeRecord {
    std::string type;
    bool seen = false;
};

void takeType(void* target, void*, JSON::Kind, Utils::StrSlice value)
{
    auto* r = static_cast<TypeRecord*>(target);
    // An empty slice may carry a null pointer, which std::string::assign must not be given, so an
    // empty literal takes its place.
    r->type.assign(value.data() ? value.data() : "", static_cast<size_t>(value.size()));
    r->seen = true;
}

} // namespace

AMetaMessage::~AMetaMessage() = default;

const char* AMetaMessage::typeName(int32_t metaType) noexcept
{
    // The bounds keep the table index within 1 to 5.
    if (metaType <= None || metaType > ConfRecording) return nullptr;
    return kTypeNames[metaType];
}

int32_t AMetaMessage::typeOf(Utils::StrSlice meta) noexcept
{
    if (meta.size() <= 0) return None;
    static const JSON::PathMap map{{"type", &takeType}};
    TypeRecord record;
    try {
        JSON::PathMap::parse(map, &record, meta, true);
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI fail parse meta [%s]: %s", Log::outsideText(meta.view()).c_str(),
                Log::outsideText(e.what()).c_str());
        return None;
    } catch (...) {
        LOG_PNC("ZAZ::UI fail parse meta [%s]: UNKNOWN", Log::outsideText(meta.view()).c_str());
        return None;
    }
    for (int32_t code = MRX; code <= ConfRecording; ++code)
        if (record.seen && std::string_view(kTypeNames[code]) == record.type) return code;
    LOG_PNC("ZAZ::UI unknown meta type [%s]", Log::outsideText(record.type).c_str());
    return None;
}

void AMetaMessage::writeType(int32_t metaType, JSON::ObjectBuilder& object)
{
    object.key("type");
    // For example, code 3 gives the quoted text "quote", while code 4 gives the bare number 4.
    if (metaType > None && metaType <= kWrittenAsText) {
        object.target->push_back('"');
        JSON::appendEscaped(*object.target, kTypeNames[metaType]);
        object.target->push_back('"');
    } else {
        object.target->append(std::to_string(metaType));
    }
}

} // namespace ZAZ::UI
