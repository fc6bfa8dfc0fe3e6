// SharedItemsListWin's application icons: _NET_WM_ICON or the WM_HINTS icon of a window, or the icon theme.
#include "AppInfoProvider.h"
#include "ImageGrabber.h"
#include "Log/Log.h"
#include "PngEncoder.h"
#include "SharedItemsListWin.h"
#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <limits.h>
#include <sstream>
#include <unistd.h>

namespace QVCapture {

namespace {

// Larger icons in a window's property are passed over, and larger icon pixmaps are refused before
// their pixels are fetched.
constexpr unsigned long kMaxIconSide = 256;
// The status of a bitmap the PNG writer refuses.
constexpr uint32_t kInvalidParameter = 2;
// The property is read whole only up to this many items (icons of up to 512 x 512 in all).
constexpr long kMaxIconItems = 2 + 512 * 512 * 2;

// Copies the PNG into a malloc buffer that the caller owns and must release with free. Returns its
// size in bytes, or 0 with *out null when there is nothing to hand out or memory runs out.
int32_t handOut(const std::vector<uint8_t>& png, uint8_t** out)
{
    *out = nullptr;
    if (png.empty()) return 0;
    auto* buffer = static_cast<uint8_t*>(std::malloc(png.size()));
    if (!buffer) {
        LOG_FLT("Can't allocate memory to read stream object");
        return 0;
    }
    std::memcpy(buffer, png.data(), png.size());
    *out = buffer;
    return static_cast<int32_t>(png.size());
}

std::string readSmallFile(const std::string& path, size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string data;
    // One byte more than allowed is requested, which tells a file of exactly the limit from a
    // longer one. A longer file gives an empty string, not a cut-off one.
    data.resize(limit + 1);
    in.read(&data[0], static_cast<std::streamsize>(limit + 1));
    data.resize(static_cast<size_t>(in.gcount()));
    return data.size() > limit ? std::string() : data;
}

bool isPng(const std::string& data)
{
    // Requires something after the eight signature bytes; the rest of the file is not checked.
    return data.size() > 8 && std::memcmp(data.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

// The Icon= of the desktop entry whose Exec= runs the executable's base name.
std::string themeIconName(const std::string& base)
{
    DIR* dir = ::opendir("/usr/share/applications");
    if (!dir) return {};
    std::string icon;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Nine characters is the least for a name with something before ".desktop".
        if (name.size() < 9 || name.compare(name.size() - 8, 8, ".desktop") != 0) continue;
        std::istringstream in(readSmallFile("/usr/share/applications/" + name, 1 << 16));
        std::string line, exec, iconName;
        while (std::getline(in, line)) {
            // Takes the command up to the first space: "Exec=/usr/bin/viewer %U" gives
            // "/usr/bin/viewer". Without a space the count is huge and substr stops at the end of
            // the line. Only the first Exec and Icon lines of a file are used, so later sections
            // do not replace them.
            if (line.rfind("Exec=", 0) == 0 && exec.empty()) exec = line.substr(5, line.find(' ', 5) - 5);
            if (line.rfind("Icon=", 0) == 0 && iconName.empty()) iconName = line.substr(5);
        }
        const size_t slash = exec.rfind('/');
        if (slash != std::string::npos) exec = exec.substr(slash + 1);
        // The icon name becomes part of a file path later, so one containing ".." is not accepted.
        // The first matching entry in directory order wins.
        if (!exec.empty() && exec == base && !iconName.empty() && iconName.find("..") == std::string::npos) {
            icon = iconName;
            break;
        }
    }
    ::closedir(dir);
    return icon;
}

} // namespace

// Checks the pixel buffer and repairs missing transparency in place. Pixels with any alpha at all
// are left alone; if every alpha is zero, the icon would be invisible, so the pixels selected by
// the mask, or all of them without a mask, become opaque.
bool SharedItemsListWin::iconToBitmap(std::vector<uint8_t>& bgra, uint32_t w, uint32_t h,
                                      const std::vector<uint8_t>* mask)
{
    if (bgra.empty()) {
        LOG_FLT("Icon is invalid");
        return false;
    }
    if (w == 0 || h == 0 || bgra.size() < size_t(w) * h * 4) {
        LOG_FLT("Couldn't get valid icon info");
        return false;
    }
    const size_t n = size_t(w) * h;
    for (size_t i = 0; i < n; ++i)
        if (bgra[i * 4 + 3]) return true;
    // A mask with fewer entries than pixels is ignored, since indexing it would run past its end.
    const bool masked = mask && mask->size() >= n;
    for (size_t i = 0; i < n; ++i)
        if (!masked || (*mask)[i]) bgra[i * 4 + 3] = 255;
    return true;
}

namespace {

// An icon pixmap of WM_HINTS (depth 1: set bits black on white) or its mask (a byte a pixel).
bool readIconPixmap(XDisplay& x, Pixmap pixmap, bool asMask, std::vector<uint8_t>& out, uint32_t& w, uint32_t& h)
{
    Display* dpy = x.get();
    ::Window root = 0;
    int px = 0, py = 0;
    unsigned int pw = 0, ph = 0, border = 0, depth = 0;
    // The pixmap belongs to another client and may vanish at any time; without the trap, Xlib's
    // default handler would end the process on the resulting error.
    XErrorTrap trap(dpy);
    if (!XGetGeometry(dpy, pixmap, &root, &px, &py, &pw, &ph, &border, &depth) || trap.failedBeforeReply())
        return false;
    // Checked before XGetImage, so the sizes of the transfer and of the buffers below stay
    // bounded.
    if (pw == 0 || ph == 0 || pw > kMaxIconSide || ph > kMaxIconSide) return false;
    XImage* image = XGetImage(dpy, pixmap, 0, 0, pw, ph, AllPlanes, ZPixmap);
    if (trap.failed() || !image) {
        if (image) XDestroyImage(image);
        return false;
    }
    w = pw;
    h = ph;
    bool ok = true;
    if (asMask || depth == 1) {
        // A mask takes one byte a pixel, an image four. The zero fill leaves the alpha of a depth
        // 1 image at 0, since only three bytes a pixel are written below, and iconToBitmap() then
        // makes it opaque.
        out.assign(asMask ? size_t(w) * h : size_t(w) * h * 4, 0);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t i = 0; i < w; ++i) {
                const bool set = XGetPixel(image, static_cast<int>(i), static_cast<int>(y)) != 0;
                if (asMask)
                    out[size_t(y) * w + i] = set ? 1 : 0;
                else
                    std::memset(&out[(size_t(y) * w + i) * 4], set ? 0 : 255, 3);
            }
    } else {
        out.assign(size_t(w) * h * 4, 0);
        ok = ImageGrabber::toBgra(image, out.data(), w * 4);
    }
    XDestroyImage(image);
    return ok;
}

} // namespace

// Prefers the largest suitable image in _NET_WM_ICON and falls back to the WM_HINTS pixmap and
// mask. On false, bgra is empty and both sizes are 0.
bool SharedItemsListWin::windowIconBgra(XDisplay& x, ::Window window, std::vector<uint8_t>& bgra, uint32_t& width,
                                        uint32_t& height)
{
    bgra.clear();
    width = height = 0;
    const auto data = x.cardinals(window, x.atom("_NET_WM_ICON"), XA_CARDINAL, kMaxIconItems);
    size_t best = 0, bestArea = 0, at = 0;
    // The property is a run of images, each a width, a height and width * height pixels. With 16 x
    // 16 followed by 32 x 32 the headers are at 0 and 258 and the walk ends at 1284, with best at
    // 258.
    while (at + 2 <= data.size()) {
        const unsigned long w = data[at], h = data[at + 1];
        // Sides beyond reason, or more pixels than the property holds, end the walk.
        if (w == 0 || h == 0 || w > 4096 || h > 4096 || w * h > data.size() - at - 2) break;
        // Too large an icon is stepped over, not taken as the end. Of two icons with the same area
        // the first is kept.
        if (w <= kMaxIconSide && h <= kMaxIconSide && w * h > bestArea) {
            best = at;
            bestArea = w * h;
        }
        at += 2 + w * h;
    }
    if (bestArea != 0) {
        width = static_cast<uint32_t>(data[best]);
        height = static_cast<uint32_t>(data[best + 1]);
        bgra.resize(size_t(width) * height * 4);
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            // The property's items arrive as longs; the colour is in the low 32 bits.
            const uint32_t argb = static_cast<uint32_t>(data[best + 2 + i]);
            bgra[i * 4 + 0] = static_cast<uint8_t>(argb);
            bgra[i * 4 + 1] = static_cast<uint8_t>(argb >> 8);
            bgra[i * 4 + 2] = static_cast<uint8_t>(argb >> 16);
            bgra[i * 4 + 3] = static_cast<uint8_t>(argb >> 24);
        }
        return iconToBitmap(bgra, width, height, nullptr);
    }
    XErrorTrap trap(x.get());
    XWMHints* hints = XGetWMHints(x.get(), window);
    trap.failed();
    if (!hints) return false;
    // Only the fields named in flags are valid. Both ids are copied out before the hints are
    // freed.
    const Pixmap icon = (hints->flags & IconPixmapHint) ? hints->icon_pixmap : None;
    const Pixmap maskPixmap = (hints->flags & IconMaskHint) ? hints->icon_mask : None;
    XFree(hints);
    if (icon == None || !readIconPixmap(x, icon, false, bgra, width, height)) {
        bgra.clear();
        width = height = 0;
        return false;
    }
    std::vector<uint8_t> mask;
    uint32_t mw = 0, mh = 0;
    // A mask of another size than the icon cannot be matched pixel by pixel and is dropped, which
    // leaves the icon to be treated as unmasked.
    const bool masked = maskPixmap != None && readIconPixmap(x, maskPixmap, true, mask, mw, mh) && mw == width &&
                        mh == height;
    return iconToBitmap(bgra, width, height, masked ? &mask : nullptr);
}

