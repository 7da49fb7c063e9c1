#pragma once
// The decisions of the timed scenario's wait loop over a whole check, apart
// from the objects it reads: each pass looks at one reading of the check and
// of the antivirus and answers the log lines to write and the photos to take.
// Each photo is taken once, when its condition first holds.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Finestra/PassoScansione.h"
#include "motore/Finestra/StatoLavori.h"

namespace velto::Prove {

// One reading of the shared objects, taken between two pauses.
struct LetturaControllo {
    Fase fase;
    bool tutto = false;
    StatoControllo sicurezza;               // the security section's state
    FaseAntivirus antivirus = FaseAntivirus::scelta;
    PassoScansione passo = PassoScansione::regole;
    std::int64_t fatti = 0, totale = 0;
};

struct DecisioniPassaggio {
    std::vector<std::string> righe;
    std::vector<std::string> foto;          // names, in the order taken
    bool pausaDopoProtezioni = false;       // first half: pause, photo "0-dopo-protezioni", read again
    bool fermato = false;                   // second half: the check was stopped or never started
};

class SeguiControllo {
public:
    // The scan's start and end, the photos of the scan and of the security section.
    DecisioniPassaggio primaMeta(const LetturaControllo& l);
    // The section changes, the security steps, and whether the check stopped.
    DecisioniPassaggio secondaMeta(const LetturaControllo& l);

    // The footprint read at the end of a pass (nothing: unreadable, -1 MB); it
    // counts towards the peak at the start of the next pass.
    void campione(std::optional<std::uint64_t> byte);
    void contaCampione();
    double piccoMB() const { return picco_; }

private:
    bool nuova(const std::string& chiave) { return fatte_.insert(chiave).second; }

    std::set<std::string> fatte_;
    std::string ultimaSezione_, ultimaChiaveSicurezza_;
    bool scansione_ = false;
    double picco_ = 0.0;
    double ultimoCampione_ = -1.0;
};

// "resoconto · picco di Velto 12.3 MB"
std::string rigaResoconto(double piccoMB);

}  // namespace velto::Prove
