// A stand-in of the UI module for tests: each instance paints a frame naming its window, drains
// its window's UI queue at start and on each "wakeUpQueue" (when the executable offers tkd_*),
// runs the steps of its window from the JSON script named by TK_TESTUI_SCRIPT and writes a trace
// of what it saw to <TK_TESTUI_TRACE_DIR>/window-<id>.json after each event.
//
// Script: {"<window id>": [step, ...]}; steps run one after the other after the first paint, a
// send waiting for its reply:
//   {"send": "<method>", "args": <JSON value>}   a call on the channel "tallik"
//   {"crash": "null" | "abort"}                  a null dereference or an abort
//   {"moveWindow": [x, y]}                       moves its window as the user would
//   {"geometry": true}                           records its window's place and size and its
//                                                screen's work area
//   {"shape": true}                              records its window's flags, size and mask
//   {"grab": "<png file>"}                       the window's picture
//   {"grabScreen": "<png file>"}                 the whole screen's picture
//   {"waitForWindow": <id>}                      waits until window <id> has painted (its trace
//                                                names the event "painted")
//   {"activate": true}                           activates its window
//   {"waitForRequest": <code>}                   waits until its link got a request of that code
//   {"reportProblem": {"contact": c, "description": d}}
//                                                opens the report dialog, fills it, sends it and
//                                                records the result dialog's text
//   {"playSound": "<file>"}                      plays the file through the executable's audio
//                                                player until it ends or fails ("sound", state)
//   {"minimize": true}                           minimises its window ("minimized")
//   {"waitRestored": true}                       waits until its window is shown and not
//                                                minimised ("restored")
//   {"closeBox": true}                           closes its window as the close box would
//   {"restartOnce": "<marker file>"}             asks for a restart unless the marker exists
//                                                (made before the request)
//   {"setting": "<name>"}                        records the host's setting text of that name
//                                                (null when it has none)
//   {"crashConsent": "send" | "dontSend"}        waits for the crash report question and
//                                                answers it
// Requests the native side sends a window's UI through its link are recorded as "request".
#include "Channel/Codec.h"
#include "tkapp_host.h"
#include "tkd_api.h"

#include <nlohmann/json.hpp>

#include <QFileSystemWatcher>
#include <QPainter>
#include <QPointer>
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Exports of the executable, bound on first use.
struct Exports {
    void* (*getWindow)(uint32_t) = nullptr;
    void* (*getQueue)(void*) = nullptr;
    void (*runAll)(void*) = nullptr;
    void (*setLink)(uint32_t, const tkd_wnd_Link*) = nullptr;
    void (*restart)(void) = nullptr;
    void (*showReport)(void) = nullptr;
    void* (*apCreate)(void*) = nullptr;
    void (*apPlay)(void*) = nullptr;
    tkd_ap_Info (*apInfo)(void*) = nullptr;
    void (*apDestroy)(void*) = nullptr;
};

const Exports& exports()
{
    static const Exports e = [] {
        Exports x;
        x.getWindow = reinterpret_cast<void* (*)(uint32_t)>(::dlsym(RTLD_DEFAULT, "tkd_getWindow"));
        x.getQueue = reinterpret_cast<void* (*)(void*)>(::dlsym(RTLD_DEFAULT, "tkd_getQueue"));
        x.runAll = reinterpret_cast<void (*)(void*)>(::dlsym(RTLD_DEFAULT, "tkd_runAll"));
        x.showReport = reinterpret_cast<void (*)(void)>(::dlsym(RTLD_DEFAULT, "tkd_showReportProblem"));
        x.restart = reinterpret_cast<void (*)(void)>(::dlsym(RTLD_DEFAULT, "tkd_restartApplication"));
        x.setLink = reinterpret_cast<void (*)(uint32_t, const tkd_wnd_Link*)>(::dlsym(RTLD_DEFAULT, "tkd_wnd_setLink"));
        x.apCreate = reinterpret_cast<void* (*)(void*)>(::dlsym(RTLD_DEFAULT, "tkd_ap_create"));
        x.apPlay = reinterpret_cast<void (*)(void*)>(::dlsym(RTLD_DEFAULT, "tkd_ap_play"));
        x.apInfo = reinterpret_cast<tkd_ap_Info (*)(void*)>(::dlsym(RTLD_DEFAULT, "tkd_ap_info"));
        x.apDestroy = reinterpret_cast<void (*)(void*)>(::dlsym(RTLD_DEFAULT, "tkd_ap_destroy"));
        return x;
    }();
    return e;
}

