#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "font_config.h"
#include "form1.h"
#include "outside_endings.h"
#include "program.h"
#include "qt_platform.h"

int main(int argc, char** argv) {
    // Wayland lets no client place itself or stay on top: run through XWayland.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // One pixel is one device pixel: a fractional scale factor would blur the 1-pixel ticks.
    // Twips still follow the screen's logical DPI.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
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
