#pragma once
// A machine with service units for the services page: unit files under a
// fixture home and root, a small dpkg database, and a fake systemctl that
// keeps each manager's state in files, so that switching a unit changes what
// the next reading sees.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "supporto/DpkgDiProva.h"
#include "supporto/Fixture.h"

namespace velto::prova {

struct UnitaDiProva {
    std::string nome;
    bool sistema = false;
    std::string stato = "enabled";        // the manager's file state
    std::optional<int> pid;               // running with this main process
    std::string programma = "/usr/bin/true";
    std::string cartella;                 // where the file goes; the user's or /etc's by default
};

class MacchinaServizi {
public:
    MacchinaServizi() {
        std::filesystem::create_directories(stato_);
        for (const char* a : {"utente", "sistema"})
            for (const char* f : {".stati", ".accesi", ".pid", ".richiesta"}) scriviFile(stato_ / (std::string(a) + f), "");
        scriviStrumentoFinto(l.radice() / "usr/bin/systemctl", copione());
    }

    void aggiungi(const UnitaDiProva& u) {
        namespace fs = std::filesystem;
        const fs::path cartella = !u.cartella.empty() ? l.radice() / u.cartella.substr(1)
                                  : u.sistema         ? l.radice() / "etc/systemd/system"
                                                      : l.casa() / ".config/systemd/user";
        scriviFile(cartella / u.nome, "[Unit]\nDescription=prova\n[Service]\nExecStart=" + u.programma +
                                          " --avanti\n[Install]\nWantedBy=default.target\n");
        if (u.stato == "enabled") {
            fs::create_directories(cartella / "default.target.wants");
            fs::create_symlink(cartella / u.nome, cartella / "default.target.wants" / u.nome);
        }
        const std::string a = u.sistema ? "sistema" : "utente";
        aggiungiRiga(a + ".stati", u.nome + " " + u.stato + " enabled");
        if (u.pid) {
            aggiungiRiga(a + ".accesi", u.nome + " loaded active running prova");
            aggiungiRiga(a + ".pid", "Id=" + u.nome + "\nMainPID=" + std::to_string(*u.pid) + "\n");
        }
    }

    // A unit that `chi` (a socket, a timer) starts on request, switched on or off.
    void avviataDa(const std::string& unita, bool sistema, const std::string& chi) {
        aggiungiRiga(std::string(sistema ? "sistema" : "utente") + ".richiesta", "Id=" + unita + "\nTriggeredBy=" + chi + "\n");
    }

    // A program the units can name (so that it is not "gone").
    void programma(const std::string& percorso) { scriviStrumentoFinto(l.radice() / percorso.substr(1), "exit 0"); }

    // What the system's manager does when the helper switches a unit.
    void cambiaDiSistema(const std::string& unita, bool accendi) {
        cambia("sistema", unita, accendi ? "enabled" : "disabled");
    }
    // Switching this unit fails from now on.
    void rifiuta(const std::string& unita) { scriviFile(stato_ / ("rifiuta-" + unita), "x"); }

    std::string chiamate() const {
        return std::filesystem::exists(stato_ / "chiamate") ? leggiFile(stato_ / "chiamate") : "";
    }

    LuoghiDiProva l;

private:
    void aggiungiRiga(const std::string& file, const std::string& riga) {
        std::ofstream(stato_ / file, std::ios::app) << riga << "\n";
    }
    void cambia(const std::string& ambito, const std::string& unita, const std::string& nuovo) {
        const auto file = stato_ / (ambito + ".stati");
        std::istringstream in(leggiFile(file));
        std::string riga, uscita;
        while (std::getline(in, riga))
            uscita += (riga.substr(0, riga.find(' ')) == unita ? unita + " " + nuovo + " enabled" : riga) + "\n";
        scriviFile(file, uscita);
    }
    std::string copione() const {
        const std::string d = "'" + stato_.string() + "'";
        return "echo \"$@\" >> " + d + "/chiamate\n"
               "a=sistema; [ \"$1\" = --user ] && { a=utente; shift; }\n"
               "case \"$1\" in\n"
               "  list-unit-files) cat " + d + "/$a.stati ;;\n"
               "  list-units) cat " + d + "/$a.accesi ;;\n"
               "  show) if [ \"$2\" = --property=TriggeredBy ]; then cat " + d + "/$a.richiesta; else cat " + d +
               "/$a.pid; fi ;;\n"
               "  enable|disable)\n"
               "    [ -e " + d + "/\"rifiuta-$4\" ] && { echo \"Failed to $1 unit: Access denied\"; exit 1; }\n"
               "    n=disabled; [ \"$1\" = enable ] && n=enabled\n"
               "    U=\"$4\" N=\"$n\" awk '$1==ENVIRON[\"U\"] {print $1, ENVIRON[\"N\"], $3; next} {print}' " + d +
               "/$a.stati > " + d + "/t && mv " + d + "/t " + d + "/$a.stati ;;\n"
               "esac\n";
    }

    std::filesystem::path stato_ = l.radice() / "var/lib/systemctl-finto";
};

}  // namespace velto::prova
