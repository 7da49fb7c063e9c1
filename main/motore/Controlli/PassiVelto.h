#pragma once
// The running list of step lines that the work views follow: one line per
// cleaning step, in step order, each waiting, running, done or skipped.
#include <cstddef>
#include <string>
#include <vector>

#include "motore/Controlli/Sezione.h"
#include "motore/Pulizia/PassoPulizia.h"

namespace velto {

struct PassoVelto {
    enum class Stato { attesa, inCorso, fatto, saltato };
    std::string id;
    Sezione sezione = Sezione::spazio;
    std::string titolo;
    std::string valore;
    Stato stato = Stato::attesa;
    std::string nota;
    bool operator==(const PassoVelto&) const = default;
};

// One line per step, in order; a skipped step starts skipped, its reason as the note.
std::vector<PassoVelto> passiVeltoDaPulizia(const std::vector<PassoPulizia>& passi);
// The lines of one section, in order.
std::vector<PassoVelto> passiDellaSezione(const std::vector<PassoVelto>& passi, Sezione s);
// The lines done or skipped.
std::size_t passiFiniti(const std::vector<PassoVelto>& passi);

// The least time each step to do takes, in seconds, so every line is seen running.
double ritmoPuliziaSecondi(std::size_t passiDaFare);

}  // namespace velto