json toJson(const Channel::Value& v)
{
    using T = Channel::Value::Type;
    switch (v.type()) {
    case T::Null: return nullptr;
    case T::Bool: return *v.get<bool>();
    case T::Int32: return *v.get<int32_t>();
    case T::Int64: return *v.get<int64_t>();
    case T::Double: return *v.get<double>();
    case T::String: return *v.get<std::string>();
    case T::Bytes: return json::binary(v.get<Channel::Bytes>()->data);
    case T::List: {
        json out = json::array();
        for (const Channel::Value& e : *v.get<Channel::List>()) out.push_back(toJson(e));
        return out;
    }
    case T::Map: {
        json out = json::object();
        for (const Channel::MapEntry& e : *v.get<Channel::Map>()) {
            const std::string* k = e.key.get<std::string>();
            out[k ? *k : "?"] = toJson(e.value);
        }
        return out;
    }
    }
    return nullptr;
}

Channel::Value fromJson(const json& j)
{
    if (j.is_boolean()) return Channel::Value(j.get<bool>());
    if (j.is_number_integer()) return Channel::Value(j.get<int64_t>());
    if (j.is_number_float()) return Channel::Value(j.get<double>());
    if (j.is_string()) return Channel::Value(j.get<std::string>());
    if (j.is_array()) {
        Channel::List l;
        for (const json& e : j) l.push_back(fromJson(e));
        return Channel::Value(std::move(l));
    }
    if (j.is_object()) {
        Channel::Map m;
        for (auto it = j.begin(); it != j.end(); ++it) m.push_back({Channel::Value(it.key()), fromJson(it.value())});
        return Channel::Value(std::move(m));
    }
    return Channel::Value();
}

std::string envText(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

class Frame;

} // namespace

struct tkapp_Instance {
    tkapp_HostTable host;
    std::vector<std::string> args;
    QPointer<QWidget> frame;
    void* queue = nullptr;
    json trace = json::array();
    json steps = json::array();
    size_t nextStep = 0;
    bool stepsStarted = false;
    bool awaitingReply = false;
    int waitingCode = -1;
    std::vector<uint32_t> requestCodes;
    QPointer<QFileSystemWatcher> watcher;
    int drains = 0;

    void record(json event);
    void drain(const char* why);
    void runSteps();
    void onMethod(const Channel::MethodCall& call);
    void fillReport(const json& fields);
    void answerCrashConsent(const std::string& answer);
    void awaitReportResult();
};

namespace {

class Frame : public QWidget {
public:
    Frame(tkapp_Instance& instance, QWidget* parent) : QWidget(parent), m_instance(instance) {}

protected:
    void showEvent(QShowEvent*) override { m_instance.record({{"event", "shown"}}); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x20, 0x4a, 0x87));
        p.setPen(QPen(QColor(0xf0, 0xc0, 0x40), 6));
        p.drawRect(rect().adjusted(3, 3, -3, -3));
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPointSize(20);
        p.setFont(f);
        std::string kind = m_instance.args.empty() ? "main" : m_instance.args[0];
        QString text =
            QString("Tallik test UI\nwindow %1 (%2)").arg(m_instance.host.windowId).arg(QString::fromStdString(kind));
        p.drawText(rect(), Qt::AlignCenter, text);
        if (!m_painted) {
            m_painted = true;
            m_instance.record({{"event", "painted"}});
            // After this paint, and after the host has placed the window for its first frame.
            QTimer::singleShot(0, this, [this] { m_instance.runSteps(); });
        }
    }

private:
    tkapp_Instance& m_instance;
    bool m_painted = false;
};

struct SendContext {
    tkapp_Instance* instance;
    std::string method;
};

void onSendReply(void* context, const uint8_t* data, int32_t size)
{
    std::unique_ptr<SendContext> ctx(static_cast<SendContext*>(context));
    std::optional<Channel::Reply> reply =
        Channel::Codec::decodeReply(std::span<const uint8_t>(data, size > 0 ? size : 0));
    const char* kind = !reply                                         ? "undecodable"
                       : reply->kind == Channel::Reply::Kind::Success ? "success"
                       : reply->kind == Channel::Reply::Kind::Error   ? "error"
                                                                      : "notImplemented";
    ctx->instance->awaitingReply = false;
    ctx->instance->record({{"event", "reply"}, {"method", ctx->method}, {"kind", kind}});
    ctx->instance->runSteps();
}

} // namespace

