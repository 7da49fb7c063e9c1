#include "Prove/Prove.h"

#include <QTimer>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/DisinstallaFoto.h"
#include "Prove/Giro.h"
#include "Prove/GiroVivo.h"
#include "Prove/GradiVivi.h"
#include "Prove/FotoAiutante.h"
#include "Prove/FotoPrivacy.h"
#include "Prove/FotoNuove.h"
#include "Prove/FotoPagineNuove.h"
#include "Prove/FotoRete.h"
#include "Prove/FotoAI.h"
#include "Prove/FotoFinali.h"
#include "Prove/FotoMappa.h"
#include "Prove/MisuraAggiornamenti.h"
#include "Prove/MisuraClaude.h"
#include "Prove/MisureTesto.h"
#include "Prove/ModiDiretti.h"
#include "Prove/ProvaDisinstalla.h"
#include "Prove/PillolaProva.h"
#include "Prove/ProvaFlusso.h"
#include "Prove/ProvaLogin.h"
#include "Prove/ProvaSpazzaturaAI.h"
#include "Prove/ProposteProva.h"
#include "Prove/ProvaRiposo.h"
#include "Prove/ProveCestinoMail.h"
#include "Prove/SondaBersaglio.h"
#include "Prove/SondaLetture.h"
#include "Prove/SondaOccupato.h"
#include "Prove/SondaPagine.h"
#include "Prove/SondaTrascina.h"
#include "Prove/SondaTasti.h"
#include "Prove/Puntini.h"
#include "Prove/RestiFoto.h"
#include "Prove/SondeMemoria.h"
#include "Prove/TempoControllaTutto.h"
#include "Prove/VisteVive.h"
#include "app/AgganciProve.h"

namespace velto::Prove {
namespace {

ArgomentiProve argomentiDelProcesso() {
    const auto* agganci = agganciProve();
    return ArgomentiProve(agganci ? agganci->argomenti : std::vector<std::string>{});
}

}  // namespace

bool eseguiTabellaProveEstetica(const ArgomentiProve& a) {
    if (avviaSondaTrascina(a)) return true;
    if (avviaSondaOccupato(a)) return true;
    if (avviaSondaTasti(a)) return true;
    if (avviaFotoMappa(a)) return true;
    if (avviaFotoPagineNuove(a)) return true;
    if (avviaSondaLeggera(a)) return true;
    if (const auto file = a.dopo("--sonda-caratteri")) sondaCaratteri(*file);
    if (avviaSondaBersaglio(a)) return true;
    if (avviaFotoAiutanteScheda(a)) return true;
    if (avviaSondaPagine(a)) return true;
    if (avviaSondaLetture(a)) return true;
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
    // The timed scenario runs inside a normally launched app: the chain goes on.
    avviaTempoControllaTutto(a);
    provaLogin(a);
    return false;
}

bool eseguiTabellaProve(const ArgomentiProve& a) {
    if (avviaMisureTesto(a)) return true;
    if (avviaRestiFoto(a)) return true;
    if (avviaProveCestinoMail(a)) return true;
    if (const auto file = a.dopo("--aggiornamenti")) {
        misuraAggiornamenti(*file);
        return true;
    }
    if (avviaMisuraLeggera(a)) return true;
    if (avviaNuoveFoto(a)) return true;
    if (const auto file = a.dopo("--permessi")) permessi(*file);
    if (avviaRiposoAvvisi(a)) return true;
    if (avviaCostoLetture(a)) return true;
    if (avviaProvaDisinstalla(a)) return true;
    if (avviaDisinstallaFoto(a)) return true;
    if (avviaGiroVivo(a)) return true;
    if (avviaGradiVivi(a)) return true;
    if (avviaFotoRete(a)) return true;
    if (avviaPillolaProva(a)) return true;
    if (avviaProposteProva(a)) return true;
    if (avviaVisteVive(a)) return true;
    return false;
}

bool eseguiProve(const ArgomentiProve& a) {
    accendiDiagnosiRiposo(a);
    if (eseguiProveEstetica(a)) return true;
    if (provaSpazzaturaAI(a)) return true;
    // An empty folder would put the sandbox at "/dentro", "/due.bin" and "/media" of the system.
    if (const auto cartella = a.dopo("--prova-esecuzione"); cartella && !cartella->empty()) provaEsecuzione(*cartella);
    if (avviaGiro(a)) return true;
    if (avviaPuntini(a)) return true;
    if (avviaMisuraClaude(a)) return true;
    if (eseguiProveSicurezza(a)) return true;
    return eseguiTabellaProve(a);
}

bool eseguiProve() { return eseguiProve(argomentiDelProcesso()); }

void primaDeiFigli() {
    const ArgomentiProve a = argomentiDelProcesso();
    modoProvaPrivacy(a);
    modoFotoAiutante(a);
    modoFotoPrivacy(a);
}

}  // namespace velto::Prove
