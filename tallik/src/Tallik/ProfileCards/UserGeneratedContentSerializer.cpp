#include "Tallik/ProfileCards/UserGeneratedContentSerializer.h"

#include "TKD/Zaz/ZazContact.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace Tallik::ProfileCards {

using TallikRest::Json;
using TallikRest::JsonTypeError;
using A = UserGeneratedContentAlignment;
using File = UserGeneratedContentStorageFile;

namespace {

std::string quoted(const char* key)
{
    return std::string("\"") + key + "\"";
}

const Json* member(const Json& o, const char* key)
{
    auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

QString text(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    if (!v) return {};
    if (!v->is_string()) throw JsonTypeError(quoted(key) + " is not a text");
    return QString::fromStdString(v->get<std::string>());
}

std::optional<QString> optionalText(const Json& o, const char* key)
{
    if (!member(o, key)) return std::nullopt;
    return text(o, key);
}

bool flag(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    if (!v) return false;
    if (!v->is_boolean()) throw JsonTypeError(quoted(key) + " is not a bool");
    return v->get<bool>();
}

const Json* list(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    if (v && !v->is_array()) throw JsonTypeError(quoted(key) + " is not a list");
    return v;
}

std::optional<int64_t> wholeAmount(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) throw JsonTypeError(quoted(key) + " is not a whole number");
    return v->get<int64_t>();
}

// A real amount, cut towards zero.
std::optional<int64_t> realAmount(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    if (!v) return std::nullopt;
    if (!v->is_number_float()) throw JsonTypeError(quoted(key) + " is not a real number");
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 9.0e18) throw JsonTypeError(quoted(key) + " is out of range");
    return static_cast<int64_t>(std::trunc(d));
}

A alignmentOf(const Json& o)
{
    return text(o, "alignment") == "full_width" ? A::fullWidth : A::halfWidth;
}

std::vector<File> files(const Json& o, const char* key)
{
    std::vector<File> out;
    const Json* l = list(o, key);
    if (!l) return out;
    for (const Json& e : *l) {
        if (e.is_null()) continue;
        if (!e.is_object()) throw JsonTypeError(quoted(key) + " holds a non-object");
        File f{text(e, "id"), text(e, "url"), text(e, "name")};
        if (const Json* s = member(e, "size")) {
            if (!s->is_number_integer()) throw JsonTypeError("\"size\" is not a whole number");
            f.size = std::max<int64_t>(0, s->get<int64_t>());
        }
        if (!f.id.isEmpty() && !f.url.isEmpty()) out.push_back(std::move(f));
    }
    return out;
}

std::optional<File> file(const Json& o, const char* key)
{
    const Json* v = member(o, key);
    if (!v) return std::nullopt;
    if (!v->is_object()) throw JsonTypeError(quoted(key) + " is not an object");
    File f{text(*v, "id"), text(*v, "url"), text(*v, "name")};
    if (const Json* s = member(*v, "size")) {
        if (!s->is_number_integer()) throw JsonTypeError("\"size\" is not a whole number");
        f.size = std::max<int64_t>(0, s->get<int64_t>());
    }
    if (f.id.isEmpty() || f.url.isEmpty()) return std::nullopt;
    return f;
}

UserGeneratedContent::Ptr readLinks(const Json& o)
{
    UserGeneratedContentLinksValue v{text(o, "caption"), {}, {}, flag(o, "display_preview")};
    const Json* l = list(o, "links");
    if (l)
        for (const Json& e : *l) {
            if (!e.is_object()) throw JsonTypeError("\"links\" holds a non-object");
            const QString link = text(e, "link");
            if (link.isEmpty()) continue;
            const QString preview = text(e, "preview");
            if (!preview.isEmpty()) v.previews[static_cast<int>(v.links.size())] = preview;
            v.links.push_back(link);
        }
    if (v.links.empty()) return nullptr;
    return UserGeneratedContent::links(alignmentOf(o), std::move(v));
}

UserGeneratedContent::Ptr readMemo(const Json& o)
{
    UserGeneratedContentMemoValue v{text(o, "caption"), text(o, "memo")};
    if (v.memo.isEmpty()) return nullptr;
    return UserGeneratedContent::memo(alignmentOf(o), std::move(v));
}

UserGeneratedContent::Ptr readDocuments(const Json& o)
{
    UserGeneratedContentDocumentsValue v{text(o, "caption"), files(o, "document_files")};
    if (v.documentFiles.empty()) return nullptr;
    return UserGeneratedContent::documents(alignmentOf(o), std::move(v));
}

