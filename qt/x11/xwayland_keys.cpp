#include "qt/x11/xwayland_keys.h"

#include <xcb/xinput.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>

#include "qt/x11/x11_decisions.h"
#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {
namespace {

bool IsMenu(xcb_window_t window) {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::Popup && widget->internalWinId() == window) {
            return true;
        }
    }
    return false;
}

}  // namespace

XWaylandKeys::XWaylandKeys(bool underKWin) : underKWin_(underKWin) {}

XWaylandKeys::~XWaylandKeys() {
    notifier_.reset();
    if (watch_ != nullptr) {
        xcb_disconnect(watch_);
    }
}

void XWaylandKeys::Follow(QWidget& window) {
    window.installEventFilter(this);
    connect(&window, &QObject::destroyed, this, [this](QObject* gone) {
        if (held_ == gone) {
            held_ = nullptr;
        }
    });
}

bool XWaylandKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        Take(*window);
    } else if (event->type() == QEvent::Hide && held_ == window) {
        Release();
    }
    return false;
}

void XWaylandKeys::MenuOpens() {
    menuOpen_ = true;
}

void XWaylandKeys::MenuCloses() {
    menuOpen_ = false;
    if (held_ != nullptr && !Grab()) {
        held_ = nullptr;
        kwinKeyboard_.reset();
    }
}

void XWaylandKeys::Take(QWidget& window) {
    if (held_ != &window) {
        Release();
    }
    if (window.internalWinId() == 0 || !Watch()) {
        return;
    }
    held_ = &window;
    // An open menu holds the grab until it closes.
    if (!menuOpen_ && !Grab()) {
        held_ = nullptr;
        kwinKeyboard_.reset();
        return;
    }
    if (kwinKeyboard_) {
        kwinKeyboard_->Activate();
    } else if (underKWin_) {
        kwinKeyboard_.emplace(QCursor::pos());
    }
    auto focus = Owned(xcb_get_input_focus_reply(watch_, xcb_get_input_focus(watch_), nullptr));
    WatchFocusOf(focus ? focus->focus : xcb_window_t{XCB_NONE});
    Drain();
}

void XWaylandKeys::Release() {
    if (held_ == nullptr) {
        return;
    }
    held_ = nullptr;
    kwinKeyboard_.reset();
    // An open menu's grab is the menu's: it lets go when it closes.
    if (!menuOpen_) {
        xcb_ungrab_keyboard(X11Connection(), XCB_CURRENT_TIME);
        xcb_flush(X11Connection());
    }
}

// Every key to the window, whatever X window has the focus.
bool XWaylandKeys::Grab() {
    xcb_connection_t* connection = X11Connection();
    auto grabbed = Owned(xcb_grab_keyboard_reply(
        connection,
        xcb_grab_keyboard(connection, 0, static_cast<xcb_window_t>(held_->internalWinId()),
                          XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
    return grabbed && grabbed->status == XCB_GRAB_STATUS_SUCCESS;
}

bool XWaylandKeys::Watch() {
    if (watch_ != nullptr) {
        return notifier_ != nullptr && xcb_connection_has_error(watch_) == 0;
    }
    watch_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(watch_) != 0) {
        return false;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(watch_)).data->root;
    // A focus that moves from none or to none shows on the root.
    const std::uint32_t focusChanges = XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(watch_, root_, XCB_CW_EVENT_MASK, &focusChanges);
    // Every press anywhere on X, whichever client's window it lands on.
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(watch_, &xcb_input_id);
    if (xinput != nullptr && xinput->present != 0) {
        xinput_ = xinput->major_opcode;
        std::free(xcb_input_xi_query_version_reply(watch_, xcb_input_xi_query_version(watch_, 2, 2),
                                                   nullptr));
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } presses{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
        xcb_input_xi_select_events(watch_, root_, 1, &presses.head);
    }
    xcb_flush(watch_);
    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(watch_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
    return true;
}

// A focus that moves from one window to another shows only on those two and their ancestors.
void XWaylandKeys::WatchFocusOf(xcb_window_t window) {
    const std::uint32_t none = 0;
    const std::uint32_t focusChanges = XCB_EVENT_MASK_FOCUS_CHANGE;
    // A window gone since is an error on this connection alone, and heard as nothing.
    if (IsWindow(focusAtPress_) && focusAtPress_ != window) {
        xcb_change_window_attributes(watch_, focusAtPress_, XCB_CW_EVENT_MASK, &none);
    }
    if (IsWindow(window)) {
        xcb_change_window_attributes(watch_, window, XCB_CW_EVENT_MASK, &focusChanges);
    }
    focusAtPress_ = window;
    xcb_flush(watch_);
}

void XWaylandKeys::Drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(watch_)) {
        Heard(*Owned(event));
    }
}

void XWaylandKeys::Heard(const xcb_generic_event_t& event) {
    if (held_ == nullptr) {
        return;
    }
    const std::uint8_t type = event.response_type & 0x7f;
    if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
        // A grab's start and end move no focus.
        const std::uint8_t mode = reinterpret_cast<const xcb_focus_in_event_t&>(event).mode;
        if (mode != XCB_NOTIFY_MODE_GRAB && mode != XCB_NOTIFY_MODE_UNGRAB && FocusMoved()) {
            Release();
        }
    } else if (type == XCB_GE_GENERIC) {
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
        if (generic.extension == xinput_ && generic.event_type == XCB_INPUT_RAW_BUTTON_PRESS &&
            !IsWheel(reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event).detail) &&
            PointerElsewhere()) {
            Release();
        }
    }
}

// The compositor's X window manager puts back at once a focus it did not give, so a focus
// that passes through the window is no move; a press made while it passed learns where the
// focus was from where it is put back.
bool XWaylandKeys::FocusMoved() {
    auto focus = Owned(xcb_get_input_focus_reply(watch_, xcb_get_input_focus(watch_), nullptr));
    const xcb_window_t window = held_->internalWinId();
    if (!focus || focus->focus == window ||
        (kwinKeyboard_ && focus->focus == kwinKeyboard_->Window())) {
        return false;
    }
    if (focusAtPress_ == window) {
        WatchFocusOf(focus->focus);
        return false;
    }
    return !SameFocus(focus->focus, focusAtPress_);
}

bool XWaylandKeys::PointerElsewhere() {
    auto pointer =
        Owned(xcb_query_pointer_reply(watch_, xcb_query_pointer(watch_, root_), nullptr));
    return pointer && pointer->child != held_->internalWinId() && !IsMenu(pointer->child);
}

}  // namespace zumetra::qt
