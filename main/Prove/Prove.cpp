#include "Prove/Prove.h"

#include <QTimer>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FotoAI.h"
#include "Prove/FotoFinali.h"
#include "Prove/FotoMappa.h"
#include "Prove/MisuraAggiornamenti.h"
#include "Prove/MisuraClaude.h"
#include "Prove/MisureTesto.h"
#include "Prove/ModiDiretti.h"
#include "Prove/ProvaFlusso.h"
#include "Prove/ProvaLogin.h"
#include "Prove/ProveCestinoMail.h"
#include "Prove/SondeMemoria.h"
#include "app/AgganciProve.h"

namespace velto::Prove {
namespace {

ArgomentiProve argomentiDelProcesso() {
    const auto* agganci = agganciProve();
    return ArgomentiProve(agganci ? agganci->argomenti : std::vector<std::string>{});
}

}  // namespace

bool eseguiTabellaProveEstetica(const ArgomentiProve& a) {
    if (avviaFotoMappa(a)) return true;
    if (avviaSondaLeggera(a)) return true;
    if (const auto file = a.dopo("--sonda-caratteri")) sondaCaratteri(*file);
    return false;
}

bool eseguiProveEstetica(const ArgomentiProve& a) {
    if (eseguiTabellaProveEstetica(a)) return true;
    if (avviaProvaFlusso(a)) return true;
    if (avviaFotoAI(a)) return true;
    if (avviaFotoFinali(a)) return true;
    if (inProva(a)) {
        // A rehearsal: a fresh big window once the launch has returned; nothing further is tested.
        QTimer::singleShot(0, [] { apriFinestraGrandeNuova(); });
        return true;
    }
    return false;
}

bool eseguiProveSicurezza(const ArgomentiProve& a) {
    if (const auto file = a.dopo("--prova-ferma")) {
        provaFerma(*file);
        return true;
    }
    provaLogin(a);
    return false;
}

bool eseguiTabellaProve(const ArgomentiProve& a) {
    if (avviaMisureTesto(a)) return true;
    if (avviaProveCestinoMail(a)) return true;
    if (const auto file = a.dopo("--aggiornamenti")) {
        misuraAggiornamenti(*file);
        return true;
    }
    if (avviaMisuraLeggera(a)) return true;
    if (const auto file = a.dopo("--permessi")) permessi(*file);
    return avviaRiposoAvvisi(a) || avviaCostoLetture(a);
}

bool eseguiProve(const ArgomentiProve& a) {
    if (eseguiProveEstetica(a)) return true;
    // An empty folder would put the sandbox at "/dentro", "/due.bin" and "/media" of the system.
    if (const auto cartella = a.dopo("--prova-esecuzione"); cartella && !cartella->empty()) provaEsecuzione(*cartella);
    if (avviaMisuraClaude(a)) return true;
    if (eseguiProveSicurezza(a)) return true;
    return eseguiTabellaProve(a);
}

bool eseguiProve() { return eseguiProve(argomentiDelProcesso()); }

void primaDeiFigli() { modoProvaPrivacy(argomentiDelProcesso()); }

}  // namespace velto::Prove
