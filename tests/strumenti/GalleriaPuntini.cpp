// Writes every view of the dot kit, light and dark, as PNG files into the
// folder given as the only argument (offscreen unless a display is chosen).
#include <QApplication>
#include <QFontDatabase>

#include <cstdio>
#include <cstdlib>

#include "interfaccia/Puntini/Galleria.h"
#include "piattaforma/Luoghi.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <cartella>\n", argv[0]);
        return 64;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(velto::luoghi().risorse / "Caratteri", ec))
        QFontDatabase::addApplicationFont(QString::fromStdString(f.path().string()));
    const auto scritti = velto::prova::scriviGalleria(argv[1]);
    for (const auto& f : scritti) std::printf("%s\n", f.c_str());
    return scritti.empty() ? 1 : 0;
}
