#include "ZAZ/UI/Attachments/AttachmentMessage.h"

#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Value.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/MetaJson.h"
#include "ZAZ/UI/Attachments/UploaderAppData.h"

#include <string_view>

namespace ZAZ::UI {

using MetaJson::sliceOf;

namespace {

constexpr const char* kAtypes[] = {"file", "image", "sound"};

bool isItem(const JSON::Object& o)
{
    return o.findEntry("sid") || o.findEntry("status");
}

uint32_t statusOf(const JSON::Object& o)
{
    const JSON::Text text = o.getString("status", "");
    if (text == "pending") return AttachmentItem::Pending;
    if (text == "ready") return AttachmentItem::Ready;
    if (text == "failed") return AttachmentItem::Failed;
    return o.getUInt("status", 0);
}

AttachmentItem readItem(const JSON::Object& o)
{
    AttachmentItem item;
    item.status = statusOf(o);
    item.sid = o.getString("sid", "").str();
    item.name = o.getString("name", "").str();
    item.publishURI = o.getString("publishURI", "").str();
    item.size = o.getUInt64("size", 0);
    item.width = o.getUInt("width", 0);
    item.height = o.getUInt("height", 0);
    item.duration = o.getUInt("duration", 0);
    if (const JSON::Object* preview = o.findObject("preview")) {
        item.previewSid = preview->getString("sid", "").str();
        item.previewPublishURI = preview->getString("publishURI", "").str();
        item.previewSize = preview->getUInt64("size", 0);
        item.previewWidth = preview->getUInt("width", 0);
        item.previewHeight = preview->getUInt("height", 0);
    }
    return item;
}

// The items of one attachment meta object: itself when it is one, then its "items" (or "files").
void readItems(const JSON::Object& root, std::vector<AttachmentItem>& out)
{
    if (isItem(root)) out.push_back(readItem(root));
    const JSON::Array* list = root.findArray("items");
    if (!list) list = root.findArray("files");
    if (!list) return;
    for (const JSON::Entry* entry : *list) {
        if (!entry || entry->kind() != JSON::Kind::Object) continue;
        const auto& o = static_cast<const JSON::Object&>(*entry);
        if (isItem(o)) out.push_back(readItem(o));
    }
}

void addNumber(JSON::ObjectBuilder& b, const char* name, uint64_t value)
{
    b.key(name);
    b.target->append(std::to_string(value));
}

void addNonZero(JSON::ObjectBuilder& b, const char* name, uint64_t value)
{
    if (value != 0) addNumber(b, name, value);
}

void addNonEmpty(JSON::ObjectBuilder& b, const char* name, const std::string& value)
{
    if (!value.empty()) b.add(name, sliceOf(value));
}

void writeStatus(JSON::ObjectBuilder& b, uint32_t status)
{
    switch (status) {
    case AttachmentItem::Pending: b.add("status", "pending"); break;
    case AttachmentItem::Ready: b.add("status", "ready"); break;
    case AttachmentItem::Failed: b.add("status", "failed"); break;
    default: addNumber(b, "status", status); break;
    }
}

// The members of one item, in the order the service's clients write them.
void writeItemMembers(JSON::ObjectBuilder& b, const AttachmentItem& item)
{
    writeStatus(b, item.status);
    addNonEmpty(b, "name", item.name);
    addNonZero(b, "size", item.size);
    addNonZero(b, "width", item.width);
    addNonZero(b, "height", item.height);
    addNonZero(b, "duration", item.duration);
    addNonEmpty(b, "sid", item.sid);
    addNonEmpty(b, "publishURI", item.publishURI);
    if (!item.previewSid.empty()) {
        b.key("preview");
        b.target->push_back('{');
        JSON::ObjectBuilder p(b.target);
        p.add("sid", sliceOf(item.previewSid));
        addNonEmpty(p, "publishURI", item.previewPublishURI);
        addNonZero(p, "size", item.previewSize);
        addNonZero(p, "width", item.previewWidth);
        addNonZero(p, "height", item.previewHeight);
        p.close();
    }
}

// "[{...},{...}]" of items from index first on.
std::string itemsArray(const std::vector<AttachmentItem>& items, size_t first)
{
    std::string out = "[";
    JSON::ArrayBuilder array(out);
    for (size_t i = first; i < items.size(); ++i) {
        JSON::ObjectBuilder o = JSON::Writer::openObject(array);
        writeItemMembers(o, items[i]);
        o.close();
    }
    array.close();
    return out;
}

} // namespace

AttachmentMessage::AttachmentMessage() : AMetaMessage(Attachment) {}

AttachmentMessage::AttachmentMessage(const AMessage& message) : AMetaMessage(Attachment)
{
    if (message.meta.empty()) return;
    JSON::Object root;
    std::string error;
    if (!MetaJson::parseObject(sliceOf(message.meta), root, error)) {
        LOG_PNC("Fail parse message meta [%s]: %s", Log::textSize(message.meta).c_str(), error.c_str());
        return;
    }
    atype = atypeOf(root.getString("atype", "").str());
    device = root.getString("device", "").str();
    readItems(root, items);
    if (!items.empty() && isItem(root) && items.front().name.empty()) items.front().name = message.text;
    if (const UploaderAppData* upload = UploaderAppData::of(message)) {
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].localPath = upload->localPath(i);
            items[i].previewLocalPath = upload->previewLocalPath(i);
        }
    }
    const JSON::Object* quoted = root.findObject("quoted");
    const JSON::Text quotedMeta = quoted ? quoted->getString("meta", "") : JSON::Text();
    if (const JSON::Object* inner = quoted ? quoted->findObject("meta") : nullptr) {
        readItems(*inner, quotedItems);
    } else if (!quotedMeta.empty()) {
        JSON::Object innerRoot;
        if (MetaJson::parseObject(quotedMeta.slice(), innerRoot, error))
            readItems(innerRoot, quotedItems);
        else
            LOG_PNC("Fail parse message meta [%s]: %s", Log::textSize(message.meta).c_str(), error.c_str());
    }
}

AttachmentMessage::~AttachmentMessage() = default;

void AttachmentMessage::toMeta(std::string& out, const AMessage& message) const
{
    out.clear();
    if (message.metaType != 0 && message.metaType != MetaType) {
        JSON::Object root;
        std::string error;
        if (!MetaJson::parseObject(sliceOf(message.meta), root, error)) {
            LOG_PNC("ZAZ::UI fail add attachments to meta [%s]: %s", Log::textSize(message.meta).c_str(), error.c_str());
            return;
        }
        root.remove("files");
        const std::string files = itemsArray(items, 0);
        root.putRaw("files", sliceOf(files));
        root.write(out);
        return;
    }
    out.push_back('{');
    JSON::ObjectBuilder b(out);
    writeType(metaType, b);
    if (atype >= 1 && atype <= 3)
        b.add("atype", kAtypes[atype - 1]);
    else
        addNumber(b, "atype", atype);
    addNonEmpty(b, "device", device);
    if (!items.empty()) writeItemMembers(b, items.front());
    if (items.size() >= 2) {
        b.key("items");
        out.append(itemsArray(items, 1));
    }
    b.close();
}

uint32_t AttachmentMessage::status() const
{
    if (items.empty()) return 1;
    for (const AttachmentItem& item : items)
        if (item.status != AttachmentItem::Ready) return item.status;
    return AttachmentItem::Ready;
}

uint32_t AttachmentMessage::atypeOf(const std::string& text) noexcept
{
    for (uint32_t i = 0; i < 3; ++i)
        if (text == kAtypes[i]) return i + 1;
    uint32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    return n;
}

} // namespace ZAZ::UI
