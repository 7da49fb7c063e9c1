#pragma once
// Who signed a program and how much that signature is worth, in the words the
// scan's system checks show. Read from the program's own signature; never runs it.
#include <string>

namespace velto {

struct FirmaCodice;

struct FirmaMac {
    enum class Tipo { apple, appstore, devid, tua, sviluppo, adhoc, nessuna, nonValida, manca, altro };
    Tipo tipo = Tipo::nessuna;
    std::string chi;
    bool operator==(const FirmaMac&) const = default;
};

// The verdict for the executable file or bundle at `percorso` (a path on this
// disk); every problem is a verdict. On our own machine (`macDelProprietario`:
// recognised by our certificates) a signature of our team or name is "yours". Code with an embedded Mach-O signature is
// judged by it; any other program that an installed Debian package owns is
// signed by the distribution ("Debian"), and broken when its bytes no longer
// match the digest the package manager took at install; a program in one of
// Flatpak's installations came from Flatpak; anything else has no signature. This is the one place where that rule lives.
FirmaMac leggiFirma(const std::string& percorso, bool macDelProprietario);
FirmaMac leggiFirma(const std::string& percorso);   // for this machine, whoever owns it

// The verdict for a signature already read (nothing: no readable code).
FirmaMac giudicaFirma(const FirmaCodice* firma, bool macDelProprietario);

}  // namespace velto
