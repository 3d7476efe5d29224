/*
 * Judges X events, focus ids, event masks and window outlines from what the caller passes in,
 * without asking the server. The functions keep nothing between calls; StraightMoves alone has
 * state, a queue that its caller fills as moves are sent and that IsNewsOfOwn empties as their
 * news arrives.
 */
#include "qt/x11/x11_decisions.h"

#include <xcb/xinput.h>

#include <cstring>

namespace zumetra::qt {

bool MayRestack(const xcb_generic_event_t& event, xcb_window_t root, xcb_window_t self,
                const std::function<bool()>& keptBelow) {
    // The top bit marks an event sent by a client through SendEvent; with it masked off, such an
    // event is judged by the same cases.
    switch (event.response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            // keptBelow is called only for the window's own news, so other windows' events never
            // pay for it.
            return configure.event == root && (configure.window != self || keptBelow());
        }
        case XCB_MAP_NOTIFY:
            return reinterpret_cast<const xcb_map_notify_event_t&>(event).event == root;
        case XCB_UNMAP_NOTIFY:
            return reinterpret_cast<const xcb_unmap_notify_event_t&>(event).event == root;
        case XCB_CIRCULATE_NOTIFY:
            return reinterpret_cast<const xcb_circulate_notify_event_t&>(event).event == root;
        default:
            return false;
    }
}

// Each of them names the window told, then the window concerned, as a MapNotify does.
bool OfRootsChild(const xcb_generic_event_t& event, xcb_window_t root) {
    switch (event.response_type & 0x7f) {
        case XCB_CREATE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_MAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
        case XCB_CIRCULATE_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            // News of the root itself, such as its resizing, names the root in both fields and is
            // left out.
            return notify.event == root && notify.window != root;
        }
        default:
            return false;
    }
}

std::vector<std::uint32_t> WithoutMotion(std::vector<std::uint32_t> words, std::uint16_t devices) {
    std::size_t at = 0;
    // A header fills one word and mask_len counts the mask words after it. With two devices of one
    // mask word each, headers sit at 0 and 2 and masks at 1 and 3; a mask of 0x70 becomes 0x30.
    // The bounds checks stop a list shorter than its device count promises from being overrun.
    for (std::uint16_t i = 0; i < devices && at < words.size(); ++i) {
        xcb_input_event_mask_t header;
        std::memcpy(&header, &words[at], sizeof header);
        // Motion's bit is in the first mask word. With mask_len 0 the next word is already another
        // device's header and must stay untouched.
        if (header.mask_len > 0 && at + 1 < words.size()) {
            words[at + 1] &= ~std::uint32_t{XCB_INPUT_XI_EVENT_MASK_MOTION};
        }
        at += 1 + header.mask_len;
    }
    return words;
}

bool IsWindow(xcb_window_t window) {
    return window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT;
}

bool SameFocus(xcb_window_t one, xcb_window_t other) {
    return one == other || (!IsWindow(one) && !IsWindow(other));
}

bool IsWheel(std::uint32_t button) {
    return button >= 4 && button <= 7;
}

std::optional<QPoint> UndrawnCorner(const QRegion& drawn, QSize size) {
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    // The last pixel lies at size minus one: for 100 by 40, the far corner tried is (99, 39).
    for (QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                          QPoint(size.width() - 1, size.height() - 1)}) {
        if (!drawn.contains(corner)) {
            return corner;
        }
    }
    return std::nullopt;
}

bool StraightMoves::IsNewsOfOwn(const xcb_generic_event_t& event, xcb_window_t window, QSize size) {
    if (sent_.empty() || (event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) {
        return false;
    }
    const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
    // The copy told on the root has the root as its event window; skipping it keeps one move from
    // being counted twice.
    if (configure.event != window || configure.window != window) {
        return false;
    }
    // With (10, 10) and (20, 10) waiting, news of (10, 10) at the expected size leaves one; news
    // of (20, 10) first, or of another size, drops both.
    bool own = QPoint(configure.x, configure.y) == sent_.front() &&
               QSize(configure.width, configure.height) == size;
    if (own) {
        sent_.pop_front();
    } else {
        sent_.clear();
    }
    return own;
}

}  // namespace zumetra::qt
