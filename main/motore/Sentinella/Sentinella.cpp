#include "motore/Sentinella/Sentinella.h"
#include "motore/Analisi/Parallelo.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <variant>

#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/RimessiDallaQuarantena.h"
#include "motore/Antivirus/TestoPercorsi.h"
#include "motore/Avvio/AvvioAllAccesso.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Sentinella/ArriviInQuarantena.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"
#include "motore/Sentinella/LottiArrivi.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "motore/Sentinella/Vedetta.h"
#include "piattaforma/CambiMontaggi.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Montaggi.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

const char* const chiaveAccesa = "sentinella.accesa";
const char* const chiaveRete = "sentinella.rete";
// 1000 verdicts are well under a MiB; a larger file is not ours.
constexpr std::size_t massimoByteStoria = 8 * 1024 * 1024;

bool attivaSalvoNo(const std::string& chiave) { return Impostazioni::condivise().booleano(chiave).value_or(true); }

// The history as this run starts from it: records that wait to be judged again.
std::vector<EsitoArrivo> storiaDaGiudicare() {
    auto arrivi = Sentinella::caricaArrivi();
    LottiArrivi::daGiudicareDiNuovo(arrivi);
    return arrivi;
}

// The order of an alert's arrivals: a real malware, then a test file, then
// what was not checked or is suspicious, then one too large for the rules.
int gravitaNellAvviso(const EsitoArrivo& e) {
    if (e.livello == EsitoArrivo::Livello::pericoloso) return LottiArrivi::fileDiProva(e) ? 3 : 4;
    return gradoDelLivello(e.livello);
}

std::set<std::string> puntiDiMontaggio() {
    std::set<std::string> punti;
    for (const auto& m : montaggi()) punti.insert(m.punto);
    return punti;
}

}  // namespace

Sentinella::Sentinella(Ospite ospite)
    : ospite_(std::move(ospite)),
      accesa_(attivaSalvoNo(chiaveAccesa)),
      rete_(attivaSalvoNo(chiaveRete)),
      arrivi_(storiaDaGiudicare()),
      vivo_(std::make_shared<Sentinella*>(this)) {}

Sentinella::~Sentinella() {
    spegni();
    vivo_.reset();
    if (lotto_.joinable()) lotto_.join();
}

template <class T>
void Sentinella::poni(T& campo, T valore) {
    if (campo == valore) return;
    campo = std::move(valore);
    versioneStato_.avanza();
    if (ospite_.cambiato) ospite_.cambiato();
}

fs::path Sentinella::fileArrivi() { return luoghi().supportoApp() / "arrivi.json"; }

std::vector<EsitoArrivo> Sentinella::caricaArrivi() {
    const auto testo = leggiFileRegolare(fileArrivi().string(), massimoByteStoria);
    if (!testo) return {};
    return esitiDaJson(*testo).value_or(std::vector<EsitoArrivo>{});
}

void Sentinella::salvaArrivi() {
    std::error_code errore;
    fs::create_directories(fileArrivi().parent_path(), errore);
    scriviFileAtomico(fileArrivi(), esitiInJson(arrivi_));
}

void Sentinella::lascia(const std::string& idArrivo) {
    if (!lasciaArrivo(arrivi_, idArrivo)) return;
    versioneArrivi_.avanza();
    salvaArrivi();
    if (ospite_.cambiato) ospite_.cambiato();
}

void Sentinella::aggiornaAccesso() {
    Accesso stato = Accesso::nonInstallata;
    if (ospite_.installata && ospite_.installata()) {
        stato = ospite_.accesso.stato ? ospite_.accesso.stato() : Accesso::no;
    }
    poni(accesso_, stato);
}

