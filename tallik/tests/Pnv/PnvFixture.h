/*
 * Stands in for the native sign-in core, so that a test decides when and how each request ends. A
 * create stub hands out a fresh address as the handle, and setLink stores the callbacks under it.
 * The test then finds the handle with last() and fires complete() or fail(), whose callbacks may
 * read results through the getter stubs. Those getters serve the fixture's members as they are at
 * that moment, so results must be set before the request is answered. After an answer, turn() runs
 * the updates that were posted.
 */
#pragma once
// The window context of the UI fixture whose native sign-in requests behave as the core's do:
// each create hands out a handle, the link is kept, and tests answer a request by firing its
// callbacks, as the window queue would. The application clock is the manual scheduler's.
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TKDFake/Core.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QTest>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace PnvSupport {

class PnvFixture : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        m_root = new QWidget;
        m_root->resize(800, 700);
        onWhite(*m_root);
        Tallik::Widgets::OverlayRoot::set(ctx(), m_root);
        m_root->show();
        TKD_FAKE_ON(tkd_appTime, [this]() -> uint64_t { return clock().now(); });
        TKD_FAKE_ON(tkd_apiURL, [this] { return view("https://api.test/v4/"); });
        // The generic parameter list lets one stub serve four create calls, whatever arguments
        // they take.
        auto make = [this](auto...) -> void* { return newHandle(); };
        TKD_FAKE_ON(tkd_rest_gac_create, make);
        TKD_FAKE_ON(tkd_rest_rvc_create, make);
        TKD_FAKE_ON(tkd_rest_vcr_create, make);
        TKD_FAKE_ON(tkd_rest_cn_create, make);
        TKD_FAKE_ON(tkd_rest_setLink, [this](void* h, const tkd_rest_Link* link) {
            // The link is copied, so the caller's struct need not outlive the call. The id is kept
            // beside it because setRefId may change it later, and the callbacks must be given the
            // newer one.
            m_twins[h].link = *link;
            m_twins[h].refId = static_cast<int32_t>(link->refId);
        });
        TKD_FAKE_ON(tkd_rest_setRefId, [this](void* h, int32_t id) { m_twins[h].refId = id; });
        TKD_FAKE_ON(tkd_rest_getRefId, [this](void* h) { return m_twins[h].refId; });
        // Erasing the entry is what ends a request for the fixture: last() and live() pass over
        // the handle from then on.
        TKD_FAKE_ON(tkd_rest_destroy, [this](void* h) { m_twins.erase(h); });
        TKD_FAKE_ON(tkd_rest_gac_info, [this](void*) { return m_channels; });
        TKD_FAKE_ON(tkd_rest_rvc_phoneNumberError, [this](void*) { return m_phoneNumberError; });
        TKD_FAKE_ON(tkd_rest_rvc_challengeCode, [this](void*) { return view(m_challengeCode); });
        TKD_FAKE_ON(tkd_rest_rvc_challengeSession, [this](void*) { return view(m_challengeSession); });
        TKD_FAKE_ON(tkd_rest_rvc_code, [this](void*) { return view(m_qaCode); });
    }

    void TearDown() override
    {
        // The root and the views under it go while the base fixture is still set up. Deletions put
        // off with deleteLater() are flushed at the end, so that none reaches into the next test.
        delete m_root;
        UiFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* root() const { return m_root; }
    // The warning dialogs under the root (the class has no meta object of its own).
    std::vector<Tallik::Widgets::TallikWarningDialog*> dialogs() const
    {
        const auto found = Tallik::Widgets::childrenOf<Tallik::Widgets::TallikWarningDialog>(m_root);
        return {found.begin(), found.end()};
    }
    // The warning dialogs on screen, each as "title | text | button".
    std::vector<std::string> warnings()
    {
        // A warning may come from a posted update, so what is due runs before the dialogs are
        // collected.
        turn();
        std::vector<std::string> out;
        for (auto* d : dialogs()) {
            if (!d->isVisibleTo(m_root)) continue;
            std::string line;
            for (const char* name : {"warningTitle", "warningMessage"})
                if (auto* l = dynamic_cast<Tallik::Widgets::LinesLabel*>(d->findChild<QWidget*>(name))) {
                    // Whole lines, whatever the width the dialog gave them.
                    const bool fades = l->fades();
                    // shownLines() depends on the label's fade mode, so it is switched on for the
                    // reading and put back afterwards, which leaves the dialog as it was for a
                    // later grab.
                    l->setFade(true);
                    line += (line.empty() ? "" : " | ") + l->shownLines().join("\n").toStdString();
                    l->setFade(fades);
                }
            for (auto* l : d->actionButton()->findChildren<QLabel*>())
                if (!l->text().isEmpty()) line += " | " + l->text().toStdString();
            out.push_back(line);
        }
        return out;
    }
    // Presses the action button of the newest warning.
    void pressWarning()
    {
        const auto shown = dialogs();
        ASSERT_FALSE(shown.empty());
        QWidget* b = shown.back()->actionButton();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        turn();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static TKDFake::Core& fake() { return TKDFake::Core::instance(); }
    size_t count(const std::string& name) const { return fake().count(name); }
    std::vector<std::string> argsOf(const std::string& name) const
    {
        // The result is empty when the call was never made, so .at(1) on it throws instead of
        // reading past the end.
        const TKDFake::Call* c = fake().last(name);
        return c ? c->args : std::vector<std::string>{};
    }
    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }

    // The newest live request made by create.
    void* last(const std::string& create) const
    {
        // m_order and m_handles share their index, and the scan runs forward so that the last
        // match wins. After creating gac, rvc and gac, with the third destroyed,
        // last("tkd_rest_gac_create") gives the first handle.
        void* found = nullptr;
        for (size_t i = 0; i < m_order.size(); ++i)
            if (m_order[i] == create && m_twins.count(const_cast<int*>(&m_handles[i])))
                found = const_cast<int*>(&m_handles[i]);
        return found;
    }
    bool live(void* h) const { return h && m_twins.count(h); }

    // at() throws for a handle that was destroyed, so a test cannot answer a request that is gone.
    void complete(void* h) { m_twins.at(h).link.onCompleted(m_twins.at(h).refId); }
    void fail(void* h, int32_t type, int32_t code)
    {
        m_twins.at(h).link.onFailed(m_twins.at(h).refId, type, code, view("desc"), view("mess"));
    }
    // Answers the newest channel query with these channels for iso.
    void answerChannels(const std::string& iso, int32_t c0, int32_t c1 = 0, int32_t captcha0 = 0)
    {
        // The channels are set before complete(), because the code answering the callback reads
        // them through tkd_rest_gac_info. They are reset first, so fields left out here do not
        // keep an earlier answer's values.
        m_channels = {};
        m_channels.channel0 = c0;
        m_channels.channel1 = c1;
        m_channels.captchaChannel0 = captcha0;
        auto* h = last("tkd_rest_gac_create");
        ASSERT_TRUE(h) << iso;
        // The query must have been made for the expected country. String arguments are recorded
        // with their quotes, so "US" is compared as "\"US\"".
        ASSERT_EQ(argsOf("tkd_rest_gac_start").at(1), quoted(iso));
        complete(h);
    }
    // Runs what is due now (the posted updates).
    void turn() { clock().advance(0); }

    tkd_EString view(const std::string& text)
    {
        // The returned view only points at the text. A deque does not move its elements when it
        // grows at the end, so earlier views stay valid for as long as the fixture lives.
        m_texts.push_back(text);
        return {m_texts.back().data(), static_cast<int32_t>(m_texts.back().size()), 0};
    }

    int32_t m_phoneNumberError = 0;
    std::string m_challengeCode;
    std::string m_challengeSession;
    std::string m_qaCode;

private:
    struct Twin {
        tkd_rest_Link link{};
        int32_t refId = -1;
    };
    void* newHandle()
    {
        // The element's address is the handle and its value is never used. Elements are not
        // removed, so no address is handed out twice and a destroyed handle cannot be mistaken for
        // a newer one.
        m_handles.push_back(0);
        // The create name is taken from the newest recorded call, which relies on the fake
        // recording a call before it runs the stub.
        const TKDFake::Call* c = fake().calls().empty() ? nullptr : &fake().calls().back();
        m_order.push_back(c ? c->name : std::string());
        return &m_handles.back();
    }

    std::deque<int> m_handles;
    std::vector<std::string> m_order;
    std::deque<std::string> m_texts;
    std::map<void*, Twin> m_twins;
    QWidget* m_root = nullptr;
    tkd_rest_AuthChannelsInfo m_channels{};
};

} // namespace PnvSupport
