/*
 * Answers the service calls of the sign-in code from this object's own members. A create call
 * returns a new handle recorded by kind and in order, setLink copies the callbacks into its
 * record, and complete() or fail() calls them later, so the test decides when and how a request
 * ends. The identity setters and getters share one map that tests can preset and read. SetUp
 * registers the fakes before the root is built, and TearDown deletes the root while they still
 * answer.
 */
#pragma once
// The sign-in screens' fixture: the kit's window context with an 800 x 700 root carrying the
// overlay, native web requests whose twins keep their links (tests complete or fail them), an
// image cache that serves the bytes a test sets per address, and the API base address.
#include "UiSupport/UiFixture.h"
#include "TKDFake/MeetingsFake.h"
#include "TKDFake/NicFake.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace Login {

// Ends in a slash, so a request path is appended without one of its own.
inline constexpr const char* kApi = "https://api.test/";

class LoginFixture : public UiSupport::UiFixture {
protected:
    // The record of one request handle: the callbacks to call, the id passed back to them (-1
    // until one is set) and the kind by which tests find it.
    struct Twin {
        tkd_rest_Link link{};
        int32_t refId = -1;
        std::string kind;
    };

    void SetUp() override
    {
        UiFixture::SetUp();
        scriptRest();
        m_nic = std::make_unique<TKDFake::Nic::ImageCache>(images);
        keepIdentity();
        TKD_FAKE_ON(tkd_apiURL, [this] { return view(kApi); });
        m_root = new QWidget;
        m_root->setObjectName("root");
        m_root->resize(800, 700);
        onWhite(*m_root);
        Tallik::Widgets::OverlayRoot::set(ctx(), m_root);
        m_root->show();
    }
    void TearDown() override
    {
        // The root goes before the base is torn down, because the destructors of its widgets may
        // still call the fakes and the context.
        delete m_root;
        UiFixture::TearDown();
        // Objects given to deleteLater() wait for an event loop, which a test does not run by
        // itself, so their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* root() { return m_root; }
    // Runs what waits for the next turn of the loop.
    void turn() { clock().advance(0); }
    void clickOn(QWidget* w, QPoint at = {-1, -1})
    {
        // A negative x stands for "no point given" and means the centre of the widget.
        QTest::mouseClick(w, Qt::LeftButton, {}, at.x() < 0 ? w->rect().center() : at);
    }

    // The shown lines of a dialog text ("warningTitle", "warningMessage"), "<none>" without one.
    QString shownText(const char* name)
    {
        // A dialog may be waiting for the next turn, so one is run before looking. The first
        // visible label of that name wins.
        turn();
        for (auto* l : Tallik::Widgets::childrenOf<Tallik::Widgets::LinesLabel>(m_root, name))
            if (l->isVisibleTo(m_root)) return l->shownLines().join('\n');
        return "<none>";
    }
    tkd_EString view(const std::string& text)
    {
        // The returned view points into the stored string. A deque does not move its elements when
        // it grows, so earlier views stay valid for the whole test; a vector could move short
        // strings and break them.
        m_texts.push_back(text);
        return {m_texts.back().data(), static_cast<int32_t>(m_texts.back().size()), 0};
    }
    tkd_rest_LoginInfo login(uint64_t id, const char* ws, const char* access, const char* refresh)
    {
        return {id, view(ws), view(access), view(refresh), view("Bearer"), 3600, 0};
    }

    // The live twins of a kind ("cqr", "pqr", "signup", ...), oldest first.
    std::vector<void*> twins(const std::string& kind) const
    {
        // Walks m_order because the map is sorted by address, which says nothing about age.
        std::vector<void*> out;
        for (void* h : m_order)
            if (m_twins.at(h).kind == kind && !destroyed(h)) out.push_back(h);
        return out;
    }
    void* lastTwin(const std::string& kind) const
    {
        // Destroyed handles are left out, so a test that wants to check a destruction must take
        // the handle beforehand.
        auto all = twins(kind);
        return all.empty() ? nullptr : all.back();
    }
    bool destroyed(void* h) const { return m_destroyed.count(h) != 0; }
    size_t created(const std::string& kind) const
    {
        // Counts destroyed requests too, unlike twins(), so a request that was replaced still
        // shows.
        size_t n = 0;
        for (void* h : m_order) n += m_twins.at(h).kind == kind;
        return n;
    }
    // Runs the callback before returning. The handle must be known, since at() throws otherwise,
    // and its link must be set, since the callbacks are null until then.
    void complete(void* h) { m_twins.at(h).link.onCompleted(m_twins.at(h).refId); }
    void fail(void* h, int32_t type, int32_t code)
    {
        m_twins.at(h).link.onFailed(m_twins.at(h).refId, type, code, view("desc"), view("message"));
    }

    // PNG bytes of a w x h picture.
    static std::string png(int w, int h, QColor colour = Qt::black)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Draws a checkerboard of 8 x 8 blocks: the row at y = 0 starts at x = 0, the row at y = 8
        // at x = 8, and steps of 16 leave the gaps white. k walks the 64 pixels of a block, and
        // std::min keeps blocks that cross the edge inside: with w = 20 the block at x = 16 stops
        // at 19.
        for (int y = 0; y < h; y += 8)
            for (int x = (y / 8) % 2 * 8; x < w; x += 16)
                for (int k = 0; k < 64; ++k)
                    image.setPixelColor(std::min(w - 1, x + k % 8), std::min(h - 1, y + k / 8), colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    }
    // The bytes the image cache serves for an address.
    std::map<std::string, std::string> images;
    TKDFake::Nic::ImageCache& nic() { return *m_nic; }
    // The identity section: the setters store here, the getters answer from here.
    std::map<std::string, std::string> stored;
    // Flush calls so far. The setters do not raise it, so storing and flushing can be checked
    // apart.
    int flushes = 0;

private:
    void* newHandle(const std::string& kind)
    {
        // Only the address serves as the handle. The deque keeps it fixed and nothing is removed,
        // so a destroyed handle never returns as a new request.
        m_handles.push_back(0);
        void* h = &m_handles.back();
        m_twins[h].kind = kind;
        m_order.push_back(h);
        return h;
    }
    void scriptRest()
    {
        TKD_FAKE_ON(tkd_rest_gac_create, [this](void*) { return newHandle("gac"); });
        TKD_FAKE_ON(tkd_rest_rvc_create, [this](void*) { return newHandle("rvc"); });
        TKD_FAKE_ON(tkd_rest_vcr_create, [this](void*) { return newHandle("vcr"); });
        TKD_FAKE_ON(tkd_rest_signup_create, [this](void*) { return newHandle("signup"); });
        TKD_FAKE_ON(tkd_rest_cqr_create, [this](void*) { return newHandle("cqr"); });
        TKD_FAKE_ON(tkd_rest_pqr_create, [this](void*) { return newHandle("pqr"); });
        TKD_FAKE_ON(tkd_rest_setLink, [this](void* h, const tkd_rest_Link* link) {
            // Copied, so the caller's struct need not outlive the call. The id in it holds until
            // setRefId replaces it.
            m_twins[h].link = *link;
            m_twins[h].refId = static_cast<int32_t>(link->refId);
        });
        TKD_FAKE_ON(tkd_rest_setRefId, [this](void* h, int32_t id) { m_twins[h].refId = id; });
        TKD_FAKE_ON(tkd_rest_getRefId, [this](void* h) { return m_twins[h].refId; });
        // Only marks the handle; its record stays for created() and for later lookups.
        TKD_FAKE_ON(tkd_rest_destroy, [this](void* h) { m_destroyed.insert({h, 1}); });
    }
    template <class Get, class Set>
    void keepText(const char* getter, const char* setter, std::string key)
    {
        auto& core = TKDFake::Core::instance();
        // The key is captured by value because the lambda outlives this call. view() copies the
        // text, so a later store does not change one already handed out. A key that was never set
        // answers with an empty text.
        core.on<Get>(getter, [this, key](void*) { return view(stored[key]); });
        core.on<Set>(setter, [this, key](void*, void* str) {
            const std::string* t = TKDFake::Core::instance().text(str);
            stored[key] = t ? *t : std::string();
        });
    }
    void keepIdentity()
    {
// Builds the getter's and setter's names from one word, once as symbols for their types and once
// as strings for registration, so the two cannot drift apart.
#define LOGIN_KEEP(name, key)                                                                                          \
    keepText<decltype(&::tkd_cfg_identity_get##name), decltype(&::tkd_cfg_identity_set##name)>(                        \
        "tkd_cfg_identity_get" #name, "tkd_cfg_identity_set" #name, key)
        LOGIN_KEEP(SubscriptionId, "subscriptionId");
        LOGIN_KEEP(WSToken, "wsToken");
        LOGIN_KEEP(AccessToken, "accessToken");
        LOGIN_KEEP(RefreshToken, "refreshToken");
        LOGIN_KEEP(TokenType, "tokenType");
#undef LOGIN_KEEP
        // A number, so it does not fit keepText; it is kept as decimal text beside the others.
        TKD_FAKE_ON(tkd_cfg_identity_setExpiresAt,
                    [this](void*, uint64_t v) { stored["expiresAt"] = std::to_string(v); });
        TKD_FAKE_ON(tkd_cfg_identity_flush, [this](void*) { ++flushes; });
    }
    QWidget* m_root = nullptr;
    std::deque<std::string> m_texts;
    std::deque<int> m_handles;
    std::vector<void*> m_order;
    std::map<void*, Twin> m_twins;
    std::map<void*, int> m_destroyed;
    std::unique_ptr<TKDFake::Nic::ImageCache> m_nic;
};

} // namespace Login
