/*
 * Deletes the junk a search found, records each item's outcome in the cleaning log and drives the
 * panel through search, offer, clean and result. The deletion half turns each path into an
 * outcome, gathers the outcomes by item, and builds both the log section and the verdict from
 * them. The panel half changes its state on the main thread and sends the search and the clean to
 * the background. The disk card's steps follow the monitor's job slot: searching, then waiting for
 * a confirmation, then cleaning, then free again. Results come back to the main thread, where a
 * lifetime token is checked first.
 */
#include "motore/Monitor/PuliziaRapida.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "piattaforma/CartellaSenzaCollegamenti.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"
#include "piattaforma/Volume.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {
namespace {

// The free bytes of the volume that holds the home; 0 when unreadable.
std::int64_t liberiNelVolume() {
    const auto spazio = spazioVolume(luoghi().casa);
    return spazio ? spazio->disponibile : 0;
}

enum class Rimozione { passata, saltata, fatta, fallita };

// What happened to one path: gone already (nothing to say), passed over with
// why (it is still there), deleted, or refused by the system.
struct EsitoRimozione {
    // This default is also the answer when the parent opens but the name is not found in it.
    Rimozione come = Rimozione::passata;
    const char* motivo = "";   // only for `saltata`
};

// The protected-path test comes first, before the disk is touched. The parent is then opened once,
// and both the check and the removal go through that descriptor, so they act on the same folder
// even if its path is renamed in between.
EsitoRimozione rimuovi(const std::string& percorso, std::int64_t& byteTolti) {
    if (vietatoAllaPulizia(percorso)) return {Rimozione::saltata, percorsoProtettoRapido};
    // The dots are resolved on the text alone: "/a/x/../b" gives parent "/a" and name "b".
    const std::filesystem::path p = std::filesystem::path(percorso).lexically_normal();
    const std::string nome = p.filename().string();
    const int genitore = apriCartellaSenzaCollegamenti(p.parent_path().string());
    if (genitore < 0) {
        // Saved at once, because the link test that follows may make system calls that overwrite
        // errno.
        const int errore = errno;
        // A folder of the way that became a link: the path may still be there, through it.
        if (collegamentoSullaVia(p.string())) return {Rimozione::saltata, viaPerUnCollegamentoRapido};
        // ENOENT and ENOTDIR mean that the way to the path no longer exists, so there is nothing
        // to report; other errors count as a failed deletion.
        return {errore == ENOENT || errore == ENOTDIR ? Rimozione::passata : Rimozione::fallita};
    }
    struct stat st{};
    EsitoRimozione esito;
    // Without AT_SYMLINK_NOFOLLOW a link would be described by its target, and the test below
    // could not recognise it.
    if (::fstatat(genitore, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) esito = {Rimozione::saltata, unCollegamentoRapido};
        else esito = {rimuoviVoceIn(genitore, nome, byteTolti) ? Rimozione::fatta : Rimozione::fallita};
    }
    ::close(genitore);
    return esito;
}

// The separator goes in once there is text before it: "a" and "b" with ", " give "a, b", and an
// empty list gives an empty string.
std::string unite(const std::vector<std::string>& parti, const char* tra) {
    std::string tutto;
    for (const auto& p : parti) tutto += (tutto.empty() ? "" : tra) + p;
    return tutto;
}

}  // namespace

// Paths are handled one at a time, so one that fails or is skipped does not stop the rest. Each
// outcome goes both to the run's flat list for the panel and to the item's own record for the log.
EsitoPulizia eseguiPuliziaRapida(const std::vector<VocePulizia>& voci) {
    EsitoPulizia esito;
    esito.prima = liberiNelVolume();
    std::vector<VocePulita> fatte;
    for (const auto& voce : voci) {
        // The values follow the order of the fields: the item, no deletions, no names that stayed,
        // no bytes. The skipped list keeps its default.
        VocePulita pulita{voce, 0, {}, 0};
        for (const auto& percorso : voce.percorsi) {
            // Kept as shown: the panel's line and the log name what stayed alike.
            const auto nome = [&] { return nomeSenzaEquivoci(std::filesystem::path(percorso).filename().string()); };
            const auto [come, motivo] = rimuovi(percorso, pulita.byte);
            switch (come) {
                case Rimozione::fatta: ++pulita.cancellati; break;
                case Rimozione::fallita:
                    esito.saltate.push_back(voce.titolo + ": " + nome() + nonSiECancellato);
                    pulita.rimasti.push_back(nome());
                    break;
                case Rimozione::saltata: {
                    const std::string saltato = nome() + ": " + motivo;
                    esito.saltate.push_back(voce.titolo + ": " + saltato);
                    pulita.saltati.push_back(saltato);
                    break;
                }
                // Nothing is counted here. An item whose paths are all gone ends with zero
                // deletions and two empty lists, which the log reads as no longer there.
                case Rimozione::passata: break;
            }
        }
        esito.liberati += pulita.byte;
        fatte.push_back(std::move(pulita));
    }
    // Read after the last deletion. Other programs may write meanwhile, so this minus the first
    // reading can differ from the bytes summed in the loop.
    esito.dopo = liberiNelVolume();
    esito.verdetto = scriviRegistroPuliziaRapida(fatte, esito.prima, esito.dopo, esito.liberati);
    return esito;
}

