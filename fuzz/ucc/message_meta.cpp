// Arbitrary meta texts through the readers of messages: attachment meta (read, written, read back
// with the same items), conference-call records, the quote and forward builders (their output must
// be one JSON object) and the text tokeniser (its tokens cover the text exactly). The first byte
// picks the reader (0 attachments, 1 call record, 2 quote and forward, 3 tokens).
#include "FuzzLog.h"
#include "JSON/Object.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Chats/ForwardedMessage.h"
#include "ZAZ/UI/Calls/MRXCallMessage.h"
#include "ZAZ/UI/Chats/MetaJson.h"
#include "ZAZ/UI/Chats/QuoteMessage.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using ZAZ::UI::AMessage;

// Aborts instead of throwing, so a broken rule ends the run at once and no handler can swallow it.
void require(bool ok)
{
    if (!ok) std::abort();
}

// Passes the length explicitly, so bytes after an embedded NUL are judged too. The parsed root and
// the error text are dropped; only the verdict counts.
bool isObject(const std::string& text)
{
    JSON::Object root;
    std::string error;
    return ZAZ::UI::MetaJson::parseObject(Utils::StrSlice(text.data(), static_cast<int32_t>(text.size())), root, error);
}

// Round trip: the first reader may meet any text, but what toMeta writes from it must parse as an
// object and give a second reader the same items in the same order.
void attachments(AMessage& m)
{
    m.metaType = AMessage::metaTypeOf(m.meta);
    ZAZ::UI::AttachmentMessage read(m);
    (void)read.status();
    AMessage fresh(uint64_t(1));
    std::string meta;
    read.toMeta(meta, fresh);
    require(isObject(meta));
    fresh.meta = meta;
    fresh.text = m.text;
    ZAZ::UI::AttachmentMessage again(fresh);
    require(again.items.size() == read.items.size());
    // The count check above aborts on a mismatch, so indexing again.items by i stays in range.
    for (size_t i = 0; i < read.items.size(); ++i) {
        require(again.items[i].sid == read.items[i].sid);
        require(again.items[i].status == read.items[i].status);
        require(again.items[i].size == read.items[i].size);
    }
}

// Each token must be non-empty and start where the previous one ended, so the loop ends after at
// most text.size() tokens. For a 5-byte text, tokens of 2 and 3 bytes must start at offsets 0 and
// 2.
void tokens(const std::string& text)
{
    AMessage::TextScanner s{Utils::StrSlice(text.data(), static_cast<int32_t>(text.size())), 0};
    AMessage::TextToken t;
    int32_t covered = 0;
    while (AMessage::nextTextToken(s, t)) {
        require(t.text.data() == text.data() + covered && t.text.size() > 0);
        covered += t.text.size();
    }
    // Catches a scanner that stops before the end, which the checks inside the loop cannot see.
    require(covered == static_cast<int32_t>(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size == 0) return 0;
    // The empty input has already returned, so size - 1 cannot wrap; a one-byte input gives an
    // empty text.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    RefObj::Ptr<AMessage> m = RefObj::Ptr<AMessage>::adopt(new AMessage((uint64_t(1000) << 32) | 1));
    m->type = AMessage::Message;
    m->sender = 5;
    // Only the low two bits choose: 0x04 picks attachments, 0x07 the tokeniser.
    switch (data[0] & 3) {
    case 0:
        m->meta = text;
        m->text = "name";
        attachments(*m);
        break;
    case 1: {
        m->meta = text;
        m->userData = text;
        // Set by hand, not derived from the text as in the other meta cases.
        m->metaType = 1;
        m->refreshCallFlag();
        ZAZ::UI::MRXCallMessage record;
        (void)record.parse(m.get(), "https://files/", "https://player");
        (void)record.duration();
        break;
    }
    case 2: {
        m->meta = text;
        m->appMeta = text;
        m->metaType = AMessage::metaTypeOf(text);
        std::string out;
        ZAZ::UI::QuoteMessage(out, *m, nullptr);
        require(isObject(out));
        // out still holds the quote here, so the next check covers what this builder leaves in a
        // string that was not empty.
        ZAZ::UI::ForwardedMessage(out, *m, nullptr);
        require(isObject(out));
        break;
    }
    default: tokens(text); break;
    }
    return 0;
}