UserGeneratedContent::Ptr readPictures(const Json& o)
{
    UserGeneratedContentPicturesValue v{text(o, "caption"), files(o, "picture_files"), flag(o, "display_stacked")};
    if (v.pictureFiles.empty()) return nullptr;
    return UserGeneratedContent::pictures(alignmentOf(o), std::move(v));
}

UserGeneratedContent::Ptr readContacts(const Json& o, const UserGeneratedContentSerializer::Resolve& resolve)
{
    UserGeneratedContentContactsValue v{text(o, "caption"), {}, flag(o, "display_stacked")};
    if (const Json* l = list(o, "contacts"))
        for (const Json& e : *l) {
            if (e.is_null()) continue;
            if (!e.is_object()) throw JsonTypeError("\"contacts\" holds a non-object");
            uint64_t uid = 0;
            if (const Json* u = member(e, "user_id")) {
                if (!u->is_number_integer()) throw JsonTypeError("\"user_id\" is not a whole number");
                uid = u->get<uint64_t>();
            }
            if (uid != 0) {
                auto contact = resolve ? resolve(uid) : nullptr;
                if (contact && contact->isValidObj()) v.contacts.push_back({contact, std::nullopt});
                continue;
            }
            if (auto f = file(e, "vcf_file")) v.contacts.push_back({nullptr, std::move(f)});
        }
    if (v.contacts.empty()) return nullptr;
    return UserGeneratedContent::contacts(alignmentOf(o), std::move(v));
}

UserGeneratedContent::Ptr readNumbers(const Json& o, const std::shared_ptr<TKD::Zaz::ZazContact>& owner)
{
    std::map<QString, TKD::Zaz::ZazPhoneNumberInfo> byE164;
    if (owner)
        for (const auto& n : owner->info().phoneNumbers) byE164[n.e164] = n;
    std::vector<TKD::Zaz::ZazPhoneNumberInfo> kept;
    if (const Json* l = list(o, "phone_numbers"))
        for (const Json& e : *l) {
            if (!e.is_string()) throw JsonTypeError("\"phone_numbers\" holds a non-text");
            auto it = byE164.find(QString::fromStdString(e.get<std::string>()));
            if (it != byE164.end()) kept.push_back(it->second);
        }
    if (kept.empty()) return nullptr;
    return UserGeneratedContent::myPhoneNumbers(alignmentOf(o), std::move(kept), owner);
}

UserGeneratedContent::Ptr readPayMe(const Json& o, const std::shared_ptr<TKD::Zaz::ZazContact>& owner)
{
    UserGeneratedContentPayMeValue v;
    if (const Json* f = member(o, "fixed")) {
        if (!f->is_boolean()) throw JsonTypeError("\"fixed\" is not a bool");
        v.fixed = f->get<bool>();
    }
    // All four amounts are whole numbers, or else all four are real numbers.
    static constexpr const char* keys[] = {"fixed_amount", "variable_min", "variable_max", "variable_rec"};
    std::optional<int64_t> amounts[4];
    try {
        for (int i = 0; i < 4; ++i) amounts[i] = wholeAmount(o, keys[i]);
    } catch (const JsonTypeError&) {
        for (int i = 0; i < 4; ++i) amounts[i] = realAmount(o, keys[i]);
    }
    v.fixedAmount = amounts[0];
    v.variableMin = amounts[1];
    v.variableMax = amounts[2];
    v.variableRec = amounts[3];
    v.label = member(o, "label") ? optionalText(o, "label") : optionalText(o, "caption");
    v.description = optionalText(o, "description");
    return UserGeneratedContent::payMe(alignmentOf(o), std::move(v), owner);
}

Json fileJson(const File& f)
{
    Json j = Json::object();
    j["id"] = f.id.toStdString();
    j["url"] = f.url.toStdString();
    if (!f.name.isEmpty()) j["name"] = f.name.toStdString();
    if (f.size > 0) j["size"] = f.size;
    return j;
}

template <class T>
Json orNull(const std::optional<T>& v)
{
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return v->toStdString();
    else
        return *v;
}

} // namespace

