#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <thread>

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
    // Reading fontconfig's configuration is most of what the first text costs; it is done
    // while Qt connects to the display, not after, when the ruler's labels need it.
    std::thread fontConfig([] { FcInit(); });
    QApplication application(argc, argv);
    fontConfig.join();
    // The program speaks Japanese whatever the locale, Qt's own dialogs included.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    zumetra::qt::QtPlatform platform;
    zumetra::Program program(platform);
    program.Start();
    return application.exec();
}
