#include "motore/Sentinella/LottiArrivi.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Sentinella/ClassificatoreArrivi.h"
#include "motore/Sentinella/ControlloArrivi.h"
#include "motore/Sentinella/FlussoArrivi.h"
#include "motore/Sentinella/LimitiSentinella.h"
#include "motore/Sentinella/RicercaRegolaLenta.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "piattaforma/EventiCartelle.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto::LottiArrivi {
namespace {

namespace fs = std::filesystem;
using namespace LimitiSentinella;

// Installers: Linux's packages and the macOS ones.
const std::set<std::string> estensioniInstallatori{"app", "pkg", "mpkg", "deb", "rpm", "appimage"};
const std::set<std::string> estensioniCopioni{"command", "sh",   "tool", "terminal", "scpt",    "applescript",
                                              "zsh",     "bash", "py",   "jar",      "workflow", "desktop"};

std::string estensione(const std::string& percorso) {
    const std::string e = fs::path(percorso).extension().string();
    return e.empty() ? e : minuscolo(e.substr(1));
}

std::string nomeDi(const std::string& percorso) { return fs::path(percorso).filename().string(); }

// A record the bound never removes: one still waiting for this run's
// judgment of its file (read back, or judged before all the rules were
// ready, and so to be judged again), a person's choice (let be, or moved
// into the quarantine) while it still stands, and one that still needs the person.
bool tenutoSempre(const EsitoArrivo& a) {
    if (daGuardareAncora(a) || a.inQuarantena) return true;
    const bool daGiudicare = !a.giudicato || !senzaRegoleInTempo({a}).empty();
    if (daGiudicare || a.lasciato.value_or(false)) return fileDellArrivoPresente(a);
    return false;
}

// Past the safety bound: 0 a test file, 1 any other not dangerous, 2 a real malware.
int ordineOltreIlLimite(const EsitoArrivo& a) {
    if (fileDiProva(a)) return 0;
    return a.livello == EsitoArrivo::Livello::pericoloso ? 2 : 1;
}

// Newest arrival first, whatever was judged last: a record judged again
// keeps the date it arrived on, and its place among the others with it.
void perDataDArrivo(std::vector<EsitoArrivo>& arrivi) {
    std::stable_sort(arrivi.begin(), arrivi.end(),
                     [](const EsitoArrivo& a, const EsitoArrivo& b) { return a.data > b.data; });
}

// The newest 60 records this run judged always stay, whatever they say;
// older judged ones stay while `tenutoSempre` holds, and the records still
// waiting to be judged count for nothing. Past the safety bound the oldest
// go, a dangerous verdict last.
std::size_t pota(std::vector<EsitoArrivo>& arrivi) {
    std::size_t giudicati = 0;
    std::erase_if(arrivi, [&](const EsitoArrivo& a) {
        if (a.giudicato && ++giudicati <= massimoArrivi) return false;
        return !tenutoSempre(a);
    });
    // The log names the ones that still needed the person: those went unseen.
    std::size_t nonVisti = 0;
    for (const int o : {0, 1, 2})
        for (std::size_t i = arrivi.size(); i-- > massimoArrivi && arrivi.size() > massimoArriviDaGuardare;)
            if (ordineOltreIlLimite(arrivi[i]) == o) {
                nonVisti += daGuardareAncora(arrivi[i]) ? 1 : 0;
                arrivi.erase(arrivi.begin() + static_cast<std::ptrdiff_t>(i));
            }
    return nonVisti;
}

}  // namespace

bool daGuardareAncora(const EsitoArrivo& a) {
    return gradoDelLivello(a.livello) >= gradoDelLivello(EsitoArrivo::Livello::sospetto) && !a.inQuarantena &&
           !a.lasciato.value_or(false);
}

std::optional<IdentitaArrivo> identitaDi(const std::string& percorso) { return identitaSenzaSeguire(percorso); }

bool fileDiProva(const EsitoArrivo& a) {
    // Its title is the test file's only when every match was that file's; a
    // record read back is no verdict, whatever its file is called.
    return a.giudicato && a.livello == EsitoArrivo::Livello::pericoloso &&
           (a.titolo == titoloFileDiProvaEicar || a.titolo == titoloEicarNellArchivio);
}