void Sentinella::accendi(std::optional<std::uint64_t> daEvento) {
    const bool installata = ospite_.installata && ospite_.installata();
    if (!installata) {
        poni(accesso_, Accesso::nonInstallata);
    } else if (avvioAllAccessoVoluto() == false) {
        aggiornaAccesso();
    } else {
        const Accesso stato = ospite_.accesso.stato ? ospite_.accesso.stato() : Accesso::no;
        if (stato == Accesso::no && ospite_.accesso.spento && ospite_.accesso.spento()) {
            // An entry the person switched off elsewhere is their wish too: it stays off.
            ricordaAvvioAllAccesso(false);
        } else if (stato == Accesso::no && ospite_.accesso.registra && !ospite_.accesso.registra() &&
                   ospite_.registroDiSistema) {
            ospite_.registroDiSistema(registroAccensioneNonRegistrata);
        }
        aggiornaAccesso();
    }
    if (!accesa_ || vedetta_) return;
    if (!installata) return;
    std::weak_ptr<Sentinella*> vivo = vivo_;
    auto posta = ospite_.sulPrincipale;
    auto consegna = [vivo, posta](std::vector<std::string> lotto) {
        if (!posta) return;
        posta([vivo, lotto = std::move(lotto)] {
            if (const auto s = vivo.lock()) (*s)->accogli(lotto);
        });
    };
    auto alCestino = [posta, cestino = ospite_.alCestino](const std::string& percorso) {
        if (posta && cestino) posta([cestino, percorso] { cestino(percorso); });
    };
    vedetta_ = std::make_unique<Vedetta>(true, consegna, alCestino);
    vedetta_->avvia(daEvento);
    poni(guardate_, vedetta_->nomiGuardati());
    if (const auto fuori = vedetta_->cartelleNonGuardate(); fuori > 0 && ospite_.registroDiSistema) {
        ospite_.registroDiSistema(registroCartelleNonGuardate(fuori));
    }
    osservaMontaggi();
    // What the history says of a file is judged again before it is shown as Velto's.
    std::vector<std::string> daRigiudicare;
    for (const auto& e : arrivi_)
        if (!e.giudicato && fileDellArrivoPresente(e)) daRigiudicare.push_back(e.percorso);
    if (!daRigiudicare.empty()) accogli(daRigiudicare);
}

void Sentinella::osservaMontaggi() {
    auto cambi = std::shared_ptr<CambiMontaggi>(velto::osservaMontaggi());
    if (!cambi) return;
    fermaMontaggi_ = std::make_shared<std::atomic<bool>>(false);
    auto ferma = fermaMontaggi_;
    std::weak_ptr<Sentinella*> vivo = vivo_;
    auto posta = ospite_.sulPrincipale;
    auto guarda = [cambi, ferma, vivo, posta, prima = puntiDiMontaggio()]() mutable {
        while (cambi->attendi() && !ferma->load()) {
            auto adesso = puntiDiMontaggio();
            for (const auto& p : adesso) {
                if (prima.count(p) != 0 || !posta) continue;
                posta([vivo, p] {
                    if (const auto s = vivo.lock()) (*s)->alMontaggio(p);
                });
            }
            prima = std::move(adesso);
        }
    };
    // With no thread to be had, mounts are not watched: never an exception for the window.
    try {
        montaggi_ = std::thread(std::move(guarda));
    } catch (const std::system_error&) {
        return;
    }
    // Kept to wake the thread when the watch stops.
    svegliaMontaggi_ = [cambi] { cambi->sveglia(); };
}

void Sentinella::spegni() {
    if (vedetta_) vedetta_->ferma();
    vedetta_.reset();
    poni(guardate_, std::vector<std::string>{});
    if (fermaMontaggi_) fermaMontaggi_->store(true);
    if (svegliaMontaggi_) svegliaMontaggi_();
    if (montaggi_.joinable()) montaggi_.join();
    fermaMontaggi_.reset();
    svegliaMontaggi_ = nullptr;
}

void Sentinella::impostaAccesa(bool valore) {
    poni(accesa_, valore);
    Impostazioni::condivise().scrivi(chiaveAccesa, {valore});
    if (valore) {
        accendi(std::nullopt);
    } else {
        spegni();
    }
}

void Sentinella::impostaRete(bool valore) {
    poni(rete_, valore);
    Impostazioni::condivise().scrivi(chiaveRete, {valore});
}

void Sentinella::cambiaAvvioAllAccesso() {
    if (!(ospite_.installata && ospite_.installata())) return;
    aggiornaAccesso();
    const auto& a = ospite_.accesso;
    switch (accesso_) {
        case Accesso::si:
            ricordaAvvioAllAccesso(false);
            if (a.togli) a.togli();
            break;
        case Accesso::no:
            ricordaAvvioAllAccesso(true);
            if (a.registra) a.registra();
            break;
        case Accesso::daApprovare:
            ricordaAvvioAllAccesso(true);
            if (a.apriImpostazioni) a.apriImpostazioni();
            break;
        case Accesso::nonInstallata:
            break;
    }
    aggiornaAccesso();
}

std::vector<EsitoArrivo> Sentinella::daGuardare(const std::optional<std::string>& chiesto) const {
    std::vector<EsitoArrivo> fuori;
    for (const auto& e : arrivi_) {
        if (e.giudicato && gradoDelLivello(e.livello) >= gradoDelLivello(EsitoArrivo::Livello::sospetto) &&
            !e.inQuarantena && !e.lasciato.value_or(false) && (fileDellArrivoPresente(e) || e.id() == chiesto)) {
            fuori.push_back(e);
        }
    }
    return fuori;
}

