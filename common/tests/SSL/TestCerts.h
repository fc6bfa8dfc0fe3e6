#pragma once
// Test certificates made at test time with the openssl command into a temporary folder: a test
// CA (trusted through SSLEngine::addTrustedCAFile) and leaves signed by it for the right name,
// another name, an expired period and IP literals only; a self-signed leaf; and a leaf of a
// second CA that is never trusted. Made once per process.
#include "SSL/SSLEngine.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace TestCerts {

struct Files {
    std::string dir;
    std::string caCert;
    // Each leaf: <name>.pem (certificate), <name>.key, <name>-chain.pem (leaf then its issuer).
    std::string cert(const std::string& name) const { return dir + "/" + name + ".pem"; }
    std::string key(const std::string& name) const { return dir + "/" + name + ".key"; }
    std::string chain(const std::string& name) const { return dir + "/" + name + "-chain.pem"; }
};

inline bool run(const std::string& dir, const std::string& cmd)
{
    std::string full = "cd '" + dir + "' && " + cmd + " >>gen.log 2>&1";
    return std::system(full.c_str()) == 0;
}

inline void write(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

inline bool concat(const std::string& out, const std::string& a, const std::string& b)
{
    std::ifstream fa(a), fb(b);
    std::ofstream o(out);
    if (!fa || !o) return false;
    o << fa.rdbuf();
    if (fb) o << fb.rdbuf();
    return bool(o);
}

inline std::string makeAll()
{
    // Removed at exit.
    static const TestSupport::TempDir tmp("tk-ssl-certs");
    if (tmp.path.empty()) return {};
    const std::string& dir = tmp.path;
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    write(dir + "/ca.cnf",
          "[ca]\ndefault_ca=tca\n[tca]\ndir=.\ndatabase=index.txt\nnew_certs_dir=.\nserial=serial\n"
          "default_md=sha256\npolicy=pol\nunique_subject=no\ncopy_extensions=none\n[pol]\ncommonName=supplied\n");
    write(dir + "/ca-ext.cnf",
          "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\nsubjectKeyIdentifier=hash\n");
    auto leafExt = [&](const std::string& name, const std::string& san) {
        write(dir + "/" + name + ".ext", "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
                                         "extendedKeyUsage=serverAuth\nsubjectAltName=" +
                                             san + "\n");
    };
    leafExt("good", "DNS:localhost,IP:127.0.0.1");
    leafExt("wrongname", "DNS:other.example");
    leafExt("expired", "DNS:localhost");
    leafExt("iponly", "IP:127.0.0.1,IP:::1");
    leafExt("rogueleaf", "DNS:localhost");
    write(dir + "/index.txt", "");
    write(dir + "/serial", "1000\n");

    auto makeCA = [&](const std::string& name, const std::string& cn) {
        return run(dir,
                   "openssl req -x509 " + ec + " -keyout " + name + ".key -out " + name +
                       ".pem -days 3650 -subj '/CN=" + cn +
                       "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
    };
    auto makeLeaf = [&](const std::string& name, const std::string& ca, const std::string& dates) {
        return run(dir, "openssl req -new " + ec + " -keyout " + name + ".key -out " + name +
                            ".csr -subj '/CN=" + name + "'") &&
               run(dir, "openssl ca -batch -notext -config ca.cnf -cert " + ca + ".pem -keyfile " + ca + ".key -in " +
                            name + ".csr -out " + name + ".pem -extfile " + name + ".ext " + dates) &&
               concat(dir + "/" + name + "-chain.pem", dir + "/" + name + ".pem", dir + "/" + ca + ".pem");
    };
    bool ok = makeCA("ca", "Tallik Test CA") && makeCA("rogue", "Rogue Test CA") &&
              makeLeaf("good", "ca", "-days 30") && makeLeaf("wrongname", "ca", "-days 30") &&
              makeLeaf("expired", "ca", "-startdate 20200101000000Z -enddate 20210101000000Z") &&
              makeLeaf("iponly", "ca", "-days 30") && makeLeaf("rogueleaf", "rogue", "-days 30") &&
              run(dir, "openssl req -x509 " + ec +
                           " -keyout selfsigned.key -out selfsigned.pem -days 30 -subj /CN=localhost"
                           " -addext subjectAltName=DNS:localhost -addext extendedKeyUsage=serverAuth") &&
              concat(dir + "/selfsigned-chain.pem", dir + "/selfsigned.pem", std::string());
    return ok ? dir : std::string();
}

inline const Files& get()
{
    static const Files files = [] {
        Files f;
        f.dir = makeAll();
        f.caCert = f.dir + "/ca.pem";
        return f;
    }();
    return files;
}

// For a fixture's SetUp: fails the test unless the certificates were made and SSLEngine trusts
// the test CA (added once per process).
inline void requireTrustedCA()
{
    ASSERT_FALSE(get().dir.empty()) << "openssl could not make the test certificates";
    static bool trusted = SSLEngine::instance()->addTrustedCAFile(get().caCert);
    ASSERT_TRUE(trusted);
}

// The kinds of leaves, for tables of cases.
inline const char* const kLeaves[] = {"good", "wrongname", "expired", "iponly", "rogueleaf", "selfsigned"};

} // namespace TestCerts
