// The UI module's entry points (tkapp_host.h): one UiContext per window instance. Every entry
// names the GUI thread for its context first and turns whatever is thrown into a panic line.
#include "Channel/Codec.h"
#include "TKD/UiContext.h"
#include "Tallik/App/Main.h"
#include "Tallik/Conf/ConfTextures.h"
#include "TallikRest/RestWiring.h"
#include "tkapp_host.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>

// The handle that tkapp_create gives the host and the other entries take back, until tkapp_destroy
// deletes it. It owns the context but not the root widget, which belongs to its Qt parent.
struct tkapp_Instance {
    // A copy of the host's table, used by the closures set in tkapp_create. Declared before ctx,
    // so it outlives the context, and a frame released while the context goes can still reach
    // releaseTexture.
    tkapp_HostTable host{};
    std::unique_ptr<TKD::UiContext> ctx;
    // Turns null if Qt deletes the root first, for example with its parent, so the delete in
    // tkapp_destroy then does nothing.
    QPointer<QWidget> root;
};

namespace {

// The main window's instance is window 1; another window's id is its first entry argument,
// else the host's id.
int32_t windowIdOf(const tkapp_HostTable& table, int32_t argc, const char* const* argv)
{
    if (table.windowId == 1) return 1;
    for (int32_t i = 0; i < argc; ++i) {
        if (!argv[i]) continue;
        const std::string arg = argv[i];
        // Arguments that are not plain digits are passed over: "view", "42" gives 42. At most nine
        // digits are taken, so the value fits an int and stoi cannot throw.
        if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos && arg.size() < 10)
            return std::stoi(arg);
    }
    return static_cast<int32_t>(table.windowId);
}

void reply(tkapp_ReplyFn fn, void* context, const Channel::Codec::Message& answer)
{
    // A null function means that no answer is wanted.
    if (fn) fn(context, answer.data(), static_cast<int32_t>(answer.size()));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) tkapp_Instance* tkapp_create(const tkapp_HostTable* table, void* parent,
                                                                    int32_t argc, const char* const* argv)
{
    if (!table || !parent || table->version != TKAPP_HOST_VERSION) return nullptr;
    auto instance = std::make_unique<tkapp_Instance>();
    instance->host = *table;
    try {
        instance->ctx = std::make_unique<TKD::UiContext>(windowIdOf(*table, argc, argv));
    } catch (...) {
        // There is no context yet, so neither its guard nor its log can report this.
        std::fputs("PANIC UI instance could not be made\n", stderr);
        return nullptr;
    }
    // The closures below keep this pointer. It stays valid after release(), which hands over the
    // same object without moving it.
    tkapp_Instance* raw = instance.get();
    TKD::UiContext& ctx = *raw->ctx;
    ctx.setHostSender([raw](const std::string& method) {
        const Channel::Codec::Message m = Channel::Codec::encodeCall({method, Channel::Value()});
        raw->host.send(raw->host.host, "tallik", m.data(), static_cast<int32_t>(m.size()), nullptr, nullptr);
    });
    ctx.setHostSetting(TKD::UiContext::settingsOf(raw->host));
    // A texture's latest frame is lent from the host's buffer, released when the image goes.
    Tallik::Conf::ConfTextures::of(ctx).setSource([raw](int64_t id) {
        tkapp_Pixels pixels{};
        // A null image stands for no frame, when the host has no copyTexture or the call fails.
        if (!raw->host.copyTexture || !raw->host.copyTexture(raw->host.host, id, &pixels)) return QImage();
        return Tallik::Conf::ConfTextures::lentFrame(pixels.data, pixels.width, pixels.height, pixels.stride,
                                                     [raw, id] {
                                                         if (raw->host.releaseTexture)
                                                             raw->host.releaseTexture(raw->host.host, id);
                                                     });
    });
    // guard does not let an exception out, so this flag, set as the last step, tells whether the
    // whole start ran.
    bool started = false;
    ctx.guard("UI start", [&] {
        ctx.start();
        TallikRest::wireRest(ctx);
        ctx.log.info(QString("UI instance of window %1 started").arg(ctx.windowId()));
        started = true;
    });
    if (!started) return nullptr;
    QStringList args;
    for (int32_t i = 0; i < argc; ++i) args << QString::fromUtf8(argv[i] ? argv[i] : "");
    auto* host = static_cast<QWidget*>(parent);
    // Assigned inside the guard: if run throws, root stays null and the empty root below takes its
    // place.
    ctx.guard("UI root", [&] { raw->root = Tallik::App::Main::run(ctx, args, host); });
    // A window whose start failed shows an empty root.
    if (!raw->root) {
        raw->root = new QWidget(host);
        raw->root->setObjectName("tkdRoot");
    }
    raw->root->resize(host->size());
    raw->root->show();
    // From here the host owns the instance; on the earlier returns the unique_ptr has freed it.
    return instance.release();
}

__attribute__((visibility("default"))) void tkapp_onMethod(tkapp_Instance* instance, const char* channel,
                                                           const uint8_t* data, int32_t size, tkapp_ReplyFn replyFn,
                                                           void* replyContext)
{
    Channel::Codec::Message answer;
    // A zero or negative size becomes an empty span instead of wrapping to a huge length.
    std::optional<Channel::MethodCall> call =
        Channel::Codec::decodeCall(std::span<const uint8_t>(data, size > 0 ? static_cast<size_t>(size) : 0));
    // For another channel, a null instance or a call that does not decode, the answer stays empty,
    // but reply still runs.
    if (instance && call && channel && std::string(channel) == "tallik") {
        TKD::UiContext& ctx = *instance->ctx;
        ctx.guard("Method call", [&] {
            ctx.enter();
            ctx.channel.onMethod(call->method, call->args);
        });
        // Made outside the guard, so the caller gets this reply even when the handler threw; it
        // carries no result of the call.
        answer = Channel::Codec::encodeReply(Channel::Reply::success());
    }
    reply(replyFn, replyContext, answer);
}

__attribute__((visibility("default"))) void tkapp_onTextureFrame(tkapp_Instance* instance, int64_t id)
{
    if (!instance) return;
    TKD::UiContext& ctx = *instance->ctx;
    ctx.guard("Texture frame", [&] {
        ctx.enter();
        Tallik::Conf::ConfTextures::of(ctx).tellFrame(id);
    });
}

__attribute__((visibility("default"))) void tkapp_destroy(tkapp_Instance* instance)
{
    if (!instance) return;
    TKD::UiContext& ctx = *instance->ctx;
    // The native window must not call into closures that die with the context.
    ctx.guard("UI end", [&] {
        ctx.enter();
        if (ctx.channel.window()) ctx.main.wnd_resetLink(static_cast<uint32_t>(ctx.windowId()));
    });
    // The root goes before the instance, because its widgets were built on the context that the
    // instance owns. The QPointer would not delete it.
    delete instance->root;
    delete instance;
}

} // extern "C"
