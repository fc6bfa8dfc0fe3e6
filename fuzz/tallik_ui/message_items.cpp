// Feeds arbitrary metadata through the message item factory: the first byte picks the record type
// and metadata kind (as the metadata reader's target), the second the item's state (own or peer,
// reactions, failure, pending, search result, flags), the rest is the message-metadata text, a NUL
// and the app-metadata text. Every item builds and lays out its row at a few widths; a quote's
// quoted item too. The native side answers logs and the few lookups from stubs.
#include "FuzzLog.h"
#include "ItemFuzzContext.h"
#include "MessageMetaStubs.h"
#include "Tallik/Chat/Messages/ChatMessageContext.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMessageMeta.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

using namespace TKD::Zaz;
namespace M = Tallik::Chat::Messages;

TKD::UiContext& context()
{
    return Fuzz::itemContext("fuzz_message_items");
}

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
    TKD::UiContext& ctx = context();
    const uint8_t pick = data[0], state = data[1];
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const tkd_zaz_MsgInfo info = FuzzStubs::messageInfo(pick, rest);
    const std::string_view meta(info.meta.ptr, size_t(info.meta.len));
    auto msg = std::make_shared<ZazMessage>(ctx, nullptr);
    ZazMessageMeta::decodeMeta(info, *msg);
    msg->text = QString::fromUtf8(meta.data(), qsizetype(std::min<size_t>(meta.size(), 64)));
    msg->fromUid = state & 1;
    msg->flags = (state >> 1) & 7;
    msg->time = (state & 0x10) ? ZazMessage::kPendingTime : 1'700'000'000u;
    msg->errorCode = (state & 0x20) ? 403 : 0;
    if (state & 0x40) msg->emojis = {{2, state & 7}, {3, 0}};

    std::shared_ptr<M::MessageContextWithChat> context;
    if (state & 0x80)
        context = std::make_shared<M::SearchMessageContext>(nullptr);
    else
        context = std::make_shared<M::ChatMessageContext>(nullptr, [](uint64_t, uint64_t) {});
    auto item = M::UIMessage::create(msg, context);
    if (state & 0x80)
        item->initAsSearchResponse();
    else
        item->setFlag(item->hasFlag(Tallik::Chat::History::groupItem) ? 2 | 4 | 16 : 4);
    for (double width : {720.0, 300.0, 0.0}) {
        const QSizeF s = item->getWidget4Render().layout(width);
        if (!(s.height() >= 0) || !(s.width() >= 0)) std::abort();
    }
    item->init(nullptr, nullptr);
    (void)item->getWidget4Render().layout(500);
    return 0;
}
