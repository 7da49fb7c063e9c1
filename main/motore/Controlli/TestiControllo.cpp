/*
 * Turns the state of a check into the Italian words its pages show: section sentences, last-check
 * lines, bar values and the confirmation question. Each function takes its data as arguments and
 * returns new text or a plain struct, keeping nothing between calls. Byte totals start in
 * sommePerAzione, whose two sums have the form that pianoSpazio, fraseDoveVanno and
 * componiConferma work on. Byte amounts under 1 count as nothing in all of them.
 */
#include "motore/Controlli/TestiControllo.h"

#include <cctype>
#include <cmath>

#include "motore/Analisi/GradoControllo.h"
#include "motore/Finestra/VoceIndice.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/Lingua.h"
#include "piattaforma/Testo.h"
#include "motore/Puntini/ScaleFigure.h"

namespace velto {

namespace {

// Dates in the app's language (Italian unless the environment names another).
std::string quando(Orologio::Istante t, Orologio::Istante adesso) {
    const Lingua l = lingua();
    return scriviQuando(t, adesso, l.locale, l.fusoOrario);
}

// The last clause is joined with " e ", the earlier ones with commas: three give "a, b e c", one
// comes back unchanged.
std::string unisciClausole(const std::vector<std::string>& c) {
    if (c.empty()) return {};
    std::string t = c.front();
    for (std::size_t i = 1; i < c.size(); ++i) t += (i + 1 == c.size() ? " e " : ", ") + c[i];
    return t;
}

}  // namespace

// A running check outranks everything else, then the start set; only after both are the section's
// figures looked at. When the figure a section needs is absent, the sentence falls back to inizio.
std::string fraseArea(const DatiFraseArea& d) {
    if (d.inCorso) {
        switch (d.sezione) {
            case Sezione::spazio: return "Conto lo spazio, un gigabyte alla volta.";
            case Sezione::sicurezza: return "Guardo le protezioni e cerco i file pericolosi.";
            case Sezione::prestazioni: return "Ascolto il processore e la memoria.";
        }
    }
    const char* inizio = d.sezione == Sezione::spazio      ? "Il tuo disco, in puntini."
                         : d.sezione == Sezione::sicurezza ? frasePronteSicurezza
                                                           : "Processore e memoria, dal vivo.";
    if (d.allInizio) return inizio;
    switch (d.sezione) {
        case Sezione::spazio:
            if (!d.conAnalisi) return inizio;
            // Must follow the conAnalisi test: without an analysis the default 0 would read as a
            // disk with nothing to remove.
            if (d.byteConsigliati < 1) return "Il disco è già velto.";
            return testoByte(d.byteConsigliati) + " da togliere senza rischi.";
        case Sezione::sicurezza: {
            if (!d.righe || d.righe->empty()) return inizio;
            const ContoProtezioni c = contaProtezioni(*d.righe);
            return conteggio(c.attive, "protezione attiva", "protezioni attive") + " su " + std::to_string(c.contate) + ".";
        }
        case Sezione::prestazioni:
            // A reading that is not finite stops here, since casting it to long long is undefined.
            // A finite 12.5 rounds away from zero and shows as 13%.
            if (!d.cpu || !std::isfinite(*d.cpu)) return inizio;
            return "Il processore lavora al " + std::to_string(static_cast<long long>(std::round(*d.cpu))) + "%.";
    }
    return inizio;
}

std::string etichettaArea(Sezione s, GradoControllo gradoDellaPagina) {
    std::string t(etichettaSezione(s));
    if (s == Sezione::sicurezza) t += " · Controllo " + nomeGradoMinuscolo(gradoDellaPagina);
    return t;
}

RigaStato rigaStato(Sezione s, const std::optional<UltimoControllo>& ultimo,
                    const std::optional<Orologio::Istante>& ricontrollatoAlle,
                    const std::optional<Orologio::Istante>& dataAnalisi, Orologio::Istante adesso) {
    // Strictly later: a recheck at the same instant as the last check gives way to the check's own
    // line, which also names its depth.
    if (s == Sezione::spazio && ricontrollatoAlle &&
        (!ultimo || *ricontrollatoAlle > ultimo->quando))
        return {"Ricontrollato dopo la pulizia " + quando(*ricontrollatoAlle, adesso), ricontrollatoAlle};
    if (!ultimo) {
        if (s == Sezione::spazio && dataAnalisi) return {"Analisi " + quando(*dataAnalisi, adesso), dataAnalisi};
        return {"Non ancora controllato", std::nullopt};
    }
    std::string t = ultimo->generale ? "Dal Controllo generale di " : "Controllato da questa pagina ";
    t += quando(ultimo->quando, adesso) + " · " + nomeGradoMinuscolo(ultimo->grado);
    return {t, ultimo->quando};
}

// A missing date is never recent, and the limit itself is already too old: 3599 seconds give true,
// 3600 false.
bool statoRecente(const std::optional<Orologio::Istante>& data, Orologio::Istante adesso) {
    return data && adesso - *data < std::chrono::seconds(3600);
}

// Whatever is neither cestino nor alleggerisci lands in perSempre, so a new Caso would count as
// deleted for ever unless it is handled here.
SommeAzioni sommePerAzione(const std::vector<VoceSpazio>& voci) {
    std::vector<VoceSpazio> sempre, cestino;
    using C = VoceSpazio::Azione::Caso;
    for (const VoceSpazio& v : voci) {
        if (v.azione.caso == C::cestino) cestino.push_back(v);
        // An item kept online frees nothing here: the cleaning leaves it.
        else if (v.azione.caso != C::alleggerisci) sempre.push_back(v);
    }
    return {sommaByteVoci(sempre), sommaByteVoci(cestino)};
}

std::string pianoSpazio(std::int64_t perSempre, std::int64_t cestino) {
    std::string t;
    auto aggiungi = [&t](std::int64_t b, const char* coda) {
        if (b < 1) return;
        if (!t.empty()) t += " · ";
        t += testoByte(b) + coda;
    };
    aggiungi(perSempre, " per sempre");
    aggiungi(cestino, " nel Cestino");
    return t.empty() ? "Niente" : t;
}

std::string fraseDoveVanno(std::int64_t perSempre, std::int64_t cestino, bool conCestino) {
    // These two returns take the one-sided cases, so below them both amounts are at least 1 and
    // the divisor is never zero.
    if (cestino < 1) return conCestino ? spazzaturaConCestino : spazzaturaSiRicrea;
    if (perSempre < 1) return tuttoNelCestino;
    // The Trash's share of the whole, in floating point: two sums of bytes never overflow it.
    const double quota = static_cast<double>(cestino) / (static_cast<double>(cestino) + static_cast<double>(perSempre));
    // With 6 GB to the Trash and 2 GB for ever the share is 0.75, most to the Trash; 3 and 3 give
    // 0.5, about half; 2 and 6 give 0.25, most for ever. Exactly 0.4 or 0.6 counts as half.
    if (quota > 0.6) return maggiorParteNelCestino + testoByte(cestino) + ilRestoPerSempre;
    return (quota < 0.4 ? maggiorPartePerSempre : circaMetaPerSempre) + testoByte(cestino) + vannoNelCestino;
}

// The first test that fits answers, so their order matters. A fatta phase with nothing moved and
// nothing left behind matches no phase test and gets the wording of the choice. trovati counts
// only when scelti is 0.
VoceBarra voceBarraSicurezza(FaseAntivirus fase, int spostati, int nonSpostati, int scelti, int trovati) {
    // A run with a file that stayed is not done, and never green.
    if (fase == FaseAntivirus::fatta && nonSpostati > 0) {
        const std::string rimasti = std::to_string(nonSpostati) + (nonSpostati == 1 ? " file è rimasto dov'era"
                                                                                     : " file sono rimasti dov'erano");
        if (spostati == 0) return {"Non spostato", nonSpostati == 1 ? "Il file è rimasto dov'era" : rimasti, false};
        return {"Spostati in parte", std::to_string(spostati) + " in quarantena, " + rimasti, false};
    }
    if (fase == FaseAntivirus::fatta && spostati > 0)
        return {"Fatto",
                spostati == 1 ? "Un file in quarantena, non cancellato"
                              : std::to_string(spostati) + " file in quarantena, non cancellati",
                true};
    if (fase == FaseAntivirus::sposto) return {"Quarantena", "Sposto in quarantena…", true};
    if (fase == FaseAntivirus::conferma)
        return {"Ultima conferma",
                scelti == 1 ? "Sposto un file in quarantena: non lo cancello"
                            : "Sposto " + std::to_string(scelti) + " file in quarantena: non li cancello",
                false};
    if (scelti == 0 && trovati == 1) return {"Hai scelto", "Niente: il file trovato resta dov'è", false};
    if (scelti == 0 && trovati > 1)
        return {"Hai scelto", "Niente: i " + std::to_string(trovati) + " file trovati restano dove sono", false};
    if (scelti == 0) return {"Hai scelto", "Nessuna minaccia da spostare", false};
    return {"Hai scelto",
            scelti == 1 ? "Un file da mettere in quarantena" : std::to_string(scelti) + " file da mettere in quarantena",
            false};
}

// Each amount of 1 or more adds one clause, in a fixed order. With only quarantena 1, chiudi 3 and
// riposo 2 the result is "Metto un file in quarantena, chiudo 3 app e metto 2 app a riposo: va
// bene?". With no clause only the closing question is left.
std::string componiConferma(const DatiConferma& d) {
    std::vector<std::string> c;
    if (d.spazio.perSempre >= 1) c.push_back("elimino " + testoByte(d.spazio.perSempre) + " per sempre");
    if (d.spazio.cestino >= 1) c.push_back("metto " + testoByte(d.spazio.cestino) + " nel Cestino");
    if (d.quarantena == 1) c.push_back("metto un file in quarantena");
    else if (d.quarantena > 1) c.push_back("metto " + std::to_string(d.quarantena) + " file in quarantena");
    if (d.chiudi == 1) c.push_back("chiudo un'app");
    else if (d.chiudi > 1) c.push_back("chiudo " + std::to_string(d.chiudi) + " app");
    if (d.riposo == 1) c.push_back("metto un'app a riposo");
    else if (d.riposo > 1) c.push_back("metto " + std::to_string(d.riposo) + " app a riposo");
    std::string t = unisciClausole(c);
    // Every clause starts with an ASCII letter.
    if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    return t + ": va bene?";
}

// Three names are written out in full, so the default case starts at four and its remainder is at
// least 2, which keeps the plural "altre" right.
std::string elencaNomi(const std::vector<std::string>& nomi) {
    std::vector<std::string> n;
    for (const auto& nome : nomi) n.push_back(nomeSenzaEquivoci(nome));
    switch (n.size()) {
        case 0: return {};
        case 1: return n[0];
        case 2: return n[0] + " e " + n[1];
        case 3: return n[0] + ", " + n[1] + " e " + n[2];
        default: return n[0] + ", " + n[1] + " e altre " + std::to_string(n.size() - 2);
    }
}

std::string scriviMemoriaGiaOttima(int appAperte) {
    std::string t = "La memoria era già al meglio: quello che si poteva fare è fatto.";
    // The threshold also guarantees a plural count for the fixed words around it.
    if (appAperte >= 12)
        t += " La tengono occupata le " + std::to_string(appAperte) + " app aperte, ed è normale.";
    return t;
}

}  // namespace velto
