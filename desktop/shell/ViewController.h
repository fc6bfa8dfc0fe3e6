#pragma once
// ViewController: one instance of the UI module inside a host window, and the messenger between
// the window's native side and that instance. The instance makes one child widget of the parent;
// after that widget's first paint the controller calls the first-frame callback once. Messages in
// both directions and their replies are delivered as queued events of the GUI thread, so neither
// side runs inside the other's call; deliveries pending when the controller goes are dropped.
// Thread: the GUI thread.
#include "AppModule.h"
#include "Channel/Messenger.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TextureRegistrar;

class ViewController : public QObject, public Channel::Messenger {
public:
    ViewController(std::shared_ptr<AppModule> module, QWidget* parent, uint32_t windowId,
                   const std::vector<std::string>& args);
    ~ViewController() override;

    // True when the module made its instance and its one child widget.
    bool isValid() const { return m_instance && m_view; }
    QWidget* view() const { return m_view; }
    uint32_t windowId() const { return m_table.windowId; }

    // Called once, after the view's first paint; the view is rendered once off screen when it is
    // not shown, so hidden windows get their first frame too.
    void requestFirstFrame(std::function<void()> onReady);
    // Tells the instance that texture id has a new frame.
    void notifyTextureFrame(int64_t id);
    // The instance's textures by id.
    const std::shared_ptr<TextureRegistrar>& textures() const { return m_textures; }

    void post(const std::string& channel, Message message, ReplySink reply) override;
    void setReceiver(const std::string& channel, Receiver receiver) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void hostSend(void* host, const char* channel, const uint8_t* data, int32_t size, tkapp_ReplyFn reply,
                         void* replyContext);
    static void moduleReplied(void* context, const uint8_t* data, int32_t size);
    static int32_t hostCopyTexture(void* host, int64_t id, tkapp_Pixels* pixels);
    static void hostReleaseTexture(void* host, int64_t id);
    static int32_t hostSetting(void* host, const char* name, char* buffer, int32_t capacity);
    void queue(std::function<void()> task);
    void firstPaintSeen();

    std::shared_ptr<AppModule> m_module;
    std::shared_ptr<TextureRegistrar> m_textures;
    tkapp_HostTable m_table{};
    tkapp_Instance* m_instance = nullptr;
    QPointer<QWidget> m_view;
    std::map<std::string, Receiver> m_receivers;
    std::function<void()> m_onReady;
    bool m_painted = false;
};
