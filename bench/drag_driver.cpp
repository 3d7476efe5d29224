// Drives a left-drag of a window with XTEST and measures how the window follows: a press at
// a point of the window, a motion every 1/RATE s for SECONDS along a zigzag, the release.
// Each ConfigureNotify of the window that puts it where a motion asked is that motion's
// landing; the lag is the time from sending the motion to the landing (motions a later one
// overtook before they landed count as coalesced). Prints one line of key=value figures.
//   drag_driver WINDOW X Y RATE SECONDS     (X, Y: the press, on the screen)
//   drag_driver --shape WINDOW              the window's bounding box and outline rectangles
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <class T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

struct Place {
    int x = 0;
    int y = 0;
    bool operator==(const Place&) const = default;
};

Place WindowPlace(xcb_connection_t* c, xcb_window_t window, xcb_window_t root) {
    auto translated = Owned(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    return translated ? Place{translated->dst_x, translated->dst_y} : Place{};
}

void Pointer(xcb_connection_t* c, xcb_window_t root, int x, int y) {
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_flush(c);
}

void Button(xcb_connection_t* c, xcb_window_t root, bool press) {
    xcb_test_fake_input(c, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root,
                        0, 0, 0);
    xcb_flush(c);
}

// The path: left and up by 2 and 1 px a step, back after 150 steps, so it stays on screen.
Place Offset(int step) {
    int phase = step % 300;
    int along = phase < 150 ? phase : 300 - phase;
    return {-2 * along, -along};
}

int DumpShape(xcb_connection_t* c, xcb_window_t window) {
    auto geometry = Owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    auto shape = Owned(xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr));
    if (!geometry || !shape) {
        return 1;
    }
    std::printf("%d %d\n", geometry->width, geometry->height);
    const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(shape.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(shape.get()); ++i) {
        std::printf("%d %d %d %d\n", r[i].x, r[i].y, r[i].width, r[i].height);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "drag_driver: no display\n");
        return 2;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--shape") {
        return DumpShape(c, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    }
    if (argc != 6) {
        std::fprintf(stderr, "usage: drag_driver WINDOW X Y RATE SECONDS\n");
        return 2;
    }
    auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int grabX = std::atoi(argv[2]);
    const int grabY = std::atoi(argv[3]);
    const double rate = std::atof(argv[4]);
    const int steps = static_cast<int>(rate * std::atof(argv[5]));
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    Place start = WindowPlace(c, window, root);
    Pointer(c, root, grabX, grabY);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Button(c, root, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    std::vector<Clock::time_point> sent(static_cast<std::size_t>(steps));
    std::vector<double> lags;
    int landedUpTo = -1;  // motions up to this one have landed or been overtaken
    auto take = [&](xcb_generic_event_t* event) {
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
            auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            Place at{configure->x, configure->y};
            for (int i = landedUpTo + 1; i < steps && sent[i] != Clock::time_point{}; ++i) {
                Place wanted{start.x + Offset(i + 1).x, start.y + Offset(i + 1).y};
                if (wanted == at) {
                    lags.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - sent[i]).count());
                    landedUpTo = i;
                    break;
                }
            }
        }
        std::free(event);
    };
    const auto period = std::chrono::duration<double>(1.0 / rate);
    const Clock::time_point begin = Clock::now();
    for (int i = 0; i < steps; ++i) {
        auto due = begin + std::chrono::duration_cast<Clock::duration>(period * i);
        while (Clock::now() < due) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                take(event);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        Place offset = Offset(i + 1);
        sent[i] = Clock::now();
        Pointer(c, root, grabX + offset.x, grabY + offset.y);
    }
    const Place last = Offset(steps);
    auto settle = Clock::now() + std::chrono::milliseconds(200);
    while (Clock::now() < settle) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            take(event);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    Button(c, root, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        take(event);
    }
    Place end = WindowPlace(c, window, root);
    int error = std::abs(end.x - (start.x + last.x)) + std::abs(end.y - (start.y + last.y));
    // Back to the start, so that the next series begins where this one did.
    Pointer(c, root, grabX + last.x, grabY + last.y);
    Button(c, root, true);
    Pointer(c, root, grabX, grabY);
    Button(c, root, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    std::sort(lags.begin(), lags.end());
    auto at = [&](double q) {
        return lags.empty() ? -1.0 : lags[static_cast<std::size_t>(q * (lags.size() - 1))];
    };
    std::printf("steps=%d landed=%zu lag_median_ms=%.3f lag_p90_ms=%.3f final_error_px=%d\n", steps,
                lags.size(), at(0.5), at(0.9), error);
    xcb_disconnect(c);
    return 0;
}
