// The module as the host loads it: dlopen of libapp.so over the fake core.
#include "Channel/Codec.h"
#include "TKDFake/Core.h"
#include "tkapp_host.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

struct Host {
    std::vector<std::string> sent;
};

void hostSend(void* host, const char* channel, const uint8_t* data, int32_t size, tkapp_ReplyFn, void*)
{
    auto call = Channel::Codec::decodeCall(std::span<const uint8_t>(data, size_t(size)));
    static_cast<Host*>(host)->sent.push_back(std::string(channel) + ":" + (call ? call->method : "?"));
}

struct ReplyBox {
    std::optional<Channel::Reply> reply;
};

void onReply(void* context, const uint8_t* data, int32_t size)
{
    static_cast<ReplyBox*>(context)->reply = Channel::Codec::decodeReply(std::span<const uint8_t>(data, size_t(size)));
}

class Module : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "tkd_module_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    void SetUp() override
    {
        TKDFake::Core::instance().reset();
        lib = ::dlopen(TKD_APP_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << ::dlerror();
        create = reinterpret_cast<tkapp_CreateFn>(::dlsym(lib, TKAPP_CREATE));
        onMethod = reinterpret_cast<tkapp_OnMethodFn>(::dlsym(lib, TKAPP_ON_METHOD));
        destroy = reinterpret_cast<tkapp_DestroyFn>(::dlsym(lib, TKAPP_DESTROY));
        ASSERT_TRUE(create && onMethod && destroy);
    }
    tkapp_HostTable table(uint32_t id)
    {
        return tkapp_HostTable{TKAPP_HOST_VERSION, &host, id, &hostSend, nullptr, nullptr, nullptr};
    }
    std::optional<Channel::Reply> send(tkapp_Instance* i, const std::string& method)
    {
        ReplyBox box;
        const auto m = Channel::Codec::encodeCall({method, Channel::Value()});
        onMethod(i, "tallik", m.data(), int32_t(m.size()), &onReply, &box);
        return box.reply;
    }

    void* lib = nullptr;
    tkapp_CreateFn create = nullptr;
    tkapp_OnMethodFn onMethod = nullptr;
    tkapp_DestroyFn destroy = nullptr;
    Host host;
};

} // namespace

TEST_F(Module, CreateBindsTheWindowAndParentsOneRoot)
{
    TKDFake::Core& fake = TKDFake::Core::instance();
    QWidget parent;
    const tkapp_HostTable t = table(1);
    tkapp_Instance* one = create(&t, &parent, 0, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(fake.threadName(), "UX");
    EXPECT_TRUE(fake.window(1)->linked);

    QWidget parent2;
    const tkapp_HostTable t2 = table(2);
    const char* args[] = {"conference", "2"};
    tkapp_Instance* two = create(&t2, &parent2, 2, args);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(fake.threadName(), "DW 2");

    bool ran = false;
    fake.post(1, [&] { ran = true; });
    auto reply = send(one, "wakeUpQueue");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->kind, Channel::Reply::Kind::Success);
    EXPECT_TRUE(ran);
    EXPECT_EQ(fake.threadName(), "UX"); // named at each entry

    destroy(two);
    EXPECT_FALSE(fake.window(2)->linked);
    destroy(one);
    EXPECT_TRUE(fake.logTexts("panic").empty());
}

TEST_F(Module, RejectsAnotherHostVersion)
{
    QWidget parent;
    // Version 1 tables end before the setting function.
    for (uint32_t version : {1u, uint32_t(TKAPP_HOST_VERSION + 1)}) {
        tkapp_HostTable t = table(1);
        t.version = version;
        EXPECT_EQ(create(&t, &parent, 0, nullptr), nullptr) << version;
    }
}
