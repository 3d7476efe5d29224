/*
 * Tracks a mouse drag on Wayland from the raw pointer events and reports the pointer's place in
 * desktop coordinates. The constructor asks for the registry; Global and Capabilities then build
 * up the seat, the pointer and, where offered, its relative motion. Pointer events only gather
 * state, and Frame turns a finished group of them into one new place, passed to the motion
 * callback while following is on. Placed and Applied keep track of which window position the
 * compositor has already processed, since surface coordinates mean nothing on the desktop without
 * it.
 */
#include "qt/wayland/drag_pointer.h"

#include <linux/input-event-codes.h>
#include <relative-pointer-unstable-v1-client-protocol.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zumetra::qt {
namespace {

// Any other button becomes NoButton, which changes nothing in the held set, whether added at a
// press or removed at a release.
Qt::MouseButton QtButton(uint32_t button) {
    switch (button) {
        case BTN_LEFT:
            return Qt::LeftButton;
        case BTN_RIGHT:
            return Qt::RightButton;
        case BTN_MIDDLE:
            return Qt::MiddleButton;
        default:
            return Qt::NoButton;
    }
}

QPoint Rounded(QPointF p) {
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

}  // namespace

DragPointer::DragPointer(Motion motion) : motion_(std::move(motion)) {
    // Without a Wayland connection the display stays null, no listener is registered, and Placed
    // returns at once.
    auto* application = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    display_ = application != nullptr ? application->display() : nullptr;
    if (display_ == nullptr) {
        return;
    }
    // On the default queue, which Qt dispatches on this thread, in order with its own events.
    static const wl_registry_listener listener{Global, [](void*, wl_registry*, uint32_t) {}};
    // The globals are announced during later dispatching, so the seat is not yet bound when the
    // constructor returns.
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
}

DragPointer::~DragPointer() {
    // Callbacks still waiting hold this object as their data, so they must go before it does.
    for (auto& [callback, place] : pending_) {
        wl_callback_destroy(callback);
    }
    if (relative_ != nullptr) {
        zwp_relative_pointer_v1_destroy(relative_);
    }
    if (relativeManager_ != nullptr) {
        zwp_relative_pointer_manager_v1_destroy(relativeManager_);
    }
    if (pointer_ != nullptr) {
        wl_pointer_release(pointer_);
    }
    if (seat_ != nullptr) {
        wl_seat_release(seat_);
    }
    if (registry_ != nullptr) {
        wl_registry_destroy(registry_);
    }
}

void DragPointer::Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version) {
    auto& self = *static_cast<DragPointer*>(data);
    // The first seat of version 5 or later is kept and others are ignored. Version 5 brings both
    // the pointer's frame event, on which all reporting rests, and wl_seat_release.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && self.seat_ == nullptr &&
        version >= 5) {
        static const wl_seat_listener listener{Capabilities, [](void*, wl_seat*, const char*) {}};
        self.seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
        wl_seat_add_listener(self.seat_, &listener, &self);
    } else if (std::strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0) {
        self.relativeManager_ = static_cast<zwp_relative_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_relative_pointer_manager_v1_interface, 1));
        // The manager and the pointer may turn up in either order, so both places try, and the
        // later one succeeds.
        self.WatchRelative();
    }
}

void DragPointer::Capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto& self = *static_cast<DragPointer*>(data);
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (hasPointer && self.pointer_ == nullptr) {
        // Static because libwayland keeps the pointer to it. The two null entries belong to events
        // newer than version 5, which a seat bound at 5 does not send.
        static const wl_pointer_listener listener{
            Entered,
            Left,
            Moved,
            Button,
            [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
            Frame,
            [](void*, wl_pointer*, uint32_t) {},
            [](void*, wl_pointer*, uint32_t, uint32_t) {},
            [](void*, wl_pointer*, uint32_t, int32_t) {},
            nullptr,
            nullptr,
        };
        self.pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(self.pointer_, &listener, &self);
        self.WatchRelative();
    } else if (!hasPointer && self.pointer_ != nullptr) {
        // The relative pointer hangs on this pointer, so it goes first. The held buttons are
        // forgotten, as their releases can no longer arrive.
        if (self.relative_ != nullptr) {
            zwp_relative_pointer_v1_destroy(self.relative_);
            self.relative_ = nullptr;
        }
        wl_pointer_release(self.pointer_);
        self.pointer_ = nullptr;
        self.buttons_ = Qt::NoButton;
    }
}

void DragPointer::WatchRelative() {
    if (relativeManager_ == nullptr || pointer_ == nullptr || relative_ != nullptr) {
        return;
    }
    static const zwp_relative_pointer_v1_listener listener{Relative};
    relative_ = zwp_relative_pointer_manager_v1_get_relative_pointer(relativeManager_, pointer_);
    zwp_relative_pointer_v1_add_listener(relative_, &listener, this);
}

