// The helper's quarantine: a root-only folder per item, holding the item,
// "originale", the path it came from, "richiedente", the user whose request
// moved it, and "scheda", what root saw of the item once it held it (owners,
// mode, digest of the bytes). The path and the user are written before the
// move, so an item is never moved without a way back nor without its owner;
// a put-back goes only for that user, to the place the person was shown, and
// only when the item is still what the record says.
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "aiutante/Aiutante.h"
#include "aiutante/NomiAiutante.h"
#include "aiutante/TestiAiutante.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/ProgrammaRadice.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

constexpr std::string_view nomeOriginale = "originale";
constexpr std::string_view nomeScheda = "scheda";
constexpr std::string_view nomeRichiedente = "richiedente";
constexpr std::string_view schedaNonCorrisponde = "non è più com'era quando l'aiutante di sistema l'ha spostato";

std::string testoRitratto(const Ritratto& r) {
    return std::to_string(r.proprietario) + " " + std::to_string(r.gruppo) + " " + std::to_string(r.modo) + " " +
           (r.impronta.empty() ? "-" : r.impronta);
}

// A refusal's log line: the action, the item, the reason; a reason that
// already ends with the item's name does not name it twice.
std::string rigaNonFatto(std::string_view azione, const std::string& percorso, const std::string& motivo) {
    const std::string scritto = nomeSenzaEquivoci(percorso);
    if (motivo.ends_with(scritto)) return std::string(azione) + ": " + motivo;
    return std::string(azione) + ": " + scritto + ": " + motivo;
}

// The item is what the record says. A folder's record written before folders
// carried the digest of their tree has none: its owners and mode still count.
bool comeLaScheda(const std::string& scheda, Ritratto r) {
    if (scheda == testoRitratto(r)) return true;
    if (!r.impronta.starts_with("albero:")) return false;
    r.impronta.clear();
    return scheda == testoRitratto(r);
}

// The lists' folders; with the trees refused below, the same check Velto makes
// before it asks for a password (quarantenaDellaRadiceAmmette).
bool dentroLeRadiciQuarantena(const std::string& percorso) { return dentroLeRadiciDellaQuarantena(percorso); }

// True when the path lies in the tree (or is it): component by component.
bool dentroDellAlbero(const std::vector<std::string>& parti, std::string_view albero) {
    const auto radice = FileSicuri::componenti(std::string(albero));
    return parti.size() >= radice.size() && std::equal(radice.begin(), radice.end(), parti.begin());
}

bool inUnAlberoDiSistema(const std::vector<std::string>& parti) {
    if (parti.front().starts_with("lib")) return true;
    return std::any_of(ListeAiutante::alberiDiSistema.begin(), ListeAiutante::alberiDiSistema.end(),
                       [&](std::string_view albero) { return dentroDellAlbero(parti, albero); });
}

// What Velto's scan reports is a file; the arrival watchdog also an app bundle.
bool unApp(const std::string& nome) {
    constexpr std::string_view app = ".app";
    if (nome.size() <= app.size()) return false;
    std::string fine = nome.substr(nome.size() - app.size());
    for (char& c : fine) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return fine == app;
}

std::string cartellaVoce(const std::string& identificativo) {
    return std::string(NomiAiutante::cartellaQuarantena) + "/" + identificativo;
}

// Takes the item out of root's folder and back to where it was, and the
// record with it: for a move that must not stand. False when the item could
// not go back (its place taken meanwhile): it stays with its record.
bool annullaSpostamento(const FileSicuri& file, const std::string& cartella, const std::string& nome,
                        const std::string& genitore) {
    try {
        file.sposta(cartella + "/" + nome, genitore, nome);
    } catch (const ErroreAiutante&) {
        return false;
    }
    try {
        file.rimuovi(cartella, {.soloFile = false, .etaMinima = 0, .ancheRecenti = true});
    } catch (const ErroreAiutante&) {
    }
    return true;
}

// Makes the quarantine's folders, each root-only when made.
void preparaQuarantena(const FileSicuri& file) {
    const auto [genitore, nomeQuarantena] = genitoreENome(std::string(NomiAiutante::cartellaQuarantena));
    const auto [nonno, nomeVelto] = genitoreENome(genitore);
    file.creaCartella(nonno, nomeVelto, NomiAiutante::modoCartellaQuarantena);
    file.creaCartella(genitore, nomeQuarantena, NomiAiutante::modoCartellaQuarantena);
}

}  // namespace

