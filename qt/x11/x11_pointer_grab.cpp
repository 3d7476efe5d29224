#include "qt/x11/x11_pointer_grab.h"

#include <xcb/xinput.h>

#include <QMetaObject>
#include <cstdlib>
#include <cstring>

#include "qt/x11/x11_decisions.h"
#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {
namespace {

Qt::MouseButtons ButtonsOfState(std::uint16_t state) {
    Qt::MouseButtons buttons;
    buttons.setFlag(Qt::LeftButton, (state & XCB_BUTTON_MASK_1) != 0);
    buttons.setFlag(Qt::MiddleButton, (state & XCB_BUTTON_MASK_2) != 0);
    buttons.setFlag(Qt::RightButton, (state & XCB_BUTTON_MASK_3) != 0);
    return buttons;
}

Qt::KeyboardModifiers ModifiersOfState(std::uint16_t state) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (state & XCB_MOD_MASK_SHIFT) != 0);
    modifiers.setFlag(Qt::ControlModifier, (state & XCB_MOD_MASK_CONTROL) != 0);
    modifiers.setFlag(Qt::AltModifier, (state & XCB_MOD_MASK_1) != 0);
    return modifiers;
}

constexpr std::uint16_t kHeldEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

void SetEventMask(xcb_connection_t* connection, xcb_window_t window, std::uint32_t mask) {
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

// The XInput 2 events a client chose on a window, device by device, as the server lists them:
// each device's header, then its mask words.
std::vector<std::uint32_t> InputChoice(xcb_input_xi_get_selected_events_reply_t* reply,
                                       std::uint16_t& devices) {
    devices = reply != nullptr ? reply->num_masks : 0;
    if (reply == nullptr) {
        return {};
    }
    std::vector<std::uint32_t> words(reply->length);
    std::memcpy(words.data(), reply + 1, words.size() * sizeof(std::uint32_t));
    return words;
}

// The press held each device behind the pointer for Qt too, as it chose their events: their
// motion would still go to it, whoever holds the pointer.
void LetDevicesGo(xcb_connection_t* connection, const xcb_input_xi_query_device_reply_t* devices) {
    if (devices == nullptr) {
        return;
    }
    for (auto it = xcb_input_xi_query_device_infos_iterator(devices); it.rem > 0;
         xcb_input_xi_device_info_next(&it)) {
        if (it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER) {
            xcb_input_xi_ungrab_device(connection, XCB_CURRENT_TIME, it.data->deviceid);
        }
    }
}

bool Grabs(xcb_connection_t* connection, xcb_window_t window) {
    auto grab = Owned(xcb_grab_pointer_reply(
        connection,
        xcb_grab_pointer(connection, 0, window, kHeldEvents, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr));
    return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
}

void ChooseInput(xcb_connection_t* connection, xcb_window_t window,
                 const std::vector<std::uint32_t>& words, std::uint16_t devices) {
    if (devices > 0) {
        xcb_input_xi_select_events(connection, window, devices,
                                   reinterpret_cast<const xcb_input_event_mask_t*>(words.data()));
    }
}

// The pointer is one: at most one grab holds it.
X11PointerGrab* holder = nullptr;

}  // namespace

void LetPointerGo() {
    if (holder != nullptr) {
        holder->Release();
    }
}

X11PointerGrab::X11PointerGrab(Motion motion, std::function<void(bool)> quiet)
    : motion_(std::move(motion)), quiet_(std::move(quiet)) {}

X11PointerGrab::~X11PointerGrab() {
    if (holder == this) {
        holder = nullptr;
    }
    notifier_.reset();
    if (own_ != nullptr) {
        xcb_disconnect(own_);
    }
}

// Made at the first drag, so that a start pays nothing for it.
bool X11PointerGrab::Connected() {
    if (own_ == nullptr) {
        own_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(own_) == 0) {
            notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(own_),
                                                          QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
        }
    }
    return notifier_ != nullptr && xcb_connection_has_error(own_) == 0;
}