EsitoArrivo nonControllato(const std::string& percorso, MotivoNonControllato motivo) {
    EsitoArrivo e;
    e.percorso = percorso;
    e.data = orologio().adesso();
    e.tipo = EsitoArrivo::Tipo::file;
    // A file can be built to be slow to read: one that outlasts its check
    // escaped it, which is a warning, never mere information.
    e.livello = EsitoArrivo::Livello::sospetto;
    e.titolo = titoloNonControllato(nomeDi(percorso));
    switch (motivo) {
        case MotivoNonControllato::tempo: e.spiegazione = notaNonLettoInTempo; break;
        case MotivoNonControllato::interrotto: e.spiegazione = notaControlloInterrotto; break;
        case MotivoNonControllato::illeggibile: e.spiegazione = notaVerdettoIlleggibile; break;
    }
    if (estensione(percorso) == "app") {
        e.tipo = EsitoArrivo::Tipo::app;
        if (motivo == MotivoNonControllato::tempo) e.spiegazione = notaAppNonControllata(motivoControlloFuoriTempo);
    }
    const auto aspetto = guardaVoce(percorso);
    e.byte = aspetto ? aspetto->byte : 0;
    return e;
}

std::vector<std::string> daLeggereDiNuovo(const std::vector<EsitoArrivo>& esiti) {
    std::vector<std::string> percorsi;
    for (const auto& e : esiti)
        if (arrivoNonControllato(e) && e.spiegazione.starts_with(notaVerdettoIlleggibile)) percorsi.push_back(e.percorso);
    return percorsi;
}

void accogli(std::vector<std::string>& inFila, const std::vector<std::string>& percorsi) {
    for (const auto& p : percorsi) {
        if (std::find(inFila.begin(), inFila.end(), p) == inFila.end()) inFila.push_back(p);
    }
}

std::vector<std::string> prendiLotto(std::vector<std::string>& inFila) {
    const auto n = std::min(inFila.size(), massimoPercorsiPerLotto);
    std::vector<std::string> lotto(inFila.begin(), inFila.begin() + static_cast<std::ptrdiff_t>(n));
    inFila.erase(inFila.begin(), inFila.begin() + static_cast<std::ptrdiff_t>(n));
    return lotto;
}

