// For the Wayland end-to-end runs: the Wayland window below the ruler. A fullscreen xdg-shell
// window of one plain colour that writes a line "press X Y" for every button press it gets, at
// the place of the press in its own (here the output's) pixels, "key CODE" for every key
// pressed while it has the keyboard (the evdev code: 30 is A), and "shown W H" once it is on
// the screen. Needs no GPU and no font, so it runs on any compositor's virtual output.
// Usage: wayland_below RRGGBB   (the colour in hex; WAYLAND_DISPLAY names the compositor)
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xdg-shell-client-protocol.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Window {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    uint32_t colour = 0;
    int width = 0;
    int height = 0;
    int shownWidth = 0;
    int shownHeight = 0;
    int pointerX = 0;
    int pointerY = 0;
    bool closed = false;
};

void AddGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& window = *static_cast<Window*>(data);
    auto bind = [&](const wl_interface& wanted, uint32_t version) {
        return wl_registry_bind(registry, name, &wanted, version);
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        window.compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        window.shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        window.shell = static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && window.seat == nullptr) {
        window.seat = static_cast<wl_seat*>(bind(wl_seat_interface, 1));
    }
}

void RemoveGlobal(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {AddGlobal, RemoveGlobal};

void Ping(void*, xdg_wm_base* shell, uint32_t serial) {
    xdg_wm_base_pong(shell, serial);
}

const xdg_wm_base_listener kShellListener = {Ping};

// One buffer of the window's size in the plain colour.
wl_buffer* PlainBuffer(wl_shm* shm, int width, int height, uint32_t colour) {
    int stride = width * 4;
    size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    int fd = memfd_create("wayland_below", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        std::perror("wayland_below: buffer");
        std::exit(1);
    }
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        std::perror("wayland_below: mmap");
        std::exit(1);
    }
    auto* pixel = static_cast<uint32_t*>(pixels);
    for (size_t i = 0; i < size / 4; ++i) {
        pixel[i] = colour;
    }
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

void ConfigureSurface(void* data, xdg_surface* surface, uint32_t serial) {
    auto& window = *static_cast<Window*>(data);
    xdg_surface_ack_configure(surface, serial);
    if (window.width <= 0 || window.height <= 0) {
        return;
    }
    if (window.width != window.shownWidth || window.height != window.shownHeight) {
        if (window.buffer != nullptr) {
            wl_buffer_destroy(window.buffer);
        }
        window.buffer = PlainBuffer(window.shm, window.width, window.height, window.colour);
        window.shownWidth = window.width;
        window.shownHeight = window.height;
        wl_surface_attach(window.surface, window.buffer, 0, 0);
        wl_surface_damage(window.surface, 0, 0, window.width, window.height);
        std::printf("shown %d %d\n", window.width, window.height);
    }
    wl_surface_commit(window.surface);
}

const xdg_surface_listener kSurfaceListener = {ConfigureSurface};

void ConfigureToplevel(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    auto& window = *static_cast<Window*>(data);
    if (width > 0 && height > 0) {
        window.width = width;
        window.height = height;
    }
}

void Close(void* data, xdg_toplevel*) {
    static_cast<Window*>(data)->closed = true;
}

// The shell of version 1 sends neither bounds nor capabilities.
const xdg_toplevel_listener kToplevelListener = {ConfigureToplevel, Close, nullptr, nullptr};

void Enter(void* data, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    auto& window = *static_cast<Window*>(data);
    window.pointerX = wl_fixed_to_int(x);
    window.pointerY = wl_fixed_to_int(y);
}

void Leave(void*, wl_pointer*, uint32_t, wl_surface*) {}

void Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    Enter(data, nullptr, 0, nullptr, x, y);
}

void Button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    const auto& window = *static_cast<Window*>(data);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
        std::printf("press %d %d\n", window.pointerX, window.pointerY);
    }
}

void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}

// The pointer of version 1 sends none of the later events, whose members differ between
// releases of libwayland: they stay null, named or not.
wl_pointer_listener PointerListener() {
    wl_pointer_listener listener{};
    listener.enter = Enter;
    listener.leave = Leave;
    listener.motion = Motion;
    listener.button = Button;
    listener.axis = Axis;
    return listener;
}
const wl_pointer_listener kPointerListener = PointerListener();

// The keys are logged by their code alone: no keymap is needed for that.
void Keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
    close(fd);
}

void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}

void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}

void Key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        std::printf("key %u\n", key);
    }
}

void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

// The keyboard of version 1 sends no repeat rate.
const wl_keyboard_listener kKeyboardListener = {Keymap, KeyboardEnter, KeyboardLeave,
                                                Key,    Modifiers,     nullptr};

void Capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto& window = *static_cast<Window*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && window.pointer == nullptr) {
        window.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(window.pointer, &kPointerListener, data);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && window.keyboard == nullptr) {
        window.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(window.keyboard, &kKeyboardListener, data);
    }
}

void SeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {Capabilities, SeatName};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wayland_below RRGGBB\n");
        return 2;
    }
    // Each line reaches the log at once: the test reads it while the window runs.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Window window;
    window.colour = 0xff000000U | static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 16));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_below: no Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &window);
    wl_display_roundtrip(display);
    if (window.compositor == nullptr || window.shm == nullptr || window.shell == nullptr ||
        window.seat == nullptr) {
        std::fprintf(stderr, "wayland_below: the compositor lacks xdg-shell, shm or a seat\n");
        return 1;
    }
    xdg_wm_base_add_listener(window.shell, &kShellListener, nullptr);
    wl_seat_add_listener(window.seat, &kSeatListener, &window);
    window.surface = wl_compositor_create_surface(window.compositor);
    xdg_surface* surface = xdg_wm_base_get_xdg_surface(window.shell, window.surface);
    xdg_surface_add_listener(surface, &kSurfaceListener, &window);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &kToplevelListener, &window);
    xdg_toplevel_set_title(toplevel, "below");
    xdg_toplevel_set_fullscreen(toplevel, nullptr);
    wl_surface_commit(window.surface);
    while (!window.closed && wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
