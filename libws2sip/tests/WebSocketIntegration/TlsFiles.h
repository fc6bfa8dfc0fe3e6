/*
 * Runs openssl on the first call of tlsFiles() and hands out the resulting paths, the same object
 * on each later call. A failure is kept as well: dir stays empty, ok() is false and nothing is
 * tried again.
 */
#pragma once
// A test CA and a server certificate for localhost and 127.0.0.1 signed by it, made once per
// process with the openssl command in a temporary folder (removed at exit).
#include "TestSupport/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace wsit {

struct TlsFiles {
    std::string dir, caCert, chain, key;
    bool ok() const { return !dir.empty(); }
};

inline const TlsFiles& tlsFiles()
{
    static const TlsFiles files = [] {
        TlsFiles f;
        // Static, so that the folder outlives this lambda and the paths stay usable.
        static const TestSupport::TempDir tmp("tk-ws-certs");
        if (tmp.path.empty()) return f;
        const std::string& dir = tmp.path;
        // The temporary stream closes at the end of the statement, so the extensions are written
        // before openssl reads them.
        std::ofstream(dir + "/leaf.ext") << "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
                                            "extendedKeyUsage=serverAuth\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n";
        const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        std::string cmd = "cd '" + dir + "' && (openssl req -x509 " + ec +
                          " -keyout ca.key -out ca.pem -days 30 -subj '/CN=WS Test CA'"
                          " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
                          " && openssl req -new " +
                          ec +
                          " -keyout leaf.key -out leaf.csr -subj /CN=localhost"
                          " && openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30"
                          " -extfile leaf.ext -out leaf.pem && cat leaf.pem ca.pem > chain.pem)";
        // The steps are joined by &&, so one failure gives a non-zero result. cd stands outside
        // the parentheses, which puts gen.log into the folder too.
        if (std::system((cmd + " >gen.log 2>&1").c_str()) != 0) return f;
        f.dir = dir;
        f.caCert = dir + "/ca.pem";
        f.chain = dir + "/chain.pem";
        f.key = dir + "/leaf.key";
        return f;
    }();
    return files;
}

} // namespace wsit