int32_t SharedItemsListWin::windowIconPng(XDisplay& x, ::Window window, uint8_t** out)
{
    *out = nullptr;
    std::vector<uint8_t> bgra;
    uint32_t w = 0, h = 0;
    if (!windowIconBgra(x, window, bgra, w, h)) return 0;
    return savePng(bgra, w, h, out);
}

// Expects width * 4 bytes a row without padding. The sides are checked before the encoder sees the
// pixels, and the result goes to the caller under the ownership rule of handOut().
int32_t SharedItemsListWin::savePng(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t height,
                                    uint8_t** out)
{
    *out = nullptr;
    if (width == 0 || height == 0 || width > PngEncoder::kMaxSide || height > PngEncoder::kMaxSide ||
        bgra.size() < size_t(width) * height * 4) {
        LOG_FLT("Can't save bitmap into stream, error: 0x%08x", kInvalidParameter);
        return 0;
    }
    std::vector<uint8_t> png;
    if (!PngEncoder::encodeBgra(bgra.data(), width, height, width * 4, png)) return 0;
    return handOut(png, out);
}

// Looks first for a running window of this executable that has an icon, then for a desktop entry
// and its icon file. Returns the PNG size, or 0 with *out null. Without an X server only the
// second way is tried.
int32_t SharedItemsListWin::getFileIconPng(const char* imagePath, uint8_t** out)
{
    *out = nullptr;
    if (!imagePath || !*imagePath) {
        LOG_FLT("Couldn't get icon from file info");
        return 0;
    }
    const std::string path = imagePath;
    if (auto x = XDisplay::open()) {
        const Atom clientList = x->atom("_NET_CLIENT_LIST");
        std::vector<::Window> clients = x->windows(x->root(), clientList);
        // Without a client list from a window manager, the root's direct children are searched
        // instead.
        if (clients.empty()) {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int n = 0;
            if (XQueryTree(x->get(), x->root(), &root, &parent, &children, &n)) clients.assign(children, children + n);
            if (children) XFree(children);
        }
        for (::Window w : clients) {
            const uint32_t pid = AppInfoProvider::processOf(*x, w);
            if (pid == 0) continue;
            char link[PATH_MAX];
            const std::string proc = "/proc/" + std::to_string(pid) + "/exe";
            const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
            // The link target must equal the given path exactly, so a path through a symbolic link
            // does not match here.
            if (n <= 0 || path != std::string(link, static_cast<size_t>(n))) continue;
            // A window without a usable icon does not end the search; another window of the same
            // program may have one.
            if (int32_t size = windowIconPng(*x, w, out)) return size;
        }
    }
    const size_t slash = path.rfind('/');
    // Desktop entries are matched by base name, so the directory of the executable plays no part
    // here.
    const std::string icon = themeIconName(slash == std::string::npos ? path : path.substr(slash + 1));
    if (!icon.empty()) {
        std::vector<std::string> candidates;
        if (icon[0] == '/') {
            candidates.push_back(icon);
        } else {
            // Tried from large to small, so the largest icon installed is used.
            for (const char* size : {"256x256", "128x128", "96x96", "64x64", "48x48", "32x32"})
                candidates.push_back(std::string("/usr/share/icons/hicolor/") + size + "/apps/" + icon + ".png");
            candidates.push_back("/usr/share/pixmaps/" + icon + ".png");
        }
        for (const std::string& c : candidates) {
            const std::string data = readSmallFile(c, 4 << 20);
            // A missing, oversized (over 4 MiB) or non-PNG file fails this test and the next
            // candidate is tried.
            if (isPng(data)) return handOut(std::vector<uint8_t>(data.begin(), data.end()), out);
        }
    }
    LOG_FLT("Couldn't get icon from file info");
    return 0;
}

} // namespace QVCapture
