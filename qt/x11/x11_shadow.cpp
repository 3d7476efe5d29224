/*
 * Sets a zero property on a window, with the atom lookup split in two: the constructor sends the
 * request, the first Apply collects the reply and keeps the atom for later calls.
 */
#include "qt/x11/x11_shadow.h"

#include <QWidget>
#include <cstring>

#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {

namespace {
constexpr const char* kNoShadowName = "_COMPTON_SHADOW";
}  // namespace

X11NoShadow::X11NoShadow() : connection_(X11Connection()) {
    if (connection_ != nullptr) {
        asked_ = xcb_intern_atom(
            connection_, 0, static_cast<std::uint16_t>(std::strlen(kNoShadowName)), kNoShadowName);
        xcb_flush(connection_);
    }
}

// A window gone before its show leaves the answer unclaimed.
X11NoShadow::~X11NoShadow() {
    if (connection_ != nullptr && noShadow_ == XCB_ATOM_NONE) {
        xcb_discard_reply(connection_, asked_.sequence);
    }
}

void X11NoShadow::Apply(QWidget& window) {
    if (connection_ == nullptr) {
        return;
    }
    if (noShadow_ == XCB_ATOM_NONE) {
        auto reply = Owned(xcb_intern_atom_reply(connection_, asked_, nullptr));
        if (!reply) {
            // A null connection makes later calls return at once and keeps the destructor from
            // discarding a reply already claimed.
            connection_ = nullptr;
            return;
        }
        noShadow_ = reply->atom;
    }
    // winId() creates the native window if there is none yet, so the property has a window to go
    // on.
    auto id = static_cast<xcb_window_t>(window.winId());
    const std::uint32_t off = 0;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, noShadow_, XCB_ATOM_CARDINAL, 32, 1,
                        &off);
    xcb_flush(connection_);
}

}  // namespace zumetra::qt