std::string nuovoIdentificativoQuarantena() {
    unsigned char casuali[4] = {};
    std::size_t avuti = 0;
    while (avuti < sizeof casuali) {
        const ssize_t n = getrandom(casuali + avuti, sizeof casuali - avuti, 0);
        if (n > 0) avuti += static_cast<std::size_t>(n);
    }
    constexpr char cifre[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : casuali) {
        hex.push_back(cifre[c >> 4]);
        hex.push_back(cifre[c & 0xF]);
    }
    const auto secondi =
        std::chrono::duration_cast<std::chrono::seconds>(orologio().adesso().time_since_epoch()).count();
    return std::to_string(secondi) + "-" + hex;
}

bool identificativoQuarantenaValido(const std::string& id) {
    const auto trattino = id.find('-');
    if (trattino == std::string::npos || trattino == 0 || id.size() - trattino - 1 != 8) return false;
    for (std::size_t i = 0; i < trattino; ++i)
        if (id[i] < '0' || id[i] > '9') return false;
    for (std::size_t i = trattino + 1; i < id.size(); ++i)
        if (!((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'A' && id[i] <= 'F'))) return false;
    return true;
}

std::optional<std::string> Aiutante::formaQuarantena(const std::string& percorso) const {
    const std::string scritto = nomeSenzaEquivoci(percorso);
    // A "." or ".." is refused as the walk would, not as a place off the list.
    if (!senzaPuntini(percorso)) return ErroreAiutante(ErroreAiutante::Tipo::percorsoNonValido, percorso).descrizione();
    if (!dentroLeRadiciQuarantena(percorso)) return "fuori dalla lista: " + scritto;
    std::vector<std::string> parti;
    try {
        parti = FileSicuri::componenti(percorso);
    } catch (const ErroreAiutante& e) {
        return e.descrizione();
    }
    if (inUnAlberoDiSistema(parti))
        return "fa parte del sistema, che Velto non mette in quarantena: " + scritto;
    if (dentroDellAlbero(parti, NomiAiutante::installazione))
        return "fa parte di Velto stessa, che non va in quarantena: " + scritto;
    return std::nullopt;
}

std::optional<std::string> Aiutante::controllaQuarantena(const std::string& percorso) const {
    if (auto motivo = formaQuarantena(percorso)) return motivo;
    const std::string scritto = nomeSenzaEquivoci(percorso);
    const auto parti = FileSicuri::componenti(percorso);
    EsameVoce esame;
    try {
        esame = c_.file.esamina(percorso);
    } catch (const ErroreAiutante& e) {
        return e.descrizione();
    }
    if (esame.puntoDiMontaggio) return "è dove è collegato un disco, che non si sposta: " + scritto;
    if (esame.speciali)
        return "è o contiene un canale di comunicazione di programmi in funzione (come /tmp/.X11-unix), che non si "
               "sposta: " + scritto;
    if (esame.altroDisco) return "contiene un altro disco collegato, che non si sposta: " + scritto;
    if (esame.tipo == EsameVoce::Tipo::cartella && !unApp(parti.back()))
        return "è una cartella: la scansione segnala file e app, non cartelle intere: " + scritto;
    if (esame.tipo == EsameVoce::Tipo::altro) return "non è un file, la scansione non l'ha segnalato: " + scritto;
    return std::nullopt;
}

std::optional<RispostaAiutante> Aiutante::rifiutoQuarantena(const std::string& percorso,
                                                             const std::string& impronta) const {
    auto motivo = controllaQuarantena(percorso);
    // An app is moved only as the tree Velto read: without its digest nothing
    // could tell it from a folder put in its place while the person was asked.
    try {
        if (!motivo && impronta.empty() && c_.file.esamina(percorso).tipo == EsameVoce::Tipo::cartella)
            motivo = std::string(cartellaSenzaImpronta);
    } catch (const ErroreAiutante& e) {
        motivo = e.descrizione();
    }
    if (!motivo) return std::nullopt;
    annota(rigaNonFatto("NON in quarantena", percorso, *motivo));
    return RispostaAiutante::conErrore(*motivo);
}

