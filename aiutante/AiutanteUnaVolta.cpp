// What only the password's way asks of root: switching the helper itself on
// and off, and removing a Debian package. Fixed tools, fixed unit files of the
// installation, a package name checked by its shape as one argv entry.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "aiutante/Aiutante.h"
#include "aiutante/NomiAiutante.h"
#include "aiutante/Strumenti.h"
#include "aiutante/TestiAiutante.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/PacchettiDebian.h"
#include "piattaforma/Testo.h"

namespace velto {

RispostaAiutante Aiutante::accendiSeStesso() {
    if (!c_.sistemaVero) return RispostaAiutante::conErrore(soloSulSistemaVero);
    const std::string systemctl = strumento("/usr/bin/systemctl");
    const std::string unita = strumento("/opt/velto/lib/systemd/system") + "/";
    auto esito = lanciaStrumento(systemctl, {"link", "--", unita + std::string(NomiAiutante::unitaServizio),
                                             unita + std::string(NomiAiutante::unitaPresa)});
    if (!esito) esito = lanciaStrumento(systemctl, {"enable", "--now", "--", std::string(NomiAiutante::unitaPresa)});
    // Switched on means listening: the socket systemd holds for the helper is there, root's own.
    if (!esito && !presaInAscolto()) esito = std::string(presaAiutanteAssente);
    if (!esito) {
        annotaFatto("acceso l'aiutante");
        return RispostaAiutante::conErrore(std::nullopt);
    }
    // A switch-on that failed halfway leaves nothing enabled: units that are
    // enabled but do not answer would look like a helper that is there.
    spegniSeStesso();
    annota("NON acceso l'aiutante: " + *esito + "; ciò che si era acceso è spento di nuovo");
    return RispostaAiutante::conErrore(esito);
}

bool Aiutante::presaInAscolto() const {
    Luoghi sottoLaRadice;
    sottoLaRadice.radice = c_.file.radice();
    const std::string presa = sottoLaRadice.socketAiutante().string();
    // systemd makes the socket before `enable --now` returns; a moment's grace covers a slow start.
    const auto scadenza = std::chrono::steady_clock::now() + NomiAiutante::attesaPresaAccesa;
    for (;;) {
        struct stat st {};
        if (::lstat(presa.c_str(), &st) == 0) return S_ISSOCK(st.st_mode) && st.st_uid == 0;
        if (std::chrono::steady_clock::now() >= scadenza) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

RispostaAiutante Aiutante::spegniSeStesso() {
    if (!c_.sistemaVero) return RispostaAiutante::conErrore(soloSulSistemaVero);
    const std::string systemctl = strumento("/usr/bin/systemctl");
    auto esito = lanciaStrumento(systemctl, {"disable", "--now", "--", std::string(NomiAiutante::unitaPresa)});
    const auto servizio = lanciaStrumento(systemctl, {"disable", "--", std::string(NomiAiutante::unitaServizio)});
    if (!esito) esito = servizio;
    annotaFatto(rigaConEsito("spento l'aiutante", esito));
    return RispostaAiutante::conErrore(esito);
}

RispostaAiutante Aiutante::togliPacchettoDebian(const std::string& pacchetto) {
    if (!nomePacchettoDebian(pacchetto))
        return RispostaAiutante::conErrore("pacchetto non permesso: " + senzaACapo(riparaUtf8(pacchetto)));
    if (!c_.sistemaVero) return RispostaAiutante::conErrore(soloSulSistemaVero);
    const auto esito = lanciaStrumento(strumento("/usr/bin/apt-get"), {"remove", "-y", "-q", "--", pacchetto});
    annotaFatto(rigaConEsito("tolto il pacchetto " + nomeSenzaEquivoci(pacchetto) + " (Disinstalla app)", esito));
    return RispostaAiutante::conErrore(esito);
}

}  // namespace velto