void Sentinella::accogli(const std::vector<std::string>& percorsi) {
    std::vector<std::string> nuovi;
    for (const auto& p : percorsi)
        if (!RimessiDallaQuarantena::appenaRimesso(p)) nuovi.push_back(p);
    LottiArrivi::accogli(inFila_, nuovi);
    avanza();
}

void Sentinella::avanza() {
    if (lavora_ || inFila_.empty()) return;
    const auto eseguibile = ospite_.eseguibile ? ospite_.eseguibile() : std::nullopt;
    if (!eseguibile) return;
    auto lotto = LottiArrivi::prendiLotto(inFila_);
    lavora_ = true;
    poni(inControllo_, static_cast<int>(lotto.size()));
    if (lotto_.joinable()) lotto_.join();   // the last batch's thread has already posted its end
    std::weak_ptr<Sentinella*> vivo = vivo_;
    // The set stays open while the batch that holds it runs.
    const ScaricatePerIFigli scaricate = ospite_.regoleScaricate ? ospite_.regoleScaricate() : ScaricatePerIFigli{};
    std::function<void()> corpo = [vivo, posta = ospite_.sulPrincipale, eseguibile = *eseguibile,
                                   lotto = std::move(lotto), scaricate] {
        // Each verdict is shown as the child reaches it: a slow file holds back no other.
        const bool daPreparare = scaricate.stato == StatoScaricate::daPreparare;
        std::function<void(const EsitoArrivo&)> suEsito;
        if (posta)
            suEsito = [vivo, posta, daPreparare](const EsitoArrivo& uno) {
                std::vector<EsitoArrivo> subito{uno};
                if (daPreparare) LottiArrivi::senzaLeScaricate(subito);
                posta([vivo, subito = std::move(subito)] {
                    if (const auto s = vivo.lock()) (**s).riceviEsiti(subito, true);
                });
            };
        auto esiti = LottiArrivi::controllaLotto(eseguibile, lotto, scaricate, suEsito);
        if (daPreparare) LottiArrivi::senzaLeScaricate(esiti);
        if (!posta) return;
        posta([vivo, esiti = std::move(esiti)] {
            const auto s = vivo.lock();
            if (!s) return;
            Sentinella& sentinella = **s;
            sentinella.riceviEsiti(esiti);
            sentinella.attendiRegole(esiti);
            sentinella.rileggiIlleggibili(esiti);
            sentinella.lavora_ = false;
            sentinella.poni(sentinella.inControllo_, 0);
            sentinella.avanza();
        });
    };
    // With no thread to be had the batch is checked here, late rather than never.
    try {
        lotto_ = std::thread(corpo);
    } catch (const std::system_error&) {
        corpo();
    }
}

void Sentinella::attendiRegole(const std::vector<EsitoArrivo>& esiti) {
    const auto senza = LottiArrivi::senzaRegoleInTempo(esiti);
    for (const auto& e : esiti) {
        const bool rifatto = rifatti_.erase(e.percorso) != 0;
        // Rules not ready in time (a download whose set is still to be
        // prepared, or read too slowly): judged again once the set is; once,
        // so a set that loads too slowly even when prepared ends it.
        if (rifatto || std::find(senza.begin(), senza.end(), e.percorso) == senza.end()) continue;
        if (std::find(daRifare_.begin(), daRifare_.end(), e.percorso) == daRifare_.end()) daRifare_.push_back(e.percorso);
    }
    preparaSeServe();
}

void Sentinella::rileggiIlleggibili(const std::vector<EsitoArrivo>& esiti) {
    const auto daRileggere = LottiArrivi::daLeggereDiNuovo(esiti);
    for (const auto& e : esiti) {
        // Checked again once: a verdict that cannot be read twice stands as unchecked.
        if (riletti_.erase(e.percorso) != 0) continue;
        if (std::find(daRileggere.begin(), daRileggere.end(), e.percorso) == daRileggere.end()) continue;
        riletti_.insert(e.percorso);
        LottiArrivi::accogli(inFila_, {e.percorso});
    }
}

