// devservice: serves the local stand-in of the service on loopback until interrupted.
#include "DevService/CertFingerprint.h"
#include "DevService/CommandLine.h"
#include "DevService/Control.h"
#include "DevService/Server.h"
#include "DevService/Chat/Control.h"
#include "DevService/Chat/GalleryCommand.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/PhoneCalls.h"
#include "DevService/Chat/SbcLegs.h"
#include "DevService/Content/Host.h"
#include "DevService/Content/IconPages.h"
#include "DevService/Content/Images.h"
#include "DevService/Content/Media.h"
#include "DevService/Content/Plugins.h"
#include "DevService/Pages/Origin.h"
#include "DevService/Storage/ChatLogin.h"
#include "DevService/Storage/Module.h"
#include "DevService/Crash/Module.h"
#include "DevService/DataNet/Server.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "DevService/Media/StunResponder.h"
#include "DevService/Sbc/Server.h"
#include "DevService/Tracker/IssueTracker.h"
#include "DevService/WebApi/ControlCommands.h"
#include "DevService/WebApi/ChatLinks.h"
#include "DevService/WebApi/EventRoutes.h"
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/OutsideHost.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void usage()
{
    std::cerr << "usage: devservice [run] [--data-dir DIR] [--port N] [--sbc-expiry-ms N]\n"
                 "       devservice qr-approve SESSION-ID [--subscription N] [--data-dir DIR]\n"
                 "       devservice gallery-chat USER USER [--data-dir DIR]\n";
}

} // namespace

