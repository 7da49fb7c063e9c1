/*
 * Composes the titles and explanations of cache findings that depend on a name, a count or a
 * state, and holds the table of apps whose caches have their own wording. App, tool and folder
 * names go through nomeSenzaEquivoci before they enter a sentence, while descriptions and
 * ready-made lists are inserted as given. Apart from the table, built once and then only read,
 * there is no shared state.
 */
#include "motore/Analisi/TestiSorgentiCache.h"

#include "motore/Formato/Conteggio.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {
// Makes an owned string, because a string_view cannot be joined to a std::string with + in the way
// these sentences are built.
std::string s(std::string_view v) { return std::string(v); }
}  // namespace

std::string titoloCacheDi(std::string_view nome) { return "Cache di " + nomeSenzaEquivoci(nome); }

const std::map<std::string, CacheAppConosciuta>& cacheAppConosciute() {
    // Arc is listed under two folder names, so its texts are kept here once and both rows stay the
    // same when the wording changes.
    static const std::string arcContenuto = "pagine e immagini dei siti";
    static const std::string arcCosto =
        "i siti si caricano un po' più lenti la prima volta; nessun accesso o segnalibro si perde.";
    // The keys are compared exactly: a row added with a capital letter would never be found by a
    // lowercased folder name.
    static const std::map<std::string, CacheAppConosciuta> tabella{
        {"net.whatsapp.whatsapp",
         {"WhatsApp", "anteprime e media già visti",
          "WhatsApp riscarica le anteprime quando riapri le chat; i messaggi restano."}},
        {"arc", {"Arc", arcContenuto, arcCosto}},
        {"company.thebrowser.browser", {"Arc", arcContenuto, arcCosto}},
        {"com.spotify.client", {"Spotify", "brani ascoltati di recente", "Spotify riscarica i brani mentre li ascolti."}},
        {"com.figma.desktop",
         {"Figma", "file e immagini aperti", "i file si riaprono dal cloud, un po' più lenti la prima volta."}},
        {"com.tinyspeck.slackmacgap", {"Slack", "immagini e file dei canali", "Slack li riscarica quando servono."}},
        {"com.hnc.discord", {"Discord", "immagini e media", "Discord li riscarica quando servono."}},
        {"com.google.chrome", {"Chrome", "pagine e immagini dei siti", "siti un po' più lenti la prima volta."}},
        {"com.microsoft.teams2", {"Teams", "media delle chat", "Teams li riscarica."}},
        {"com.bambulab.bambu-studio", {"Bambu Studio", "anteprime e modelli scaricati", "le anteprime si ricreano."}},
        {"telegram", {"Telegram", "foto e video delle chat", "Telegram li riscarica quando riapri una chat."}},
    };
    return tabella;
}

// Adds the final full stop itself, so `contenuto` must be a phrase without one, like those in the
// table: "Cache di Slack: immagini e file dei canali."
std::string spiegaCacheAppConosciuta(std::string_view nome, std::string_view contenuto) {
    return "Cache di " + nomeSenzaEquivoci(nome) + ": " + s(contenuto) + ".";
}

std::string titoloAggiornamentiScaricati(std::string_view nome) { return "Aggiornamenti scaricati: " + nomeSenzaEquivoci(nome); }

std::string titoloBrowserDiProva(std::string_view nome) { return "Browser di prova (" + nomeSenzaEquivoci(nome) + ")"; }

// The noun is always plural, so the sentence suits counts of two or more.
std::string testoNessunTestDa(std::int64_t giorni) {
    return "Nessun test li usa da " + std::to_string(giorni) + " giorni.";
}

std::string testoUltimoTest(std::int64_t giorni) {
    // 0 gives "oggi", 1 gives "ieri" and 5 gives "5 giorni fa". The count is in whole days, so
    // "oggi" means less than a full day ago and not the same calendar date.
    const std::string quando = giorni == 0 ? "oggi" : giorni == 1 ? "ieri" : std::to_string(giorni) + " giorni fa";
    return "L'ultimo test li ha usati " + quando + ".";
}

std::string titoloCacheAppSparita(std::string_view nome) { return "Cache di un'app che non c'è più: " + nomeSenzaEquivoci(nome); }

std::string titoloAltreCacheDi(std::string_view app) { return "Altre cache di " + nomeSenzaEquivoci(app); }

std::string spiegaCacheAltrove(std::string_view app) {
    return "Cache di " + nomeSenzaEquivoci(app) + " fuori dalla cartella Cache: nel suo contenitore.";
}

// The app's name is the subject and opens the sentence, so nothing precedes it.
std::string perdiCacheAltrove(std::string_view app) { return nomeSenzaEquivoci(app) + " le ricrea; si cancellano con l'app chiusa."; }

std::string titoloCachePiccole(std::size_t app) { return "Cache piccole di " + std::to_string(app) + " app"; }

std::string titoloCachePiccoleAperte(std::size_t app) {
    // One signed copy of the count feeds both helpers, so the adjective and the closing verb agree
    // on the same number: "app aperta" goes with "la chiudi", "app aperte" with "le chiudi".
    const auto n = static_cast<std::int64_t>(app);
    return "Cache piccole di " + conteggio(n, "app aperta", "app aperte") + " — le tolgo quando " +
           secondoNumero(n, "la chiudi", "le chiudi");
}

// `elenco` goes between the brackets unchanged, so the names in it must be ready for display
// before they are joined. Unlike the other functions here, this one does not pass them through
// nomeSenzaEquivoci.
std::string spiegaCachePiccoleAperte(std::string_view elenco) {
    return "Cache minori di app aperte adesso (" + s(elenco) +
           "). Mentre un'app lavora la sua cache non si tocca: la conto lo stesso, e la prossima volta, ad "
           "app chiusa, la propongo.";
}

std::string titoloCacheInterneDi(std::string_view app) { return "Cache interne di " + nomeSenzaEquivoci(app); }

// The folder names in brackets are examples, as the ellipsis shows, and not the full list of what
// is measured.
std::string spiegaCacheInterneDi(std::string_view app) {
    return "Cache del motore web dentro i dati di " + nomeSenzaEquivoci(app) + " (Cache, Code Cache, GPUCache…).";
}

std::string titoloDatiAppSparita(std::string_view app) { return "Dati di un'app che non c'è più: " + nomeSenzaEquivoci(app); }

std::string titoloCartellaSenzaApp(std::string_view nome) { return "Cartella senza app riconosciuta: " + nomeSenzaEquivoci(nome); }

std::string titoloMediaCacheAdobe(bool inUso) {
    // The explicit std::string is needed: a literal and the chosen suffix are both plain character
    // pointers, which + cannot join. When not in use the suffix is empty and the title ends at the
    // bracket.
    return std::string("Media Cache di Adobe (Premiere, After Effects)") + (inUso ? " — in uso, la tolgo più tardi" : "");
}

std::string titoloModelliInCache(std::string_view cartella) { return "Modelli scaricati in ~/.cache/" + nomeSenzaEquivoci(cartella); }

std::string titoloBrowserDiProvaInCache(std::string_view cartella) {
    return "Browser di prova in ~/.cache/" + nomeSenzaEquivoci(cartella);
}

std::string titoloCacheInCache(std::string_view cartella) { return "Cache in ~/.cache/" + nomeSenzaEquivoci(cartella); }

// The number in brackets counts the old versions passed in; the title does not check it, so 0
// would be shown as "(0)".
std::string titoloVersioniClaudeCode(std::size_t versioni) {
    return "Vecchie versioni di Claude Code (" + std::to_string(versioni) + ")";
}

}  // namespace velto
