#pragma once

#include <cstdint>

#include "model/ruler_state.h"
#include "toolkit/color.h"
#include "toolkit/menu_item.h"

namespace zumetra {

enum class Orientation { Both, Horizontal, Vertical };

// What the context menu asks of the ruler. Form2 knows the ruler through this alone.
class RulerCommands {
  public:
    virtual void ShowOrientation(Orientation orientation) = 0;
    virtual void SetThickness(std::int16_t width) = 0;
    virtual tk::Color LineColor() = 0;
    virtual void SetLineColor(tk::Color color) = 0;
    // Saves the settings and ends the program, telling the user when the save failed.
    virtual void Exit() = 0;

  protected:
    ~RulerCommands() = default;
};

// What the ruler asks of its context menu: to be shown, to mark the settings it starts with,
// and its exit command.
class RulerMenu {
  public:
    virtual tk::MenuItem& Menu() = 0;
    virtual void CheckOrientation(Orientation orientation) = 0;
    // One of the thicknesses the menu has an item for.
    virtual void CheckThickness(std::int16_t width) = 0;
    virtual void ChooseExit() = 0;

  protected:
    ~RulerMenu() = default;
};

// What the ruler window needs of the program that owns it: the shared state, its menu (loaded
// on first use) and the way to end.
class RulerHost {
  public:
    virtual model::RulerState& State() = 0;
    virtual RulerMenu& Menu() = 0;
    // Whether someone may be there to answer a message box: not when the session ends, a
    // signal arrives or the display is gone, and then no box may hold up a shutdown.
    enum class Ending { Attended, Unattended };
    // Saves the settings and ends: status 0 when they are saved, 1 when not. Why a save failed
    // is told in a message box, or, for an unattended ending, on standard error.
    virtual void SaveAndEnd(Ending ending) = 0;

  protected:
    ~RulerHost() = default;
};

}  // namespace zumetra
