#pragma once
// What a symbolic link points to, as the rules may look at it: a link is read
// for what it points to only when that is a regular file inside the places
// Velto reads (the home, the temporary folders, removable media), resolved to
// its final real path; anything else is told as what it is, never opened.
#include <optional>
#include <string>

namespace velto {

struct Collegamento {
    enum class Dove {
        file,       // a regular file inside the places Velto reads
        cartella,   // a folder inside them
        speciale,   // a FIFO, a socket or a device, inside them
        rotto,      // nothing there (or a loop of links)
        fuori,      // outside the places Velto reads
    };
    Dove dove = Dove::rotto;
    std::string reale;     // the final real path, when it resolves
    std::string scritto;   // the link's own text
    std::string cosa;      // of a special file: "una FIFO", "un socket", "un dispositivo"
};

// Nothing when `percorso` is not a link (or cannot be looked at).
std::optional<Collegamento> leggiCollegamento(const std::string& percorso);

// The real path (no links in it) lies inside the places Velto reads.
bool neiPostiDiVelto(const std::string& reale);

// What a file of this mode is when it is neither a regular file, a folder nor
// a link ("una FIFO", "un socket", "un dispositivo"); nothing otherwise.
std::optional<std::string> cosaSpeciale(unsigned modo);

}  // namespace velto