RispostaAiutante Aiutante::mettiInQuarantena(const std::string& percorso, const std::string& impronta) {
    const std::string scritto = nomeSenzaEquivoci(percorso);
    if (auto rifiuto = rifiutoQuarantena(percorso, impronta)) return *rifiuto;
    const std::string id = nuovoIdentificativoQuarantena();
    const std::string cartella = cartellaVoce(id);
    std::string letta;
    try {
        const auto [genitore, nome] = genitoreENome(percorso);
        preparaQuarantena(c_.file);
        if (!c_.file.creaCartella(std::string(NomiAiutante::cartellaQuarantena), id, NomiAiutante::modoCartellaQuarantena))
            throw ErroreAiutante(ErroreAiutante::Tipo::sistema, id, EEXIST);
        try {
            c_.file.scriviFile(cartella, std::string(nomeOriginale), percorso);
            c_.file.scriviFile(cartella, std::string(nomeRichiedente), std::to_string(c_.utente));
            c_.file.sposta(percorso, cartella, nome);
        } catch (const ErroreAiutante&) {
            // Nothing was moved: the empty record goes, the item stays where it was.
            try {
                c_.file.rimuovi(cartella, {.soloFile = false, .etaMinima = 0, .ancheRecenti = true});
            } catch (const ErroreAiutante&) {
            }
            throw;
        }
        // What root holds now, read from the item itself in the root-only folder.
        Ritratto ritratto;
        try {
            ritratto = c_.file.ritratto(cartella + "/" + nome);
            c_.file.scriviFile(cartella, std::string(nomeScheda), testoRitratto(ritratto));
        } catch (const ErroreAiutante&) {
            // Without its record the item could never go back: it goes home now.
            annullaSpostamento(c_.file, cartella, nome, genitore);
            throw;
        }
        // What stood at the place while the person was asked may not be what
        // the person chose (a folder of the way swapped for another): only
        // the bytes that were judged stay in root's quarantine.
        // Should its place be taken meanwhile, root keeps it, and its answer
        // (the digest it read back) tells the caller it is not the one judged.
        if (!impronta.empty() && ritratto.impronta != impronta && annullaSpostamento(c_.file, cartella, nome, genitore)) {
            annota(rigaNonFatto("NON in quarantena", percorso, nonIlFileAnalizzato));
            return RispostaAiutante::conErrore(std::string(nonIlFileAnalizzato));
        }
        letta = ritratto.impronta;
    } catch (const ErroreAiutante& e) {
        annota(rigaNonFatto("NON in quarantena", percorso, e.descrizione()));
        return RispostaAiutante::conErrore(e.descrizione());
    }
    annotaFatto("in quarantena: " + scritto + " → " + id);
    RispostaAiutante r;
    r.identificativo = id;
    r.byte = std::max<std::int64_t>(0, c_.file.peso(cartella + "/" + genitoreENome(percorso).second));
    r.testo = letta;
    return r;
}

namespace {

// The entry that a request of `utente` moved from `posto`, for a caller that
// lost root's identifier (Velto ended before root's answer reached it): the
// only one, or nothing when none or more than one match.
std::optional<std::string> vocePerPosto(const FileSicuri& file, const std::string& posto, uid_t utente) {
    std::vector<std::string> nomi;
    try {
        const auto cartella = file.raggiungiCartella(std::string(NomiAiutante::cartellaQuarantena));
        nomi = FileSicuri::voci(cartella.descrittore.get());
    } catch (const ErroreAiutante&) {
        return std::nullopt;
    }
    std::optional<std::string> trovata;
    for (const auto& id : nomi) {
        if (!identificativoQuarantenaValido(id)) continue;
        try {
            const std::string cartella = cartellaVoce(id);
            if (file.leggiFilePiccolo(cartella, std::string(nomeOriginale), geteuid(), NomiAiutante::massimoByteOriginale) != posto ||
                file.leggiFilePiccolo(cartella, std::string(nomeRichiedente), geteuid(), 32) != std::to_string(utente))
                continue;
        } catch (const ErroreAiutante&) {
            continue;
        }
        if (trovata) return std::nullopt;
        trovata = id;
    }
    return trovata;
}

}  // namespace

