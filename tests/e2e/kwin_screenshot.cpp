// For the Wayland end-to-end run under KWin: a screenshot of the active screen as KWin
// composites it, through its org.kde.KWin.ScreenShot2 interface on the session bus. KWin
// answers only programs whose desktop entry lists that interface.
// Usage: kwin_screenshot FILE.png
#include <unistd.h>

#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QGuiApplication>
#include <QImage>
#include <QVariantMap>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kwin_screenshot FILE.png\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    int ends[2];
    if (pipe(ends) != 0) {
        std::perror("kwin_screenshot: pipe");
        return 1;
    }
    QDBusInterface screenshots("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                               "org.kde.KWin.ScreenShot2");
    QVariantMap options{{"include-cursor", false}, {"native-resolution", true}};
    QDBusReply<QVariantMap> reply = screenshots.call(
        "CaptureActiveScreen", options, QVariant::fromValue(QDBusUnixFileDescriptor(ends[1])));
    close(ends[1]);
    if (!reply.isValid()) {
        std::fprintf(stderr, "kwin_screenshot: %s\n", qUtf8Printable(reply.error().message()));
        return 1;
    }
    // The pixels come down the pipe after the answer, as the answer describes them.
    QByteArray pixels;
    char chunk[65536];
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;) {
        pixels.append(chunk, got);
    }
    close(ends[0]);
    QVariantMap image = reply.value();
    int width = image.value("width").toInt();
    int height = image.value("height").toInt();
    int stride = image.value("stride").toInt();
    auto format = static_cast<QImage::Format>(image.value("format").toInt());
    if (width <= 0 || pixels.size() < qsizetype{stride} * height) {
        std::fprintf(stderr, "kwin_screenshot: %lld bytes for %dx%d\n",
                     static_cast<long long>(pixels.size()), width, height);
        return 1;
    }
    QImage shot(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride, format);
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
