// UCP packets encoded and decoded per second: a chat message (the hot path of a chat), a login,
// and a recent-chats style answer of many small entries read back with the cursor.
#include "UCP/BaseProtocol.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/Login.h"
#include "UCP/PKT/Ok.h"
#include "UCP/Key.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace UCP;
using namespace UCP::PKT;

const ChatID kChat{5, 10};

ChatMessageInfo message(size_t textLength)
{
    ChatMessageInfo m;
    m.senderId = 5;
    // Both 32-bit halves are non-zero: 1 above, 2 below.
    m.timestamp = 0x0000000100000002ull;
    m.text.assign(textLength, 'x');
    m.appMeta = R"({"type":"text","v":1})";
    m.recipientText2 = "Recipient";
    m.bitIndex = 3;
    return m;
}

// Bytes of a packet as they arrive, to be read through the factory.
std::vector<uint8_t> wire(const BasePacket& p)
{
    return std::vector<uint8_t>(p.data(), p.data() + p.size());
}

// The type in the header picks the factory, which makes the packet; the bytes from 16 on are then
// copied in here. w must hold at least 16 bytes, or the size subtraction wraps around, and
// registerPacketFactories must have run before. The caller ends the packet with release().
BasePacket* receive(const std::vector<uint8_t>& w)
{
    BasePacket* p = BaseProtocol::factories[BasePacket::headerType(w.data())](w.data());
    std::memcpy(p->data() + 16, w.data() + 16, w.size() - 16);
    return p;
}

void BM_EncodeChatMessage(benchmark::State& state)
{
    const ChatMessageInfo m = message(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // Creating and releasing the packet are inside the loop and so part of the time; the
        // message itself is built once before it.
        auto* p = new ChatMessage(kChat, 3, m);
        p->orChannel(1);
        benchmark::DoNotOptimize(p->data());
        p->release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeChatMessage)->Arg(16)->Arg(200)->Arg(4000);

void BM_DecodeChatMessage(benchmark::State& state)
{
    registerPacketFactories();
    ChatMessage built(kChat, 3, message(static_cast<size_t>(state.range(0))));
    const auto w = wire(built);
    for (auto _ : state) {
        BasePacket* p = receive(w);
        ChatMessageInfo m;
        // The cast holds because w was copied from a ChatMessage, so its header names that type.
        m.read(*static_cast<ChatMessage*>(p));
        benchmark::DoNotOptimize(m.text.data());
        p->release();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(w.size()));
}
BENCHMARK(BM_DecodeChatMessage)->Arg(16)->Arg(200)->Arg(4000);

void BM_EncodeLogin(benchmark::State& state)
{
    const std::string login = "+15550100", token(64, 't'), version = "WIN_0.104.0";
    for (auto _ : state) {
        // Room for the three strings plus 80 bytes for everything else: 9 + 64 + 11 + 80 = 164.
        auto* p = new Login(static_cast<uint32_t>(login.size() + token.size() + version.size() + 80));
        p->setLoginFlags(1);
        p->addU32(77, 1);
        p->addString(6, login);
        p->addString(7, token);
        p->addString(96, version);
        for (uint32_t k = 1; k <= 4; ++k) p->addPair(42, k, k * 1000);
        benchmark::DoNotOptimize(p->data());
        p->release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeLogin);

// A recent-chats style answer: runs of four entries closed by a key 0, read with the cursor.
void BM_WalkRecentChats(benchmark::State& state)
{
    const auto chats = static_cast<uint32_t>(state.range(0));
    // 56 bytes per chat and 32 for the tail: 50 chats ask for 2,832 bytes.
    Ok ok(chats * 56 + 32);
    for (uint32_t i = 0; i < chats; ++i) {
        ok.addU64(UCP::Key::TimeStamp, i);
        ok.addChatID(UCP::Key::ChatId, ChatID{i + 1, i + 2});
        ok.addU32(25, i);
        ok.addU64(51, i);
        ok.endGroup();
    }
    // Follows the last chat's own close directly, so the list ends in an empty group before the
    // count is added.
    ok.endGroup();
    ok.addU32(1, chats);
    for (auto _ : state) {
        uint64_t sum = 0;
        // Chat i adds i + (i + 1) + i + i = 4i + 1 to the sum, so its four values are really read;
        // entries of other types are only stepped over.
        for (KVCursor c(ok); c.hasEntry(); c.next()) {
            switch (c.entryType()) {
            case KVPacket::U64: sum += c.getU64(); break;
            case KVPacket::U32: sum += c.getU32(); break;
            case KVPacket::ChatId: sum += c.getChatID().first; break;
            default: break;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts chats, not packets or entries: Arg(50) gives 50 items per iteration.
    state.SetItemsProcessed(state.iterations() * chats);
}
BENCHMARK(BM_WalkRecentChats)->Arg(50)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
