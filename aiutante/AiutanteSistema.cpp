// Reading what only root can see, and the two system-wide remedies. The tools
// run with fixed arguments; the client passes none.
#include <sys/stat.h>

#include "aiutante/Aiutante.h"
#include "aiutante/Strumenti.h"
#include "aiutante/TestiAiutante.h"

namespace velto {
RispostaAiutante Aiutante::leggiSistema() {
    RispostaAiutante r;
    // lsof is in /usr/bin on Debian; /usr/sbin, where other systems keep it, is tried first.
    std::string lsof = strumento("/usr/sbin/lsof");
    struct stat st {};
    if (stat(lsof.c_str(), &st) != 0) lsof = strumento("/usr/bin/lsof");
    r.testo = leggiStrumento(strumento("/usr/bin/sfltool"), {"dumpbtm"}) + "\n@@PROFILI@@\n" +
              leggiStrumento(strumento("/usr/bin/profiles"), {"show", "-type", "configuration"}) + "\n@@PORTE@@\n" +
              leggiStrumento(lsof, {"+c", "0", "-nP", "-iTCP", "-sTCP:LISTEN"});
    annota("letti elementi di login, profili e porte");
    return r;
}

RispostaAiutante Aiutante::svuotaCacheDNS() {
    if (!c_.sistemaVero) return RispostaAiutante::conErrore(soloSulSistemaVero);
    const std::string riga = "svuotata la cache DNS";
    // Where systemd-resolved keeps the cache, its own tool flushes it; elsewhere
    // dscacheutil and mDNSResponder are tried, and their absence is the answer.
    struct stat risolutore {};
    if (stat(strumento("/run/systemd/resolve").c_str(), &risolutore) == 0 && S_ISDIR(risolutore.st_mode)) {
        const auto esito = lanciaStrumento(strumento("/usr/bin/resolvectl"), {"flush-caches"});
        annota(rigaConEsito(riga, esito));
        return RispostaAiutante::conErrore(esito);
    }
    if (auto errore = lanciaStrumento(strumento("/usr/bin/dscacheutil"), {"-flushcache"})) {
        annota(rigaConEsito(riga, errore));
        return RispostaAiutante::conErrore(errore);
    }
    const auto esito = lanciaStrumento(strumento("/usr/bin/killall"), {"-HUP", "mDNSResponder"});
    annota(rigaConEsito(riga, esito));
    return RispostaAiutante::conErrore(esito);
}

RispostaAiutante Aiutante::rifaiIndiceSpotlight() {
    if (!c_.sistemaVero) return RispostaAiutante::conErrore(soloSulSistemaVero);
    const auto esito = lanciaStrumento(strumento("/usr/bin/mdutil"), {"-E", "/"});
    annota(rigaConEsito("indice di Spotlight del disco di avvio da rifare", esito));
    return RispostaAiutante::conErrore(esito);
}

}  // namespace velto