void Sentinella::preparaSeServe() {
    if (preparando_ || daRifare_.empty() || !ospite_.preparaRegole || !ospite_.sulPrincipale) return;
    preparando_ = true;
    std::weak_ptr<Sentinella*> vivo = vivo_;
    // Detached: a compile may outlast the controller, and its child ends with the app.
    suUnFiloOQui([vivo, posta = ospite_.sulPrincipale, prepara = ospite_.preparaRegole] {
        const bool pronte = prepara();
        posta([vivo, pronte] {
            if (const auto s = vivo.lock()) (**s).regolePreparate(pronte);
        });
    });
}

void Sentinella::regolePreparate(bool pronte) {
    preparando_ = false;
    // A preparation that did not answer (its lock held by another program)
    // leaves them waiting, with the installed rules' verdict, for the next
    // one an arrival asks for.
    if (!pronte) return;
    std::vector<std::string> percorsi = std::move(daRifare_);
    daRifare_.clear();
    rifatti_.insert(percorsi.begin(), percorsi.end());
    LottiArrivi::accogli(inFila_, percorsi);
    avanza();
}

void Sentinella::riceviEsiti(const std::vector<EsitoArrivo>& esiti, bool finoAllaFine) {
    const auto prima = arrivi_;
    const auto unione = LottiArrivi::riceviEsiti(arrivi_, esiti);
    // A later verdict of the same file in the batch stands for the earlier,
    // in the alert too when it is told again at its level with other words
    // (an archive's once its insides are read).
    for (const auto& e : unione.daNotificare) {
        std::erase_if(daAvvisare_, [&](const EsitoArrivo& a) { return a.percorso == e.percorso; });
        daAvvisare_.push_back(e);
    }
    for (EsitoArrivo& a : daAvvisare_)
        for (const EsitoArrivo& x : arrivi_)
            if (x.percorso == a.percorso && x.giudicato && x.livello == a.livello) {
                a = x;
                break;
            }
    for (const auto& e : esiti) {
        std::erase_if(nelLotto_, [&](const EsitoArrivo& a) { return a.percorso == e.percorso; });
        nelLotto_.push_back(e);
    }
    if (arrivi_ != prima) versioneArrivi_.avanza();
    if (arrivi_ != prima && ospite_.cambiato) ospite_.cambiato();
    if (!finoAllaFine) {
        notificaArrivi(daAvvisare_, nelLotto_);
        daAvvisare_.clear();
        nelLotto_.clear();
    }
    if (!unione.salvare) return;
    if (unione.toltiDaGuardare > 0) {
        const std::string riga = rigaArriviTolti(unione.toltiDaGuardare);
        scriviNelRegistroAntivirus(riga);
        if (ospite_.registroDiSistema) ospite_.registroDiSistema(riga);
    }
    salvaArrivi();
}

void Sentinella::alMontaggio(const std::string& punto) {
    std::vector<std::string> cartelle;
    for (const auto& c : luoghi().cartelleVolumi()) cartelle.push_back(c.string());
    const auto tenuti = LottiArrivi::alMontaggio(punto, cartelle);
    if (!tenuti.empty()) accogli(tenuti);
}

void Sentinella::notificaArrivo(const EsitoArrivo& e, const AltriArrivi& altri) {
    const std::string luogo = nomeDelLuogo(e.percorso);
    const std::string nome = ultimoComponente(e.percorso);
    const std::string piu = testoAltriArrivi(altri);
    if (e.livello == EsitoArrivo::Livello::pericoloso) {
        if (ospite_.minacceAccese && !ospite_.minacceAccese() && ospite_.suonoMinaccia) ospite_.suonoMinaccia();
        if (ospite_.avvisoMinaccia) ospite_.avvisoMinaccia(e.titolo, testoAvvisoPericoloso(luogo, nome) + piu, e.percorso);
    } else if (e.livello == EsitoArrivo::Livello::sospetto && ospite_.avvisoMinaccia) {
        ospite_.avvisoMinaccia(titoloAvvisoDaGuardare(e.titolo), testoAvvisoDaGuardare(luogo, nome) + piu, e.percorso);
    } else if (troppoGrandePerLeRegole(e) && ospite_.avvisoMinaccia) {
        ospite_.avvisoMinaccia(titoloAvvisoTroppoGrande(e.titolo), testoAvvisoTroppoGrande(luogo, nome) + piu, e.percorso);
    }
}

