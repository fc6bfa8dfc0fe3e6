#pragma once
// Tallik::Conf::ConfTextures: the window's access to the shell's textures: the latest frame of a
// texture id as an image (lent from the shell's buffer, which is released with the image) and the
// shell's word that a texture has a new frame. The module entry sets the source from its host
// table; tests set a fake registrar. Without a source every texture is empty. Pictures are made
// from frames off the GUI thread on the window's own workers (prepare), which end with it, and
// handed back to the GUI thread (toUi). One per window (ctx.single); GUI thread.
#include "TKD/TkdListener.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <utility>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ConfTextures {
public:
    // The latest frame of a texture, or a null image when it has none. It may be lent: a texture
    // lends one frame at a time and gives none while it is out, so hold it only to draw it.
    using Source = std::function<QImage(int64_t textureId)>;

    // A frame of the shell (bytes B, G, R, A per pixel, opaque: the painter's own 32-bit format, so
    // scaling and drawing it take the painter's fast paths) lent without a copy: release runs once
    // the image and its copies are gone, on the thread that drops the last. Null, release run at
    // once, when the rows are shorter than the width.
    static QImage lentFrame(const uint8_t* bgra, int width, int height, int stride, std::function<void()> release);

    explicit ConfTextures(TKD::UiContext&) { m_workers.setMaxThreadCount(2); }
    ~ConfTextures() { waitForWorkers(); }
    static ConfTextures& of(TKD::UiContext& ctx);

    void setSource(Source source) { m_source = std::move(source); }
    // The source, for a worker to read frames with (the shell's copy may be called off its thread).
    const Source& source() const { return m_source; }
    // Runs job on one of the window's workers.
    void prepare(std::function<void()> job) { m_workers.start(std::move(job)); }
    // Queues fn (from any thread) to run on the window's thread. A call still queued when the
    // textures go is dropped with them, while the UI module's code is still loaded: queued to the
    // application, it outlived the module and its destruction crashed the quit.
    template <class Fn>
    void toUi(Fn&& fn)
    {
        QMetaObject::invokeMethod(&m_ui, std::forward<Fn>(fn), Qt::QueuedConnection);
    }
    // Returns once every job has run.
    void waitForWorkers() { m_workers.waitForDone(); }
    // A copy of the latest frame, to keep.
    QImage frame(int64_t textureId) const
    {
        return m_source && textureId != 0 ? m_source(textureId).copy() : QImage();
    }
    // The shell's word: textureId has a new frame; listeners read lastFrameId.
    void tellFrame(int64_t textureId)
    {
        m_last = textureId;
        m_listeners.tell();
    }
    int64_t lastFrameId() const { return m_last; }
    TKD::TkdListenerPtr addListener(std::function<void()> fn) { return m_listeners.create(std::move(fn)); }
    void removeListener(const TKD::TkdListenerPtr& l) { m_listeners.remove(l); }

private:
    QObject m_ui; // first made, last gone: after the workers
    Source m_source;
    int64_t m_last = 0;
    TKD::TkdListeners m_listeners;
    QThreadPool m_workers;
};

} // namespace Tallik::Conf
