#pragma once
// The working state of one leftover search, shared by its stages.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Disinstalla/Resto.h"

namespace velto::Disinstalla {

struct StatoRicerca {
    explicit StatoRicerca(const AppDaTogliere& a) : app(a) {}
    const AppDaTogliere& app;
    std::vector<std::string> id;            // the app's identifiers, lowercased, own first
    std::set<std::string> nomi;             // its names reduced to letters and digits
    std::string parolaVenditore;            // the vendor's word of the identifier
    std::string prefisso;                   // the vendor prefix of the identifier
    std::vector<std::string> paroleNome;
    std::optional<std::string> team;        // the bundle's signing team
    bool teamCondiviso = true;              // another installed app has the same team
    std::vector<Pretendente> installate;
    std::set<std::string> visti;
    std::vector<Resto> resti;
    std::set<std::string> fileDelPacchetto;    // the Debian package's own files: never leftovers
};

struct Candidato {
    std::string percorso;
    std::string_view categoria;
    bool personale = false;
    std::optional<std::string> label;
    bool sistema = false;
    bool soloNome = false;
};

// Admits one candidate: once, only when it exists (a link only when it is a
// property list), only where removal is permitted and never a package's own
// file; then measures it and names another installed app that answers to it.
void aggiungiResto(StatoRicerca& stato, Candidato candidato);

// The stages that look beyond the Library folders.
void cercaPlugin(StatoRicerca& stato);              // audio units, colour pickers, PDF services
void cercaLuoghiLinux(StatoRicerca& stato);         // ~/.config, ~/.local, ~/.cache, ~/.var/app, autostart

// The name with each of the endings taken off once, in order, when it ends with it at that point.
std::string senzaFinali(std::string nome, std::initializer_list<std::string_view> finali);

}  // namespace velto::Disinstalla
