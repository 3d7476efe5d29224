#include "qt/x11/kwin_keyboard.h"

#include <xcb/shape.h>

#include <array>
#include <cstdint>

#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {
namespace {

// A pager's request, which KWin grants whatever its focus stealing prevention would say.
constexpr std::uint32_t kSourcePager = 2;
// The flags of WM_NORMAL_HINTS.
constexpr std::uint32_t kUserPosition = 1;
constexpr std::uint32_t kProgramPosition = 4;

}  // namespace

KWinKeyboard::KWinKeyboard(QPoint place) {
    xcb_connection_t* connection = X11Connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window_ = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, screen->root,
                      static_cast<std::int16_t>(place.x()), static_cast<std::int16_t>(place.y()), 1,
                      1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto [type, menu, state, skipTaskbar, skipPager, active] =
        Atoms<6>(connection,
                 {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_STATE",
                  "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_ACTIVE_WINDOW"});
    SetAtomsOf(connection, window_, type, std::array{menu});
    SetAtomsOf(connection, window_, state, std::array{skipTaskbar, skipPager});
    // At its own place, not where the window manager would put a new window.
    std::array<std::uint32_t, 18> sizeHints{};
    sizeHints[0] = kUserPosition | kProgramPosition;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, sizeHints.size(), sizeHints.data());
    // Nothing of it shows, nor takes a press.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, window_, 0, 0, 0, nullptr);
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                         XCB_CLIP_ORDERING_UNSORTED, window_, 0, 0, 0, nullptr);
    xcb_map_window(connection, window_);
    // KWin takes the map and then this request in turn, so that it manages the window first.
    active_ = active;
    Activate();
}

void KWinKeyboard::Activate() {
    xcb_connection_t* connection = X11Connection();
    AskWindowManager(connection, window_, active_, {kSourcePager, XCB_CURRENT_TIME, 0, 0, 0});
    xcb_flush(connection);
}

KWinKeyboard::~KWinKeyboard() {
    xcb_connection_t* connection = X11Connection();
    xcb_destroy_window(connection, window_);
    xcb_flush(connection);
}

}  // namespace zumetra::qt
