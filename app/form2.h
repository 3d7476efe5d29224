/*
 * Joins the menu side of the program to the ruler side through two interfaces: the ruler sees this
 * window as a RulerMenu, and the window sees the ruler as RulerCommands. Menu items and controls
 * are plain members, so they live exactly as long as the form. Clicks arrive at the public
 * handlers, and the private helpers hold what the handlers of one group share.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "app/ruler_commands.h"
#include "toolkit/form.h"

namespace zumetra {

// Also the title of the message box in which Program reports a failed save.
inline constexpr std::string_view kVersionText = "Zumetra ver1.0";
inline constexpr std::string_view kDescriptionText = "画面上の長さを測る定規";

// The second window: it owns the context menu and the colour dialog and doubles as the
// version box. Loaded hidden on its first use.
class Form2 : public tk::Form, public RulerMenu {
  public:
    Form2(tk::Platform& platform, RulerCommands& ruler);

    tk::MenuItem mnMenu{"mnMenu", "メニュー"};
    tk::MenuItem mnDirection{"mnDirection", "定規の向き(&M)..."};
    tk::MenuItem mnBoth{"mnBoth", "両方"};
    tk::MenuItem mnYoko{"mnYoko", "横向き"};
    tk::MenuItem mnTate{"mnTate", "縦向き"};
    tk::MenuItem mnbd1{"mnbd1", "-"};
    tk::MenuItem mnHUTOSA{"mnHUTOSA", "線の太さ(&S)..."};
    // mnHUTOSA1 .. mnHUTOSA5 give the thicknesses 1 to 5, in that order in mnHUTOSA.Items.
    tk::MenuItem mnHUTOSA1{"mnHUTOSA1", "1"};
    tk::MenuItem mnHUTOSA2{"mnHUTOSA2", "2"};
    tk::MenuItem mnHUTOSA3{"mnHUTOSA3", "3"};
    tk::MenuItem mnHUTOSA4{"mnHUTOSA4", "4"};
    tk::MenuItem mnHUTOSA5{"mnHUTOSA5", "5"};
    tk::MenuItem mnbd2{"mnbd2", "-"};
    tk::MenuItem mnColor{"mnColor", "線の色(&C)..."};
    tk::MenuItem mnbd3{"mnbd3", "-"};
    tk::MenuItem mnVersion{"mnVersion", "ﾊﾞｰｼﾞｮﾝ情報(&A)"};
    tk::MenuItem mnbd4{"mnbd4", "-"};
    tk::MenuItem mnEnd{"mnEnd", "終了(&X)"};

    tk::Frame Frame1{*this, "Frame1"};
    tk::PictureBox Picture1{*this, "Picture1"};
    tk::Label Label1{*this, "Label1"};
    tk::Label Label2{*this, "Label2"};
    tk::CommandButton Command1{*this, "Command1"};
    tk::CommonDialog CommonDialog1{*this, "CommonDialog1"};

    tk::MenuItem& Menu() override { return mnMenu; }
    void CheckOrientation(Orientation orientation) override;
    void CheckThickness(std::int16_t width) override;
    // Takes the same path as a click on mnEnd, so the user's close of the ruler and the menu
    // command cannot drift apart.
    void ChooseExit() override { mnEnd_Click(); }

    void mnBoth_Click();
    void mnYoko_Click();
    void mnTate_Click();
    void mnHUTOSA1_Click();
    void mnHUTOSA2_Click();
    void mnHUTOSA3_Click();
    void mnHUTOSA4_Click();
    void mnHUTOSA5_Click();
    void mnColor_Click();
    void mnVersion_Click();
    void mnEnd_Click();
    void Command1_Click();

  protected:
    void Form_Load() override;
    void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) override;

  private:
    tk::MenuItem& OrientationItem(Orientation orientation);
    void SetOrientation(tk::MenuItem& clicked, Orientation orientation);
    void SetThickness(tk::MenuItem& clicked);

    // Not owned, and must outlive this form. Program sees to that: form1_ is declared before
    // form2_ and unloaded_, so it is destroyed after them.
    RulerCommands& ruler_;
};

}  // namespace zumetra
