/*
 * Gives avatar tests a live context whose native calls are answered from a plain map of users.
 * SetUp builds the context; startClient then scripts the fake core, sets up the chat state and
 * moves it to the wanted connection state. The scripted functions look into the map at every call,
 * so a test may fill or change it before or after starting the client. Helpers paint or grab
 * pictures as plain ARGB and save them.
 */
#pragma once
// A window context over the fake native core with a widget application, and a chat client on
// demand: a main persona whose users list answers scripted users (flags, name, status, picture).
// Grabs go to <build>/grabs/avatars/.
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKDFake/Core.h"
#include "TestSupport/TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// The answer for one user. Aggregate initialisation goes by field order: flags, name, avatar,
// status.
struct FakeUser {
    uint32_t flags = TKD::Zaz::ZazUser::kPresenceKnown;
    std::string name;
    std::string avatar;
    int32_t status = 1;
};

class AvatarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made once per process and kept for the later tests. argc and argv are static because
        // QApplication keeps referring to them for its whole life.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "avatars_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        TKDFake::Core::instance().reset();
        auto scheduler = std::make_unique<TKD::ManualScheduler>();
        // Taken before the move, which leaves the local pointer empty. The context owns the
        // scheduler from then on, so clock() is for use while the context lives.
        m_scheduler = scheduler.get();
        m_ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(), std::move(scheduler));
        m_ctx->start();
    }
    void TearDown() override
    {
        // The context goes first, while the fake core still has the answers it was scripted with.
        m_ctx.reset();
        TKDFake::Core::instance().reset();
    }
    TKD::UiContext& ctx() { return *m_ctx; }
    TKDFake::Core& fake() { return TKDFake::Core::instance(); }
    TKD::ManualScheduler& clock() { return *m_scheduler; }

    // The chat client with a main persona, in the given connection state.
    void startClient(int32_t state = TKD::Zaz::ZazClient::kStateReady)
    {
        // The scripted functions capture this fixture and hand out addresses of its members, so
        // they must not be called once it is gone.
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &m_persona; });
        TKD_FAKE_ON(tkd_zaz_per_usersList, [this](void*) -> void* { return &m_usersList; });
        // Searches with find, so asking for an unknown id gives null and does not add a user to
        // the map.
        TKD_FAKE_ON(tkd_zaz_ul_findUser, [this](void*, uint64_t id) -> void* {
            auto it = users.find(id);
            return it == users.end() ? nullptr : &it->second;
        });
        TKD_FAKE_ON(tkd_zaz_ul_needUser, [this](void*, uint64_t id) -> void* {
            auto it = users.find(id);
            return it == users.end() ? nullptr : &it->second;
        });
        TKD_FAKE_ON(tkd_zaz_user_info, [this](void* u) {
            tkd_zaz_UserInfo i{};
            if (const FakeUser* f = byHandle(u)) {
                i.flags = f->flags;
                // Points into the strings of the map entry without copying them, so the entry must
                // not change while the answer is being read. An unknown handle gets the zeroed
                // struct.
                i.name = tkd_EString{f->name.c_str(), int32_t(f->name.size()), 0};
                i.avatar = tkd_EString{f->avatar.c_str(), int32_t(f->avatar.size()), 0};
            }
            return i;
        });
        TKD_FAKE_ON(tkd_zaz_user_onlineStatus, [this](void* u) {
            const FakeUser* f = byHandle(u);
            return f ? f->status : 0;
        });
        // Comes after the scripting, so the answers are in place when the client starts to ask.
        TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&m_client});
        setState(state);
    }
    void setState(int32_t state) { TKD::Zaz::ZazClient::__onStateChanged(ctx(), 0, state); }
    // Compares addresses without reading through the pointer, so null or a foreign handle simply
    // finds nothing.
    FakeUser* byHandle(void* u)
    {
        for (auto& [id, f] : users)
            if (&f == u) return &f;
        return nullptr;
    }
    std::shared_ptr<TKD::Zaz::ZazUser> userOf(uint64_t id)
    {
        // Adds a default user when the id is new: presence known, no name or picture, status 1.
        auto u = std::make_shared<TKD::Zaz::ZazUser>(ctx(), TKDFake::Handle{&users[id]}, id);
        u->load();
        return u;
    }
    // The widget's picture at its own ratio (the offscreen screen's, 1).
    static QImage shot(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    // A picture painted by a painter form at a pixel ratio, on transparent.
    template <class Fn>
    static QImage painted(QSize logical, double dpr, Fn fn)
    {
        // Sizes are logical: 56 x 56 at ratio 2 makes 112 x 112 pixels, and the function still
        // paints in units of 56.
        QImage image(logical * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            fn(p);
        }
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    static std::string save(const QImage& image, const QString& name)
    {
        const QString dir = QString(TK_BINARY_DIR) + "/grabs/avatars";
        QDir().mkpath(dir);
        const QString path = dir + "/" + name + ".png";
        image.save(path);
        return path.toStdString();
    }
    static bool near(QRgb a, QRgb b, int tolerance = 24)
    {
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
               std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }

    // The address of an entry serves as its native handle. A std::map keeps entries in place when
    // others are added, but erasing one leaves its handle dangling.
    std::map<uint64_t, FakeUser> users;

private:
    std::unique_ptr<TKD::UiContext> m_ctx;
    TKD::ManualScheduler* m_scheduler = nullptr;
    // This and the next two serve through their addresses, as distinct non-null handles; their
    // values are not used.
    int m_client = 0;
    int m_persona = 0;
    int m_usersList = 0;
};