std::vector<EsitoArrivo> controllaLotto(const std::string& eseguibile, const std::vector<std::string>& lotto,
                                        const ScaricatePerIFigli& scaricate,
                                        const std::function<void(const EsitoArrivo&)>& suEsiti) {
    const int limite = limiteSecondiDelLotto(lotto.size());
    RichiestaProcesso r;
    r.eseguibile = eseguibile;
    r.argomenti = {"--controlla-arrivi"};
    r.argomenti.insert(r.argomenti.end(), lotto.begin(), lotto.end());
    r.erroreInUscita = false;
    r.limite = std::chrono::seconds(limite);
    // Every byte goes through the stream's reader as it comes; nothing is kept beside it.
    r.massimoByte = 0;
    r.nice = 10;
    consegnaAlFiglio(scaricate, r);
    // The files as the child was given them: a verdict is kept beside the
    // identity of the file it is about, so a file changed since is judged again.
    std::vector<std::optional<IdentitaArrivo>> prima;
    for (const auto& p : lotto) prima.push_back(identitaDi(p));
    const auto conIdentita = [&](EsitoArrivo e, std::size_t posto) {
        e.identita.reset();
        if (prima[posto] && identitaDi(e.percorso) == prima[posto]) e.identita = prima[posto];
        return e;
    };
    FlussoArrivi::Lettore lettore(lotto);
    // Each verdict the child writes is handed on as it comes, and a line past
    // its bound at once as a path unchecked: a verdict read before never stands for it.
    r.suUscita = [&](std::string_view pezzo) {
        lettore.ricevi(pezzo, [&](std::size_t posto) {
            if (!suEsiti) return;
            if (const EsitoArrivo* e = lettore.esito(posto)) suEsiti(conIdentita(*e, posto));
            else suEsiti(conIdentita(nonControllato(lotto[posto], MotivoNonControllato::illeggibile), posto));
        });
    };
    // A stream that broke says nothing more worth waiting for.
    r.fermaQuando = [&] { return lettore.rotto(); };
    // The child runs in a group of its own, and the reading ends at the limit
    // even when a grandchild still holds the pipe: the whole group is killed.
    const EsitoProcesso esito = eseguiProcesso(r);
    if (!esito.avviato) return {};
    for (const auto& riga : lettore.righeRegistro()) scriviNelRegistroAntivirus(riga);
    // The rule to blame for a file of this batch the download ran out of
    // time on is looked for beside the queue, once for the set.
    for (const std::size_t posto : lettore.fuoriTempo()) {
        const EsitoArrivo* e = lettore.esito(posto);
        const auto file = e ? ControlloArrivi::fileDaRileggere(*e) : std::nullopt;
        RichiestaProcesso ricerca;
        ricerca.eseguibile = eseguibile;
        if (file && RicercaRegolaLenta::cercaInSfondo(*file, scaricate, std::move(ricerca))) break;
    }
    const bool letto = lettore.finito() && !lettore.rotto();
    const bool fermato = (esito.segnale || esito.scaduto) && !lettore.rotto();
    std::vector<EsitoArrivo> esiti;
    std::string fermati, illeggibili;
    for (std::size_t posto = 0; posto < lotto.size(); ++posto) {
        const FlussoArrivi::Stato stato = lettore.stato(posto);
        if (stato == FlussoArrivi::Stato::giudicato) {
            esiti.push_back(conIdentita(*lettore.esito(posto), posto));
            continue;
        }
        // A path that was not there when the child looked leaves no trace.
        if (stato == FlussoArrivi::Stato::nessuno && letto) continue;
        // Ended by a signal that was not the deadline's: no reason of time or permission is true.
        MotivoNonControllato motivo = MotivoNonControllato::illeggibile;
        if (stato != FlussoArrivi::Stato::illeggibile && fermato)
            motivo = esito.scaduto ? MotivoNonControllato::tempo : MotivoNonControllato::interrotto;
        esiti.push_back(conIdentita(nonControllato(lotto[posto], motivo), posto));
        std::string& nomi = motivo == MotivoNonControllato::illeggibile ? illeggibili : fermati;
        nomi += (nomi.empty() ? "" : ", ") + nomeSenzaEquivoci(nomeDi(lotto[posto]));
    }
    if (!fermati.empty())
        scriviNelRegistroAntivirus(esito.scaduto ? rigaNonControllatiInTempo(limite, fermati)
                                                 : rigaControlloInterrotto(esito.stato, fermati));
    if (!illeggibili.empty() || lettore.rotto()) scriviNelRegistroAntivirus(rigaVerdettiIlleggibili(illeggibili));
    return esiti;
}

std::vector<std::string> senzaRegoleInTempo(const std::vector<EsitoArrivo>& esiti) {
    std::vector<std::string> percorsi;
    for (const auto& e : esiti)
        for (const std::string_view nota : {notaRegoleNonCaricateInTempo, notaScaricateNonPronte})
            if (e.spiegazione.find(nota.substr(1)) != std::string::npos) {
                percorsi.push_back(e.percorso);
                break;
            }
    return percorsi;
}

void senzaLeScaricate(std::vector<EsitoArrivo>& esiti) {
    // One the installed rules did not check either is not said to be checked by them.
    for (auto& e : esiti)
        if (!arrivoNonControllato(e))
            e = nonGuardatoDalleRegole(std::move(e), EsitoArrivo::Livello::info, notaScaricateNonPronte);
}