void DragPointer::Entered(void* data, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t x,
                          wl_fixed_t y) {
    auto& self = *static_cast<DragPointer*>(data);
    // Sets the place without marking a move, so that a press directly after entering has a
    // position to start from.
    self.local_ = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
}

// Another surface of the program's, a menu, has the pointer now: no button of a drag is held.
void DragPointer::Left(void* data, wl_pointer*, uint32_t, wl_surface*) {
    static_cast<DragPointer*>(data)->buttons_ = Qt::NoButton;
}

void DragPointer::Moved(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto& self = *static_cast<DragPointer*>(data);
    self.local_ = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
    self.moved_ = true;
}

void DragPointer::Relative(void* data, zwp_relative_pointer_v1*, uint32_t, uint32_t, wl_fixed_t dx,
                           wl_fixed_t dy, wl_fixed_t, wl_fixed_t) {
    auto& self = *static_cast<DragPointer*>(data);
    // Summed, as one frame may carry several steps; surface positions simply replace each other.
    self.delta_ += QPointF(wl_fixed_to_double(dx), wl_fixed_to_double(dy));
    self.relativeMoved_ = true;
}

// At a press both ways of counting agree: the surface has not moved since the last round trip.
void DragPointer::Button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                         uint32_t state) {
    auto& self = *static_cast<DragPointer*>(data);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
        // Only the first button sets the starting point; a second one pressed during a drag must
        // not disturb it. With the window at 100 and the pointer at 4.5 inside it, the drag starts
        // at 104.5.
        if (self.buttons_ == Qt::NoButton) {
            self.global_ = QPointF(self.applied_) + self.local_;
        }
        self.buttons_ |= QtButton(button);
    } else {
        self.buttons_ &= ~QtButton(button);
    }
}

void DragPointer::Frame(void* data, wl_pointer*) {
    auto& self = *static_cast<DragPointer*>(data);
    if (self.buttons_ != Qt::NoButton && (self.moved_ || self.relativeMoved_)) {
        const QPoint before = Rounded(self.global_);
        // Relative motion is preferred, as it does not depend on where the window is. Fractions
        // are kept: from 104.5, a step of 0.25 gives 104.75, still pixel 105 and not reported; a
        // further 0.75 gives 105.5, reported as 106.
        self.global_ = self.OnAScreen(self.relativeMoved_ ? self.global_ + self.delta_
                                                          : QPointF(self.applied_) + self.local_);
        if (self.following_ && Rounded(self.global_) != before) {
            self.motion_(Rounded(self.global_), self.buttons_);
        }
    }
    // Cleared even with no button held, or motion from before a press would be added to the drag.
    self.moved_ = self.relativeMoved_ = false;
    self.delta_ = {};
}

// The compositor keeps its pointer on the outputs, while relative motion goes on past their edge.
QPointF DragPointer::OnAScreen(QPointF global) const {
    QPointF nearest = global;
    double best = std::numeric_limits<double>::infinity();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRectF area = screen->geometry();
        // The right and bottom edges lie outside the screen, so the limit is one wl_fixed_t step,
        // 1/256, short of them: on a screen from 0 to 1920, x = 1925 becomes about 1919.996.
        const QPointF inside(std::clamp(global.x(), area.left(), area.right() - 1.0 / 256),
                             std::clamp(global.y(), area.top(), area.bottom() - 1.0 / 256));
        // Zero for a point already on this screen; otherwise the closest screen wins, which also
        // covers gaps between screens.
        const double distance = QLineF(global, inside).length();
        if (distance < best) {
            best = distance;
            nearest = inside;
        }
    }
    return nearest;
}

void DragPointer::Placed(QPoint place) {
    if (display_ == nullptr) {
        return;
    }
    static const wl_callback_listener listener{Applied};
    // The compositor answers a sync after handling the requests sent before it, so this must be
    // called after the request that moves the window.
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &listener, this);
    pending_.emplace_back(callback, place);
    wl_display_flush(display_);
}

void DragPointer::Applied(void* data, wl_callback* callback, uint32_t) {
    auto& self = *static_cast<DragPointer*>(data);
    // Answers come in the order asked, so anything older than this callback is dropped along with
    // its place, while newer entries stay waiting.
    while (!self.pending_.empty()) {
        auto [oldest, place] = self.pending_.front();
        self.pending_.pop_front();
        wl_callback_destroy(oldest);
        if (oldest == callback) {
            self.applied_ = place;
            break;
        }
    }
}

// Whatever moved between the compositor's press and Qt's goes on at once.
void DragPointer::Follow(bool follow) {
    following_ = follow;
    if (following_ && buttons_ != Qt::NoButton) {
        motion_(Rounded(global_), buttons_);
    }
}

}  // namespace zumetra::qt