void Sentinella::notificaArrivi(const std::vector<EsitoArrivo>& daAvvisare, const std::vector<EsitoArrivo>& lotto) {
    if (daAvvisare.empty()) return;
    // One alert, so the pacing of alerts never keeps the worst of them unsaid.
    const auto peggiore = std::max_element(daAvvisare.begin(), daAvvisare.end(), [](const EsitoArrivo& a, const EsitoArrivo& b) {
        return gravitaNellAvviso(a) < gravitaNellAvviso(b);
    });
    // Every other arrival of the batch is said, not only those that raise an alert.
    AltriArrivi altri;
    for (const EsitoArrivo& a : lotto) {
        if (a.percorso == peggiore->percorso) continue;
        ++altri.tutti;
        if (a.livello == EsitoArrivo::Livello::pericoloso) ++altri.pericolosi;
        else if (a.livello == EsitoArrivo::Livello::sospetto) ++altri.daGuardare;
        else if (troppoGrandePerLeRegole(a) || !LottiArrivi::senzaRegoleInTempo({a}).empty()) ++altri.nonLetti;
    }
    notificaArrivo(*peggiore, altri);
}

void Sentinella::quarantenaArrivo(const EsitoArrivo& chiesto, std::function<void(std::optional<std::string>)> fine) {
    // Only a verdict of this run's moves a file, and only the file it judged:
    // a record read back, a file changed since, or one that changed while it
    // was judged (no identity to tell it by), is judged again first.
    const auto giudicato = std::find_if(arrivi_.begin(), arrivi_.end(),
                                        [&](const EsitoArrivo& a) { return a.giudicato && a.id() == chiesto.id(); });
    std::optional<std::string> rifiuto;
    if (giudicato == arrivi_.end()) {
        rifiuto = motivoArrivoNonGiudicato;
    } else if (!stessoFile(giudicato->identita, LottiArrivi::identitaDi(giudicato->percorso)) &&
               fileDellArrivoPresente(*giudicato)) {
        rifiuto = motivoArrivoCambiato;
        accogli({giudicato->percorso});
    }
    if (rifiuto) {
        if (fine && ospite_.sulPrincipale) ospite_.sulPrincipale([fine, rifiuto] { fine(rifiuto); });
        return;
    }
    const EsitoArrivo e = *giudicato;
    // The card says which rule matched, or that the watchdog sent it.
    DaSpostare voce{e.percorso, {{e.regole.empty() ? std::string("Sentinella") : e.regole.front(), e.titolo}}, e.byte,
                    e.identita};
    auto sposta = ospite_.sposta;
    if (!sposta) sposta = [](const DaSpostare& v) { return spostaInQuarantena(v); };
    std::weak_ptr<Sentinella*> vivo = vivo_;
    suUnFiloOQui([vivo, posta = ospite_.sulPrincipale, sposta = std::move(sposta), voce = std::move(voce), id = e.id(),
                  fine = std::move(fine)] {
        EsitoQuarantena esito = sposta(voce);
        std::vector<ElementoQuarantena> schede;
        if (std::holds_alternative<ElementoQuarantena>(esito)) schede = ElementoQuarantena::tutti();
        if (!posta) return;
        posta([vivo, esito = std::move(esito), schede = std::move(schede), id, percorso = voce.percorso, fine] {
            std::optional<std::string> motivo;
            if (const auto* m = std::get_if<MotivoQuarantena>(&esito)) {
                motivo = m->testo;
                // Not the file judged by the time it was moved: judged again.
                if (const auto s = vivo.lock(); s && m->cambiato) (*s)->accogli({percorso});
            } else if (const auto s = vivo.lock()) {
                (*s)->segnaInQuarantena(id, std::get<ElementoQuarantena>(esito).id, schede);
            }
            if (fine) fine(motivo);
        });
    });
}

void Sentinella::allineaAllaQuarantena(const std::vector<ElementoQuarantena>& schede) {
    if (!velto::allineaAllaQuarantena(arrivi_, schede)) return;
    versioneArrivi_.avanza();
    salvaArrivi();
    if (ospite_.cambiato) ospite_.cambiato();
}

void Sentinella::segnaInQuarantena(const std::string& idArrivo, const std::string& scheda,
                                   const std::vector<ElementoQuarantena>& schede) {
    // Every record of the arrival (the same file seen twice) went with it; a
    // verdict trimmed from the history meanwhile is not saved again.
    bool segnati = false;
    for (EsitoArrivo& a : arrivi_)
        if (a.id() == idArrivo) {
            a.inQuarantena = scheda;
            segnati = true;
        }
    if (segnati) {
        versioneArrivi_.avanza();
        salvaArrivi();
        if (ospite_.cambiato) ospite_.cambiato();
    }
    if (ospite_.quarantenaCambiata) ospite_.quarantenaCambiata(schede);
}

}  // namespace velto
