/*
 * Connects one module instance with its host window through two sets of C functions: the module
 * calls the static host functions, which get the controller back from the host pointer, and the
 * controller calls the module through entry(). post carries messages to the module and hostSend
 * brings the module's to the receivers. Messages, replies and frame announcements pass through
 * queue(), while texture copies, releases and settings are answered directly in the caller's
 * thread. An event filter on the view notices the first paint.
 */
#include "ViewController.h"

#include "HostSettings.h"
#include "TextureRegistrar.h"

#include "Log/Log.h"

#include <QEvent>
#include <QImage>
#include <QMetaObject>

namespace {

// A reply the module owes: it names the controller, which may be gone by the time it comes.
struct PendingReply {
    QPointer<ViewController> owner;
    Channel::Messenger::ReplySink sink;
};

} // namespace

ViewController::ViewController(std::shared_ptr<AppModule> module, QWidget* parent, uint32_t windowId,
                               const std::vector<std::string>& args)
    : m_module(std::move(module))
{
    // Filled before create, which receives its address. The table is a member, so that address
    // holds for the controller's life.
    m_table.version = TKAPP_HOST_VERSION;
    m_table.host = this;
    m_table.windowId = windowId;
    m_table.send = &ViewController::hostSend;
    m_table.copyTexture = &ViewController::hostCopyTexture;
    m_table.releaseTexture = &ViewController::hostReleaseTexture;
    m_table.setting = &ViewController::hostSetting;
    // The registrar is shared and may outlive the controller, so its callbacks hold a QPointer
    // that turns null instead of this.
    QPointer<ViewController> self(this);
    m_textures = std::make_shared<TextureRegistrar>(
        [self](int64_t id) {
            if (self)
                self->queue([self, id] {
                    if (self) self->notifyTextureFrame(id);
                });
        },
        [self](std::function<void()> task) {
            if (self) self->queue(std::move(task));
        });
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    // The array ends in a null that the count leaves out: two arguments give a count of 2 and
    // three pointers.
    argv.push_back(nullptr);
    // create doesn't return its widget, so the view is found as the first child widget that was
    // not there before.
    const QObjectList before = parent->children();
    m_instance = m_module->entry().create(&m_table, parent, static_cast<int32_t>(args.size()), argv.data());
    if (!m_instance) return;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !before.contains(child)) {
            m_view = widget;
            break;
        }
    }
    if (m_view) m_view->installEventFilter(this);
}

ViewController::~ViewController()
{
    // Removed before destroy, so events sent while the instance is torn down no longer reach
    // eventFilter.
    if (m_view) m_view->removeEventFilter(this);
    if (m_instance) m_module->entry().destroy(m_instance);
    m_instance = nullptr;
}

void ViewController::queue(std::function<void()> task)
{
    // Runs after the current call has returned, even when made on the GUI thread. Qt discards the
    // event if this object is destroyed first.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void ViewController::requestFirstFrame(std::function<void()> onReady)
{
    // Has to be in place before the first paint is handled: firstPaintSeen is queued once and
    // takes what is stored then.
    m_onReady = std::move(onReady);
    if (!m_view) return;
    m_view->update();
    queue([this] {
        // Checked only now, when the window may have been painted or shown since the request; a
        // visible view gets a paint event of its own.
        if (m_painted || !m_view || m_view->isVisible()) return;
        // Not on screen: draw one frame into an image.
        QImage frame(m_view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        // render() sends the view a paint event, so the off-screen frame goes through eventFilter
        // like a real one. The image is at least 1 × 1, because one of size zero can't be painted
        // on.
        m_view->render(&frame);
    });
}

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Paint && !m_painted) {
        // Set at once, not in the queued call, so a second paint before that call doesn't queue
        // another.
        m_painted = true;
        // After the paint has been handled.
        queue([this] { firstPaintSeen(); });
    }
    return QObject::eventFilter(watched, event);
}

void ViewController::firstPaintSeen()
{
    if (auto ready = std::move(m_onReady)) {
        // A moved-from function has no specified content, so it is emptied explicitly before the
        // callback runs.
        m_onReady = nullptr;
        ready();
    }
}

void ViewController::notifyTextureFrame(int64_t id)
{
    if (m_instance) m_module->entry().onTextureFrame(m_instance, id);
}

void ViewController::post(const std::string& channel, Message message, ReplySink reply)
{
    // The channel is copied and the message moved into the task, which runs after the caller's
    // references have ended.
    queue([this, channel, message = std::move(message), reply = std::move(reply)]() mutable {
        if (!m_instance) return;
        // Made only when a reply is wanted. The module holds it as an opaque context until
        // moduleReplied takes it back; without one it gets null for both function and context.
        auto* pending = reply ? new PendingReply{this, std::move(reply)} : nullptr;
        m_module->entry().onMethod(m_instance, channel.c_str(), message.data(), static_cast<int32_t>(message.size()),
                                   pending ? &ViewController::moduleReplied : nullptr, pending);
    });
}

void ViewController::moduleReplied(void* context, const uint8_t* data, int32_t size)
{
    // Takes ownership back and frees the object on every path, so a context is good for one reply
    // only.
    std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(context));
    if (!pending || !pending->owner) return;
    // With null data or a size of zero or less both ends are equal, which gives an empty message.
    Message answer(data, data + (data && size > 0 ? size : 0));
    ViewController* owner = pending->owner;
    owner->queue([sink = std::move(pending->sink), answer = std::move(answer)]() mutable { sink(std::move(answer)); });
}

void ViewController::setReceiver(const std::string& channel, Receiver receiver)
{
    // An empty receiver removes the channel; a later message on it is answered as unknown.
    if (receiver)
        m_receivers[channel] = std::move(receiver);
    else
        m_receivers.erase(channel);
}

void ViewController::hostSend(void* host, const char* channel, const uint8_t* data, int32_t size, tkapp_ReplyFn reply,
                              void* replyContext)
{
    auto* self = static_cast<ViewController*>(host);
    if (!self || !channel) return;
    // Copied, so the module's buffer need only last for this call.
    Message message(data, data + (data && size > 0 ? size : 0));
    self->queue([self, name = std::string(channel), message = std::move(message), reply, replyContext] {
        auto it = self->m_receivers.find(name);
        // A channel without a receiver gives an empty answer, so a module waiting for its reply
        // still gets one.
        Message answer = it != self->m_receivers.end() ? it->second(message) : Message();
        if (!reply) return;
        // Queued a second time, so the module's reply function doesn't run in the same event as
        // the receiver.
        self->queue([self, reply, replyContext, answer = std::move(answer)] {
            if (self->m_instance) reply(replyContext, answer.data(), static_cast<int32_t>(answer.size()));
        });
    });
}

int32_t ViewController::hostCopyTexture(void* host, int64_t id, tkapp_Pixels* pixels)
{
    auto* self = static_cast<ViewController*>(host);
    if (!self) {
        // Cleared as TextureRegistrar::copy does, so a failed call leaves no old pixel pointer
        // behind.
        if (pixels) *pixels = tkapp_Pixels{};
        return 0;
    }
    return self->m_textures->copy(id, pixels);
}

void ViewController::hostReleaseTexture(void* host, int64_t id)
{
    if (auto* self = static_cast<ViewController*>(host)) self->m_textures->release(id);
}

int32_t ViewController::hostSetting(void*, const char* name, char* buffer, int32_t capacity)
{
    // The settings are shared by the whole process, so the host pointer isn't needed.
    return HostSettings::current().copy(name, buffer, capacity);
}
