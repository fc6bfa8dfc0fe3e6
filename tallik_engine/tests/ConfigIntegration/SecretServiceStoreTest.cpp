/*
 * Runs the secret store against real D-Bus conditions: once on a private bus with its own keyring,
 * once with no bus reachable. The first case saves tokens through a FileAppConfig, checks that the
 * JSON file lacks them, and reads them back through a second config and store. The second expects
 * the store's calls to fail and the token to land in the file. Both depend on process-wide
 * environment variables, which GIO consults when it looks for the session bus, so these must be
 * set before the first bus access.
 */
#include "TKE/SecretServiceStore.h"

#include "AppTestUtil/EngineTestUtil.h"
#include "TKE/Application.h"
#include "TKE/FileAppConfig.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

extern char** environ;

namespace {

// Walks PATH entry by entry and asks for execute permission. An unset PATH is treated as empty and
// gives false, and empty entries are skipped instead of meaning the current folder.
bool onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// A private session bus with an unlocked keyring, both stopped by their process ids.
class PrivateKeyring {
public:
    ~PrivateKeyring() { stop(); }

    // Brings up the bus, connects to it, then starts the keyring and waits for its name. A false
    // return may leave one or both daemons running; stop(), also run by the destructor, cleans up
    // whatever was started.
    bool start(const std::string& home)
    {
        // dbus-daemon writes its address to fd 3 once it listens.
        int addr[2];
        if (::pipe(addr) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The read end is closed before the dup2: were it descriptor 3 itself, closing it
        // afterwards would destroy the copy just made.
        posix_spawn_file_actions_addclose(&fa, addr[0]);
        posix_spawn_file_actions_adddup2(&fa, addr[1], 3);
        const char* busArgs[] = {"dbus-daemon", "--session", "--nofork", "--print-address=3", nullptr};
        int rc = posix_spawnp(&m_busPid, "dbus-daemon", &fa, nullptr, const_cast<char**>(busArgs), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(addr[1]);
        if (rc != 0) {
            ::close(addr[0]);
            // The pid is reset after a failed spawn so that stop() doesn't signal or wait for a
            // process that was never created.
            m_busPid = 0;
            return false;
        }
        // Reading ends at the newline or at end of file. A daemon that exits without printing
        // yields an empty address, because the parent has already closed its own write end.
        std::string address;
        char c;
        while (::read(addr[0], &c, 1) == 1 && c != '\n') address.push_back(c);
        ::close(addr[0]);
        if (address.empty()) return false;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

        GError* error = nullptr;
        // GIO takes the address from the environment, so the variable has to be set before this
        // call.
        m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!m_bus) {
            if (error) g_error_free(error);
            return false;
        }
        // The shared session connection ends the process by default when its bus goes away, and
        // stop() kills that bus while the tests are still running.
        g_dbus_connection_set_exit_on_close(m_bus, FALSE);

        // The keyring reads its unlock password from stdin; HOME and the runtime folder are ours.
        int in[2];
        if (::pipe(in) != 0) return false;
        // This list replaces the whole environment of the keyring. The pointer array below refers
        // into these strings, so they must stay unchanged until the spawn has returned.
        std::vector<std::string> envText = {"HOME=" + home, "XDG_RUNTIME_DIR=" + home,
                                            "XDG_DATA_HOME=" + home + "/share", "DBUS_SESSION_BUS_ADDRESS=" + address,
                                            "PATH=/usr/bin:/bin"};
        std::vector<char*> env;
        for (auto& e : envText) env.push_back(e.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_init(&fa);
        // The child must not keep a copy of the write end, or its stdin would never reach end of
        // file.
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        const char* keyArgs[] = {"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets", nullptr};
        rc = posix_spawnp(&m_keyringPid, "gnome-keyring-daemon", &fa, nullptr, const_cast<char**>(keyArgs), env.data());
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        if (rc != 0) {
            ::close(in[1]);
            m_keyringPid = 0;
            return false;
        }
        // Four bytes fit in the pipe's buffer, so the write doesn't wait for a reader. There is no
        // newline; closing the pipe next marks the end of the password.
        [[maybe_unused]] ssize_t n = ::write(in[1], "test", 4);
        ::close(in[1]);
        return waitForSecrets(10000);
    }

    // Stops the keyring before the bus it talks to and reaps each child. Zeroed pids make a second
    // call harmless, and the test for a positive pid matters because kill with 0 would signal our
    // own process group.
    void stop()
    {
        for (pid_t* pid : {&m_keyringPid, &m_busPid}) {
            if (*pid > 0) {
                ::kill(*pid, SIGTERM);
                ::waitpid(*pid, nullptr, 0);
                *pid = 0;
            }
        }
        if (m_bus) {
            g_object_unref(m_bus);
            m_bus = nullptr;
        }
    }

private:
    // Written by the callbacks through a raw pointer. It needs no lock, since they run only while
    // waitForSecrets iterates its context on the same thread.
    struct Wait {
        bool owned = false;
        bool timedOut = false;
    };

    // Asks the bus itself. An error or no answer within 2000 ms leaves the reply null and counts
    // as not owned.
    bool nameOwned()
    {
        GVariant* reply =
            g_dbus_connection_call_sync(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                        G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        return owned;
    }

    // Waits for the NameOwnerChanged signal of the secret service's name, bounded by limitMs.
    bool waitForSecrets(guint limitMs)
    {
        // Signals are delivered to the context that is the thread default at subscription time, so
        // this one must be pushed before subscribing.
        GMainContext* ctx = g_main_context_new();
        g_main_context_push_thread_default(ctx);
        Wait state;
        guint sub = g_dbus_connection_signal_subscribe(
            m_bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
            "org.freedesktop.secrets", G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
               gpointer data) {
                const gchar* name;
                const gchar* oldOwner;
                const gchar* newOwner;
                // The &s format borrows the strings from params; they are valid only inside this
                // callback.
                g_variant_get(params, "(&s&s&s)", &name, &oldOwner, &newOwner);
                // An empty new owner means the name was given up, which must not end the wait as a
                // success.
                if (newOwner && *newOwner) static_cast<Wait*>(data)->owned = true;
            },
            &state, nullptr);
        GSource* timeout = g_timeout_source_new(limitMs);
        g_source_set_callback(
            timeout,
            [](gpointer data) -> gboolean {
                static_cast<Wait*>(data)->timedOut = true;
                return G_SOURCE_REMOVE;
            },
            &state, nullptr);
        // The timeout has to sit in the same context as the signal: the loop below blocks in each
        // iteration, and this source guarantees a wake-up.
        g_source_attach(timeout, ctx);
        // Asking after subscribing leaves no gap. The assignment can't overwrite a true from the
        // signal, whose callback can't run before the loop iterates.
        state.owned = nameOwned(); // it may have registered before the subscription
        while (!state.owned && !state.timedOut) g_main_context_iteration(ctx, TRUE);
        // Both callbacks point at the local state, so the source and the subscription are removed
        // before it goes out of scope.
        g_source_destroy(timeout);
        g_source_unref(timeout);
        g_dbus_connection_signal_unsubscribe(m_bus, sub);
        g_main_context_pop_thread_default(ctx);
        g_main_context_unref(ctx);
        return state.owned;
    }

    pid_t m_busPid = 0;
    pid_t m_keyringPid = 0;
    GDBusConnection* m_bus = nullptr;
};

TEST(SecretServiceStoreTest, TokensLiveInTheKeyringNotInTheFile)
{
    if (!onPath("dbus-daemon") || !onPath("gnome-keyring-daemon"))
        GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon is not installed";
    TKE::Application::resetRunningForTests();
    TestUtil::TempDir home;
    TestUtil::TempDir data;
    // Declared after the folders so that it is destroyed first, stopping the daemons while their
    // home still exists.
    PrivateKeyring keyring;
    ASSERT_TRUE(keyring.start(home.path));

    auto chosen = TKE::TokenStore::choose(std::make_unique<TKE::SecretServiceStore>());
    ASSERT_NE(chosen, nullptr);
    {
        TKE::FileAppConfig config(data.path, std::move(chosen));
        config.load();
        TKE::IdentitySection id;
        config.loadSection(id);
        id.ws_token = "ws-in-keyring";
        id.access_token = "access-in-keyring";
        id.refresh_token = "refresh-in-keyring";
        config.saveSection(id, 0);
        config.save();
        config.waitForSave();
    }
    std::ifstream in(data.file("Tallik.json"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // All three tokens contain this text, so one search covers them.
    EXPECT_EQ(text.find("in-keyring"), std::string::npos) << text;

    // A new config and a new store share nothing in memory with the first pair, so the values must
    // come from what was persisted.
    TKE::FileAppConfig config(data.path, std::make_unique<TKE::SecretServiceStore>());
    config.load();
    TKE::IdentitySection id;
    config.loadSection(id);
    EXPECT_EQ(id.ws_token, "ws-in-keyring");
    EXPECT_EQ(id.access_token, "access-in-keyring");
    EXPECT_EQ(id.refresh_token, "refresh-in-keyring");

    // Signing out empties the tokens: they leave the keyring too.
    TKE::SecretServiceStore store;
    ASSERT_TRUE(store.store(config.path(), TKE::Tokens{}));
    TKE::Tokens left;
    EXPECT_FALSE(store.load(config.path(), left));
}


// An environment variable set for one scope, restored (or unset again) after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    // Empty optional means the variable was unset, which differs from set to an empty string.
    std::optional<std::string> m_old;
};

// With no session bus to reach, the store fails at once: no bus is autolaunched (a dbus-launch on
// the path that would leave a mark), and the tokens then stay in the file.
TEST(SecretServiceStoreTest, WithoutASessionBusNoneIsStarted)
{
    TestUtil::TempDir dir;
    const std::string bin = dir.path + "/bin", mark = dir.path + "/launched";
    ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
    {
        // The inner scope closes the script, flushing it to disk before it could be run.
        std::ofstream launcher(bin + "/dbus-launch");
        launcher << "#!/bin/sh\ntouch '" << mark << "'\nexit 1\n";
    }
    ASSERT_EQ(::chmod((bin + "/dbus-launch").c_str(), 0700), 0);
    const char* path = std::getenv("PATH");
    // The script's folder goes first so that it is found before an installed dbus-launch.
    ScopedEnv onPath("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str());
    ScopedEnv noAddress("DBUS_SESSION_BUS_ADDRESS", nullptr);
    // With the address unset, a bus socket in the runtime folder would be the next place to look;
    // this folder has none.
    ScopedEnv noSocket("XDG_RUNTIME_DIR", dir.path.c_str());
    // The library autolaunches only for a program on a display, as the desktop's is.
    ScopedEnv display("DISPLAY", ":99");

    TKE::SecretServiceStore store;
    EXPECT_FALSE(store.available());
    EXPECT_FALSE(store.store(dir.path + "/Tallik.json", TKE::Tokens{"ws", "access", "refresh"}));
    TKE::Tokens out;
    EXPECT_FALSE(store.load(dir.path + "/Tallik.json", out));
    EXPECT_FALSE(std::filesystem::exists(mark)) << "a session bus was autolaunched";

    TKE::Application::resetRunningForTests();
    TestUtil::TempDir data;
    {
        TKE::FileAppConfig config(data.path, std::make_unique<TKE::SecretServiceStore>());
        config.load();
        TKE::IdentitySection id;
        config.loadSection(id);
        id.access_token = "access-in-file";
        config.saveSection(id, 0);
        config.save();
        config.waitForSave();
    }
    std::ifstream in(data.file("Tallik.json"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("access-in-file"), std::string::npos) << text;
    // Checked again because the config used a store of its own since the first check.
    EXPECT_FALSE(std::filesystem::exists(mark)) << "a session bus was autolaunched";
}

} // namespace
