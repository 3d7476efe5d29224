#include "qt/x11/x11_shape.h"

#include <xcb/shape.h>

#include <QRegion>
#include <vector>

#include "qt/x11/x11_xcb.h"

namespace zumetra::qt {
namespace {

void SetShapeOf(xcb_shape_kind_t kind, WId window, const QRegion& region) {
    xcb_connection_t* connection = X11Connection();
    auto id = static_cast<xcb_window_t>(window);
    if (region.isEmpty()) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, kind, id, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        rectangles.reserve(static_cast<std::size_t>(region.rectCount()));
        for (const QRect& r : region) {
            rectangles.push_back(
                {static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                 static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
        }
        // A region's rectangles come in bands, top to bottom and left to right in each: the
        // server takes them as they are instead of sorting them.
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_YX_BANDED, id, 0,
                             0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

}  // namespace

void SetX11Shape(WId window, const QRegion& region) {
    SetShapeOf(XCB_SHAPE_SK_BOUNDING, window, region);
}

void SetX11InputShape(WId window, const QRegion& region) {
    SetShapeOf(XCB_SHAPE_SK_INPUT, window, region);
}

}  // namespace zumetra::qt
