#pragma once

#include <xcb/xcb.h>

#include <QPoint>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// What the X11 window system decides from the server's events and replies alone: no widget,
// no connection, so that each rule can be tried on made-up events.
namespace zumetra::qt {

// The events by which a window can come to lie over another: one is raised or lowered,
// mapped, or circulated; or the window above it goes, one of ours that it was kept below.
// Its own moves count only while it is kept below our other windows: some window managers
// (mutter) raise every unmanaged window over the managed ones whenever they restack theirs.
bool MayRestack(const xcb_generic_event_t& event, xcb_window_t root, xcb_window_t self,
                const std::function<bool()>& keptBelow);

// The events the root's SubstructureNotify brings: news of a window on the root, told on the
// root.
bool OfRootsChild(const xcb_generic_event_t& event, xcb_window_t root);

// The XInput 2 events a client chose on a window, as the server lists them (each device's
// header, then its mask words), without motion: a drag's pointer, held by the program's own
// connection, still tells the clients that chose it the motion of each device behind it.
std::vector<std::uint32_t> WithoutMotion(std::vector<std::uint32_t> words, std::uint16_t devices);

// XWayland's ids of "no window" and "the window under the pointer" as a focus are no window.
bool IsWindow(xcb_window_t window);
// The X server starts with the focus on the window under the pointer, the compositor's X
// window manager puts it on none: with XWayland the keys reach no window either way.
bool SameFocus(xcb_window_t one, xcb_window_t other);
// The wheel's buttons: scrolling over a window is no turning to it.
bool IsWheel(std::uint32_t button);

// A corner of a window of that size where nothing is drawn; none when every corner is, or
// nothing is drawn at all.
std::optional<QPoint> UndrawnCorner(const QRegion& drawn, QSize size);

// The moves a window sent straight to the server, whose news is still to come, oldest first.
class StraightMoves {
  public:
    void Sent(QPoint place) { sent_.push_back(place); }
    bool Awaited() const { return !sent_.empty(); }
    // Whether the event is the news of the oldest of them, for a window of that size: then it
    // is heard. Any other news of the window's configuration tells that someone else
    // configured it as well, and ends the waiting.
    bool IsNewsOfOwn(const xcb_generic_event_t& event, xcb_window_t window, QSize size);

  private:
    std::deque<QPoint> sent_;
};

}  // namespace zumetra::qt