void daGiudicareDiNuovo(std::vector<EsitoArrivo>& arrivi) {
    for (EsitoArrivo& a : arrivi) {
        EsitoArrivo letto;
        letto.percorso = a.percorso;
        letto.data = a.data;
        letto.livello = EsitoArrivo::Livello::info;
        letto.titolo = nomeSenzaEquivoci(nomeDi(a.percorso));
        letto.spiegazione = notaDaGiudicareDiNuovo;
        letto.inQuarantena = a.inQuarantena;
        letto.lasciato = a.lasciato;
        letto.identita = a.identita;
        letto.giudicato = false;
        a = std::move(letto);
    }
}

Unione riceviEsiti(std::vector<EsitoArrivo>& arrivi, const std::vector<EsitoArrivo>& esiti) {
    Unione u;
    if (esiti.empty()) return u;
    for (EsitoArrivo e : esiti) {
        const auto x = std::find_if(arrivi.begin(), arrivi.end(), [&](const EsitoArrivo& a) { return a.percorso == e.percorso; });
        // The same level soon again, for the same file, is a repeat, told
        // once; its words may still grow (a later pass of the same check adds to them).
        const bool ripetuto = x != arrivi.end() && x->giudicato && x->byte == e.byte && x->livello == e.livello &&
                              x->identita == e.identita && e.data - x->data < finestraRipetizione;
        if (ripetuto && x->titolo == e.titolo && x->spiegazione == e.spiegazione) continue;
        // The person's «lascia» holds for the very file let be, judged again
        // now: never for another put in its place or rewritten since (its
        // change time tells), nor for one that changed while it was judged.
        const bool stessoLasciato = x != arrivi.end() && x->lasciato && stessoFile(x->identita, e.identita);
        if (stessoLasciato) e.lasciato = x->lasciato;
        // A malware the person let be is still told once a run: a saved row
        // (which any program of the user can write) never silences this
        // run's first word on it. A test file let be stays quiet.
        const bool lasciatoMaPericoloso = stessoLasciato && !x->giudicato &&
                                          e.livello == EsitoArrivo::Livello::pericoloso && !fileDiProva(e);
        // The file's arrival as the history says it, and as it was first
        // judged when the very file is judged again: the arrival is not new.
        if (x != arrivi.end() && (!x->giudicato || stessoFile(x->identita, e.identita))) e.data = x->data;
        e.giudicato = true;
        std::erase_if(arrivi, [&](const EsitoArrivo& a) { return a.percorso == e.percorso; });
        arrivi.insert(arrivi.begin(), e);
        // One the rules could not read for its size is told too: its row alone would say it to nobody.
        const bool daGuardare =
            gradoDelLivello(e.livello) >= gradoDelLivello(EsitoArrivo::Livello::sospetto) && !e.lasciato.value_or(false);
        if (!ripetuto && (daGuardare || lasciatoMaPericoloso || troppoGrandePerLeRegole(e))) {
            u.daNotificare.push_back(e);
        }
    }
    perDataDArrivo(arrivi);
    u.toltiDaGuardare = pota(arrivi);
    u.salvare = true;
    return u;
}

std::vector<std::string> alMontaggio(const std::string& punto, const std::vector<std::string>& cartelleVolumi) {
    const std::string nome = nomeDi(punto);
    const bool suppporto = std::any_of(cartelleVolumi.begin(), cartelleVolumi.end(), [&](const std::string& c) {
        return punto.size() > c.size() + 1 && punto.starts_with(c + "/");
    });
    if (!suppporto || nome.starts_with("com.apple") || minuscolo(nome).find("backup") != std::string::npos) return {};
    std::vector<std::string> tenuti;
    const auto voci = elencaCartella(punto);
    for (std::size_t i = 0; i < voci.size() && i < massimoVociVolume; ++i) {
        const std::string p = punto + "/" + voci[i];
        const std::string ext = estensione(p);
        if (estensioniInstallatori.count(ext) != 0 || estensioniCopioni.count(ext) != 0) {
            tenuti.push_back(p);
        } else if (!haTipoFile(p, TipoFile::cartella) && fileIniziaComeProgramma(p, false)) {
            tenuti.push_back(p);
        }
    }
    if (tenuti.size() > massimoPercorsiVolume) tenuti.resize(massimoPercorsiVolume);
    return tenuti;
}

}  // namespace velto::LottiArrivi
