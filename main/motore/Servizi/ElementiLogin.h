#pragma once
// The apps that open by themselves at login, read and taken off the list.
// Here they are the desktop's autostart entries: an entry is taken off by the
// user's own entry of the same name that hides it, and whether that worked is
// judged by reading the entries again.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace velto {

struct ElementoLogin {
    std::string nome;
    std::string percorso;     // the program that opens
    bool nascosto = false;    // opens hidden (no autostart entry says so: always false here)
    std::string voce;         // the autostart entry's file name, what switching acts on
    bool spento = false;      // taken off by the user: listed with its way back, opens no more
    std::string comando = {};   // the program with all its arguments, as shown for the choice
    // Meant for other desktops only: this session never starts it, so it is
    // listed as such, neither counted among those that open nor to be taken off.
    bool altroDesktop = false;
    std::string id() const { return nome + "|" + percorso; }
    bool operator==(const ElementoLogin&) const = default;
};

namespace ElementiLogin {

struct Errore {
    enum class Tipo { permesso, altro };
    Tipo tipo = Tipo::altro;
    std::string testo;
    bool operator==(const Errore&) const = default;
};

using Lettura = std::variant<std::vector<ElementoLogin>, Errore>;

// Sorted by name without regard to case; the items taken off stay among them
// (`spento`), so they can be put back.
Lettura leggi();

// Every item is tried; the names taken off and one text per item left. Writes
// the cleaning log's "App tolte dall'accesso" section.
std::pair<std::vector<std::string>, std::vector<std::string>> togli(const std::vector<ElementoLogin>& elementi);

// Puts an item taken off back among those that open at login; nothing when
// done. Writes the cleaning log's "App rimesse all'accesso" section either way.
std::optional<std::string> rimetti(const std::string& voce);

}  // namespace ElementiLogin
}  // namespace velto