void tkapp_Instance::record(json event)
{
    trace.push_back(std::move(event));
    const std::string dir = envText("TK_TESTUI_TRACE_DIR");
    if (dir.empty()) return;
    json doc = {{"window", host.windowId}, {"args", args}, {"drains", drains}, {"events", trace}};
    const std::string path = dir + "/window-" + std::to_string(host.windowId) + ".json";
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << doc.dump(1);
    }
    std::rename(tmp.c_str(), path.c_str());
}

namespace {

// The instance whose queue is being drained: link callbacks arrive only from a drain.
tkapp_Instance* g_draining = nullptr;

void onLinkRequest(uint32_t code, uint32_t requestId, uint32_t senderId, const char* payload, int32_t length)
{
    if (!g_draining) return;
    tkapp_Instance* instance = g_draining;
    instance->requestCodes.push_back(code);
    if (instance->waitingCode == static_cast<int>(code) && instance->frame) {
        instance->waitingCode = -1;
        QTimer::singleShot(0, instance->frame, [instance] { instance->runSteps(); });
    }
    instance->record({{"event", "request"},
                      {"code", code},
                      {"requestId", requestId},
                      {"sender", senderId},
                      {"payload", std::string(payload ? payload : "", payload && length > 0 ? size_t(length) : 0)}});
}

} // namespace

void tkapp_Instance::drain(const char* why)
{
    const Exports& e = exports();
    if (!queue && e.getWindow && e.getQueue) queue = e.getQueue(e.getWindow(host.windowId));
    if (!queue || !e.runAll) return;
    tkapp_Instance* outer = g_draining;
    g_draining = this;
    e.runAll(queue);
    g_draining = outer;
    ++drains;
    record({{"event", "drain"}, {"why", why}});
}

