#pragma once
// NIC::ImageBridge: what the UI holds for one picture on one window: the URL's record, a lock on its
// bytes while the UI reads them, and the data callback, called through the window's UI queue when
// the bytes arrive, or with an empty record when the load failed. Exports and notifications on the UI thread; the waiting list is the engine
// thread's (each entry holds a reference).
#include "NIC/ImageData.h"
#include "TKD/RefOps.h"
#include "TKE/UIQueue.h"
#include "tkd_api.h"

namespace NIC {

class ImageBridge : public RefObj {
public:
    using Ptr = RefObj::Ptr<ImageBridge>;
    struct Callbacks {
        tkd_nic_DataFn onData;
    };

    ImageBridge(const std::string& url, TKE::UIQueue::Ptr queue, ImageData::Ptr image);
    ~ImageBridge() override;

    // UI thread.
    tkd_nic_Data data();
    void unlockData();
    // Ends the caller's use: detaches, unlinks and drops the caller's reference.
    void destroy();
    void setLink(const tkd_nic_Link* link) noexcept { m_link.assign(link); }
    void setRefId(int32_t id) noexcept { m_link.setRefId(id); }
    // The URL's last load ended without bytes (the data callback was called with none).
    bool failed() const noexcept { return m_image->failed(); }
    int32_t refId() const noexcept { return m_link.refId(); }

    // Engine thread: posts the notification into the bridge's UI queue.
    void notify();

    const ImageData::Ptr& image() const noexcept { return m_image; }
    // Link in the record's waiting list.
    ImageBridge* next = nullptr;

private:
    void postDetach();
    void deliver();

    TKE::UIQueue::Ptr m_queue;
    ImageData::Ptr m_image;
    bool m_locked = false;
    bool m_attached = false;
    TKD::Link<Callbacks> m_link;
};

} // namespace NIC