int main(int argc, char** argv)
{
    DevService::Server::Options defaults;
    const char* home = std::getenv("HOME");
    defaults.dataDir = std::string(home ? home : ".") + "/.tk-devservice";
    defaults.port = 8443;
    const auto cl = DevService::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), defaults);
    if (!cl.error.empty()) {
        std::cerr << "devservice: " << cl.error << "\n";
        usage();
        return 2;
    }
    const DevService::Server::Options& opt = cl.options;
    if (cl.command == "qr-approve" || cl.command == "gallery-chat") {
        try {
            std::string line = cl.command + " " + cl.operand;
            if (cl.subscription) line += " " + std::to_string(cl.subscription);
            if (!cl.secondOperand.empty()) line += " " + cl.secondOperand;
            const std::string answer = DevService::Control::send(opt.dataDir, line);
            std::cout << "devservice: " << answer << "\n";
            return answer.rfind("ok", 0) == 0 ? 0 : 1;
        } catch (const std::exception& e) {
            std::cerr << "devservice: " << e.what() << "\n";
            return 1;
        }
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    try {
        DevService::Server server(opt);
        // The content host first: its plug-in package route must come before the web API's
        // download routes.
        auto content = DevService::Content::install(server);
        auto plugins = DevService::Content::installPlugins(*content, opt.dataDir);
        DevService::Content::Images::install(*content);
        DevService::Content::IconPages::install(*content);
        DevService::Content::Media::install(*content);
        // Codes go to the person's console: the terminal, also when the output goes to a file.
        DevService::WebApi::Settings webSettings;
        // Commands printed for the person work as printed: this program by its path, this data folder.
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) webSettings.controlProgram = DevService::shellWord(std::string(self, static_cast<size_t>(n)));
        std::error_code ec;
        const auto dataDir = std::filesystem::absolute(opt.dataDir, ec);
        webSettings.controlArgs = " --data-dir " + DevService::shellWord(ec ? opt.dataDir : dataDir.string());
        std::ofstream terminal;
        if (!::isatty(STDOUT_FILENO)) {
            terminal.open("/dev/tty");
            if (terminal.is_open()) webSettings.console = &terminal;
        }
        auto webApi = DevService::WebApi::install(server, webSettings);
        auto chat = DevService::Chat::install(server);
        auto pages = DevService::Pages::install(server, {opt.host, static_cast<uint16_t>(opt.port ? opt.port + 2 : 0)});
        auto storage = DevService::Storage::install(server);
        DevService::Storage::announceAtChatLogin(*chat, storage);
        auto crash = DevService::Crash::install(server);
        auto events = DevService::WebApi::installEventRoutes(server);
        DevService::Tracker::Settings trackerSettings;
        trackerSettings.port = opt.port ? static_cast<uint16_t>(opt.port + 1) : 0;
        auto tracker = DevService::Tracker::install(server, trackerSettings);
        // The data network's server and its system proxy, on free ports; its conferences are the
        // SBC's rooms' alone.
        DevService::DataNet::Settings dataNetSettings;
        dataNetSettings.openOnly = true;
        dataNetSettings.ownNetworks = true;
        DevService::DataNet::Server dataNet(server, dataNetSettings);
        // The conference media bridge, its RTP gateway and the STUN responder, on free ports.
        DevService::Media::ConferenceBridge bridge(opt.host);
        DevService::Media::RtpGateway rtpGateway(bridge, opt.host);
        DevService::Media::StunResponder stun(opt.host);
        DevService::Sbc::Settings sbcSettings;
        sbcSettings.gatewayUrl = rtpGateway.url();
        // Every gateway path carries its session's credential.
        sbcSettings.gateway = &rtpGateway;
        rtpGateway.requireSessions(true);
        sbcSettings.stunAddress = opt.host + ":" + std::to_string(stun.port());
        sbcSettings.bridge = &bridge;
        if (cl.sbcExpiryMs) sbcSettings.detachedExpiryMs = cl.sbcExpiryMs;
        // Screen shares go to the data network's server, under the host's server certificate.
        sbcSettings.dataNet.address = opt.host;
        sbcSettings.dataNet.port = dataNet.port();
        sbcSettings.dataNet.fingerprint = DevService::certificateSha1(server.certs().serverCertPath());
        sbcSettings.dataNet.commonName = "localhost";
        // A session's gateway tunnels reach the data network's server and its system proxy.
        sbcSettings.gatewayPeers = {opt.host + ":" + std::to_string(dataNet.port()),
                                    opt.host + ":" + std::to_string(dataNet.proxyPort())};
        sbcSettings.dataNetConference = [&dataNet](const std::string& name, bool open) {
            dataNet.openConference(name, open);
        };
        sbcSettings.dataNetLeft = [&dataNet](const std::string& name, uint32_t session) {
            dataNet.sessionLeft(name, session);
        };
        // The phone calls' media legs.
        DevService::Chat::wireSbcLegs(sbcSettings, chat->phoneCalls());
        // The session border controller of calls, plain and TLS, on free ports.
        DevService::Sbc::Server sbc(server, sbcSettings);
        // Calls between signed-in users name this SBC in their media line; a call to a number of no
        // signed-in user hears the bridge's recorded announcement.
        chat->phoneCalls().setLine(sbc.tlsUrl());
        chat->phoneCalls().setAnnouncer([&bridge](const std::string& dialString, bool play) {
            if (play)
                bridge.startAnnouncement(dialString);
            else
                bridge.stopAnnouncement(dialString);
        });

        // The outside services (cloud files, e-signature, maps) on one listener, their brokers on
        // the web API.
        // With a fixed web port they keep theirs too (the accounts' links name it).
        DevService::WebApi::OutsideHost::Settings outsideSettings;
        outsideSettings.port = opt.port ? static_cast<uint16_t>(opt.port + 3) : 0;
        DevService::WebApi::OutsideHost outside(server, *webApi, outsideSettings);
        // "devservice qr-approve" and the like reach this process here.
        DevService::Control control(server);
        DevService::WebApi::addControlCommands(control, *webApi);
        chat->control().setFileStore(DevService::Chat::storageFiles(storage));
        DevService::Chat::addGalleryCommand(control, *chat);
        DevService::WebApi::linkToChat(*webApi, chat);

        server.start();
        std::cout << "devservice: listening on " << server.baseUrl() << "\n"
                  << "devservice: test CA at " << server.certs().caCertPath() << "\n"
                  << "devservice: issue tracker at " << tracker->baseUrl() << "\n"
                  << "devservice: plug-in signing key at " << plugins->publicKeyPath() << "\n"
                  << "devservice: outside services at " << outside.baseUrl() << "\n"
                  // What the program trusts as the service's own besides its web host (TK_SERVICE_ORIGINS).
                  << "devservice: service origins " << server.baseUrl() << " " << pages->baseUrl() << " "
                  << outside.baseUrl() << "\n"
                  << "devservice: maps key " << outside.mapsKey() << "\n"
                  << "devservice: data network at " << opt.host << ":" << dataNet.port() << " (system proxy on "
                  << dataNet.proxyPort() << ")\n"
                  << "devservice: session border controller at " << sbc.url() << " and " << sbc.tlsUrl() << "\n"
                  << "devservice: RTP gateway at " << rtpGateway.url() << ", STUN on " << sbcSettings.stunAddress
                  << "\n"
                  << std::flush;
        int sig = 0;
        sigwait(&set, &sig);
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "devservice: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
