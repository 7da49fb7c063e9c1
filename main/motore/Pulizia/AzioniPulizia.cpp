#include "motore/Pulizia/AzioniPulizia.h"

#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Pulizia/Cestino.h"
#include "motore/Analisi/ComandoPermesso.h"
#include "motore/Pulizia/LimitiPulizia.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"
#include "piattaforma/TestoErrore.h"

namespace velto {
namespace {

using Caso = VoceSpazio::Azione::Caso;

// An item's line with what its step took away, never the size the analysis had found.
std::string testa(const VoceSpazio& v, std::int64_t byteVia) { return v.titolo + " · " + testoByte(byteVia) + " · "; }

std::string nonRiusciti(const VoceSpazio& v, std::int64_t n, std::string_view uno, std::string_view tanti) {
    return v.titolo + ": " + conteggio(n, uno, tanti);
}

// Why an entry stayed: the system's refusal, and whose the entry (or its folder) is when not the user's.
std::string motivoRimasto(const RimastoDopoRimozione& r) {
    if (r.errore == RimastoDopoRimozione::troppoProfondo) return troppoInProfondita;
    std::string motivo = testoErroreSistema(r.errore);
    if (r.altroProprietario) {
        const char* chi = *r.altroProprietario == 0 ? diRoot : diUnAltroUtente;
        motivo = (r.dellaCartella ? std::string(laCartellaE) : std::string("è ")) + chi + ": " + motivo;
    }
    return motivo;
}

// "~/.cache/pip/x (è di root: permesso negato)", the first few, then how many more.
std::string rimastiConMotivo(const EsitoRimozione& e) {
    std::string testo;
    for (const auto& r : e.primiRimasti)
        testo += (testo.empty() ? "" : ", ") + nomeSenzaEquivoci(luoghi().mostrato(r.percorso)) + " (" + motivoRimasto(r) + ")";
    const auto detti = static_cast<std::int64_t>(e.primiRimasti.size());
    if (e.rimasti > detti) testo += " " + eAltri(e.rimasti - detti);
    return testo;
}

// What a step's removals did, counted in the item's own entries.
struct ConteggioVoci {
    std::int64_t interi = 0;       // entries that went whole
    std::int64_t inParte = 0;      // entries of which something went and something stayed
    std::int64_t nonToccati = 0;   // entries of which nothing went
    std::int64_t byteVia = 0;
    EsitoRimozione rimasti;        // what the entries not gone whole left, and why