Verdetto scriviRegistroPuliziaRapida(const std::vector<VocePulita>& voci, std::int64_t prima, std::int64_t dopo,
                                     std::int64_t rimossi) {
    // Same section shape as every cleaning run: free-space line, then one line per item.
    EsitoSpazio sezione;
    sezione.prima = prima;
    sezione.dopo = dopo;
    sezione.rimossi = rimossi;
    for (const auto& v : voci) {
        // Paths already gone do not make an item partial: with three paths, two deleted and one
        // missing, nothing stays and the item is logged as deleted with a count of 2.
        const bool restaQualcosa = !v.rimasti.empty() || !v.saltati.empty();
        if (!restaQualcosa && v.cancellati > 0) {
            // What its deletions freed, never the size the search had found.
            sezione.fatte.push_back(v.voce.titolo + " · " + testoByte(v.byte) + " · eliminato (" +
                                    conteggio(v.cancellati, "elemento", "elementi") + ")");
        } else if (!restaQualcosa) {
            sezione.saltate.push_back(v.voce.titolo + ": " + motivoNonCePiu);
        } else if (v.cancellati > 0) {
            // A mixed item stays on one line. With 3 deleted, 1 refused and 2 skipped, it gives
            // the count of 3, then the refused name, then after "; " the two skipped ones with
            // their reasons.
            std::string riga = v.voce.titolo + " · " + testoByte(v.byte) + eliminatoInParte +
                               conteggio(v.cancellati, "elemento", "elementi") + viaVirgolaRapida;
            std::string parti;
            if (!v.rimasti.empty())
                parti = conteggio(static_cast<std::int64_t>(v.rimasti.size()), elementoNonCancellatoRapido,
                                  elementiNonCancellatiRapidi) + ": " + unite(v.rimasti, ", ");
            if (!v.saltati.empty())
                parti += (parti.empty() ? "" : "; ") +
                         conteggio(static_cast<std::int64_t>(v.saltati.size()), elementoSaltatoRapido,
                                   elementiSaltatiRapidi) + ": " + unite(v.saltati, "; ");
            sezione.inParte.push_back(riga + parti);
        } else {
            // Nothing went, so each path gets a line of its own: two refused and one skipped make
            // three lines under the same title.
            for (const auto& n : v.rimasti) sezione.saltate.push_back(v.voce.titolo + ": " + n + nonSiECancellato);
            for (const auto& n : v.saltati) sezione.saltate.push_back(v.voce.titolo + ": " + n);
        }
    }
    scriviRegistroPulizia(sezione, titoloRegistroPuliziaRapida);
    // Judged from the same section that was handed to the log, so the panel's colour and the
    // logged lines agree.
    return verdettoDi(sezione);
}

PuliziaRapida::PuliziaRapida(MotoreMonitor& monitor) : monitor_(monitor) {}

// The main-thread steps queued by a background job hold a weak copy of this token and return once
// it is gone, before they touch the object.
PuliziaRapida::~PuliziaRapida() { vivo_.reset(); }

// Equal values cause no notification. The field is assigned before the monitor is told, so a
// listener that reads the state back finds the new value.
template <typename T>
void PuliziaRapida::imposta(T& campo, T valore, CampoMonitor nome) {
    if (campo == valore) return;
    campo = std::move(valore);
    monitor_.notifica(nome);
}

void PuliziaRapida::impostaEsitoDisco(std::optional<std::string> riga, std::optional<Verdetto> verdetto) {
    // The verdict changes before the line, so that whoever the line's change
    // tells finds the colour that goes with it.
    stato_.verdettoDisco = verdetto;
    imposta(stato_.esitoDisco, std::move(riga), CampoMonitor::esitoDisco);
}

void PuliziaRapida::dimenticaEsito() { impostaEsitoDisco(std::nullopt); }

// Ignored while another such search or a clean runs. The old list and result are cleared first; an
// absent list means no finished search to show, while an empty one means that a search found
// nothing.
void PuliziaRapida::avviaRicerca() {
    if (stato_.cercoSpazzatura || stato_.pulendo) return;
    imposta(stato_.cercoSpazzatura, true, CampoMonitor::cercoSpazzatura);
    imposta(stato_.spazzatura, std::optional<std::vector<VocePulizia>>(), CampoMonitor::spazzatura);
    imposta(stato_.esitoPulizia, std::optional<EsitoPulizia>(), CampoMonitor::esitoPulizia);
    const std::weak_ptr<bool> vivo = vivo_;
    // The search function is copied into the task, so the background thread does not read the
    // monitor's services; `this` is used again on the main thread, after the token check.
    monitor_.inSfondo([this, vivo, trova = monitor_.servizi_.trovaSpazzatura] {
        auto trovate = trova();
        eseguiSulPrincipale([this, vivo, trovate = std::move(trovate)]() mutable {
            if (!vivo.lock()) return;
            imposta(stato_.cercoSpazzatura, false, CampoMonitor::cercoSpazzatura);
            imposta(stato_.spazzatura, std::optional(std::move(trovate)), CampoMonitor::spazzatura);
        });
    });
}

