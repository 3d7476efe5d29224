#pragma once

#include <QObject>
#include <QScreen>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "qt/label_text.h"
#include "toolkit/platform.h"

namespace zumetra::qt {

class FormWindow;
class WindowSystem;

// The toolkit on Qt 6 Widgets. Needs a QApplication; realises any form as a FormWindow.
class QtPlatform : public QObject, public tk::Platform {
  public:
    // Labels' fonts found through that fontconfig configuration until CaptionsDrawn, one of
    // them perhaps found already.
    explicit QtPlatform(FcConfig* fontConfig = nullptr, DirectFace::Found found = nullptr);
    ~QtPlatform() override;

    tk::Capabilities Supports() override;
    model::Monitors Monitors() override;
    tk::Color SystemColorValue(int index) override;
    tk::PixelSize MeasureText(const tk::Font& font, const std::string& text,
                              float twipsPerPixel) override;

    tk::WindowHandle Realise(tk::Form& form) override;
    void Destroy(tk::Form& form) override;
    void SetVisible(tk::Form& form, bool visible) override;
    void Moved(tk::Form& form) override;
    void Invalidated(tk::Form& form) override;

    void PopupMenu(tk::Form& owner, tk::MenuItem& menu, std::optional<tk::TwipsPoint> at) override;
    std::optional<tk::Color> ShowColorDialog(tk::Form& owner, tk::Color initial) override;
    void ShowMessage(const std::string& caption, const std::string& text) override;

    void SetColorKey(tk::Form& form, std::optional<tk::Color> key) override;
    void KeepOnTop(tk::Form& form) override;
    void TakeFocus(tk::Form& form) override;

    void EndProgram(int exitStatus) override { endProgram(exitStatus); }
    // Leaves the process with no close events and no further painting; tests replace it.
    std::function<void(int)> endProgram;

    FormWindow* WindowOf(const tk::Form& form) const;
    // Once the forms are shown: the fonts their captions were drawn from are closed, and that
    // configuration is no longer used. What the direct faces drew is then checked.
    void CaptionsDrawn();

  private:
    // Follows Qt's news of screens: each screen's changes, and the screens that come and go.
    void WatchScreens();
    void Watch(QScreen* screen);
    // Once per burst of news: every window back on its place from the primary monitor's
    // corner, then every form told.
    void ScheduleMonitorsChanged();
    // Once the forms have drawn their captions: what the direct faces drew, compared with
    // Qt's drawing of it; where any differs, every form is drawn again by Qt.
    void CheckLabels();
    bool eventFilter(QObject* object, QEvent* event) override;
    // A dialog of ours stays above the form kept on top, as on Windows, where it is owned by it.
    void KeepAboveKeptOnTop(QWidget& dialog) const;

    // Goes after the windows, and before the application does.
    std::unique_ptr<WindowSystem> windowSystem_;
    std::unordered_map<const tk::Form*, FormWindow*> windows_;
    LabelText labels_;
    bool monitorsChangePending_ = false;
    // Read once per change of the screens: a drag asks for them at every motion.
    std::optional<model::Monitors> monitors_;
    const tk::Form* keptOnTop_ = nullptr;
};

}  // namespace zumetra::qt
