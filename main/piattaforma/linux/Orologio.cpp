/*
 * Keeps the process-wide clock behind orologio() and converts its instants to and from seconds as
 * doubles. A clock passed to impostaOrologio() takes the place of the system one.
 */
#include "piattaforma/Orologio.h"

#include "piattaforma/Sostituibile.h"

namespace velto {
namespace {
Sostituibile<const Orologio>& orologi() {
    // Built at the first call, so code that runs during static initialization can already ask for
    // the clock.
    static Sostituibile<const Orologio> s([]() -> std::shared_ptr<const Orologio> { return std::make_shared<OrologioDiSistema>(); });
    return s;
}
}  // namespace

const Orologio& orologio() { return orologi().attuale(); }

void impostaOrologio(std::shared_ptr<const Orologio> nuovo) { orologi().imposta(std::move(nuovo)); }

double secondiDal1970(Orologio::Istante t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

Orologio::Istante istanteDaSecondi(double secondi) {
    // The cast drops what is finer than the clock's own tick.
    return Orologio::Istante{} + std::chrono::duration_cast<Orologio::Istante::duration>(
                                     std::chrono::duration<double>(secondi));
}

}  // namespace velto
