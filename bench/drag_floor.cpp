// The floors of the drag benchmark: a window no window manager manages (as the ruler's) that
// a left-drag moves as the ruler is moved, by plain xcb: the pointer's travel since the press
// added to the window's place at the press, applied once for all the motion queued.
//   drag_floor small X Y [--argb]          a 20 x 20 window at X, Y
//   drag_floor outline X Y FILE [--argb]   a window of the size and outline in FILE (the
//                                          output of drag_driver --shape), at X, Y
// --argb: a visual with an alpha channel, as the ruler's window has.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Walks the screen's depths and returns the first TrueColor visual of depth 32, or null when the
// screen offers none; main then falls back to the root window's visual. The result points into the
// connection's setup data, so it must not be freed and holds only while the connection is open.
xcb_visualtype_t* ArgbVisual(xcb_screen_t* screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem != 0;
         xcb_depth_next(&depths)) {
        if (depths.data->depth != 32) {
            continue;
        }
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                return visuals.data;
            }
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: drag_floor small|outline X Y [FILE] [--argb]\n");
        return 2;
    }
    const bool outline = std::string_view(argv[1]) == "outline";
    // Looked for in the last place only; given earlier on the line, the flag has no effect.
    const bool argb = std::string_view(argv[argc - 1]) == "--argb";
    int x = std::atoi(argv[2]);
    int y = std::atoi(argv[3]);
    int width = 20;
    int height = 20;
    std::vector<xcb_rectangle_t> rects;
    if (outline) {
        std::FILE* file = std::fopen(argv[4], "r");
        if (file == nullptr || std::fscanf(file, "%d %d", &width, &height) != 2) {
            std::fprintf(stderr, "drag_floor: no outline in %s\n", argv[4]);
            return 2;
        }
        int rx, ry, rw, rh;
        // Four numbers make one rectangle, and reading ends at the first group that is not four
        // whole numbers, so a file with only its size line leaves the list empty.
        while (std::fscanf(file, "%d %d %d %d", &rx, &ry, &rw, &rh) == 4) {
            rects.push_back({static_cast<std::int16_t>(rx), static_cast<std::int16_t>(ry),
                             static_cast<std::uint16_t>(rw), static_cast<std::uint16_t>(rh)});
        }
        std::fclose(file);
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_visualtype_t* visual = argb ? ArgbVisual(screen) : nullptr;
    // Depth and visual have to agree, or the server refuses the window with BadMatch; both
    // therefore hang on the same test.
    std::uint8_t depth = visual != nullptr ? 32 : XCB_COPY_FROM_PARENT;
    xcb_visualid_t visualId = visual != nullptr ? visual->visual_id : screen->root_visual;
    xcb_colormap_t colormap = XCB_NONE;
    // A window whose visual differs from its parent's cannot inherit the parent's colormap, so it
    // needs one made for that visual before it is created.
    if (visual != nullptr) {
        colormap = xcb_generate_id(c);
        xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visualId);
    }
    // With alpha in the top byte, a plain 0 would be fully transparent; 0xff000000 is opaque
    // black.
    const std::uint32_t black = visual != nullptr ? 0xff000000 : screen->black_pixel;
    xcb_window_t window = xcb_generate_id(c);
    std::uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT |
                         XCB_CW_EVENT_MASK | (colormap != XCB_NONE ? XCB_CW_COLORMAP : 0);
    // The server reads these in ascending order of the mask bits, not in the order the mask is
    // written: background, border, override-redirect, events, colormap. Colormap stands last so
    // that it is simply not read when its bit is unset. The explicit border pixel matters for a
    // depth unlike the parent's, where the default border would be a BadMatch.
    std::uint32_t values[] = {
        black, 0, 1,
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION,
        colormap};
    xcb_create_window(c, depth, window, screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      visualId, mask, values);
    const char name[] = "drag_floor";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof name - 1, name);
    // Set before mapping, so the window never shows as a full rectangle. YX_BANDED promises the
    // server an order, which the file's rectangles must keep. An empty list gives an empty shape,
    // with nothing to see or click.
    if (outline) {
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                             XCB_CLIP_ORDERING_YX_BANDED, window, 0, 0,
                             static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    xcb_map_window(c, window);
    xcb_flush(c);

    int pressX = 0, pressY = 0, startX = x, startY = y;
    bool dragging = false;
    // Sleeps until something arrives; a null event means the connection has broken, and that ends
    // the program.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        bool move = false;
        int pointerX = 0, pointerY = 0;
        // Drains the queue before moving: each later motion overwrites the pointer's place, so
        // three queued motions cost one configure request.
        do {
            switch (event->response_type & 0x7f) {
                case XCB_BUTTON_PRESS: {
                    auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
                    if (press->detail == 1) {
                        dragging = true;
                        // Root coordinates, because those relative to the window would shift as
                        // the window moves under the pointer.
                        pressX = press->root_x;
                        pressY = press->root_y;
                        startX = x;
                        startY = y;
                    }
                    break;
                }
                case XCB_MOTION_NOTIFY: {
                    auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
                    if (dragging) {
                        move = true;
                        pointerX = motion->root_x;
                        pointerY = motion->root_y;
                    }
                    break;
                }
                case XCB_BUTTON_RELEASE: {
                    auto* release = reinterpret_cast<xcb_button_release_event_t*>(event);
                    if (release->detail == 1 && dragging) {
                        // The release carries a place too and counts as the last motion, so the
                        // window ends where the button came up.
                        move = true;
                        pointerX = release->root_x;
                        pointerY = release->root_y;
                        dragging = false;
                    }
                    break;
                }
                default:
                    break;
            }
            std::free(event);
        } while ((event = xcb_poll_for_event(c)) != nullptr);
        if (move) {
            // Counted from the press rather than from the previous step, so skipped motions lose
            // nothing: window at 100, press at 105, pointer now at 95 gives 100 + 95 - 105 = 90.
            // The results also serve as the start of the next drag, as the window's place is never
            // asked of the server.
            x = startX + pointerX - pressX;
            y = startY + pointerY - pressY;
            // The request takes 32-bit slots, x before y; a negative place keeps its bits through
            // the cast, and the server reads it as signed again.
            const std::uint32_t place[] = {static_cast<std::uint32_t>(x),
                                           static_cast<std::uint32_t>(y)};
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
            xcb_flush(c);
        }
    }
    return 0;
}
