/*
 * Builds the context menu and the version box in one window and passes the menu's choices on to
 * the ruler. The constructor binds the items to handlers; a handler for orientation or thickness
 * first moves the check mark within its group and then calls RulerCommands, which changes the
 * ruler itself. At start-up the flow is reversed: Form1 has the items matching its settings
 * marked, with no call back to the ruler. OK and the user's close only hide the window, so the
 * marks outlast it.
 */
#include "app/form2.h"

#include <algorithm>
#include <array>
#include <string>

namespace zumetra {

Form2::Form2(tk::Platform& platform, RulerCommands& ruler)
    : tk::Form(platform, "Form2"), ruler_(ruler) {
    ControlBox = true;
    MinButton = false;
    MaxButton = false;
    Icon = &tk::ProgramIcon();
    DesignClientWidth = 4470;
    DesignClientHeight = 1350;

    mnMenu.Visible = false;
    mnMenu.Items = {&mnDirection, &mnbd1,     &mnHUTOSA, &mnbd2, &mnColor,
                    &mnbd3,       &mnVersion, &mnbd4,    &mnEnd};
    mnDirection.Items = {&mnBoth, &mnYoko, &mnTate};
    // The position here is the thickness: CheckThickness and SetThickness convert between the two
    // by an offset of one, so reordering or inserting an item changes the widths drawn.
    mnHUTOSA.Items = {&mnHUTOSA1, &mnHUTOSA2, &mnHUTOSA3, &mnHUTOSA4, &mnHUTOSA5};
    mnBoth.Click = [this] { mnBoth_Click(); };
    mnYoko.Click = [this] { mnYoko_Click(); };
    mnTate.Click = [this] { mnTate_Click(); };
    mnHUTOSA1.Click = [this] { mnHUTOSA1_Click(); };
    mnHUTOSA2.Click = [this] { mnHUTOSA2_Click(); };
    mnHUTOSA3.Click = [this] { mnHUTOSA3_Click(); };
    mnHUTOSA4.Click = [this] { mnHUTOSA4_Click(); };
    mnHUTOSA5.Click = [this] { mnHUTOSA5_Click(); };
    mnColor.Click = [this] { mnColor_Click(); };
    mnVersion.Click = [this] { mnVersion_Click(); };
    mnEnd.Click = [this] { mnEnd_Click(); };

    Frame1.Caption = "ﾊﾞｰｼﾞｮﾝ情報";
    Frame1.Move(120, 120, 4215, 1095);
    for (tk::BoxControl* inside :
         std::array<tk::BoxControl*, 4>{&Picture1, &Label1, &Label2, &Command1}) {
        inside->Container = &Frame1;
    }
    Picture1.Move(360, 360, 510, 510);
    Picture1.Picture = &tk::ProgramIcon();
    Picture1.AutoSize = true;
    Picture1.BackColor = tk::kWindowBackground;
    Picture1.ForeColor = tk::kWindowText;
    Label1.Move(1200, 340, 2895, 255);
    Label1.Alignment = tk::Alignment::Center;
    Label1.Font = tk::Font{"ＭＳ Ｐゴシック", 11.25f, true, 128};
    Label1.Caption = "Label1";
    Label2.Move(1200, 720, 1890, 180);
    Label2.AutoSize = true;
    Label2.Caption = std::string(kDescriptionText);
    Command1.Move(3480, 600, 615, 375);
    Command1.Caption = "OK";
    Command1.Default = true;
    Command1.Cancel = true;
    Command1.Click = [this] { Command1_Click(); };
}

tk::MenuItem& Form2::OrientationItem(Orientation orientation) {
    switch (orientation) {
        case Orientation::Horizontal:
            return mnYoko;
        case Orientation::Vertical:
            return mnTate;
        case Orientation::Both:
            break;
    }
    return mnBoth;
}

// Sets a mark and clears none, so it counts on no other orientation being marked yet; Form1 calls
// it from its start-up.
void Form2::CheckOrientation(Orientation orientation) {
    OrientationItem(orientation).Checked = true;
}

void Form2::CheckThickness(std::int16_t width) {
    // Width 3 picks index 2, which is mnHUTOSA3. Form1 asks kThicknessItems first, so a saved
    // width without an item leaves the group unmarked.
    mnHUTOSA.Items.at(width - 1)->Checked = true;
}

void Form2::Form_Load() {
    Caption = std::string(kVersionText);
    Label1.Caption = std::string(kVersionText);
}

void Form2::SetOrientation(tk::MenuItem& clicked, Orientation orientation) {
    // Comparing addresses leaves exactly the clicked item checked, also when it was checked
    // already.
    for (tk::MenuItem* item : mnDirection.Items) {
        item->Checked = item == &clicked;
    }
    ruler_.ShowOrientation(orientation);
}

void Form2::mnBoth_Click() {
    SetOrientation(mnBoth, Orientation::Both);
}
void Form2::mnYoko_Click() {
    SetOrientation(mnYoko, Orientation::Horizontal);
}
void Form2::mnTate_Click() {
    SetOrientation(mnTate, Orientation::Vertical);
}

void Form2::SetThickness(tk::MenuItem& clicked) {
    for (tk::MenuItem* item : mnHUTOSA.Items) {
        item->Checked = item == &clicked;
    }
    // The item must be in the list: mnHUTOSA4 is found at index 3 and gives 4, while one not found
    // would give 6.
    auto at = std::find(mnHUTOSA.Items.begin(), mnHUTOSA.Items.end(), &clicked);
    ruler_.SetThickness(static_cast<std::int16_t>(at - mnHUTOSA.Items.begin() + 1));
}

void Form2::mnHUTOSA1_Click() {
    SetThickness(mnHUTOSA1);
}
void Form2::mnHUTOSA2_Click() {
    SetThickness(mnHUTOSA2);
}
void Form2::mnHUTOSA3_Click() {
    SetThickness(mnHUTOSA3);
}
void Form2::mnHUTOSA4_Click() {
    SetThickness(mnHUTOSA4);
}
void Form2::mnHUTOSA5_Click() {
    SetThickness(mnHUTOSA5);
}

// A cancel changes nothing. The dialog opens on the colour the ticks have now.
void Form2::mnColor_Click() {
    CommonDialog1.CancelError = true;
    CommonDialog1.Color = ruler_.LineColor();
    if (!CommonDialog1.ShowColor()) {
        return;
    }
    ruler_.SetLineColor(CommonDialog1.Color);
}

void Form2::mnVersion_Click() {
    Show();
}

void Form2::mnEnd_Click() {
    ruler_.Exit();
}

void Form2::Command1_Click() {
    Hide();
}

void Form2::Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) {
    if (UnloadMode == tk::vbFormControlMenu) {
        // Cancelling keeps this object, and with it the menu and its marks, for the next use.
        // Other unload modes pass through, and Program then builds a new Form2 when the menu is
        // next needed.
        Cancel = 1;
        Hide();
    }
}

}  // namespace zumetra
