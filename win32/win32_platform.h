#pragma once

#include <map>
#include <memory>

#include "toolkit/form.h"
#include "toolkit/platform.h"
#include "win32/form_window.h"
#include "win32/gdi_objects.h"
#include "win32/icon_cache.h"
#include "win32/win32_api.h"

namespace zumetra::win32 {

// The toolkit realised on Win32: each form a native window, the three user32 calls made for
// real, the menu, colour dialog and message box Windows' own.
class Win32Platform : public tk::Platform {
  public:
    explicit Win32Platform(HINSTANCE instance);
    ~Win32Platform() override;

    // The message loop; returns the status of WM_QUIT.
    int Run();

    FontCache& Fonts() { return fonts_; }
    IconCache& Icons() { return icons_; }
    BrushCache& Brushes() { return brushes_; }
    // Owns the windows that must have no taskbar button. Never shown.
    HWND HiddenOwner() const { return hiddenOwner_; }

    // Windows told a window that monitors or their scales may have changed: when the list is
    // another now, every form hears of it.
    void MonitorsMayHaveChanged();
    // A window moved in the stacking order: when it is the one kept on top, our dialogs go back
    // above it.
    void Restacked(const FormWindow& window);

    // The program is aware of each monitor's DPI, so pixels are device pixels and a twip keeps
    // its length on a scaled display.
    model::Monitors Monitors() override { return monitors_; }
    tk::Capabilities Supports() override { return {}; }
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
    void EndProgram(int exitStatus) override;

  private:
    FormWindow* WindowOf(const tk::Form& form);
    FormWindow* WindowOf(HWND window);
    // Our dialogs are owned by the window kept on top: above it, and it takes no input while
    // they run, as the window a modal dialog is owned by. Without one, the form asked for.
    HWND DialogOwner(tk::Form* asked);
    // The version box and the like go on top of the window kept on top.
    void RaiseFramedAbove(const FormWindow& keptOnTop);

    // Kept from one change to the next: the pointer's every move asks for the primary one.
    HWND hiddenOwner_ = nullptr;
    model::Monitors monitors_;
    FontCache fonts_;
    IconCache icons_;
    BrushCache brushes_;
    std::map<const tk::Form*, std::unique_ptr<FormWindow>> windows_;
    const tk::Form* keptOnTop_ = nullptr;
    // The colour dialog's sixteen custom colours, kept for the run.
    COLORREF customColors_[16] = {};
};

}  // namespace zumetra::win32
