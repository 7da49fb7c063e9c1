#pragma once
// The antivirus model's side of the quarantine: the moves of the ticked
// findings (one run at a time), their outcome, the put-back of one entry, and the
// list of what the quarantine holds.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/NucleoAntivirus.h"
#include "motore/Antivirus/RisultatoAntivirus.h"
#include "motore/Antivirus/RigaSpostamento.h"

namespace velto {

class QuarantenaAntivirus {
public:
    QuarantenaAntivirus(NucleoAntivirus& nucleo, RisultatoAntivirus& risultato);

    // The last move run: what went in, what could not (with its reason), how many answered.
    const std::vector<ElementoQuarantena>& spostati() const { return spostati_; }
    const std::vector<std::string>& nonSpostati() const { return nonSpostati_; }
    std::int64_t spostando() const { return spostando_; }
    const std::vector<ElementoQuarantena>& inQuarantena() const { return inQuarantena_; }
    // Move on with the last move run's fields and with the list's content
    // (not with a list read again unchanged, which still tells the observers).
    const VersioneModello& versioneSpostamento() const { return versioneSpostamento_; }
    const VersioneModello& versioneElenco() const { return versioneElenco_; }

    // The list after an arrival went into quarantine from a page, and read again from the store.
    void impostaInQuarantena(std::vector<ElementoQuarantena> elenco);
    void ricarica();

    // Moves `trovati` in one run (one question to the person at most); the
    // moved ones leave the result, then `fine` runs on the model's thread.
    void spostaTrovati(std::vector<TrovatoAntivirus> trovati, std::function<void()> fine);
    // A run that moves nothing forgets the last one's outcome, so that no
    // report tells the moves of an earlier run as its own.
    void dimenticaSpostamento();
    // `fine` gets nothing on success, or the reason the entry stayed.
    void rimettiElemento(ElementoQuarantena elemento, std::function<void(std::optional<std::string>)> fine);
    // The words that end the put-back of entry `id` (for root's, what root
    // read back at the place); empty until it went back.
    std::string fineDelRimesso(const std::string& id) const;

    // The row of the general check's report after a move run; nothing when the
    // run had nothing to move. With none moved it counts what stayed.
    std::optional<RigaSpostamento> esitoSpostamento() const;

private:
    NucleoAntivirus& nucleo_;
    RisultatoAntivirus& risultato_;
    std::vector<ElementoQuarantena> spostati_;
    std::vector<std::string> nonSpostati_;
    std::int64_t spostando_ = 0;
    std::vector<ElementoQuarantena> inQuarantena_;
    VersioneModello versioneSpostamento_;
    VersioneModello versioneElenco_;
    // Entries being put back, with who waits for each.
    std::map<std::string, std::vector<std::function<void(std::optional<std::string>)>>> rimettendo_;
    std::map<std::string, std::string> fineRimessi_;
};

}  // namespace velto
