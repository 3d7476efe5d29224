#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <string>

#include "font_config.h"
#include "form1.h"
#include "outside_endings.h"
#include "program.h"
#include "qt_platform.h"
#include "x11_display.h"

int main(int argc, char** argv) {
    zumetra::qt::PrepareQtEnvironment();
    if (std::string problem = zumetra::qt::X11DisplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    zumetra::qt::FontReader fonts;
    QApplication application(argc, argv);
    fonts.ApplicationMade();
    // The program speaks Japanese whatever the locale, Qt's own dialogs included.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    zumetra::qt::QtPlatform platform;
    zumetra::Program program(platform);
    program.Start();
    zumetra::qt::OutsideEndings endings(program.form1());
    fonts.Wait();
    return application.exec();
}