void tkapp_Instance::runSteps()
{
    stepsStarted = true;
    if (awaitingReply) return;
    while (nextStep < steps.size()) {
        const json& step = steps[nextStep++];
        if (step.contains("crash")) {
            record({{"event", "crash"}, {"how", step["crash"]}});
            if (step["crash"] == "abort") std::abort();
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        }
        if (step.contains("moveWindow") && frame) {
            frame->window()->move(step["moveWindow"][0].get<int>(), step["moveWindow"][1].get<int>());
            continue;
        }
        if (step.contains("reportProblem") && frame) {
            record({{"event", "reportOpen"}});
            if (exports().showReport) exports().showReport();
            fillReport(step["reportProblem"]);
            return; // the result dialog runs the next step
        }
        if (step.contains("playSound") && frame) {
            const Exports& e = exports();
            if (!e.apCreate || !e.apPlay || !e.apInfo || !e.apDestroy) {
                record({{"event", "sound"}, {"state", -1}});
                continue;
            }
            // A native string object is a std::string; its handle is its address.
            std::string path = step["playSound"].get<std::string>();
            void* player = e.apCreate(&path);
            e.apPlay(player);
            auto* poll = new QTimer(frame);
            QObject::connect(poll, &QTimer::timeout, frame, [this, poll, player] {
                const int32_t state = exports().apInfo(player).state;
                if (state != 5 && state != 6) return;
                poll->deleteLater();
                exports().apDestroy(player);
                record({{"event", "sound"}, {"state", state}});
                runSteps();
            });
            poll->start(20);
            return; // the end of the sound runs the next step
        }
        if (step.contains("minimize") && frame) {
            frame->window()->showMinimized();
            record({{"event", "minimized"}, {"is", frame->window()->isMinimized()}});
            continue;
        }
        if (step.contains("waitRestored") && frame) {
            // Until its window is neither minimised nor hidden (a show from outside).
            auto* poll = new QTimer(frame);
            QObject::connect(poll, &QTimer::timeout, frame, [this, poll] {
                QWidget* w = frame->window();
                if (w->isMinimized() || !w->isVisible()) return;
                poll->deleteLater();
                record({{"event", "restored"}});
                runSteps();
            });
            poll->start(20);
            return;
        }
        if (step.contains("closeBox") && frame) {
            record({{"event", "closeBox"}});
            frame->window()->close();
            continue;
        }
        if (step.contains("restartOnce")) {
            const std::string marker = step["restartOnce"].get<std::string>();
            if (std::ifstream(marker).good()) {
                record({{"event", "restarted"}});
                continue;
            }
            std::ofstream(marker) << "1";
            record({{"event", "restart"}});
            if (exports().restart) exports().restart();
            return;
        }
        if (step.contains("waitForRequest")) {
            const int code = step["waitForRequest"].get<int>();
            if (std::find(requestCodes.begin(), requestCodes.end(), static_cast<uint32_t>(code)) ==
                requestCodes.end()) {
                --nextStep; // again when that request arrives
                waitingCode = code;
                return;
            }
            continue;
        }
        if (step.contains("setting")) {
            const std::string name = step["setting"].get<std::string>();
            json value = nullptr;
            if (host.setting) {
                std::string text(64, '\0');
                int32_t n = host.setting(host.host, name.c_str(), text.data(), int32_t(text.size()));
                if (n > int32_t(text.size())) {
                    text.assign(size_t(n), '\0');
                    n = std::min(n, host.setting(host.host, name.c_str(), text.data(), n));
                }
                if (n >= 0) value = text.substr(0, size_t(n));
            }
            record({{"event", "setting"}, {"name", name}, {"value", value}});
            continue;
        }
        if (step.contains("crashConsent") && frame) {
            answerCrashConsent(step["crashConsent"].get<std::string>());
            return; // the answer runs the next step
        }
        if (step.contains("activate") && frame) {
            frame->window()->activateWindow();
            record({{"event", "activate"}});
            continue;
        }
        if (step.contains("geometry") && frame) {
            const QRect g = frame->window()->geometry();
            const QScreen* screen = frame->window()->screen();
            const QRect a = screen ? screen->availableGeometry() : QRect();
            record({{"event", "geometry"},
                    {"rect", {g.x(), g.y(), g.width(), g.height()}},
                    {"frame", {frame->window()->frameGeometry().width(), frame->window()->frameGeometry().height()}},
                    {"area", {a.x(), a.y(), a.width(), a.height()}}});
            continue;
        }
        if (step.contains("shape") && frame) {
            QWidget* w = frame->window();
            const QRect m = w->mask().boundingRect();
            const Qt::WindowFlags f = w->windowFlags();
            record({{"event", "shape"},
                    {"size", {w->width(), w->height()}},
                    {"mask", {m.x(), m.y(), m.width(), m.height()}},
                    {"maskHasCorner", w->mask().contains(QPoint(0, 0))},
                    {"maskHasCentre", w->mask().contains(QPoint(w->width() / 2, w->height() / 2))},
                    {"frameless", f.testFlag(Qt::FramelessWindowHint)},
                    {"onTop", f.testFlag(Qt::WindowStaysOnTopHint)},
                    {"tool", (f & Qt::WindowType_Mask) == Qt::Tool}});
            continue;
        }
        if (step.contains("grab")) {
            bool saved = frame && frame->window()->grab().save(QString::fromStdString(step["grab"].get<std::string>()));
            record({{"event", "grab"}, {"saved", saved}});
            continue;
        }
        if (step.contains("grabScreen")) {
            QScreen* screen = QGuiApplication::primaryScreen();
            bool saved =
                screen && screen->grabWindow(0).save(QString::fromStdString(step["grabScreen"].get<std::string>()));
            record({{"event", "grabScreen"}, {"saved", saved}});
            continue;
        }
        if (step.contains("waitForWindow")) {
            const std::string dir = envText("TK_TESTUI_TRACE_DIR");
            const std::string path = dir + "/window-" + std::to_string(step["waitForWindow"].get<int>()) + ".json";
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            if (text.str().find("\"painted\"") == std::string::npos) {
                --nextStep; // again on the next change of the folder
                if (!watcher) {
                    watcher = new QFileSystemWatcher(QStringList{QString::fromStdString(dir)}, frame);
                    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, frame, [this] { runSteps(); });
                }
                return;
            }
            continue;
        }
        if (step.contains("send")) {
            const std::string method = step["send"].get<std::string>();
            Channel::Value arg = step.contains("args") ? fromJson(step["args"]) : Channel::Value();
            Channel::Codec::Message m = Channel::Codec::encodeCall({method, std::move(arg)});
            record({{"event", "send"}, {"method", method}});
            awaitingReply = true;
            host.send(host.host, "tallik", m.data(), static_cast<int32_t>(m.size()), &onSendReply,
                      new SendContext{this, method});
            return; // the reply runs the next step
        }
    }
}

