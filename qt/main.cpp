#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <optional>

#include "app/form1.h"
#include "app/program.h"
#include "qt/command_line.h"
#include "qt/font_config.h"
#include "qt/outside_endings.h"
#include "qt/qt_platform.h"
#include "qt/qt_start.h"
#include "qt/session_bus.h"
#include "qt/window_system.h"

int main(int argc, char** argv) {
    if (auto answer = zumetra::qt::AnswerTo(argc, argv)) {
        return zumetra::qt::Tell(*answer);
    }
    zumetra::qt::PrepareQtEnvironment();
    zumetra::qt::StayOffAnAbsentSessionBus();
    zumetra::qt::PreferNativeWayland();
    zumetra::qt::FontReader fonts;
    std::optional<zumetra::qt::QtStartWatch> watch(std::in_place);
    QApplication application(argc, argv);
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
    program.Load();
    // Caught from before the window maps: a signal while Qt is still busy with the first
    // showing (its accessibility bridge can take seconds) waits for the event loop.
    zumetra::qt::OutsideEndings endings(program.form1());
    program.Show();
    platform.CaptionsDrawn();
    fonts.LabelsDrawn();
    int status = application.exec();
    fonts.Wait();
    return status;
}
