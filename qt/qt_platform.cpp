#include "qt/qt_platform.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QEvent>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "qt/form_window.h"
#include "qt/popup_menu.h"
#include "qt/qt_convert.h"
#include "qt/window_system.h"
#include "toolkit/pixels.h"

namespace zumetra::qt {
namespace {

// The Windows system colour indices the forms use, from the application's palette.
QPalette::ColorRole RoleOf(int index) {
    switch (index) {
        case 5:
            return QPalette::Base;  // window background
        case 8:
            return QPalette::Text;  // window text
        case 18:
            return QPalette::ButtonText;  // button text
        default:
            return QPalette::Window;  // button face, which is the face of dialogs too
    }
}

float TwipsPerPixelOf(const QScreen& screen) {
    return static_cast<float>(1440.0 / tk::UsableDpi(screen.logicalDotsPerInch()));
}

// Qt sizes its own fonts, menus and dialogs by the screen's DPI too: at one that is unusable it
// takes the default, as the ruler does.
void KeepQtToAUsableDpi() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr &&
        tk::UsableDpi(screen->logicalDotsPerInch()) != screen->logicalDotsPerInch()) {
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    }
}

}  // namespace

QtPlatform::QtPlatform(FcConfig* fontConfig, DirectFace::Found found)
    : endProgram([](int status) {
          std::fflush(nullptr);
          std::_Exit(status);
      }),
      windowSystem_(LoadWindowSystem()),
      labels_(fontConfig, std::move(found)) {
    KeepQtToAUsableDpi();
    // Fusion draws the tiny spacing bar with both arrows on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(ToQFont(tk::Font{}, true));
    QApplication::setQuitOnLastWindowClosed(false);
    WatchScreens();
}

QtPlatform::~QtPlatform() {
    for (auto& [form, window] : windows_) {
        delete window;
    }
}

tk::Capabilities QtPlatform::Supports() {
    return windowSystem_->Supports();
}

model::Monitors QtPlatform::Monitors() {
    if (monitors_) {
        return *monitors_;
    }
    model::Monitors listed;
    std::size_t primary = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == QGuiApplication::primaryScreen()) {
            primary = listed.size();
        }
        QRect area = screen->geometry();
        listed.push_back(
            {area.x(), area.y(), area.width(), area.height(), TwipsPerPixelOf(*screen)});
    }
    QSize screen = windowSystem_->ScreenSize();
    monitors_ = model::FromPrimaryCorner(
        model::ReachingScreenEdges(std::move(listed), screen.width(), screen.height()), primary);
    return *monitors_;
}

void QtPlatform::WatchScreens() {
    for (QScreen* screen : QGuiApplication::screens()) {
        Watch(screen);
    }
    auto* application = qGuiApp;
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        ScheduleMonitorsChanged();
    });
    connect(application, &QGuiApplication::screenRemoved, this,
            [this] { ScheduleMonitorsChanged(); });
    connect(application, &QGuiApplication::primaryScreenChanged, this,
            [this] { ScheduleMonitorsChanged(); });
}

void QtPlatform::Watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { ScheduleMonitorsChanged(); });
    connect(screen, &QScreen::logicalDotsPerInchChanged, this,
            [this] { ScheduleMonitorsChanged(); });
}

void QtPlatform::ScheduleMonitorsChanged() {
    monitors_.reset();
    if (monitorsChangePending_) {
        return;
    }
    monitorsChangePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            monitorsChangePending_ = false;
            labels_.ScreensChanged();
            std::vector<FormWindow*> windows;
            windows.reserve(windows_.size());
            for (auto& [form, window] : windows_) {
                windows.push_back(window);
            }
            for (FormWindow* window : windows) {
                // A framed window stays where the window manager keeps it.
                if (!window->Form().WindowKind().framed) {
                    window->FollowModel();
                }
                window->Form().RaiseMonitorsChanged();
            }
            CheckLabels();
        },
        Qt::QueuedConnection);
}

void QtPlatform::CaptionsDrawn() {
    labels_.CloseFaces();
    CheckLabels();
}

void QtPlatform::CheckLabels() {
    // After the windows' next paint, so that it does not wait for Qt's font database.
    for (auto& [form, window] : windows_) {
        window->installEventFilter(this);
    }
}

bool QtPlatform::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::Paint) {
        return false;
    }
    for (auto& [form, window] : windows_) {
        window->removeEventFilter(this);
    }
    QTimer::singleShot(0, this, [this] {
        if (LabelText::SameAsQt(labels_.DrawnDirectly())) {
            return;
        }
        labels_.DrawAsQt();
        for (auto& [form, window] : windows_) {
            if (!window->Form().WindowKind().framed) {
                window->FollowModel();
            }
            window->ScheduleSync();
        }
    });
    return false;
}

