/*
 * Lays out desktop entries, fake programs and Flatpak folders under two roots, one for the home
 * and one for the system, then gives the names a view should and should not show for them. The
 * writer and the two name tables share no state, yet their texts depend on each other: a Name
 * changed in an entry needs the matching change in the tables.
 */
#include "supporto/CasaConApp.h"

#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// `chiavi` holds whole key lines separated by line breaks, with none after the last: it is added
// here.
void scriviVoce(const fs::path& p, const std::string& chiavi) {
    scriviFile(p, "[Desktop Entry]\nType=Application\n" + chiavi + "\n");
}

}  // namespace

void scriviCasaConApp(const fs::path& h, const fs::path& r) {
    const std::string appImage = appImageDiProva;
    // The leading slash must go before joining: an absolute right-hand path replaces the left one,
    // so the file would land in the real /opt instead of under `r`. Exec keeps the absolute path.
    scriviStrumentoFinto(r / appImage.substr(1), "exit 0");
    scriviVoce(h / ".local/share/applications/appimagekit-gestore-fatture.desktop",
               "Name=Invoice Manager\nName[it]=Gestore Fatture\nExec=" + appImage + " %U");
    scriviStrumentoFinto(r / "usr/bin/ritocco", "exit 0");
    scriviVoce(r / "usr/share/applications/ritocco.desktop", "Name=Photo Touch\nName[it]=Ritocco Foto\nExec=ritocco %U");
    scriviStrumentoFinto(r / "usr/bin/note", "exit 0");
    scriviVoce(r / "usr/share/applications/note.desktop", "Name=Note\nExec=note");
    for (const char* id : {"org.flat.Lettore", "org.note.Note"}) fs::create_directories(h / ".local/share/flatpak/app" / id);
    scriviVoce(h / ".local/share/flatpak/exports/share/applications/org.flat.Lettore.desktop",
               "Name=Lettore Piatto\nX-Flatpak=org.flat.Lettore\nExec=flatpak run org.flat.Lettore");
    scriviVoce(h / ".local/share/flatpak/exports/share/applications/org.note.Note.desktop",
               "Name=Note\nX-Flatpak=org.note.Note\nExec=flatpak run org.note.Note");
    // The AppImage's own login entry carries its file's name.
    scriviVoce(h / ".config/autostart/gestore-fatture-vassoio.desktop", "Name=Gestore-Fatture\nExec=" + appImage + " --tray");
    scriviVoce(h / ".config/autostart/note.desktop", "Name=Note\nExec=note --sfondo");
    // -S matches paths as the system names them: one with `r` still in front gets the "no path
    // found" line on stderr. -W ignores any format asked and prints the same two tab-separated
    // records.
    scriviStrumentoFinto(r / "usr/bin/dpkg-query", R"(
case "$1" in
-S) shift; for p in "$@"; do case "$p" in
  /usr/share/applications/ritocco.desktop) echo "ritocco: $p" ;;
  /usr/share/applications/note.desktop) echo "note: $p" ;;
  *) echo "dpkg-query: no path found matching pattern $p" >&2 ;;
  esac; done ;;
-W) printf 'ritocco\toptional\t2.1-1\t2048\nnote\toptional\t1.0\t64\n' ;;
esac
)");
}

const std::map<std::string, std::string>& nomiAttesiDelleApp() {
    static const std::map<std::string, std::string> n{{"gestore", "Gestore Fatture"},
                                                      {"ritocco", "Ritocco Foto"},
                                                      {"lettore", "Lettore Piatto"},
                                                      {"note-flatpak", "Note (Flatpak)"},
                                                      {"note-debian", "Note (note)"}};
    return n;
}

// To be compared as whole names, case included: "Note (Flatpak)" contains "Note" and is still
// right.
const std::set<std::string>& nomiVietatiDelleApp() {
    static const std::set<std::string> n{"Gestore-Fatture", "Invoice Manager", "Photo Touch", "Note", "ritocco"};
    return n;
}

}  // namespace velto::prova
