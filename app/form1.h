#pragma once

#include <cstdint>
#include <optional>
#include <system_error>

#include "app/ruler_commands.h"
#include "model/monitor_geometry.h"
#include "model/ruler_layout.h"
#include "model/ruler_state.h"
#include "model/settings_schema.h"
#include "toolkit/form.h"

namespace zumetra {

// The background of the ruler window and of its labels, keyed out by the window system.
inline constexpr tk::Color KeyColor = tk::Rgb(125, 125, 125);
inline constexpr tk::Color kOriginSquareColor = tk::Rgb(255, 128, 0);

// The ruler window: borderless, top-most, its background keyed out. The form spans the primary
// monitor in twips, so that the origin and the saved place keep their meaning; its native
// window covers only what is drawn.
class Form1 : public tk::Form, public RulerCommands {
  public:
    Form1(tk::Platform& platform, RulerHost& host);

    tk::Shape Shape1{*this, "Shape1"};
    tk::ControlArray<tk::Line> Line1{*this, "Line1", model::kTickCount};
    tk::ControlArray<tk::Label> Label1{*this, "Label1", model::kHorizontalLabels};
    tk::ControlArray<tk::Label> Label2{*this, "Label2", model::kVerticalLabels};
    tk::HScrollBar HScroll1{*this, "HScroll1"};

    // The common corner of both scales, client twips; fixed by the start-up.
    float OriginX = 0;
    float OriginY = 0;

    // The settings file "Zumetra.ini" in the current directory.
    bool FileExists();
    // Stores the four settings into the ruler state and moves the window to its saved place;
    // false when the file cannot be read.
    bool FileRead();
    // Writes the settings from the window and its controls; the reason when it failed. A file
    // there at the start that could not be read is never written: the reason is that of the
    // read.
    std::error_code FileSave();
    // Why the file there at the start could not be read; nothing when it was read or absent.
    const std::error_code& UnreadAtStart() const { return unreadAtStart_; }

    void HScroll1_Change();

    // Shows or hides each scale with its labels.
    void ShowScales(model::ScaleVisibility visible);

    void ShowOrientation(Orientation orientation) override;
    void SetThickness(std::int16_t width) override;
    tk::Color LineColor() override;
    void SetLineColor(tk::Color color) override;
    void Exit() override;

  protected:
    void Form_Load() override;
    void Form_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void Form_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) override;
    void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) override;
    void Form_MonitorsChanged() override;

  private:
    model::RulerState& State();
    void CheckSettingItems(const model::Settings& settings);
    struct TickStyle {
        tk::Color color;
        std::int16_t thickness;
    };
    void LayOut(const std::optional<TickStyle>& style);
    void PlaceTick(int n, const model::RulerGeometry& layout,
                   const std::optional<TickStyle>& style);
    void RaiseToTop();
    void CoverPrimaryMonitor();
    // Where the origin shows, in pixels from the primary monitor's top-left corner.
    model::DesktopPoint OriginOnDesktop() const;
    bool TakeScaleOf(const model::Monitor& monitor);
    void PlaceScrollBar();
    void PlaceOnOrigin();
    void FollowMonitorScale();

    RulerHost& host_;
    std::error_code unreadAtStart_;
};

}  // namespace zumetra
