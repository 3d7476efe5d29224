#pragma once

#include <QPoint>
#include <QPointF>
#include <deque>
#include <functional>

struct wl_callback;
struct wl_display;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_surface;
struct zwp_relative_pointer_manager_v1;
struct zwp_relative_pointer_v1;

namespace zumetra::qt {

// Where the pointer of a drag is on the screen, whatever place each compositor counts the
// surface-local positions of a grab from: some from the surface's place at the press, others
// from its place now. The relative-pointer protocol's deltas, added to the place of the press,
// need neither; where a motion comes without them, its position counts from the place the
// compositor is known to have applied, learnt by a round trip after each move. Listens on a
// pointer of its own, on the application's connection, so that Qt's pointer is left alone.
class DragPointer {
  public:
    // Where the latest motion of a drag goes, the pointer's place on the screen with the buttons
    // held; once per frame of the compositor's input.
    using Motion = std::function<void(QPoint, Qt::MouseButtons)>;
    explicit DragPointer(Motion motion);
    ~DragPointer();
    DragPointer(const DragPointer&) = delete;
    DragPointer& operator=(const DragPointer&) = delete;

    // The surface has been committed at that place, on the screen.
    void Placed(QPoint place);
    // From Qt's press on the surface to its release of every button: the motion goes on.
    void Follow(bool follow);

  private:
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
    static void Capabilities(void* data, wl_seat* seat, uint32_t capabilities);
    static void Entered(void* data, wl_pointer*, uint32_t, wl_surface*, int32_t x, int32_t y);
    static void Left(void* data, wl_pointer*, uint32_t, wl_surface*);
    static void Moved(void* data, wl_pointer*, uint32_t, int32_t x, int32_t y);
    static void Button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                       uint32_t state);
    static void Frame(void* data, wl_pointer*);
    static void Relative(void* data, zwp_relative_pointer_v1*, uint32_t, uint32_t, int32_t dx,
                         int32_t dy, int32_t, int32_t);
    static void Applied(void* data, wl_callback* callback, uint32_t);
    void WatchRelative();
    QPointF OnAScreen(QPointF global) const;

    Motion motion_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    zwp_relative_pointer_manager_v1* relativeManager_ = nullptr;
    zwp_relative_pointer_v1* relative_ = nullptr;
    // The places moved to whose round trips are still out, oldest first.
    std::deque<std::pair<wl_callback*, QPoint>> pending_;
    QPoint applied_;  // the surface's place as the compositor counts it now
    QPointF local_;   // the latest surface-local position
    QPointF global_;  // the pointer's place on the screen
    QPointF delta_;   // relative motion in this frame
    bool moved_ = false;
    bool relativeMoved_ = false;
    Qt::MouseButtons buttons_;
    bool following_ = false;
};

}  // namespace zumetra::qt