    void conta(const EsitoRimozione& e) {
        byteVia += e.byteTolti;
        if (e.intero()) {
            ++interi;
            return;
        }
        ++(e.fileTolti > 0 ? inParte : nonToccati);
        rimasti.somma(e);
    }
    bool qualcosaVia() const { return interi > 0 || inParte > 0; }
};

// An item removed in part is one line that says, in the item's own entries,
// what went and what stayed, and why: "Svuota il Cestino (4 elementi) · 1,2 MB ·
// eliminato in parte: 3 di 4 via, 1 in parte: resta ~/… (è di root: permesso negato)".
std::string rigaInParte(const VoceSpazio& v, std::string_view fatto, const ConteggioVoci& c) {
    std::string conteggi = conteggioInParte(c.interi, c.inParte, c.nonToccati);
    if (!conteggi.empty()) conteggi += ": ";
    return v.titolo + " · " + testoByte(c.byteVia) + " · " + std::string(fatto) + inParteDuePunti + conteggi +
           (c.rimasti.rimasti == 1 ? restaSpazio : restanoSpazio) + rimastiConMotivo(c.rimasti);
}

// The log's line of a removal: whole, in part (one line, never a done line
// beside a skipped one), or nothing gone (skipped, with what stayed and why).
void righeRimozione(const VoceSpazio& v, std::string_view fatto, const ConteggioVoci& c, EsitoSpazio& esito) {
    if (c.rimasti.rimasti == 0) {
        esito.fatte.push_back(testa(v, c.byteVia) + std::string(fatto) + " (" + testoConteggio(c.interi) + ")");
    } else if (c.qualcosaVia()) {
        esito.inParte.push_back(rigaInParte(v, fatto, c));
    } else {
        esito.saltate.push_back(nonRiusciti(v, c.rimasti.rimasti, elementoNonCancellato, elementiNonCancellati) + ": " +
                                rimastiConMotivo(c.rimasti));
    }
}

std::optional<std::string> elimina(const PassoPulizia& passo, EsitoSpazio& esito) {
    ConteggioVoci c;
    std::vector<std::string> record;
    for (const auto& p : passo.esistenti) {
        if (percorsoIntoccabile(p)) continue;
        // A Trash record goes with its item, after it, and is not an entry of its own.
        if (elementoDelRecord(p)) {
            record.push_back(p);
            continue;
        }
        c.conta(rimuoviAlberoContando(p));
    }
    for (const auto& p : record) {
        if (recordAncoraServe(p)) continue;   // its item stayed, whole or in part: so does the record
        const EsitoRimozione e = rimuoviAlberoContando(p);
        c.byteVia += e.byteTolti;
        c.rimasti.somma(e);
    }
    esito.rimossi += c.byteVia;
    if (c.qualcosaVia() || c.rimasti.rimasti > 0) righeRimozione(passo.voce, "eliminato", c, esito);
    if (c.qualcosaVia()) return std::nullopt;
    return voceNonCancellata;
}

std::optional<std::string> svuota(const PassoPulizia& passo, EsitoSpazio& esito) {
    ConteggioVoci c;
    const auto riservate = cartelleRiservate();
    for (const auto& p : passo.esistenti) {
        if (percorsoIntoccabile(p)) continue;
        if (riservate && riservate->contains(p)) continue;   // never listed: no access prompt
        const ConteggioSvuotati conta = svuotaCartella(p);
        c.interi += conta.svuotati;
        c.inParte += conta.inParte;
        c.nonToccati += conta.falliti - conta.inParte;
        c.rimasti.somma(conta.nonInteri);
        c.byteVia += conta.byte;
    }
    esito.rimossi += c.byteVia;
    righeRimozione(passo.voce, "svuotato", c, esito);
    if (c.nonToccati > 0 && !c.qualcosaVia()) return voceNonSvuotata;
    return std::nullopt;
}

std::optional<std::string> cestino(const PassoPulizia& passo, EsitoSpazio& esito) {
    std::int64_t spostati = 0, falliti = 0, byteSpostati = 0;
    for (const auto& p : passo.esistenti) {
        const std::int64_t peso = pesoPerIlCestino(p);
        if (spostaNelCestino(p)) {
            ++falliti;
            continue;
        }
        ++spostati;
        byteSpostati += peso;
    }
    if (spostati > 0) {
        // Still on the disk: freed when the Trash is emptied, so never among the
        // deleted bytes. What moved, not the item's size: a part may have stayed.
        esito.nelCestino += byteSpostati;
        // Moved in part: one line with what went and what stayed.
        std::string riga = testa(passo.voce, byteSpostati) + (falliti > 0 ? nelCestinoInParteParentesi : nelCestinoParentesi) +
                           testoConteggio(spostati) + ")";
        if (falliti > 0) riga += ", " + conteggio(falliti, elementoNonNelCestino, elementiNonNelCestino);
        (falliti > 0 ? esito.inParte : esito.fatte).push_back(riga);
    } else if (falliti > 0) {
        esito.saltate.push_back(nonRiusciti(passo.voce, falliti, elementoNonNelCestino, elementiNonNelCestino));
    }
    if (spostati > 0) return std::nullopt;
    return voceNonNelCestino;
}

// Nothing Velto offers here drops a local copy kept online: a step of that
// kind (from an old plan) is left whole, with its reason.
std::optional<std::string> alleggerisci(const PassoPulizia& passo, EsitoSpazio& esito) {
    esito.saltate.push_back(passo.voce.titolo + ": " + copiaInReteAssente);
    return copiaInReteAssente;
}

std::optional<std::string> comando(const PassoPulizia& passo, EsitoSpazio& esito) {
    const std::string& testo = passo.voce.azione.comando;
    const auto [riuscito, uscita] = eseguiComandoPermesso(testo);
    if (riuscito) {
        // What a command frees only the tool knows: no figure stands for it.
        esito.fatte.push_back(passo.voce.titolo + " · eseguito «" + testo + "»");
        return std::nullopt;
    }
    esito.saltate.push_back(passo.voce.titolo + ": «" + testo + comandoNonRiuscitoParentesi +
                            primiCaratteri(uscita, LimitiPulizia::caratteriUscitaComando) + ")");
    return comandoNonRiuscito;
}

}  // namespace

std::string testoConteggio(std::int64_t n) { return n == 1 ? "1 elemento" : std::to_string(n) + " elementi"; }

std::string primiCaratteri(const std::string& testo, std::size_t n) {
    std::size_t contati = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const auto c = static_cast<unsigned char>(testo[i]);
        if ((c & 0xC0) != 0x80) {
            if (contati == n) return testo.substr(0, i);
            ++contati;
        }
    }
    return testo;
}

std::optional<std::string> eseguiAzione(const PassoPulizia& passo, EsitoSpazio& esito) {
    switch (passo.voce.azione.caso) {
        case Caso::elimina: return elimina(passo, esito);
        case Caso::svuota: return svuota(passo, esito);
        case Caso::cestino: return cestino(passo, esito);
        case Caso::alleggerisci: return alleggerisci(passo, esito);
        case Caso::comando: return comando(passo, esito);
    }
    return "azione sconosciuta";
}

}  // namespace velto
