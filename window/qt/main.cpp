/*
 * Takes the program from its arguments to its exit status. Arguments that AnswerTo can answer end
 * it before Qt is set up. Otherwise the environment and the window system are settled before the
 * QApplication is made, then the platform, the program on it and the event loop follow in turn.
 */
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <optional>

#include "command_line.h"
#include "font_config.h"
#include "form1.h"
#include "outside_endings.h"
#include "program.h"
#include "qt_platform.h"
#include "window_system.h"
#include "x11/x11_display.h"

int main(int argc, char** argv) {
    if (auto answer = zumetra::qt::AnswerTo(argc, argv)) {
        std::fputs(answer->text.c_str(), answer->toStandardError ? stderr : stdout);
        return answer->status;
    }
    zumetra::qt::PrepareQtEnvironment();
    zumetra::qt::PreferNativeWayland();
    zumetra::qt::FontReader fonts;
    std::optional<zumetra::qt::QtStartWatch> watch(std::in_place);
    QApplication application(argc, argv);
    // The watch sits in an optional so that it can end here while the application lives on.
    watch.reset();
    auto [fontConfig, defaultFace] = fonts.ApplicationMade();
    // The program speaks Japanese whatever the locale, Qt's own dialogs included.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    zumetra::qt::QtPlatform platform(fontConfig, std::move(defaultFace));
    zumetra::Program program(platform);
    program.Start();
    platform.CaptionsDrawn();
    fonts.LabelsDrawn();
    zumetra::qt::OutsideEndings endings(program.form1());
    int status = application.exec();
    fonts.Wait();
    return status;
}
