#include "DevService/Content/Plugins.h"

#include "DevService/Content/MediaBytes.h"
#include "DevService/PrivateFiles.h"
#include "Utils/functions.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace DevService::Content {

namespace {

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

uint32_t crc32(const std::string& data)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void le(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A zip of stored (uncompressed) entries.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out, central;
    for (const auto& [name, data] : entries) {
        const uint32_t offset = static_cast<uint32_t>(out.size()), crc = crc32(data);
        const uint32_t size = static_cast<uint32_t>(data.size()), nameLen = static_cast<uint32_t>(name.size());
        le(out, 0x04034b50, 4);
        le(out, 20, 2);
        le(out, 0, 2); // flags
        le(out, 0, 2); // stored
        le(out, 0, 4); // time and date
        le(out, crc, 4);
        le(out, size, 4);
        le(out, size, 4);
        le(out, nameLen, 2);
        le(out, 0, 2);
        out += name;
        out += data;
        le(central, 0x02014b50, 4);
        le(central, 20, 2);
        le(central, 20, 2);
        le(central, 0, 2);
        le(central, 0, 2);
        le(central, 0, 4);
        le(central, crc, 4);
        le(central, size, 4);
        le(central, size, 4);
        le(central, nameLen, 2);
        le(central, 0, 2); // extra
        le(central, 0, 2); // comment
        le(central, 0, 2); // disk
        le(central, 0, 2); // internal attributes
        le(central, 0, 4); // external attributes
        le(central, offset, 4);
        central += name;
    }
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    le(out, 0x06054b50, 4);
    le(out, 0, 2);
    le(out, 0, 2);
    le(out, static_cast<uint32_t>(entries.size()), 2);
    le(out, static_cast<uint32_t>(entries.size()), 2);
    le(out, static_cast<uint32_t>(central.size()), 4);
    le(out, centralOffset, 4);
    le(out, 0, 2);
    return out;
}

bool readAll(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Writes data to path with mode, through a temporary file and a rename.
void writeFile(const std::string& path, const std::string& data, mode_t mode)
{
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) throw std::runtime_error("cannot write " + tmp);
    bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

PKey keyOf(const std::string& raw)
{
    return PKey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                             reinterpret_cast<const unsigned char*>(raw.data()), raw.size()),
                &EVP_PKEY_free);
}

} // namespace

Plugins::Plugins(Host& host, const std::string& dataDir) : m_folder(privateFolder(dataDir + "/plugins"))
{
    loadOrMakeKey();
    writeFile(m_folder + "/plugins_win.zip", package(Fault::None), 0644);
    writeFile(publicKeyPath(), m_publicKeyHex + "\n", 0644);
    host.serve("GET", kPackagePath, [this](const HttpRequest& req, HttpResponse& res) {
        answerBytes(req, res, package(m_fault), "application/zip");
    });
    host.serve("GET", std::string(kPackagePath) + ".sig", [this](const HttpRequest& req, HttpResponse& res) {
        const Fault fault = m_fault;
        std::string sig = signature(package(fault));
        if (fault == Fault::BadSignature) sig[0] = static_cast<char>(sig[0] ^ 0x01);
        answerBytes(req, res, sig, "application/octet-stream");
    });
}

void Plugins::loadOrMakeKey()
{
    const std::string keyPath = m_folder + "/signing.key";
    std::string raw;
    if (!readAll(keyPath, raw) || raw.size() != 32) {
        PKey made(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
        size_t len = 32;
        raw.assign(32, '\0');
        if (!made || EVP_PKEY_get_raw_private_key(made.get(), reinterpret_cast<unsigned char*>(raw.data()), &len) != 1)
            throw std::runtime_error("cannot make the plug-in signing key");
        writeFile(keyPath, raw, 0600);
    }
    m_privateKey = raw;
    PKey key = keyOf(raw);
    std::string pub(32, '\0');
    size_t len = 32;
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(pub.data()), &len) != 1)
        throw std::runtime_error("cannot read the plug-in signing key " + keyPath);
    m_publicKeyHex = Utils::bytesToHex(pub.data(), pub.size());
}

// The library of the package: the repository's test plug-in when the build gave its path (it
// paints the camera's luma plane), else placeholder bytes.
static std::string pluginLibrary()
{
    std::string bytes;
#ifdef TK_VB_PLUGIN_LIB
    if (readAll(TK_VB_PLUGIN_LIB, bytes) && !bytes.empty()) return bytes;
#endif
    return std::string(4096, '\x7f');
}

std::string Plugins::package(Fault fault) const
{
    const std::string version = fault == Fault::OldVersion     ? "0.0.1"
                                : fault == Fault::LowerVersion ? "0.0.2"
                                                               : kVersion;
    std::vector<std::pair<std::string, std::string>> entries = {
        {"virtual_background/", ""},
        {"virtual_background/_info.json", "{\"version\":\"" + version + "\",\"name\":\"Virtual backgrounds\"}"},
        {"virtual_background/bin/", ""},
        {std::string(kLibraryEntry), pluginLibrary()},
        {"virtual_background/models/", ""},
        {"virtual_background/models/model_i420.xml", "<model kind=\"test\"/>\n"},
        {"virtual_background/img/", ""},
        {"virtual_background/img/beach.jpg", std::string(2048, '\xd8')},
        {"virtual_background/img/office.jpg", std::string(2048, '\xe0')},
    };
    // The signed manifest: name, version and every file's SHA-256.
    std::string files;
    for (const auto& [name, data] : entries) {
        if (name.back() == '/') continue;
        std::string hash = sha256Hex(data);
        if (fault == Fault::WrongHash && name == kLibraryEntry) hash[0] ^= 0x01;
        files += std::string(files.empty() ? "" : ",") + "\"" + name + "\":\"" + hash + "\"";
    }
    const std::string manifest =
        "{\"name\":\"virtual_background\",\"version\":\"" + version + "\",\"files\":{" + files + "}}";
    entries.emplace_back("virtual_background/manifest.json", manifest);
    entries.emplace_back("virtual_background/manifest.json.sig", signature(manifest));
    std::string zip = storedZip(entries);
    if (fault == Fault::TruncatedZip) zip.resize(zip.size() / 2);
    return zip;
}

std::string Plugins::sha256Hex(const std::string& data)
{
    unsigned char digest[32];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &len, EVP_sha256(), nullptr) != 1 || len != 32)
        throw std::runtime_error("cannot hash a plug-in file");
    return Utils::bytesToHex(digest, len);
}

std::string Plugins::signature(const std::string& data) const
{
    PKey key = keyOf(m_privateKey);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string sig(64, '\0');
    size_t len = sig.size();
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        throw std::runtime_error("cannot sign the plug-in package");
    return sig;
}

std::shared_ptr<Plugins> installPlugins(Host& host, const std::string& dataDir)
{
    return std::make_shared<Plugins>(host, dataDir);
}

} // namespace DevService::Content
