// Writes Velto's icon into a hicolor theme folder of the build tree, from the
// code that draws it in the window: the installed theme gets the same mark.
// A step of the build, never installed.
#include <cstdio>

#include "interfaccia/Marchio/IconaVelto.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("uso: velto-icone <cartella del tema hicolor>\n", stderr);
        return 2;
    }
    if (!velto::scriviIconeVelto(argv[1])) {
        std::fprintf(stderr, "velto-icone: le icone non si possono scrivere in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
