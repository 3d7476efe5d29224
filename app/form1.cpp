#include "app/form1.h"

#include "model/settings_text.h"
#include "storage/settings_file.h"
#include "toolkit/user32.h"

namespace zumetra {

using model::kFirstVerticalTick;
using model::kLastTick;

Form1::Form1(tk::Platform& platform, RulerHost& host) : tk::Form(platform, "Form1"), host_(host) {
    BorderStyle = tk::BorderStyle::None;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    Icon = &tk::ProgramIcon();
    Shape1.FillColor = kOriginSquareColor;
    for (auto* labels : {&Label1, &Label2}) {
        for (int k = 0; k < labels->Count(); ++k) {
            (*labels)[k].Caption = "11";
            (*labels)[k].AutoSize = true;
        }
    }
    HScroll1.Change = [this] { HScroll1_Change(); };
}

model::RulerState& Form1::State() {
    return host_.State();
}

void Form1::Form_Load() {
    CoverPrimaryMonitor();

    BackColor = KeyColor;
    FillColor = KeyColor;
    for (int k = 0; k < Label1.Count(); ++k) {
        Label1[k].BackColor = KeyColor;
    }
    for (int k = 0; k < Label2.Count(); ++k) {
        Label2[k].BackColor = KeyColor;
    }

    if (Platform().Supports().keyColor) {
        SetWindowLongW(hWnd(), tk::GWL_EXSTYLE, tk::WS_EX_LAYERED);
        SetLayeredWindowAttributes(hWnd(), KeyColor, 0, tk::LWA_COLORKEY);
    }
    RaiseToTop();

    if (!(FileExists() && FileRead())) {
        model::StoreFallbacks(State());
    }
    // A ruler with nothing on screen and no taskbar button could not even be ended.
    model::Monitors monitors = Platform().Monitors();
    if (auto home = model::MonitorHoldingSquare(OriginOnDesktop(), monitors)) {
        TakeScaleOf(monitors[*home]);
    } else {
        Move(0, 0);
    }
    model::Settings settings;
    model::ApplyStoredSettings(State(), settings);
    // An orientation the ruler does not know has become "both", and exit saves that.
    State().bdType = settings.bdType;
    CheckSettingItems(settings);

    // The bar's left arrow widens the spacing.
    model::ValueRange spacings = model::kSpacings;
    HScroll1.Min = static_cast<std::int16_t>(spacings.high);
    HScroll1.Max = static_cast<std::int16_t>(spacings.low);
    HScroll1.Value = settings.bdWidth;
    PlaceScrollBar();

    ShowScales(model::VisibilityFor(State().bdType));

    LayOut(TickStyle{settings.bdColor, settings.bdSize});

    Shape1.Move(OriginX, OriginY, model::kOriginSquare, model::kOriginSquare);
}

// The default place: the window covers the primary monitor at its scale, the origin in its
// bottom-right corner.
void Form1::CoverPrimaryMonitor() {
    model::Monitor primary = Platform().PrimaryMonitor();
    float twips = primary.twipsPerPixel;
    SetTwipsPerPixel(twips);
    Move(0, 0, static_cast<float>(primary.width) * twips,
         static_cast<float>(primary.height) * twips);

    model::Origin origin = model::OriginFor(Width(), Height());
    OriginX = origin.OriginX;
    OriginY = origin.OriginY;
}

model::DesktopPoint Form1::OriginOnDesktop() const {
    return model::OriginOnDesktop(Left, Top, {OriginX, OriginY}, ScreenTwipsPerPixel(),
                                  TwipsPerPixel());
}

// On a monitor of another DPI the ruler measures in that monitor's twips. Its origin keeps its
// pixel on the screen and its margin of 700 twips; the window's size follows. False when the
// scale is already the monitor's.
bool Form1::TakeScaleOf(const model::Monitor& monitor) {
    float twips = monitor.twipsPerPixel;
    if (twips == TwipsPerPixel()) {
        return false;
    }
    model::Origin origin = model::RescaledOrigin({OriginX, OriginY}, TwipsPerPixel(), twips);
    SetTwipsPerPixel(twips);
    OriginX = origin.OriginX;
    OriginY = origin.OriginY;
    Move(Left, Top, OriginX + model::kOriginMargin, OriginY + model::kOriginMargin);
    return true;
}

// The scroll bar fills the lower half of the origin square.
void Form1::PlaceScrollBar() {
    HScroll1.Move(OriginX, OriginY + model::kOriginSquare / 2, model::kOriginSquare,
                  model::kOriginSquare / 2);
}

// The scroll bar, the scales and the square anew on a moved origin; colours, thicknesses and
// what is shown stay.
void Form1::PlaceOnOrigin() {
    PlaceScrollBar();
    LayOut(std::nullopt);
    Shape1.Move(OriginX, OriginY, model::kOriginSquare, model::kOriginSquare);
}

// The ruler measures with the scale of the monitor its origin is on; off every monitor it
// keeps the scale it has.
void Form1::FollowMonitorScale() {
    model::Monitors monitors = Platform().Monitors();
    if (auto at = model::MonitorAt(OriginOnDesktop(), monitors); at && TakeScaleOf(monitors[*at])) {
        PlaceOnOrigin();
    }
}

// Monitors were unplugged, added, rearranged or rescaled while the ruler runs. A square that
// is on no monitor any more goes back to the default place, where the user sees it again.
void Form1::Form_MonitorsChanged() {
    if (model::SquareTouchesAMonitor(OriginOnDesktop(), Platform().Monitors())) {
        FollowMonitorScale();
        return;
    }
    CoverPrimaryMonitor();
    PlaceOnOrigin();
}

namespace {

Orientation OrientationOf(std::string_view bdType) {
    return bdType == model::kYoko   ? Orientation::Horizontal
           : bdType == model::kTate ? Orientation::Vertical
                                    : Orientation::Both;
}

std::string_view TextOf(Orientation orientation) {
    switch (orientation) {
        case Orientation::Horizontal:
            return model::kYoko;
        case Orientation::Vertical:
            return model::kTate;
        case Orientation::Both:
            break;
    }
    return model::kBoth;
}

}  // namespace

void Form1::CheckSettingItems(const model::Settings& settings) {
    RulerMenu& menu = host_.Menu();
    menu.CheckOrientation(OrientationOf(settings.bdType));
    if (model::kThicknessItems.Holds(settings.bdSize)) {
        menu.CheckThickness(settings.bdSize);
    }
}

bool Form1::FileExists() {
    return storage::SettingsFileExists();
}

// The kept settings stay texts until the start-up applies them; the window goes to the last
// saved position that converts.
bool Form1::FileRead() {
    std::error_code why;
    std::optional<std::string> text = storage::ReadSettingsFile(why);
    if (!text) {
        // A file gone since FileExists looked is as if it never was.
        if (why != std::errc::no_such_file_or_directory) {
            unreadAtStart_ = why;
        }
        return false;
    }
    model::Settings place;
    place.WindowX = Left;
    place.WindowY = Top;
    for (const model::SettingLine& line : model::ParseSettings(*text)) {
        if (line.key->stored != nullptr) {
            State().*line.key->stored = line.value;
        } else {
            line.key->Take(line.value, place);
        }
    }
    Move(place.WindowX, place.WindowY);
    return true;
}

// Defaults written over a file that could not be read would lose what it held.
std::error_code Form1::FileSave() {
    if (unreadAtStart_) {
        return unreadAtStart_;
    }
    model::Settings settings{Left,
                             Top,
                             State().bdType.ToText(),
                             Line1[0].BorderColor,
                             HScroll1.Value,
                             Line1[0].BorderWidth};
    return storage::WriteSettingsFile(model::FormatSettings(settings));
}

// Both scales, each walked from its far end towards the origin. Without a style the
// colours and thicknesses the user chose stay as they are.
void Form1::LayOut(const std::optional<TickStyle>& style) {
    model::RulerGeometry layout = model::RulerLayout({OriginX, OriginY}, HScroll1.Value);
    for (int n = kFirstVerticalTick - 1; n >= 0; --n) {
        PlaceTick(n, layout, style);
    }
    for (int n = kLastTick; n >= kFirstVerticalTick; --n) {
        PlaceTick(n, layout, style);
    }
}

void Form1::PlaceTick(int n, const model::RulerGeometry& layout,
                      const std::optional<TickStyle>& style) {
    const model::TickSegment& tick = layout.Line1[n];
    tk::Line& line = Line1[n];
    line.X1 = tick.x1;
    line.Y1 = tick.y1;
    line.X2 = tick.x2;
    line.Y2 = tick.y2;
    int step = model::TickStep(n);
    if (step % 10 == 0) {
        bool horizontal = n < kFirstVerticalTick;
        int k = step / 10;
        tk::Label& label = horizontal ? Label1[k] : Label2[k];
        const model::LabelPlace& place = horizontal ? layout.Label1[k] : layout.Label2[k];
        label.Left = place.left;
        label.Top = place.top;
        label.Caption = place.caption;
        if (style) {
            label.ForeColor = style->color;
        }
    }
    if (style) {
        line.BorderColor = style->color;
        line.BorderWidth = style->thickness;
    }
}

void Form1::HScroll1_Change() {
    ShowScales({false, false});
    LayOut(std::nullopt);
    ShowScales(model::VisibilityFor(State().bdType));
}

void Form1::ShowScales(model::ScaleVisibility visible) {
    for (int n = 0; n < model::kTickCount; ++n) {
        Line1[n].Visible = n < kFirstVerticalTick ? visible.horizontal : visible.vertical;
    }
    for (int k = 0; k < Label1.Count(); ++k) {
        Label1[k].Visible = visible.horizontal;
    }
    for (int k = 0; k < Label2.Count(); ++k) {
        Label2[k].Visible = visible.vertical;
    }
}

void Form1::ShowOrientation(Orientation orientation) {
    model::RulerValue type{std::string(TextOf(orientation))};
    ShowScales(model::VisibilityFor(type));
    State().bdType = type;
}

void Form1::SetThickness(std::int16_t width) {
    for (int i = 0; i < model::kTickCount; ++i) {
        Line1[i].BorderWidth = width;
    }
}

tk::Color Form1::LineColor() {
    return Line1[0].BorderColor;
}

void Form1::SetLineColor(tk::Color color) {
    for (int i = 0; i < model::kTickCount; ++i) {
        Line1[i].BorderColor = color;
    }
    for (int i = 0; i < Label1.Count(); ++i) {
        Label1[i].ForeColor = color;
    }
    for (int i = 0; i < Label2.Count(); ++i) {
        Label2[i].ForeColor = color;
    }
}

// A failed save is never passed off as success: the user is told why, and the program
// ends with a failure status.
void Form1::Exit() {
    host_.SaveAndEnd(RulerHost::Ending::Attended);
}

void Form1::RaiseToTop() {
    if (Platform().Supports().keepOnTop) {
        SetWindowPos(hWnd(), tk::HWND_TOPMOST, 0, 0, 0, 0, tk::SWP_NOMOVE | tk::SWP_NOSIZE);
    }
}

void Form1::Form_MouseDown(std::int16_t Button, std::int16_t, float X, float Y) {
    RaiseToTop();
    if (Button == tk::vbLeftButton) {
        State().DragX = X;
        State().DragY = Y;
    } else if (Button == tk::vbRightButton) {
        PopupMenu(host_.Menu().Menu());
    }
}

// Where the platform cannot place the window, a drag would only move the model, and exit
// would save a place the ruler never had.
void Form1::Form_MouseMove(std::int16_t Button, std::int16_t, float X, float Y) {
    if (Button != tk::vbLeftButton || !Platform().Supports().placeForms) {
        return;
    }
    float dx = X - State().DragX.ToSingle().value_or(0);
    float dy = Y - State().DragY.ToSingle().value_or(0);
    Move(Left + dx, Top + dy);
    FollowMonitorScale();
}

// The keyboard does what the mouse does, a pixel at a time: an arrow moves the ruler by one
// pixel, by ten with Shift, a move of the form like a drag; the context-menu key and Shift+F10
// open the menu on the origin square, above the scroll bar, as a right press there does.
void Form1::Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) {
    if (KeyCode == tk::vbKeyApps || (KeyCode == tk::vbKeyF10 && Shift == tk::vbShiftMask)) {
        RaiseToTop();
        PopupMenu(host_.Menu().Menu(), OriginX + 150, OriginY + 75);
        return;
    }
    if (!Platform().Supports().placeForms) {
        return;
    }
    // Pixels of the screen, whichever monitor the ruler is on.
    float step = ScreenTwipsPerPixel() * ((Shift & tk::vbShiftMask) != 0 ? 10.0f : 1.0f);
    switch (KeyCode) {
        case tk::vbKeyLeft:
            Move(Left - step, Top);
            break;
        case tk::vbKeyRight:
            Move(Left + step, Top);
            break;
        case tk::vbKeyUp:
            Move(Left, Top - step);
            break;
        case tk::vbKeyDown:
            Move(Left, Top + step);
            break;
        default:
            return;
    }
    FollowMonitorScale();
}

// The ruler has no close button, but a window manager's close (Alt+F4), the end of the
// session, a signal or the display going away can still ask it to close. Unloading it would
// leave the program running with nothing on screen, so a close ends the program the way the
// exit command does, settings saved; only a close by the user may wait for an answer.
void Form1::Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) {
    Cancel = 1;
    if (UnloadMode == tk::vbFormControlMenu) {
        host_.Menu().ChooseExit();
    } else {
        host_.SaveAndEnd(RulerHost::Ending::Unattended);
    }
}

}  // namespace zumetra