UserGeneratedContentSerializer::Read UserGeneratedContentSerializer::deserialize(
    const std::shared_ptr<TKD::Zaz::ZazContact>& owner, const Json& document, const Resolve& resolve)
{
    if (!document.is_object()) throw JsonTypeError("the document is not an object");
    Read out;
    const Json* contents = list(document, "contents");
    if (!contents) return out;
    for (const Json& e : *contents) {
        if (e.is_null()) continue;
        if (!e.is_object()) throw JsonTypeError("\"contents\" holds a non-object");
        const std::string t = text(e, "type").toStdString();
        UserGeneratedContent::Ptr card;
        if (t == "my_phone_numbers")
            card = readNumbers(e, owner);
        else if (t == "links")
            card = readLinks(e);
        else if (t == "memo")
            card = readMemo(e);
        else if (t == "contacts")
            card = readContacts(e, resolve);
        else if (t == "pictures")
            card = readPictures(e);
        else if (t == "documents")
            card = readDocuments(e);
        else if (t == "pay_me")
            card = readPayMe(e, owner);
        if (card) out.cards.push_back(std::move(card));
    }
    return out;
}

Json UserGeneratedContentSerializer::serializeCard(const UserGeneratedContent& c)
{
    using Kind = UserGeneratedContent::Kind;
    if (c.kind() == Kind::newCard) throw std::logic_error("UserGeneratedContentNew is not serializable");
    if (c.kind() == Kind::empty) throw std::logic_error("UserGeneratedContentEmpty is not serializable");
    Json j = Json::object();
    j["type"] = c.typeText().toStdString();
    j["alignment"] = alignmentText(c.alignment()).toStdString();
    switch (c.kind()) {
    case Kind::links: {
        const auto& v = c.linksValue();
        j["caption"] = v.caption.toStdString();
        Json links = Json::array();
        for (size_t i = 0; i < v.links.size(); ++i) {
            Json l = Json::object();
            l["link"] = v.links[i].toStdString();
            if (auto it = v.previews.find(static_cast<int>(i)); it != v.previews.end())
                l["preview"] = it->second.toStdString();
            links.push_back(std::move(l));
        }
        j["links"] = std::move(links);
        j["display_preview"] = v.displayPreview;
        break;
    }
    case Kind::documents: {
        j["caption"] = c.documentsValue().caption.toStdString();
        Json files = Json::array();
        for (const File& f : c.documentsValue().documentFiles) files.push_back(fileJson(f));
        j["document_files"] = std::move(files);
        break;
    }
    case Kind::pictures: {
        j["caption"] = c.picturesValue().caption.toStdString();
        Json files = Json::array();
        for (const File& f : c.picturesValue().pictureFiles) files.push_back(fileJson(f));
        j["picture_files"] = std::move(files);
        j["display_stacked"] = c.picturesValue().displayStacked;
        break;
    }
    case Kind::memo:
        j["caption"] = c.memoValue().caption.toStdString();
        j["memo"] = c.memoValue().memo.toStdString();
        break;
    case Kind::contacts: {
        j["caption"] = c.contactsValue().caption.toStdString();
        Json entries = Json::array();
        for (const auto& e : c.contactsValue().contacts) {
            Json x = Json::object();
            if (e.vcfFile)
                x["vcf_file"] = fileJson(*e.vcfFile);
            else
                x["user_id"] = e.contact ? e.contact->userId() : 0;
            entries.push_back(std::move(x));
        }
        j["contacts"] = std::move(entries);
        j["display_stacked"] = c.contactsValue().displayStacked;
        break;
    }
    case Kind::myPhoneNumbers: {
        Json numbers = Json::array();
        for (const auto& n : c.phoneNumbers()) numbers.push_back(n.e164.toStdString());
        j["phone_numbers"] = std::move(numbers);
        break;
    }
    case Kind::payMe: {
        const auto& v = c.payMeValue();
        j["fixed"] = orNull(v.fixed);
        j["fixed_amount"] = orNull(v.fixedAmount);
        j["variable_min"] = orNull(v.variableMin);
        j["variable_max"] = orNull(v.variableMax);
        j["variable_rec"] = orNull(v.variableRec);
        j["label"] = orNull(v.label);
        j["description"] = orNull(v.description);
        break;
    }
    case Kind::newCard:
    case Kind::empty: break;
    }
    return j;
}

Json UserGeneratedContentSerializer::serialize(const UgcList& cards)
{
    Json contents = Json::array();
    for (const auto& c : cards)
        if (c && c->checkFlag(UserGeneratedContent::serializable)) contents.push_back(c->serialize());
    Json doc = Json::object();
    doc["contents"] = std::move(contents);
    return doc;
}

QByteArray UserGeneratedContentSerializer::encode(const Json& document, bool pretty)
{
    return QByteArray::fromStdString(document.dump(pretty ? 2 : -1));
}

} // namespace Tallik::ProfileCards
