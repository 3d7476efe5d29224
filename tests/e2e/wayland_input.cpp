// For the Wayland end-to-end runs: a pointer and a keyboard of the compositor itself, so that
// its own routing and focus decide where the input goes, as with a real mouse. It speaks
// zwlr_virtual_pointer_v1 and zwp_virtual_keyboard_v1 (wlroots compositors), KWin's
// org_kde_kwin_fake_input, or else Mutter's org.gnome.Mutter.RemoteDesktop on the session bus,
// whichever the compositor offers. Commands come one a line on
// standard input, each answered "ok" once the compositor has taken it (or "error ..."):
//   move X Y        the pointer to that point of the layout, in logical pixels
//   down B, up B    button B pressed or let go (1 left, 2 middle, 3 right)
//   click B         both
//   key KEY...      each KEY typed, as xkb names them, with "+" for modifiers: shift+F10
// Usage: wayland_input WIDTH HEIGHT   (the layout's logical size; WAYLAND_DISPLAY names it, and
//                                     DBUS_SESSION_BUS_ADDRESS the bus where Mutter listens)
#include <fake-input-client-protocol.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <virtual-keyboard-unstable-v1-client-protocol.h>
#include <wayland-client.h>
#include <wlr-virtual-pointer-unstable-v1-client-protocol.h>
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    org_kde_kwin_fake_input* fakeInput = nullptr;
};

void AddGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seat == nullptr) {
        globals.seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 &&
               version >= 4) {
        globals.fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}

void RemoveGlobal(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {AddGlobal, RemoveGlobal};

uint32_t Now() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The devices as the compositor offers them; both take Linux input codes.
class Devices {
  public:
    virtual ~Devices() = default;
    virtual void Move(int x, int y) = 0;
    virtual void Button(uint32_t code, bool pressed) = 0;
    // The key, with the modifier state the keymap gives after it.
    virtual void Key(uint32_t code, bool pressed, xkb_state* state) = 0;
};

class WlrootsDevices : public Devices {
  public:
    WlrootsDevices(const Globals& globals, xkb_keymap* keymap, int width, int height)
        : width_(width), height_(height) {
        pointer_ =
            zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards,
                                                                            globals.seat);
        char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        size_t size = std::strlen(text) + 1;
        int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) {
            std::perror("wayland_input: keymap");
            std::exit(1);
        }
        zwp_virtual_keyboard_v1_keymap(keyboard_, XKB_KEYMAP_FORMAT_TEXT_V1, fd,
                                       static_cast<uint32_t>(size));
        close(fd);
        std::free(text);
    }
    void Move(int x, int y) override {
        zwlr_virtual_pointer_v1_motion_absolute(
            pointer_, Now(), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
            static_cast<uint32_t>(width_), static_cast<uint32_t>(height_));
        zwlr_virtual_pointer_v1_frame(pointer_);
    }
    void Button(uint32_t code, bool pressed) override {
        zwlr_virtual_pointer_v1_button(
            pointer_, Now(), code,
            pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer_);
    }
    void Key(uint32_t code, bool pressed, xkb_state* state) override {
        zwp_virtual_keyboard_v1_key(
            keyboard_, Now(), code,
            pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        zwp_virtual_keyboard_v1_modifiers(
            keyboard_, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
            xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
            xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
            xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
    }

  private:
    int width_;
    int height_;
    zwlr_virtual_pointer_v1* pointer_;
    zwp_virtual_keyboard_v1* keyboard_;
};

class KwinDevices : public Devices {
  public:
    explicit KwinDevices(org_kde_kwin_fake_input* input) : input_(input) {
        org_kde_kwin_fake_input_authenticate(input_, "zumetra tests", "end-to-end input");
    }
    void Move(int x, int y) override {
        org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_int(x),
                                                        wl_fixed_from_int(y));
    }
    void Button(uint32_t code, bool pressed) override {
        org_kde_kwin_fake_input_button(
            input_, code,
            pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    }
    void Key(uint32_t code, bool pressed, xkb_state*) override {
        org_kde_kwin_fake_input_keyboard_key(
            input_, code, pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    }

  private:
    org_kde_kwin_fake_input* input_;
};

// Mutter takes pointer positions only within a screencast of the session; relative motion
// needs none. From a corner, where the pointer stops, the steps to any point are exact, as
// Mutter puts no acceleration on a virtual pointer. The bottom right corner, as the top left
// one opens the overview. The session's first key never arrives, so a Shift goes first.
class MutterDevices : public Devices {
  public:
    static std::unique_ptr<MutterDevices> Start(int width, int height) {
        QDBusInterface desktop("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                               "org.gnome.Mutter.RemoteDesktop");
        QDBusReply<QDBusObjectPath> path = desktop.call("CreateSession");
        if (!path.isValid()) {
            return nullptr;
        }
        auto devices = std::unique_ptr<MutterDevices>(new MutterDevices(path.value().path()));
        if (!devices->Call("Start") ||
            !devices->Call("NotifyPointerMotionRelative", static_cast<double>(width * 2),
                           static_cast<double>(height * 2)) ||
            !devices->Call("NotifyKeyboardKeycode", uint32_t{KEY_LEFTSHIFT}, true) ||
            !devices->Call("NotifyKeyboardKeycode", uint32_t{KEY_LEFTSHIFT}, false)) {
            return nullptr;
        }
        devices->x_ = width - 1;
        devices->y_ = height - 1;
        return devices;
    }
    void Move(int x, int y) override {
        Call("NotifyPointerMotionRelative", static_cast<double>(x - x_),
             static_cast<double>(y - y_));
        x_ = x;
        y_ = y;
    }
    void Button(uint32_t code, bool pressed) override {
        Call("NotifyPointerButton", static_cast<int>(code), pressed);
    }
    void Key(uint32_t code, bool pressed, xkb_state*) override {
        Call("NotifyKeyboardKeycode", code, pressed);
    }

  private:
    explicit MutterDevices(const QString& path)
        : session_("org.gnome.Mutter.RemoteDesktop", path,
                   "org.gnome.Mutter.RemoteDesktop.Session") {}
    template <typename... Arguments>
    bool Call(const char* method, Arguments... arguments) {
        QDBusMessage answer = session_.call(method, arguments...);
        if (answer.type() == QDBusMessage::ErrorMessage) {
            std::fprintf(stderr, "wayland_input: %s: %s\n", method,
                         qUtf8Printable(answer.errorMessage()));
            return false;
        }
        return true;
    }
    QDBusInterface session_;
    int x_ = 0;
    int y_ = 0;
};

// The first key of the keymap that gives the keysym without a modifier, as an xkb keycode.
std::optional<xkb_keycode_t> KeyFor(xkb_keymap* keymap, xkb_keysym_t wanted) {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap);
         ++key) {
        const xkb_keysym_t* syms = nullptr;
        int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms);
        for (int i = 0; i < count; ++i) {
            if (syms[i] == wanted) {
                return key;
            }
        }
    }
    return std::nullopt;
}