bool X11PointerGrab::Take(xcb_window_t window) {
    xcb_connection_t* qt = X11Connection();
    if (!Connected()) {
        return false;
    }
    // The press's own hold on the pointer is Qt's; the replies to the questions after it say
    // that it is given up.
    xcb_ungrab_pointer(qt, XCB_CURRENT_TIME);
    xcb_get_window_attributes_cookie_t asked = xcb_get_window_attributes(qt, window);
    xcb_input_xi_get_selected_events_cookie_t chosen = xcb_input_xi_get_selected_events(qt, window);
    xcb_input_xi_query_device_cookie_t listed = xcb_input_xi_query_device(qt, XCB_INPUT_DEVICE_ALL);
    auto attributes = Owned(xcb_get_window_attributes_reply(qt, asked, nullptr));
    auto input = Owned(xcb_input_xi_get_selected_events_reply(qt, chosen, nullptr));
    LetDevicesGo(qt, Owned(xcb_input_xi_query_device_reply(qt, listed, nullptr)).get());
    if (!attributes || !Grabs(own_, window)) {
        // Qt reads the rest of the drag as it read its start, in the core events it also takes.
        xcb_grab_pointer(qt, 0, window,
                         XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE,
                         XCB_CURRENT_TIME);
        xcb_flush(qt);
        return false;
    }
    window_ = window;
    holder = this;
    qtMask_ = attributes->your_event_mask;
    qtInput_ = InputChoice(input.get(), qtDevices_);
    SetEventMask(qt, window_, qtMask_ & ~std::uint32_t{XCB_EVENT_MASK_STRUCTURE_NOTIFY});
    ChooseInput(qt, window_, WithoutMotion(qtInput_, qtDevices_), qtDevices_);
    quiet_(true);
    xcb_flush(qt);
    // Motion may have come in with the reply, where the socket no longer tells of it.
    auto read = [this] { Read(); };
    QMetaObject::invokeMethod(notifier_.get(), read, Qt::QueuedConnection);
    return true;
}

void X11PointerGrab::Move(QPoint place) {
    const std::uint32_t values[] = {static_cast<std::uint32_t>(place.x()),
                                    static_cast<std::uint32_t>(place.y())};
    xcb_configure_window(own_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(own_);
}

// All the motion that came, only the latest of it followed; then what came meanwhile, which
// the move's own writing may have read off the socket.
void X11PointerGrab::Read() {
    xcb_generic_event_t* event = xcb_poll_for_event(own_);
    while (event != nullptr) {
        xcb_motion_notify_event_t latest{};
        bool moved = false;
        auto follow = [&] {
            if (moved && Held()) {
                motion_(QPoint(latest.root_x, latest.root_y), ButtonsOfState(latest.state),
                        ModifiersOfState(latest.state));
            }
            moved = false;
        };
        for (; event != nullptr; event = xcb_poll_for_queued_event(own_)) {
            switch (event->response_type & 0x7f) {
                case XCB_MOTION_NOTIFY:
                    latest = *reinterpret_cast<xcb_motion_notify_event_t*>(event);
                    moved = true;
                    break;
                case XCB_BUTTON_PRESS:
                case XCB_BUTTON_RELEASE:
                    follow();
                    if (Held()) {
                        Give(*event);
                    }
                    break;
                default:
                    break;
            }
            std::free(event);
        }
        follow();
        event = xcb_poll_for_queued_event(own_);
    }
    if (xcb_connection_has_error(own_) != 0) {
        notifier_->setEnabled(false);
        Release();
    }
}

// Qt hears the button as it would have: on the window, in the window's pixels.
void X11PointerGrab::Give(const xcb_generic_event_t& event) {
    xcb_window_t window = window_;
    Release();
    xcb_connection_t* qt = X11Connection();
    xcb_send_event(qt, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(qt);
}

// The pointer is let go and every move is done before Qt hears of the window again.
void X11PointerGrab::Release() {
    if (!Held()) {
        return;
    }
    xcb_ungrab_pointer(own_, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(own_, xcb_get_input_focus(own_), nullptr));
    xcb_connection_t* qt = X11Connection();
    SetEventMask(qt, window_, qtMask_);
    ChooseInput(qt, window_, qtInput_, qtDevices_);
    quiet_(false);
    xcb_flush(qt);
    window_ = XCB_WINDOW_NONE;
    holder = nullptr;
}

}  // namespace zumetra::qt
