#pragma once

class QWidget;

namespace zumetra::qt {

// Asks picom, which shadows even the windows no window manager manages, to draw no shadow
// around this one: around a screen-sized window a shadow dims the whole desktop. Before the
// window is mapped; does nothing off X11.
void DrawNoShadow(QWidget& window);

}  // namespace zumetra::qt