// Types one KEY such as "shift+F10": the modifiers pressed in order, the key, all let go.
bool Type(Devices& devices, xkb_keymap* keymap, xkb_state* state, const std::string& chord) {
    std::vector<xkb_keycode_t> keys;
    std::stringstream parts(chord);
    std::string name;
    while (std::getline(parts, name, '+')) {
        std::string xkbName = name == "shift" ? "Shift_L" : name == "ctrl" ? "Control_L" : name;
        xkb_keysym_t sym = xkb_keysym_from_name(xkbName.c_str(), XKB_KEYSYM_NO_FLAGS);
        std::optional<xkb_keycode_t> key;
        if (sym != XKB_KEY_NoSymbol) {
            key = KeyFor(keymap, sym);
        }
        if (!key) {
            return false;
        }
        keys.push_back(*key);
    }
    auto send = [&](xkb_keycode_t key, bool pressed) {
        xkb_state_update_key(state, key, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
        // Linux input codes are xkb's keycodes less the 8 that X reserves.
        devices.Key(key - 8, pressed, state);
    };
    for (xkb_keycode_t key : keys) {
        send(key, true);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        send(*key, false);
    }
    return true;
}

std::optional<uint32_t> ButtonCode(const std::string& number) {
    if (number == "1") {
        return BTN_LEFT;
    }
    if (number == "2") {
        return BTN_MIDDLE;
    }
    if (number == "3") {
        return BTN_RIGHT;
    }
    return std::nullopt;
}

bool Run(Devices& devices, xkb_keymap* keymap, xkb_state* state, const std::string& line) {
    std::stringstream words(line);
    std::string command;
    words >> command;
    if (command == "move") {
        int x = 0;
        int y = 0;
        if (!(words >> x >> y)) {
            return false;
        }
        devices.Move(x, y);
        return true;
    }
    if (command == "down" || command == "up" || command == "click") {
        std::string number;
        words >> number;
        std::optional<uint32_t> code = ButtonCode(number);
        if (!code) {
            return false;
        }
        if (command != "up") {
            devices.Button(*code, true);
        }
        if (command != "down") {
            devices.Button(*code, false);
        }
        return true;
    }
    if (command == "key") {
        std::string chord;
        bool any = false;
        while (words >> chord) {
            if (!Type(devices, keymap, state, chord)) {
                return false;
            }
            any = true;
        }
        return any;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wayland_input WIDTH HEIGHT\n");
        return 2;
    }
    int width = std::atoi(argv[1]);
    int height = std::atoi(argv[2]);
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_input: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &globals);
    wl_display_roundtrip(display);

    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names = {nullptr, nullptr, "us", nullptr, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) {
        std::fprintf(stderr, "wayland_input: no keymap\n");
        return 1;
    }
    xkb_state* state = xkb_state_new(keymap);
    QCoreApplication application(argc, argv);

    std::unique_ptr<Devices> devices;
    if (globals.seat != nullptr && globals.pointers != nullptr && globals.keyboards != nullptr) {
        devices = std::make_unique<WlrootsDevices>(globals, keymap, width, height);
    } else if (globals.fakeInput != nullptr) {
        devices = std::make_unique<KwinDevices>(globals.fakeInput);
    } else if (QDBusConnection::sessionBus().isConnected()) {
        devices = MutterDevices::Start(width, height);
    }
    if (devices == nullptr) {
        std::fprintf(stderr, "wayland_input: the compositor offers no virtual input\n");
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        bool done = Run(*devices, keymap, state, line);
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "wayland_input: the compositor refused: %s\n", line.c_str());
            return 1;
        }
        std::cout << (done ? "ok" : "error " + line) << std::endl;
    }
    devices.reset();
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    wl_display_disconnect(display);
    return 0;
}
