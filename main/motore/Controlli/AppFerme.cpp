/*
 * Sums up the installed apps that have gone unused for a long time in one result row: their number
 * and total size, or a good row when there are none. The overload without arguments feeds the
 * other with the installed apps and the current time.
 */
#include "motore/Controlli/AppFerme.h"

#include <limits>

#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Disinstalla/AppInstallate.h"

namespace velto {

std::vector<RigaRisultato> righeAppFerme(const std::vector<AppDaTogliere>& app, Orologio::Istante adesso) {
    const Momento limite = Momento::da(adesso - limiti_prestazioni::appFermeDa);
    int quante = 0;
    std::int64_t byte = 0;
    for (const AppDaTogliere& a : app) {
        // An app with no known last use is left out rather than taken for unused, and one last
        // used exactly at the limit is not counted either.
        if (a.tua || a.diSistema || !a.ultimoUso || !(a.ultimoUso->secondiDal2001 < limite.secondiDal2001)) continue;
        ++quante;
        // Sizes that add up past the largest count stay at it.
        if (__builtin_add_overflow(byte, std::max<std::int64_t>(a.byte, 0), &byte)) byte = std::numeric_limits<std::int64_t>::max();
    }
    if (quante == 0) return {RigaRisultato::nuova(rigaAppFerme, "nessuna", RigaRisultato::Livello::bene)};
    return {RigaRisultato::nuova(rigaAppFermeConNumero + std::to_string(quante),
                                 testoByte(byte, StileByte::file) + daDisinstallaApp, RigaRisultato::Livello::info)};
}

std::vector<RigaRisultato> righeAppFerme() { return righeAppFerme(leggiAppInstallate(), orologio().adesso()); }

}  // namespace velto
