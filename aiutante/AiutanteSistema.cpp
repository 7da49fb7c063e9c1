// Reading what only root can see, and the two system-wide remedies. The tools
// run with fixed arguments; the client passes none; none of macOS's is run.
#include <sys/stat.h>

#include "aiutante/Aiutante.h"
#include "aiutante/Strumenti.h"
#include "aiutante/TestiAiutante.h"

namespace velto {
RispostaAiutante Aiutante::leggiSistema() {
    RispostaAiutante r;
    // The login items' and the profiles' sections are macOS tools' (sfltool,
    // profiles): here they stay empty, and root runs only lsof. lsof is in
    // /usr/bin on Debian; /usr/sbin, where other systems keep it, is tried first.
    std::string lsof = strumento("/usr/sbin/lsof");
    struct stat st {};
    if (stat(lsof.c_str(), &st) != 0) lsof = strumento("/usr/bin/lsof");
    r.testo = "\n@@PROFILI@@\n\n@@PORTE@@\n" + leggiStrumento(lsof, {"+c", "0", "-nP", "-iTCP", "-sTCP:LISTEN"});
    annota("lette le porte in ascolto");
    return r;
}

// Only systemd-resolved keeps a cache of the system's names here, and only
// its own tool empties it; without it there is nothing root can empty.
std::optional<RispostaAiutante> Aiutante::rifiutoCacheDNS() const {
    if (!c_.sistemaVero) return RispostaAiutante::conErrore(soloSulSistemaVero);
    struct stat risolutore {};
    if (stat(strumento("/run/systemd/resolve").c_str(), &risolutore) == 0 && S_ISDIR(risolutore.st_mode))
        return std::nullopt;
    annota(std::string("NON svuotata la cache DNS: ") + senzaCacheDNS);
    return RispostaAiutante::conErrore(std::string(senzaCacheDNS));
}

RispostaAiutante Aiutante::svuotaCacheDNS() {
    if (auto rifiuto = rifiutoCacheDNS()) return *rifiuto;
    const auto esito = lanciaStrumento(strumento("/usr/bin/resolvectl"), {"flush-caches"});
    annotaFatto(rigaConEsito("svuotata la cache DNS", esito));
    return RispostaAiutante::conErrore(esito);
}

RispostaAiutante Aiutante::rifaiIndiceSpotlight() {
    // The index is macOS's: nothing of it exists here, and root runs nothing for it.
    annota(std::string("NON rifatto l'indice dei file: ") + senzaIndiceDeiFile);
    return RispostaAiutante::conErrore(std::string(senzaIndiceDeiFile));
}

}  // namespace velto
