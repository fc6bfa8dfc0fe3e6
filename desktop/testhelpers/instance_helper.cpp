// A program under the single-instance guard, for the guard's tests:
//   desktop_instance_helper <data dir> <unique name> [arguments…]
// The first start prints "LISTENING" and then "RECEIVED [<text>]" per handed-over command line
// until it is killed; a later start prints "SENT" or "NOT SENT" and exits 0. With
// --separate-instance it prints "SEPARATE" and exits 0 without touching the guard.
#include "InstanceArgs.h"
#include "TKE/IPC/UniqueInstance.h"
#include "UniqueObjectWin.h"

#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    std::vector<std::string> args(argv + 2, argv + argc); // args[0] stands for the program
    if (separateInstanceRequested(args)) {
        std::puts("SEPARATE");
        return 0;
    }
    std::string name = argv[2];
    TKE::IPC::UniqueInstance guard(std::make_unique<UniqueObjectWin>(name, argv[1]), UniqueObjectWin::lockDir(argv[1]));
    guard.setHandOver([](const std::string& text) {
        std::printf("RECEIVED [%s]\n", text.c_str());
        std::fflush(stdout);
    });
    if (!guard.startListening(name)) {
        std::puts(guard.sendMessage(commandLineText(args)) ? "SENT" : "NOT SENT");
        return 0;
    }
    if (!guard.queue()->waitCreated()) return 3;
    std::puts("LISTENING");
    std::fflush(stdout);
    for (;;) pause();
}
