// Feeds an animated-image message through the item factory: the input is the message's app
// metadata text, a NUL, the GIF service's record answer, a NUL and the picture's bytes. The app
// metadata goes through the kind's reader, the answer through the client's record reader (a
// malformed one leaves a record without rendition), the bytes through QMovie; the row is laid
// out at a few widths and painted over a few frames on the manual clock.
#include "FuzzLog.h"
#include "MessageMetaStubs.h"
#include "Tallik/Chat/Messages/ChatMessageContext.h"
#include "Tallik/Chat/Messages/GiphyStore.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazGiphyMeta.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKL/Giphy/GiphyClient.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

using namespace TKD::Zaz;
namespace M = Tallik::Chat::Messages;

TKD::ManualScheduler* clock_ = nullptr;

TKD::UiContext& context()
{
    static TKD::UiContext* ctx = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_giphy_items";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        auto scheduler = std::make_unique<TKD::ManualScheduler>();
        clock_ = scheduler.get();
        return new TKD::UiContext(1, &FuzzStubs::messageMetaResolve, std::move(scheduler));
    }();
    return *ctx;
}

std::string_view cut(std::string_view& rest)
{
    const size_t nul = rest.find('\0');
    const std::string_view head = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    return head;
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
    TKD::UiContext& ctx = context();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view app = cut(rest);
    const std::string_view answer = cut(rest);
    const std::string_view bytes = rest;

    auto msg = std::make_shared<ZazMessage>(ctx, nullptr);
    msg->type = ZazMsgType::giphy;
    msg->text = "Giphy";
    msg->time = 1'700'000'000u;
    msg->fromUid = size & 1;
    try {
        msg->meta = ZazGiphyMeta::fromJSON(Json::parse(app));
    } catch (const std::exception&) {
        msg->meta = ZazGiphyMeta{};
    }
    const QString id = msg->metaAs<ZazGiphyMeta>()->id;

    TKL::Giphy::GiphyRecord record;
    try {
        record = TKL::Giphy::GiphyClient::readRecord(QString::fromUtf8(answer.data(), qsizetype(answer.size())));
    } catch (const std::exception&) {}
    record.id = id;
    // Every record is at hand, so that nothing is asked of the service.
    auto& store = ctx.single<M::GiphyStore>();
    store.put(record);
    if (!record.url.isEmpty()) store.putPicture(record.url, QByteArray(bytes.data(), qsizetype(bytes.size())));

    auto item = M::UIMessage::create(msg, std::make_shared<M::ChatMessageContext>(nullptr, [](uint64_t, uint64_t) {}));
    item->setFlag(2 | 4 | 16);
    for (double width : {720.0, 120.0, 0.0}) {
        const QSizeF s = item->getWidget4Render().layout(width);
        if (!(s.height() >= 0) || !(s.width() >= 0)) std::abort();
    }
    auto& row = item->getWidget4Render();
    const QSizeF s = row.layout(400);
    QImage canvas(QSize(400, std::min(2000, int(s.height()) + 1)), QImage::Format_ARGB32_Premultiplied);
    for (int frame = 0; frame < 3; ++frame) {
        QPainter p(&canvas);
        row.paint(p);
        p.end();
        clock_->advance(150);
    }
    item.reset();
    clock_->advance(0);
    return 0;
}