// Takes the panel's job slot, so it does nothing while another job holds it. The slot stays taken
// through the search and, if something is found, through the wait for confirmation.
void PuliziaRapida::cerca() {
    if (monitor_.pannello().lavoro) return;
    impostaEsitoDisco(std::nullopt);
    imposta(stato_.spazzatura, std::optional<std::vector<VocePulizia>>(), CampoMonitor::spazzatura);
    monitor_.impostaLavoro(Lavoro::cercoSpazzatura);
    const std::weak_ptr<bool> vivo = vivo_;
    monitor_.inSfondo([this, vivo, trova = monitor_.servizi_.trovaSpazzatura] {
        auto trovate = trova();
        eseguiSulPrincipale([this, vivo, trovate = std::move(trovate)]() mutable {
            if (!vivo.lock()) return;
            // A quick search is held back until the minimum time has passed, so its state does not
            // just flash on the card.
            monitor_.dopoIlMinimo(MotoreMonitor::durataMinimaRicerca, [this, trovate = std::move(trovate)]() mutable {
                fineRicerca(std::move(trovate));
            });
        });
    });
}

void PuliziaRapida::fineRicerca(std::vector<VocePulizia> trovate) {
    // Tested before the move below, which would leave the list unfit to ask.
    const bool vuota = trovate.empty();
    imposta(stato_.spazzatura, std::optional(std::move(trovate)), CampoMonitor::spazzatura);
    if (vuota) {
        monitor_.impostaLavoro(std::nullopt);
        impostaEsitoDisco(nienteNeiLuoghiRapidi);
    } else {
        // The job passes straight from search to confirmation without being freed, so no other job
        // can start while the offer waits.
        monitor_.impostaLavoro(Lavoro::confermaPulizia);
    }
}

// Needs a waiting offer with at least one item. Moving the job on to cleaning makes a second call
// return here.
void PuliziaRapida::pulisci() {
    if (monitor_.pannello().lavoro != Lavoro::confermaPulizia || !stato_.spazzatura || stato_.spazzatura->empty())
        return;
    monitor_.impostaLavoro(Lavoro::pulisco);
    imposta(stato_.pulendo, true, CampoMonitor::pulendo);
    const std::weak_ptr<bool> vivo = vivo_;
    // The task works on its own copy of the list, so changes to the state during the clean do not
    // alter what is deleted.
    monitor_.inSfondo([this, vivo, voci = *stato_.spazzatura, pulisci = monitor_.servizi_.puliziaRapida] {
        auto esito = pulisci(voci);
        eseguiSulPrincipale([this, vivo, esito = std::move(esito)]() mutable {
            if (!vivo.lock()) return;
            monitor_.dopoIlMinimo(MotoreMonitor::durataMinimaPulizia, [this, esito = std::move(esito)]() mutable {
                finePulizia(std::move(esito));
            });
        });
    });
}

// Limited to the confirmation step: a search or a clean under way is not interrupted.
void PuliziaRapida::annulla() {
    if (monitor_.pannello().lavoro != Lavoro::confermaPulizia) return;
    monitor_.impostaLavoro(std::nullopt);
    imposta(stato_.spazzatura, std::optional<std::vector<VocePulizia>>(), CampoMonitor::spazzatura);
}

void PuliziaRapida::chiudiOfferta() {
    if (stato_.pulendo) return;   // a running clean keeps its list and its result
    imposta(stato_.spazzatura, std::optional<std::vector<VocePulizia>>(), CampoMonitor::spazzatura);
    imposta(stato_.esitoPulizia, std::optional<EsitoPulizia>(), CampoMonitor::esitoPulizia);
}

// The result is used for the disk line and its verdict before it is moved into the state at the
// end. The running flag falls just before that, so whoever is told of the result finds the clean
// already over.
void PuliziaRapida::finePulizia(EsitoPulizia esito) {
    monitor_.impostaLavoro(std::nullopt);
    imposta(stato_.spazzatura, std::optional<std::vector<VocePulizia>>(), CampoMonitor::spazzatura);
    monitor_.rileggiDisco();
    impostaEsitoDisco(rigaFinePuliziaRapida(esito), esito.verdetto);
    imposta(stato_.pulendo, false, CampoMonitor::pulendo);
    imposta(stato_.esitoPulizia, std::optional(std::move(esito)), CampoMonitor::esitoPulizia);
}

}  // namespace velto
