// Writes the whole screen of the display it runs on as a PNG file: the tests
// use it to look at the real window from outside, as a person would.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("uso: CatturaSchermo <file.png>\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo) return 1;
    return schermo->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
