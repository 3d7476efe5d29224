#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/platform.h"

namespace zumetra::testing {

// A window system in memory: records what the program asked of it and lets a test play the
// user. One monitor of 1024 x 768 pixels at 96 DPI unless told otherwise.
class HeadlessPlatform : public tk::Platform {
  public:
    // The primary monitor, and the others beside it.
    tk::PixelSize screen{1024, 768};
    float twipsPerPixel = 15;
    model::Monitors otherMonitors;
    tk::Capabilities capabilities;
    // Plays the window system telling every form that the monitors above have changed.
    void MonitorsChanged();

    // What the user does when a modal thing opens. A menu pick returns the item's name, or
    // the empty text to dismiss it; the colour dialog returns a colour or nothing (cancel).
    std::function<std::string(tk::MenuItem& menu)> onPopupMenu = [](tk::MenuItem&) { return ""; };
    std::function<std::optional<tk::Color>(tk::Color initial)> onColorDialog = [](tk::Color) {
        return std::nullopt;
    };

    // What was asked. Window requests read "Form1 key 8224125", "Form1 key none",
    // "Form1 on top", "Form1 focus".
    std::vector<std::string> windowRequests;
    std::vector<std::string> realised;  // form names, in order
    std::vector<std::string> destroyed;
    std::vector<std::string> popups;                         // names of the menus opened
    std::vector<std::optional<tk::TwipsPoint>> popupPlaces;  // where: none for the pointer
    std::vector<tk::Color> colorDialogs;                     // the colour each dialog opened with
    std::vector<std::string> messages;
    int moves = 0;
    int invalidations = 0;
    std::optional<int> endedWith;

    int CountWindowRequests(const std::string& request) const;

    tk::Capabilities Supports() override { return capabilities; }
    model::Monitors Monitors() override;
    tk::Color SystemColorValue(int index) override;
    // Every character of the caption is 7 x 13 pixels at 96 DPI, in proportion at others.
    tk::PixelSize MeasureText(const tk::Font& font, const std::string& text,
                              float twipsPerPixel) override;
    tk::WindowHandle Realise(tk::Form& form) override;
    void Destroy(tk::Form& form) override;
    void SetVisible(tk::Form&, bool) override {}
    void Moved(tk::Form&) override { ++moves; }
    void Invalidated(tk::Form&) override { ++invalidations; }
    void PopupMenu(tk::Form& owner, tk::MenuItem& menu, std::optional<tk::TwipsPoint> at) override;
    std::optional<tk::Color> ShowColorDialog(tk::Form& owner, tk::Color initial) override;
    void ShowMessage(const std::string& caption, const std::string& text) override;
    void SetColorKey(tk::Form& form, std::optional<tk::Color> key) override;
    void KeepOnTop(tk::Form& form) override;
    void TakeFocus(tk::Form& form) override;
    void EndProgram(int exitStatus) override { endedWith = exitStatus; }

  private:
    std::vector<tk::Form*> forms_;
    tk::WindowHandle nextHandle_ = 0x1000;
};

}  // namespace zumetra::testing
