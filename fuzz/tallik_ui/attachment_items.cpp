// Feeds arbitrary metadata of the file, contact-card and voicemail kinds through the message item
// factory and lays their rows out as a history would: the first byte picks the metadata kind and
// may force the attachment or contacts type and make the message the quoted copy of a quote, the second the state
// (own or peer, pending, edited, search result, a failed picture), the rest is the message-metadata
// text, a NUL and the app-metadata text. Each row builds at a few widths, its attachment menu,
// progress and addresses are asked for every item, and the view rebuilds after a failure. The
// native side answers logs, scratch strings, the picture cache and the
// downloader (none) from stubs.
#include "FuzzLog.h"
#include "ItemFuzzContext.h"
#include "MessageMetaStubs.h"
#include "Tallik/Chat/Messages/ChatMessageContext.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Chat/Messages/UIAttachment.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMessageMeta.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace TKD::Zaz;
namespace M = Tallik::Chat::Messages;

TKD::UiContext& context()
{
    return Fuzz::itemContext("fuzz_attachment_items");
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
    tkd_zaz_MsgInfo info = FuzzStubs::messageInfo(pick, rest);
    info.type = 3; // the high bits pick the item's type below
    auto msg = std::make_shared<ZazMessage>(ctx, nullptr);
    ZazMessageMeta::decodeMeta(info, *msg);
    if (pick & 0x20) msg->type = ZazMsgType::attachment;
    if (pick & 0x40) msg->type = ZazMsgType::contacts;
    if (pick & 0x80) msg->rootMsg = std::make_shared<ZazMessage>(ctx, nullptr);
    msg->text = (state & 0x08) ? QString() : QStringLiteral("See attached");
    msg->fromUid = state & 1;
    msg->flags = (state & 2) ? ZazMessage::kFlagEdited : 0;
    msg->time = (state & 4) ? ZazMessage::kPendingTime : 1'700'000'000u;

    std::shared_ptr<M::MessageContextWithChat> c;
    if (state & 0x10)
        c = std::make_shared<M::SearchMessageContext>(nullptr);
    else
        c = std::make_shared<M::ChatMessageContext>(nullptr, [](uint64_t, uint64_t) {});
    auto item = M::UIMessage::create(msg, c);
    if (state & 0x10)
        item->initAsSearchResponse();
    else
        item->setFlag(2 | 4);
    for (double width : {900.0, 240.0, 0.0}) {
        const QSizeF s = item->getWidget4Render().layout(width);
        if (!(s.height() >= 0) || !(s.width() >= 0)) std::abort();
    }
    Fuzz::walkElements(item->getWidget4Render(), [&](Tallik::Chat::Elements::Element& e) {
        auto* view = dynamic_cast<M::UIAttachment*>(&e);
        if (!view) return;
        const int n = int(view->files().size() + view->pictures().size());
        for (int k = 0; k < n; ++k) {
            (void)view->attachmentMenuItems(k);
            (void)view->address(k);
        }
        if (state & 0x20) view->state()->loadFailed = true;
        view->rebuild();
        if (!(view->layout(500).width() >= 0)) std::abort();
    });
    (void)M::UIAttachment::size2str(int64_t(uint64_t(pick) << (state & 63)));
    return 0;
}
