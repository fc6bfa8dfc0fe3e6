/*
 * Reads the application meta of a message into link previews and voicemail data, and edits the
 * "urls" member of such a text. parse() fills the object's fields, while toJSON(), mergeUrls() and
 * removeUrls() work only on their arguments. Reading goes through parseAppMeta(), which turns a
 * parser exception into a logged false, so malformed text leaves the fields empty or the edited
 * text unchanged.
 */
#include "ZAZ/UI/Chats/AppMetaMgr.h"

#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Log/Redact.h"

#include <exception>
#include <string_view>

namespace ZAZ::UI {

namespace {

// Parses text into root; false (logged with the text) when it is not one JSON object. The text is
// another user's, and the reader's error quotes it: both are logged cut and escaped.
bool parseAppMeta(Utils::StrSlice text, JSON::Object& root) noexcept
{
    const std::string_view shown = text.view();
    try {
        JSON::parseInto(&root, text);
        return true;
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI::AppMetaMgr fail parse APP META [%s]: %s", Log::outsideText(shown).c_str(),
                Log::outsideText(e.what()).c_str());
    } catch (...) {
        LOG_PNC("ZAZ::UI::AppMetaMgr fail parse APP META [%s]: %s", Log::outsideText(shown).c_str(), "UNKNOWN");
    }
    return false;
}

uint32_t transcriptStatusOf(std::string_view s)
{
    if (s == "pending") return AppMetaMgr::TranscriptPending;
    if (s == "ready") return AppMetaMgr::TranscriptReady;
    if (s == "failed") return AppMetaMgr::TranscriptFailed;
    return AppMetaMgr::TranscriptUnknown;
}

} // namespace

// parse() sets voicemail and kind together, so the log line appears only if one was changed
// without the other.
AppMetaMgr::~AppMetaMgr()
{
    if (voicemail && kind != Voicemail)
        LOG_PNC("ZAZ::AppMetaMgr info is NOT NULL but type %u is not supported", static_cast<unsigned>(kind));
}

void AppMetaMgr::parse(Utils::StrSlice text)
{
    // The old content goes first, so an empty or malformed text leaves the object empty and not
    // with the values of an earlier parse.
    previews.clear();
    voicemail.reset();
    kind = Nothing;
    if (text.size() <= 0) return;
    JSON::Object root;
    if (!parseAppMeta(text, root)) return;
    if (const JSON::Array* urls = root.findArray("urls")) {
        for (const JSON::Entry* e : *urls) {
            // Array entries that are not objects are skipped; the cast below relies on this check.
            if (!e || e->kind() != JSON::Kind::Object) continue;
            const auto& o = static_cast<const JSON::Object&>(*e);
            previews.push_back({o.getString("url", "").str(), o.getString("title", "").str(),
                                o.getString("description", "").str(), o.getString("img", "").str()});
        }
    }
    JSON::Text type = root.getString("type", "");
    if (type == "voicemail") {
        const JSON::Object* v = root.findObject("voicemail");
        // A voicemail type without its "voicemail" object still gives a record, with empty texts,
        // duration 0 and an unknown transcript status.
        const JSON::Object& info = v ? *v : JSON::Object::dummy();
        auto vm = std::make_unique<VoicemailInfo>();
        vm->id = info.getString("id", "").str();
        vm->url = info.getString("url", "").str();
        vm->duration = info.getUInt("duration", 0);
        vm->transcriptStatus = transcriptStatusOf(info.getString("transcript_status", "").view());
        vm->transcriptUrl = info.getString("transcript_url", "").str();
        voicemail = std::move(vm);
        kind = Voicemail;
    } else if (!type.empty()) {
        const std::string shown = Log::outsideText(type.view());
        LOG_PNC("ZAZ:: app meta type [%.*s] not supported", static_cast<int>(shown.size()), shown.data());
    }
    // Voicemail takes precedence: a text with both a voicemail type and "urls" gets kind
    // Voicemail, and its previews are still filled.
    if (kind == Nothing && !previews.empty()) kind = LinkPreviews;
}

std::string AppMetaMgr::toJSON(const std::vector<LinkPreview>& previews)
{
    std::string out;
    if (previews.empty()) return out;
    // The outer braces are written by hand around the array builder, so the array must be closed
    // before the final brace is added. No previews give an empty string, not an object with an
    // empty array.
    out.append("{\"urls\":[");
    JSON::ArrayBuilder urls(out);
    for (const LinkPreview& p : previews) {
        JSON::ObjectBuilder o = JSON::Writer::openObject(urls);
        o.add("url", p.url);
        o.add("title", p.title);
        o.add("description", p.description);
        o.add("img", p.img);
        o.close();
    }
    urls.close();
    out.push_back('}');
    return out;
}

// Replaces the "urls" of text with those of update and keeps the other members. With
// {"type":"voicemail","urls":[A]} and an update of {"urls":[B]}, the type stays and B replaces A;
// an empty update just removes A. Other members of update are ignored.
void AppMetaMgr::mergeUrls(std::string& text, Utils::StrSlice update)
{
    if (text.empty() && update.size() <= 0) return;
    JSON::Object target;
    JSON::Object source;
    if (!text.empty() && !parseAppMeta(text, target)) return;
    // Both texts are parsed before text is touched, so a failure in either leaves it as it was.
    if (update.size() > 0 && !parseAppMeta(update, source)) return;
    target.remove("urls");
    if (const JSON::Array* urls = source.findArray("urls"); urls && !urls->empty()) target.putArray("urls", *urls);
    text.clear();
    // When no member remains, text stays empty.
    if (!target.empty()) target.write(text);
}

void AppMetaMgr::removeUrls(std::string& text)
{
    if (text.empty()) return;
    JSON::Object root;
    if (!parseAppMeta(text, root)) return;
    root.remove("urls");
    text.clear();
    // Written even when "urls" was the only member, unlike in mergeUrls().
    root.write(text);
}

} // namespace ZAZ::UI
