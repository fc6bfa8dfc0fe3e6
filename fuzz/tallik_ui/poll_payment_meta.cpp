// Feeds arbitrary app metadata through the poll and payment readers and their items: byte 0 picks
// the sender and the context (chat or search), bytes 1-8 are the voters and the own answer mask
// the native side reports, byte 9 seeds the option counters, the rest is the app-metadata text.
// A poll item builds, takes a tap on every option and "Submit", and builds again; a payment or an
// invoice builds its tile or bubble; every row lays out at a few widths and amounts format.
#include "FuzzLog.h"
#include "ItemFuzzContext.h"
#include "MessageMetaStubs.h"
#include "Tallik/Chat/Messages/ChatMessageContext.h"
#include "Tallik/Chat/Messages/ChatStripePaymentMessage.h"
#include "Tallik/Chat/Messages/PollMessage.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Chat/Messages/UIPollState.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMessageMeta.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using namespace TKD::Zaz;
namespace M = Tallik::Chat::Messages;

tkd_zaz_PollResults g_results{};

tkd_zaz_PollResults pollResults(tkd_zaz_msg*, uint64_t) noexcept
{
    return g_results;
}
int32_t voted(tkd_zaz_msg*, uint64_t) noexcept
{
    return g_results.myVotes != 0 ? 1 : 0;
}

void* resolve(const char* name)
{
    const std::string_view n(name);
    if (n == "tkd_zaz_msg_pollResults") return FuzzStubs::stub<decltype(&tkd_zaz_msg_pollResults)>(&pollResults);
    if (n == "tkd_zaz_msg_isUserVoteInPollMsg") return FuzzStubs::stub<decltype(&tkd_zaz_msg_isUserVoteInPollMsg)>(&voted);
    return FuzzStubs::itemResolve(name);
}

TKD::UiContext& context()
{
    return Fuzz::itemContext("fuzz_poll_payment_meta", &resolve);
}

void layOut(M::UIMessage& item)
{
    for (double width : {720.0, 260.0, 0.0}) {
        const QSizeF s = item.getWidget4Render().layout(width);
        if (!(s.height() >= 0) || !(s.width() >= 0)) std::abort();
    }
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
    if (size < 10) return 0;
    TKD::UiContext& ctx = context();
    const uint8_t state = data[0];
    g_results = {};
    std::memcpy(&g_results.votersCount, data + 1, 4);
    std::memcpy(&g_results.myVotes, data + 5, 4);
    for (uint32_t i = 0; i < 30; ++i)
        g_results.data[i] = uint32_t(uint64_t(data[9]) * (i + 1) % (uint64_t(g_results.votersCount) + 1));
    const std::string_view app(reinterpret_cast<const char*>(data + 10), size - 10);

    tkd_zaz_MsgInfo info{};
    info.type = 3;
    info.appMeta = {app.data(), int32_t(app.size()), 0};
    // A handle the stubs answer for; nothing else reaches the native side.
    static int nativeMessage = 0;
    auto msg = std::make_shared<ZazMessage>(ctx, reinterpret_cast<tkd_zaz_msg*>(&nativeMessage));
    ZazMessageMeta::decodeMeta(info, *msg);
    if (msg->type != ZazMsgType::poll && msg->type != ZazMsgType::stripePayment &&
        msg->type != ZazMsgType::stripeInvoice)
        return 0;
    msg->fromUid = state & 3;
    msg->time = 1'700'000'000u;
    msg->ts = uint64_t(msg->time) << 32 | state;
    msg->peerNameCache = QStringLiteral("Peer");
    msg->text = QString::fromUtf8(app.data(), qsizetype(std::min<size_t>(app.size(), 64)));

    std::shared_ptr<M::MessageContextWithChat> c;
    if (state & 0x80)
        c = std::make_shared<M::SearchMessageContext>(nullptr);
    else
        c = std::make_shared<M::ChatMessageContext>(nullptr, [](uint64_t, uint64_t) {});
    auto item = M::UIMessage::create(msg, c);
    if (state & 0x80) item->initAsSearchResponse();
    layOut(*item);

    if (auto* poll = dynamic_cast<M::PollMessage*>(item.get())) {
        const auto* p = msg->metaAs<ZazPollInfo>();
        const int options = p ? int(p->options.size()) : 0;
        for (int i = -1; i <= std::min(options, 40); ++i) poll->pollState().choose(*poll, i);
        if (!poll->pollState().answers().empty()) poll->pollState()._sendVote(*poll);
        poll->dropCache();
        layOut(*poll);
        (void)poll->contextMenuItems();
        for (uint32_t i = 0; i < 30; ++i) (void)M::UIPollState::percentText(g_results.data[i], g_results.votersCount);
    }
    if (const auto* pay = msg->metaAs<ZazStripePaymentInfo>())
        if (!M::ChatStripePaymentMessage::_formatCurrency(pay->amount).startsWith(QLatin1Char('$'))) std::abort();
    if (const auto* inv = msg->metaAs<ZazStripeInvoiceInfo>())
        if (!M::ChatStripePaymentMessage::_formatCurrency(inv->amount).startsWith(QLatin1Char('$'))) std::abort();
    static_cast<TKD::ManualScheduler&>(ctx.scheduler()).advance(0);
    M::PollMessage::savedAnswers(ctx).clear();
    return 0;
}