namespace {

// The top-level widget that holds a child of that object name (the dialogs name controls by id).
QWidget* dialogWith(const char* controlName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QWidget*>(controlName)) return w;
    return nullptr;
}

} // namespace

void tkapp_Instance::fillReport(const json& fields)
{
    QWidget* dialog = dialogWith("1003");
    if (!dialog) {
        QTimer::singleShot(20, frame, [this, fields] { fillReport(fields); });
        return;
    }
    dialog->findChild<QWidget*>("1004")->setProperty("text", QString::fromStdString(fields.value("contact", "")));
    QMetaObject::invokeMethod(dialog->findChild<QWidget*>("1005"), "setPlainText",
                              Q_ARG(QString, QString::fromStdString(fields.value("description", ""))));
    record({{"event", "reportSend"}});
    QMetaObject::invokeMethod(dialog->findChild<QWidget*>("1003"), "click");
    awaitReportResult();
}

void tkapp_Instance::answerCrashConsent(const std::string& answer)
{
    QWidget* dialog = dialogWith("1011");
    if (!dialog) {
        QTimer::singleShot(20, frame, [this, answer] { answerCrashConsent(answer); });
        return;
    }
    record({{"event", "crashConsent"}, {"answer", answer}});
    QMetaObject::invokeMethod(dialog->findChild<QWidget*>(answer == "send" ? "1011" : "1012"), "click");
    runSteps();
}

void tkapp_Instance::awaitReportResult()
{
    QWidget* result = dialogWith("1007");
    if (!result) {
        QTimer::singleShot(20, frame, [this] { awaitReportResult(); });
        return;
    }
    record({{"event", "reportResult"},
            {"text", result->findChild<QWidget*>("1007")->property("text").toString().toStdString()}});
    runSteps();
}

void tkapp_Instance::onMethod(const Channel::MethodCall& call)
{
    record({{"event", "method"}, {"method", call.method}, {"args", toJson(call.args)}});
    if (call.method == "wakeUpQueue") drain("wakeUpQueue");
}

extern "C" {

__attribute__((visibility("default"))) tkapp_Instance* tkapp_create(const tkapp_HostTable* table, void* parent,
                                                                    int32_t argc, const char* const* argv)
{
    if (!table || !parent || table->version != TKAPP_HOST_VERSION) return nullptr;
    auto* instance = new tkapp_Instance;
    instance->host = *table;
    for (int32_t i = 0; i < argc; ++i) instance->args.emplace_back(argv[i] ? argv[i] : "");
    const std::string script = envText("TK_TESTUI_SCRIPT");
    if (!script.empty()) {
        std::ifstream in(script);
        json doc = json::parse(in, nullptr, false);
        const std::string key = std::to_string(table->windowId);
        if (doc.is_object() && doc.contains(key) && doc[key].is_array()) instance->steps = doc[key];
    }
    instance->frame = new Frame(*instance, static_cast<QWidget*>(parent));
    instance->record({{"event", "created"}});
    if (exports().setLink) {
        const tkd_wnd_Link link{&onLinkRequest, nullptr, nullptr};
        exports().setLink(table->windowId, &link);
    }
    instance->drain("start");
    return instance;
}

__attribute__((visibility("default"))) void tkapp_onMethod(tkapp_Instance* instance, const char* channel,
                                                           const uint8_t* data, int32_t size, tkapp_ReplyFn reply,
                                                           void* replyContext)
{
    Channel::Codec::Message answer;
    std::optional<Channel::MethodCall> call =
        Channel::Codec::decodeCall(std::span<const uint8_t>(data, size > 0 ? size : 0));
    if (instance && call && channel && std::string(channel) == "tallik") {
        instance->onMethod(*call);
        answer = Channel::Codec::encodeReply(Channel::Reply::success());
    }
    if (reply) reply(replyContext, answer.data(), static_cast<int32_t>(answer.size()));
}

__attribute__((visibility("default"))) void tkapp_onTextureFrame(tkapp_Instance* instance, int64_t id)
{
    if (instance) instance->record({{"event", "textureFrame"}, {"id", id}});
}

__attribute__((visibility("default"))) void tkapp_destroy(tkapp_Instance* instance)
{
    if (!instance) return;
    instance->record({{"event", "destroyed"}});
    delete instance->frame;
    delete instance;
}

} // extern "C"
