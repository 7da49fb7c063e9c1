// Leftovers of an uninstalled app in system folders: removed for good, or moved
// into the Trash of the user who asked. Only paths strictly inside the listed
// folders, and none is listed here: every path is refused by its shape.
#include <algorithm>
#include <ctime>

#include "aiutante/Aiutante.h"
#include "aiutante/NomiAiutante.h"
#include "aiutante/TestiAiutante.h"
#include "piattaforma/InfoCestino.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Testo.h"

namespace velto {

// Gives the reason for refusing a path, or nothing when its shape is acceptable. The tests go from
// general to specific: well-formed at all, then under a listed prefix, then something left after
// that prefix.
std::optional<std::string> Aiutante::formaResto(const std::string& percorso) const {
    try {
        // Called only for its exception: the components themselves are dropped.
        FileSicuri::componenti(percorso);
    } catch (const ErroreAiutante&) {
        return std::string(restoNonValido);
    }
    const auto prefisso = std::find_if(NomiAiutante::radiciResti.begin(), NomiAiutante::radiciResti.end(),
                                       [&](std::string_view p) { return percorso.starts_with(p); });
    if (prefisso == NomiAiutante::radiciResti.end()) return std::string(restoFuoriDallaLista);
    // Only the first matching prefix counts. With a prefix "/a/b/", the path "/a/b/c" leaves "c"
    // and passes, while "/a/b/" leaves nothing and is refused as the listed folder itself.
    const std::string_view resto = std::string_view(percorso).substr(prefisso->size());
    if (resto.empty() || resto.front() == '/') return std::string(restoCartellaDellaLista);
    return std::nullopt;
}

// An empty result means go ahead. Otherwise the refusal is already logged, and the caller only has
// to return it; nonFatto opens the log line so that it tells which operation was refused.
std::optional<RispostaAiutante> Aiutante::rifiutoResto(const std::string& percorso, std::string_view nonFatto) const {
    const auto motivo = formaResto(percorso);
    if (!motivo) return std::nullopt;
    annota(std::string(nonFatto) + " " + nomeSenzaEquivoci(percorso) + ": " + *motivo);
    return RispostaAiutante::conErrore(*motivo);
}

RispostaAiutante Aiutante::togliResto(const std::string& percorso) {
    const std::string scritto = nomeSenzaEquivoci(percorso);
    if (auto rifiuto = rifiutoResto(percorso, "NON tolto")) return *rifiuto;
    RispostaAiutante r;
    try {
        // The byte count returned here goes both into the answer and into the log line below.
        r.byte = c_.file.rimuovi(percorso, {.soloFile = false, .etaMinima = 0, .ancheRecenti = true});
    } catch (const ErroreAiutante& e) {
        annota("NON tolto " + scritto + ": " + e.descrizione());
        return RispostaAiutante::conErrore(e.descrizione());
    }
    annotaFatto("tolto (Disinstalla app) " + scritto + ": " + std::to_string(r.byte) + " byte");
    return r;
}

// Checks the path first, then the user's home, and touches the disk only when both hold.
RispostaAiutante Aiutante::cestinaResto(const std::string& percorso) {
    const std::string scritto = nomeSenzaEquivoci(percorso);
    if (auto rifiuto = rifiutoResto(percorso, "NON nel Cestino")) return *rifiuto;
    const auto utente = c_.cercaUtente ? c_.cercaUtente(c_.utente) : std::nullopt;
    // The home must be longer than the prefix, so the folder that holds the homes is not taken for
    // one.
    if (!utente || !utente->casa.starts_with(NomiAiutante::radiceCase) ||
        utente->casa.size() == NomiAiutante::radiceCase.size())
        return RispostaAiutante::conErrore("casa dell'utente non trovata");
    const std::string& casa = utente->casa;
    RispostaAiutante r;
    try {
        // The user's freedesktop Trash, made (and given to the user) where missing.
        std::string cartella = casa;
        // Each pass works inside the folder of the pass before: casa, casa/.local,
        // casa/.local/share. Only a folder reported as newly made is given to the user; one
        // already there keeps its owner.
        for (const char* parte : {".local", "share", "Trash"}) {
            if (c_.file.creaCartella(cartella, parte, 0700)) c_.file.cedi(cartella, parte, c_.utente, utente->gruppo);
            cartella += std::string("/") + parte;
        }
        for (const char* parte : {"files", "info"})
            if (c_.file.creaCartella(cartella, parte, 0700)) c_.file.cedi(cartella, parte, c_.utente, utente->gruppo);
        // Both subfolders must exist by now: the item goes into "files", its record into "info".
        const Consegnato c = c_.file.consegna(percorso, cartella + "/files", c_.utente, utente->gruppo);
        r.byte = c.byte;
        // The file manager's way back; the item is in the Trash even when this fails.
        try {
            // The record is named after the item as it was delivered, not after percorso, because
            // the Trash pairs the two by name: "x" goes with "x.trashinfo".
            const std::string info = c.nome + ".trashinfo";
            c_.file.scriviFile(cartella + "/info", info,
                               contenutoInfoCestino(percorso, orologio().adesso()));
            c_.file.cedi(cartella + "/info", info, c_.utente, utente->gruppo);
        } catch (const ErroreAiutante&) {
        }
    } catch (const ErroreAiutante& e) {
        // Trash folders made before the failure stay in place.
        annota("NON nel Cestino " + scritto + ": " + e.descrizione());
        return RispostaAiutante::conErrore(e.descrizione());
    }
    annotaFatto("nel Cestino di " + nomeSenzaEquivoci(casa) + ": " + scritto + " (" + std::to_string(r.byte) + " byte)");
    return r;
}

}  // namespace velto
