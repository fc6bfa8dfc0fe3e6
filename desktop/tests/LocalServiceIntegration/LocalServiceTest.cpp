// DesktopTest::LocalService ends its server's I/O thread before its modules: a handler that runs
// there while a module goes (a program's connection closing as it is killed) would use freed memory.
#include "DesktopTest/LocalService.h"
#include "DevService/Chat/Control.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Owned by the chat module (through its file store): tells at its end whether the server's I/O
// thread still ran then.
struct EndProbe {
    DevService::Server* server = nullptr;
    bool* ioRan = nullptr;
    ~EndProbe()
    {
        // The server runs what it is called with on its I/O thread while that runs, else here.
        *ioRan = server->call([] { return std::this_thread::get_id(); }) != std::this_thread::get_id();
    }
};

TEST(LocalService, ItsModulesEndOnlyOnceItsIoThreadHasEnded)
{
    bool ioRan = true;
    {
        DesktopTest::LocalService service("desktop-localservice");
        auto probe = std::make_shared<EndProbe>();
        probe->server = service.server.get();
        probe->ioRan = &ioRan;
        service.chat->control().setFileStore([probe](uint64_t, const std::string&, const std::string&) {
            return DevService::Chat::StoredFile{};
        });
        probe.reset();
        ASSERT_EQ(service.chat.use_count(), 1) << "only the service holds the chat module";
    }
    EXPECT_FALSE(ioRan) << "the chat module ended while the server's I/O thread ran";
}

} // namespace
