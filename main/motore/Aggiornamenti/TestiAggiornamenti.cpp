/*
 * Composes the Italian sentences that tell what an update check could read, from the flags,
 * refresh times and site counts in FontiLette. One public function picks the message for a check
 * that found nothing newer, the other joins a sentence on the package lists with one on the
 * network. Nothing is kept between calls.
 */
#include "motore/Aggiornamenti/TestiAggiornamenti.h"

#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoData.h"

namespace velto::Aggiornamenti {
namespace {

std::string aggiornati(const std::optional<Orologio::Istante>& quando) {
    return quando ? " (aggiornati il " + dataAbbreviataEOra(*quando) + ")" : " (non si sa quando sono stati aggiornati)";
}

std::string elenchiLetti(const FontiLette& f) {
    if (f.apt && f.flatpak)
        return "Velto ha letto gli elenchi di Debian" + aggiornati(f.aptAggiornati) + " e quelli di Flatpak" +
               aggiornati(f.flatpakAggiornati) + ", senza scaricarli di nuovo.";
    if (f.apt) return "Velto ha letto gli elenchi di Debian" + aggiornati(f.aptAggiornati) + ", senza scaricarli di nuovo.";
    if (f.flatpak) return "Velto ha letto gli elenchi di Flatpak" + aggiornati(f.flatpakAggiornati) + ", senza scaricarli di nuovo.";
    return "Velto non ha potuto leggere gli elenchi di Debian né quelli di Flatpak.";
}

// The order of the tests matters: nothing asked has to be told apart first, or it would read as no
// site answering. With 5 asked and 3 reached the text counts the 2 that are missing, and the verb
// follows that 2.
std::string rete(const ContoCanali& c) {
    if (c.chiesti == 0) return "Velto non ha chiesto niente in rete: nessuna app ha un canale https da chiedere.";
    if (c.raggiunti == 0)
        return c.chiesti == 1 ? "Il sito dell'unica app con un suo canale non ha risposto: forse manca la rete."
                              : "Nessuno dei " + std::to_string(c.chiesti) +
                                    " siti delle app con un loro canale ha risposto: forse manca la rete.";
    if (c.raggiunti < c.chiesti)
        return std::to_string(c.chiesti - c.raggiunti) + " dei " + std::to_string(c.chiesti) +
               " siti delle app con un loro canale " +
               secondoNumero(c.chiesti - c.raggiunti, "non ha risposto.", "non hanno risposto.");
    return c.chiesti == 1 ? "Velto ha chiesto la versione al sito dell'unica app con un suo canale."
                          : "Velto ha chiesto la versione ai " + std::to_string(c.chiesti) + " siti delle app con un loro canale.";
}

}  // namespace

std::string messaggioNienteDiNuovo(const FontiLette& f) {
    const bool elenchi = f.apt || f.flatpak;
    // Zero sites reached also covers zero asked, so without lists nothing at all was checked. With
    // lists read and 0 of 3 sites reached, the next test gives the partial message instead.
    if (!elenchi && f.canali.raggiunti == 0) return "Velto non ha potuto controllare niente.";
    if (f.canali.raggiunti < f.canali.chiesti)
        return elenchi ? "Negli elenchi letti non c'è niente di nuovo, ma non tutte le app si sono potute controllare."
                       : "Nelle risposte dei siti non c'è niente di nuovo, ma non tutte le app si sono potute controllare.";
    return tutteAggiornate;
}

std::string testoFontiLette(const FontiLette& f) { return elenchiLetti(f) + " " + rete(f.canali); }

}  // namespace velto::Aggiornamenti
