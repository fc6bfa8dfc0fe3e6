// Feeds arbitrary runs and texts to the rich-text builder of message texts: the first byte picks
// the item's state (own or peer, search result, contact cards shared or written, link previews),
// the second the number of runs (at most 32), then three bytes per run (byte length, kind, mention
// user id), and the rest is the UTF-8 text the runs cut (its second half the quoted text, cut by the
// same runs). Links get contact cards and previews of their own texts, so that every span kind and
// both previews are reached. Each item builds and lays out its row at a few widths and its link
// spans take a hover in and out. The native side answers logs and the web address from stubs.
#include "FuzzLog.h"
#include "ItemFuzzContext.h"
#include "MessageMetaStubs.h"
#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/Messages/ChatMessageContext.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazTextEntry.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using namespace TKD::Zaz;
namespace M = Tallik::Chat::Messages;

} // namespace

// The system's font configuration keeps its caches for the process's life.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size < 2) return 0;
    TKD::UiContext& ctx = Fuzz::itemContext("fuzz_rich_text");
    const uint8_t state = data[0];
    const uint32_t count = data[1] % 33;
    if (size < 2 + size_t(count) * 3) return 0;
    std::vector<tkd_zaz_TextPiece> runs(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = data + 2 + size_t(i) * 3;
        runs[i] = {r[0], uint32_t(r[1] & 3), r[2]};
    }
    const size_t head = 2 + size_t(count) * 3;
    const std::string_view text(reinterpret_cast<const char*>(data + head), size - head);
    const std::string_view quoted = text.substr(text.size() / 2);

    auto msg = std::make_shared<ZazMessage>(ctx, nullptr);
    msg->type = ZazMsgType::regular;
    msg->time = 1'700'000'000u;
    msg->fromUid = state & 1;
    msg->textEntries = ZazTextEntry::walk({text.data(), int32_t(text.size()), 0}, runs.data(), count);
    msg->altTextEntries = ZazTextEntry::walk({quoted.data(), int32_t(quoted.size()), 0}, runs.data(), count);
    if (state & 0x06) {
        ZazContactsInfo cards;
        cards.shared = state & 2;
        cards.textProvided = state & 4;
        for (const ZazTextEntry& e : msg->textEntries)
            if (e.type == 2) cards.contacts.push_back({e.text, e.value, (state & 8) ? QString("call") : QString(), {}});
        msg->contactsInfo = std::move(cards);
    }
    if (state & 0x10)
        for (const ZazTextEntry& e : msg->textEntries)
            if (e.type == 2) msg->urls.push_back({e.text, (state & 0x20) ? e.text.left(40) : QString(), {}});

    std::shared_ptr<M::MessageContextWithChat> context;
    if (state & 0x80)
        context = std::make_shared<M::SearchMessageContext>(nullptr);
    else
        context = std::make_shared<M::ChatMessageContext>(nullptr, [](uint64_t, uint64_t) {});
    auto item = M::UIMessage::create(msg, context);
    if (state & 0x80) item->initAsSearchResponse();
    for (double width : {720.0, 120.0, 0.0}) {
        const QSizeF s = item->getWidget4Render().layout(width);
        if (!(s.height() >= 0) || !(s.width() >= 0)) std::abort();
    }
    Fuzz::walkElements(item->getWidget4Render(), [](Tallik::Chat::Elements::Element& e) {
        auto* p = dynamic_cast<Tallik::Chat::History::ChatRenderParagraph*>(&e);
        if (!p) return;
        for (const auto& span : p->spans())
            if (span.onHover) {
                span.onHover(true);
                span.onHover(false);
            }
    });
    if (!item->uiState->hoveredUrl.isEmpty()) std::abort();
    return 0;
}
