#pragma once
// TKD::TkdGC: keeps native contacts and messages alive while their UI models live. Each
// registration holds one native reference and a weak reference to the model; every 5 s a pass
// gives back the references of models that are gone. Thread: its UI thread only.
#include "tkd_api.h"

#include <QString>

#include <memory>
#include <vector>

namespace TKD {

class UiContext;

class TkdGC {
public:
    static constexpr int kPeriodMs = 5000;

    explicit TkdGC(UiContext& ctx) : m_ctx(ctx) {}
    TkdGC(const TkdGC&) = delete;
    TkdGC& operator=(const TkdGC&) = delete;

    // Starts the periodic pass (once).
    void init();

    // M offers handle(): the native object, null without one.
    template <class M>
    void addContact(const std::shared_ptr<M>& contact, bool addRef = true)
    {
        addContactHandle(contact ? static_cast<tkd_zaz_cnt*>(contact->handle()) : nullptr, contact, addRef);
    }
    template <class M>
    void addMessage(const std::shared_ptr<M>& message)
    {
        addMessageHandle(message ? static_cast<tkd_zaz_msg*>(message->handle()) : nullptr, message);
    }

    void addContactHandle(tkd_zaz_cnt* handle, std::weak_ptr<const void> model, bool addRef);
    void addMessageHandle(tkd_zaz_msg* handle, std::weak_ptr<const void> model);

    // One collection pass.
    void doGC();

    size_t contactCount() const { return m_contacts.size(); }
    size_t messageCount() const { return m_messages.size(); }
    std::vector<tkd_zaz_cnt*> contactHandles() const;
    bool running() const { return m_timer != 0; }

private:
    // A registration: the native object it holds a reference of and the model it waits for.
    template <class H>
    struct Watcher {
        H* handle;
        std::weak_ptr<const void> model;
    };
    using ContactWatcher = Watcher<tkd_zaz_cnt>;
    using MessageWatcher = Watcher<tkd_zaz_msg>;

    template <class H, class Release>
    void sweep(std::vector<Watcher<H>>& list, Release release);

    UiContext& m_ctx;
    std::vector<ContactWatcher> m_contacts;
    std::vector<MessageWatcher> m_messages;
    uint64_t m_timer = 0; // the scheduler's id, 0 before init
    int m_reportCountdown = 0;
};

} // namespace TKD
