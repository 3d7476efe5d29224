#include "qt/wayland/layer_shell_choice.h"

#include <wayland-client.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstring>

namespace zumetra::qt {
namespace {

bool chosen = false;

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, "zwlr_layer_shell_v1") == 0) {
        *static_cast<bool*>(data) = true;
    }
}
void NoteRemoval(void*, wl_registry*, uint32_t) {}

// Asked of the compositor itself before Qt starts: where it has no layer shell (GNOME Shell),
// LayerShellQt would make the ruler an ordinary window with no more than a warning.
bool CompositorOffersLayerShell() {
    // libwayland would say on standard error that it has no folder to find a relative socket
    // in: then there is no compositor to ask, and the X display's absence is what to report.
    if (!qgetenv("WAYLAND_DISPLAY").startsWith('/') && qgetenv("XDG_RUNTIME_DIR").isEmpty()) {
        return false;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return false;
    }
    bool offered = false;
    static const wl_registry_listener listener{NoteGlobal, NoteRemoval};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    if (wl_display_roundtrip(display) < 0) {
        offered = false;
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

}  // namespace

bool ChooseLayerShell() {
    const QByteArray forced = qgetenv("ZUMETRA_LAYER_SHELL");
    if (forced == "off") {
        chosen = false;
    } else if (forced == "on") {
        chosen = true;
    } else {
        chosen = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && CompositorOffersLayerShell();
    }
    if (chosen) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        // The compositor's scale reaches Qt as it is, fractions too, so that the ruler draws
        // in device pixels and nothing scales its picture afterwards.
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
        // Qt keeps the place the ruler gives its window, where it would put every window at
        // the output's corner: the events' places on the screen and the menus opened from the
        // ruler count from it.
        qputenv("QT_WAYLAND_DISABLE_FIXED_POSITIONS", "1");
    }
    return chosen;
}

bool OnLayerShell() {
    return chosen;
}

}  // namespace zumetra::qt
