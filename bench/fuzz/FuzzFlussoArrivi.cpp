// Fuzz target for the watchdog's reading of the arrival check child's stream:
// wherever the pipe cuts the bytes, the reader reads the same; it takes only
// verdicts of its own batch's places and paths, never a person's choice from
// the child; and a verdict it took reads back the same from the line the
// child would write for it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Sentinella/FlussoArrivi.h"

namespace {

using velto::FlussoArrivi::Lettore;

// A small bound, so that short inputs reach the lines past it.
constexpr std::size_t massimoByteRiga = 4096;

const std::vector<std::string>& lotto() {
    static const std::vector<std::string> l{"/a", "/b", "/a/\xff", "/d/pacco.zip"};
    return l;
}

bool stessaLettura(const Lettore& a, const Lettore& b) {
    if (a.finito() != b.finito() || a.rotto() != b.rotto() || a.righeRegistro() != b.righeRegistro() ||
        a.fuoriTempo() != b.fuoriTempo())
        return false;
    for (std::size_t i = 0; i < a.posti(); ++i) {
        if (a.stato(i) != b.stato(i)) return false;
        const velto::EsitoArrivo *x = a.esito(i), *y = b.esito(i);
        if ((x == nullptr) != (y == nullptr) || (x && *x != *y)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    Lettore intero(lotto(), massimoByteRiga), aPezzi(lotto(), massimoByteRiga);
    intero.ricevi(testo);
    const std::size_t taglio = n == 0 ? 0 : dati[0] % n;
    aPezzi.ricevi(testo.substr(0, taglio));
    aPezzi.ricevi(testo.substr(taglio));
    if (!stessaLettura(intero, aPezzi)) std::abort();
    for (std::size_t i = 0; i < intero.posti(); ++i) {
        const velto::EsitoArrivo* e = intero.esito(i);
        if (!e) continue;
        if (e->percorso != lotto()[i] || e->lasciato || e->inQuarantena || e->identita) std::abort();
        Lettore riletto(lotto());
        riletto.ricevi(velto::FlussoArrivi::rigaEsito(i, *e));
        const velto::EsitoArrivo* ancora = riletto.esito(i);
        if (riletto.rotto() || riletto.stato(i) != velto::FlussoArrivi::Stato::giudicato || !ancora ||
            *ancora != velto::FlussoArrivi::entroIlimiti(*e))
            std::abort();
    }
    return 0;
}