RispostaAiutante Aiutante::rimettiDallaQuarantena(const std::string& richiesto, const std::string& posto) {
    const auto nonRimesso = [&](const std::string& motivo) {
        annota("NON rimesso: " + motivo);
        return RispostaAiutante::conErrore(motivo);
    };
    if (!senzaPuntini(posto)) return nonRimesso(ErroreAiutante(ErroreAiutante::Tipo::percorsoNonValido, posto).descrizione());
    std::string identificativo = richiesto;
    if (identificativo.empty() && !posto.empty()) {
        identificativo = vocePerPosto(c_.file, posto, c_.utente).value_or(std::string());
        if (identificativo.empty()) {
            annota("NON rimesso: " + nomeSenzaEquivoci(posto) + ": " + std::string(ProgrammaRadice::nienteDaRimettere));
            return RispostaAiutante::conErrore(std::string(ProgrammaRadice::nienteDaRimettere));
        }
    }
    const std::string nonValida = "scheda non valida: " + nomeSenzaEquivoci(identificativo.empty() ? posto : identificativo);
    if (!identificativoQuarantenaValido(identificativo)) return nonRimesso(nonValida);
    const std::string cartella = cartellaVoce(identificativo);
    std::string originale, scheda, richiedente;
    std::pair<std::string, std::string> luogo;
    try {
        originale = c_.file.leggiFilePiccolo(cartella, std::string(nomeOriginale), geteuid(),
                                             NomiAiutante::massimoByteOriginale);
        if (!dentroLeRadiciQuarantena(originale)) return nonRimesso(nonValida);
        luogo = genitoreENome(originale);
    } catch (const ErroreAiutante&) {
        return nonRimesso(nonValida);
    }
    const auto rifiuta = [&](const std::string& motivo) {
        annota(rigaNonFatto("NON rimesso", originale, motivo));
        return RispostaAiutante::conErrore(motivo);
    };
    // Only the user whose request moved the item has it back, and only to the
    // place that user was shown. A record from before records named who
    // asked goes back only to its own place, for an administrator who typed
    // the password for this request.
    bool senzaRichiedente = false;
    try {
        richiedente = c_.file.leggiFilePiccolo(cartella, std::string(nomeRichiedente), geteuid(), 32);
    } catch (const ErroreAiutante&) {
        if (!c_.conPasswordDiAmministratore) return rifiuta(std::string(ProgrammaRadice::senzaRichiedente));
        senzaRichiedente = true;
    }
    if (!senzaRichiedente && richiedente != std::to_string(c_.utente)) return rifiuta(rimessoSoloAChiLoSposto);
    if (posto != originale) return rifiuta(rimessoAltroPosto + nomeSenzaEquivoci(originale));
    const auto& [genitore, nome] = luogo;
    // The item must be what root moved: owners, mode and bytes as recorded.
    try {
        scheda = c_.file.leggiFilePiccolo(cartella, std::string(nomeScheda), geteuid(), NomiAiutante::massimoByteOriginale);
        if (!comeLaScheda(scheda, c_.file.ritratto(cartella + "/" + nome)))
            throw ErroreAiutante(ErroreAiutante::Tipo::cambiatoAMeta, nome);
    } catch (const ErroreAiutante&) {
        return rifiuta(std::string(schedaNonCorrisponde));
    }
    try {
        c_.file.sposta(cartella + "/" + nome, genitore, nome);
        // Read back at its place: the same item, not one that came through another way.
        if (!comeLaScheda(scheda, c_.file.ritratto(originale))) {
            annotaFatto("rimesso, ma al suo posto non si legge lo stesso: " + nomeSenzaEquivoci(originale));
            return RispostaAiutante::conErrore("rimesso, ma al suo posto non si legge lo stesso file");
        }
    } catch (const ErroreAiutante& e) {
        if (e.tipo() == ErroreAiutante::Tipo::occupato)
            return rifiuta("al suo posto c'è già qualcos'altro, resta in quarantena: " + nomeSenzaEquivoci(originale));
        return rifiuta(e.descrizione());
    }
    for (const auto& voce : {cartella + "/" + std::string(nomeOriginale), cartella + "/" + std::string(nomeScheda),
                             cartella + "/" + std::string(nomeRichiedente), cartella}) {
        try {
            c_.file.rimuovi(voce, {.soloFile = false, .etaMinima = 0, .ancheRecenti = true});
        } catch (const ErroreAiutante&) {
        }
    }
    annotaFatto(senzaRichiedente ? "rimesso a posto con la password di un amministratore (la scheda non diceva chi "
                              "l'aveva spostato): " + nomeSenzaEquivoci(originale)
                            : "rimesso a posto: " + nomeSenzaEquivoci(originale));
    RispostaAiutante r;
    r.testo = originale;
    r.byte = std::max<std::int64_t>(0, c_.file.peso(originale));
    return r;
}

}  // namespace velto
