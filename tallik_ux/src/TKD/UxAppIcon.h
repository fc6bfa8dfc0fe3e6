#pragma once
// TKD::UxAppIcon: the shell icon of one file for the UI: the engine thread asks the capture's icon of the
// application (SharedItemsListWin::getFileIconPng), else the file-icon source, for PNG bytes and the
// window's UI queue delivers them (size 0 for none) to the link's callback.
// The posted work and delivery hold references; after destroy() the delivery calls nothing.
#include "RefObj.h"
#include "TKD/RefOps.h"
#include "TKE/UIQueue.h"
#include "tkd_api.h"

#include <cstdint>
#include <string>

namespace ASIO {
class EventLoop;
}

namespace TKD {

class UxAppIcon : public RefObj {
public:
    using Ptr = RefObj::Ptr<UxAppIcon>;
    struct Callbacks {
        tkd_ai_IconFn onIcon;
    };

    // Takes the path's text (the caller's native string comes back empty) and posts the icon work to
    // loop (null: the engine thread's).
    UxAppIcon(tkd_string* path, TKE::UIQueue::Ptr queue, const tkd_ai_Link* link, ASIO::EventLoop* loop = nullptr);
    ~UxAppIcon() override;

    // UI thread.
    void freeImageBuffer() noexcept;
    void destroy();
    void setRefId(int32_t id) noexcept { m_link.setRefId(id); }
    int32_t refId() const noexcept { return m_link.refId(); }
    const std::string& path() const noexcept { return m_path; }

private:
    void work();
    // The installed source's icon of the file's type.
    void takeFromSource();
    void deliver();

    TKE::UIQueue::Ptr m_queue;
    Link<Callbacks> m_link;
    std::string m_path;
    uint8_t* m_png = nullptr;
    int32_t m_size = 0;
};

} // namespace TKD
