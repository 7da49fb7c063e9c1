#pragma once
// A check that reads several places (files, a desktop's settings, a tool's
// answer): what it found in them and the places it could not read. Its row is
// good only when every place it looked at was read and none held anything.
#include <filesystem>
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

struct LetturaDiFonti {
    std::vector<std::string> trovati;   // one detail line each, as shown
    std::vector<std::string> nonLetti;  // the places that are there and could not be read, as shown
    void aggiungi(LetturaDiFonti altra);
};

// A file of settings read whole: absent (a dangling link included: nobody
// can read what it points to), read, or there and not readable.
struct FileConfigurazione {
    enum class Stato { assente, letto, illeggibile };
    Stato stato = Stato::assente;
    std::string testo;
    bool letto() const { return stato == Stato::letto; }
    bool illeggibile() const { return stato == Stato::illeggibile; }
};
FileConfigurazione leggiConfigurazione(const std::filesystem::path& file);

// What the row says when the check found something.
struct TrovatiDelControllo {
    ControlloMac::Livello livello = ControlloMac::Livello::attenzione;
    std::string valore;
};

// Something found: the check's own row at its level, the finds followed by the
// places not read. Nothing found with a place not read: a grey row of "Non
// controllato" with the check's title, which says that Velto could not look
// there. Nothing found and everything read: the check's row, good, `valoreNessuno`.
ControlloMac rigaDaFonti(const LetturaDiFonti& lettura, GruppoControllo gruppo, const std::string& titolo,
                         const std::string& spiegazione, const TrovatiDelControllo& trovati,
                         const std::string& valoreNessuno);

}  // namespace velto