tk::Color QtPlatform::SystemColorValue(int index) {
    return FromQColor(QApplication::palette().color(QPalette::Active, RoleOf(index)));
}

// Every screen of an X display has the same logical DPI, so a form's scale is the one the
// fonts are already made for.
tk::PixelSize QtPlatform::MeasureText(const tk::Font& font, const std::string& text, float) {
    return labels_.Measure(font, text);
}

tk::WindowHandle QtPlatform::Realise(tk::Form& form) {
    auto* window = new FormWindow(form, labels_, *windowSystem_);
    windows_[&form] = window;
    return window->Handle();
}

void QtPlatform::Destroy(tk::Form& form) {
    if (FormWindow* window = WindowOf(form)) {
        windows_.erase(&form);
        if (keptOnTop_ == &form) {
            keptOnTop_ = nullptr;
        }
        window->hide();
        window->deleteLater();
    }
}

void QtPlatform::SetVisible(tk::Form& form, bool visible) {
    FormWindow* window = WindowOf(form);
    if (window == nullptr) {
        return;
    }
    if (!visible) {
        window->hide();
        return;
    }
    if (form.WindowKind().framed && keptOnTop_ != nullptr) {
        window->RaiseTopMost();
    }
    window->ShowNow();
    if (form.WindowKind().framed) {
        window->raise();
        window->activateWindow();
    }
}

void QtPlatform::Moved(tk::Form& form) {
    if (FormWindow* window = WindowOf(form)) {
        window->FollowModel();
    }
}

void QtPlatform::Invalidated(tk::Form& form) {
    if (FormWindow* window = WindowOf(form)) {
        window->ScheduleSync();
    }
}

void QtPlatform::PopupMenu(tk::Form& owner, tk::MenuItem& menu, std::optional<tk::TwipsPoint> at) {
    FormWindow* window = WindowOf(owner);
    QPoint pointer = QCursor::pos() - DesktopOrigin();
    QPoint corner = window != nullptr ? window->ClientOrigin() : pointer;
    tk::PixelPoint pixel = owner.MenuPlace(window != nullptr ? at : std::nullopt,
                                           {corner.x(), corner.y()}, {pointer.x(), pointer.y()});
    QPoint place = DesktopOrigin() + QPoint(pixel.x, pixel.y);
    QMenu popup(window);
    popup.setFont(ToQFont(tk::Font{}, true));
    FillMenu(popup, menu);
    std::unique_ptr<MenuHold> hold = windowSystem_->HoldMenuOpen();
    tk::MenuItem* picked = ItemOf(popup.exec(place));
    // The menu took the release of the button that opened it.
    owner.RaiseMouseUp(ButtonsOf(QGuiApplication::mouseButtons()));
    if (picked != nullptr) {
        picked->RaiseClick();
    }
}

void QtPlatform::KeepAboveKeptOnTop(QWidget& dialog) const {
    if (keptOnTop_ != nullptr) {
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
}

// Modal to the whole program: while it is open no other window of ours takes a press or a key,
// so the ruler opens no second dialog and no menu.
std::optional<tk::Color> QtPlatform::ShowColorDialog(tk::Form&, tk::Color initial) {
    QColorDialog dialog(ToQColor(Resolve(initial)));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    KeepAboveKeptOnTop(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return FromQColor(dialog.selectedColor());
}

void QtPlatform::ShowMessage(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, ToQString(caption), ToQString(text), QMessageBox::Ok);
    KeepAboveKeptOnTop(box);
    box.exec();
}

// The colour key becomes the window's shape: key pixels are neither shown nor clickable,
// with or without a compositor.
void QtPlatform::SetColorKey(tk::Form& form, std::optional<tk::Color> key) {
    if (FormWindow* window = WindowOf(form)) {
        window->keyColor = key;
        window->ScheduleSync();
    }
}

void QtPlatform::KeepOnTop(tk::Form& form) {
    if (FormWindow* window = WindowOf(form)) {
        keptOnTop_ = &form;
        window->RaiseTopMost();
    }
}

// Also for a window no window manager looks after, which Qt then focuses itself, where the
// window system lets it.
void QtPlatform::TakeFocus(tk::Form& form) {
    if (!form.WindowKind().framed && !windowSystem_->FocusesUnmanaged()) {
        return;
    }
    if (FormWindow* window = WindowOf(form)) {
        window->activateWindow();
        window->setFocus(Qt::MouseFocusReason);
    }
}

FormWindow* QtPlatform::WindowOf(const tk::Form& form) const {
    auto found = windows_.find(&form);
    return found == windows_.end() ? nullptr : found->second;
}

}  // namespace zumetra::qt
