// crashpad_handler: started by the program's crash reporter beside it; see Crash::Handler.
#include "Crash/Handler.h"
#include "SSL/SSLEngine.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    Crash::Handler::Options options;
    std::string error;
    if (!Crash::Handler::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "crashpad_handler: %s\n", error.c_str());
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // The one way to trust a private deployment's certificate authority.
    if (const char* ca = std::getenv("TK_EXTRA_CA_FILE"); ca && *ca) SSLEngine::instance()->addTrustedCAFile(ca);
    return Crash::Handler(std::move(options)).run();
}
