#pragma once

#include <QObject>
#include <QRegion>
#include <QTimer>
#include <functional>

class QWidget;
class QWindow;

namespace zumetra::qt {

// Keeps a shaped window's clicks passing through its gaps under GNOME Shell's XWayland. There
// each new picture of the window makes the whole window take clicks again, until a picture
// comes after the news that the window's shapes have changed; a picture and that news race,
// one over Wayland and the other over X, and a picture with no change of shape (a hover on the
// scroll bar) makes the whole window take clicks for good. So once the window has been drawn,
// its input shape is changed where nothing is drawn anyway, which takes no click either way,
// and once the compositor has had time to read that, the window is drawn again, unchanged.
// Made only where the desktop calls for it: under GNOME Shell's XWayland.
class XWaylandInputRegion : public QObject {
  public:
    // drawn gives the window's X shape, as it stands.
    XWaylandInputRegion(QWidget& window, std::function<QRegion()> drawn);
    ~XWaylandInputRegion() override;
    XWaylandInputRegion(const XWaylandInputRegion&) = delete;
    XWaylandInputRegion& operator=(const XWaylandInputRegion&) = delete;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WatchNativeWindow();
    void Drawn();
    void ChangeInputShape();
    void DrawAgain();

    QWidget& window_;
    std::function<QRegion()> drawn_;
    QWindow* watchedWindow_ = nullptr;
    QTimer changeShape_;
    QTimer drawAgain_;
    bool pixelLeftOut_ = false;
    bool secondRoundDue_ = true;
    unsigned copyContext_ = 0;
};

}  // namespace zumetra::qt
