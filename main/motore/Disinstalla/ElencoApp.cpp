/*
 * Filters, sorts and groups the apps for display, and words their last use and the outcome of a
 * removal. The filtered list is meant to feed both tue and gruppi, which split it by the tua flag
 * and sort each share with ordina. Name order everywhere rests on confrontaNomi, which shares one
 * ICU collator behind a lock. Ticks are sets of app paths kept by the caller, so they do not
 * depend on the grouping or the order shown.
 */
#include "motore/Disinstalla/ElencoApp.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "motore/Disinstalla/TestiSchermi.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/Lingua.h"
#include "piattaforma/Minuscolo.h"

namespace velto::Disinstalla {
namespace {

constexpr double secondiGiorno = 86400;
// From this many days on the text counts months of 30 days, so the smallest figure is 60 / 30 = 2
// and the plural "mesi" fits.
constexpr std::int64_t giorniInMesi = 60;
constexpr std::int64_t giorniMese = 30;

// Holds the collator for the user's locale, or none when ICU cannot create it; confrontaNomi then
// falls back to plain lowercase text.
struct Confronto {
    std::mutex lucchetto;   // an ICU collator is not safe to share between threads
    std::unique_ptr<icu::Collator> collatore;
    Confronto() {
        UErrorCode stato = U_ZERO_ERROR;
        collatore.reset(icu::Collator::createInstance(icu::Locale(lingua().locale.c_str()), stato));
        if (U_FAILURE(stato) || !collatore) {
            collatore.reset();
            return;
        }
        // At secondary strength upper and lower case compare equal while accents still tell names
        // apart.
        collatore->setStrength(icu::Collator::SECONDARY);
        // Runs of digits compare by value, so "App 9" comes before "App 10".
        collatore->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, stato);
    }
};

// Built at the first comparison and kept for the whole run, so the locale read then stays in use.
Confronto& confronto() {
    static Confronto c;
    return c;
}

// Blanks at both ends, line breaks kept: what the search field trims.
std::string_view senzaSpazi(std::string_view t) {
    // Gives the byte length of the blank at that edge, 0 when there is none. The non-ASCII blanks
    // take two or three bytes in UTF-8, so the trimming must step by this length and not by one.
    auto spazio = [](std::string_view s, std::size_t i, bool avanti) -> std::size_t {
        // ASCII blanks, and U+00A0 / U+2000–U+200A / U+202F / U+205F / U+3000 in UTF-8.
        const std::string_view resto = avanti ? s.substr(i) : s.substr(0, i);
        for (const std::string_view u : {" ", "\t", "\u00a0", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
                                         "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u202f", "\u205f", "\u3000"})
            if (avanti ? resto.starts_with(u) : resto.ends_with(u)) return u.size();
        return 0;
    };
    std::size_t inizio = 0, fine = t.size();
    while (inizio < fine)
        if (const auto n = spazio(t, inizio, true)) inizio += n;
        else break;
    while (fine > inizio)
        if (const auto n = spazio(t.substr(0, fine), fine, false)) fine -= n;
        else break;
    // A view into the caller's text, valid only as long as that text is.
    return t.substr(inizio, fine - inizio);
}

// Containment with case and accents folded as the collator folds them.
bool contiene(std::string_view testo, std::string_view cercato) {
    icu::UnicodeString t = icu::UnicodeString::fromUTF8(icu::StringPiece(testo.data(), static_cast<int32_t>(testo.size())));
    icu::UnicodeString c = icu::UnicodeString::fromUTF8(icu::StringPiece(cercato.data(), static_cast<int32_t>(cercato.size())));
    t.foldCase();
    c.foldCase();
    return t.indexOf(c) >= 0;
}

bool primaPerNome(const AppDaTogliere& a, const AppDaTogliere& b) { return confrontaNomi(a.nome, b.nome) < 0; }

std::string titoloConNumero(const std::string& testo, std::size_t n) { return testo + std::to_string(n); }

// Puts all the given apps under one group, with no heading when the title is absent.
Gruppo gruppoUnico(const std::vector<AppDaTogliere>& altre, std::optional<std::string> titolo, Ordine ordine) {
    Gruppo g;
    g.id = "tutte";
    g.titolo = std::move(titolo);
    g.app = ordina(altre, ordine);
    return g;
}

// Groups apps under a shared vendor key and gathers the vendors left with a single app in one last
// group. Vendors are compared in lowercase, and a name that extends another by whole words joins
// the shorter one: with both "Google" and "Google LLC" present, both take the key "google".
std::vector<Gruppo> perSviluppatore(const std::vector<AppDaTogliere>& altre) {
    std::set<std::string> case_;
    for (const auto& a : altre) case_.insert(minuscolo(a.casa));
    std::vector<std::string> chiavi;   // in order of first appearance
    std::map<std::string, std::vector<AppDaTogliere>> perChiave;
    for (const auto& a : altre) {
        const std::string k = minuscolo(a.casa);
        std::string chiave = k;
        // The added space makes the match end at a word, so "appleton" does not join "apple".
        // Among several matches the shortest wins, so "a b c" goes to "a" even when "a b" is a
        // vendor too.
        for (const auto& v : case_)
            if (k.starts_with(v + " ") && (chiave == k || v.size() < chiave.size())) chiave = v;
        // Tested before the line below, whose operator[] creates the key.
        if (!perChiave.contains(chiave)) chiavi.push_back(chiave);
        perChiave[chiave].push_back(a);
    }
    std::vector<Gruppo> risultato;
    std::vector<AppDaTogliere> sole;
    for (const auto& chiave : chiavi) {
        auto& app = perChiave[chiave];
        if (app.size() == 1) {
            sole.push_back(app.front());
            continue;
        }
        Gruppo g;
        g.id = "casa-" + chiave;
        // The heading is the longest spelling found in the group, "Google LLC" rather than
        // "Google"; of equal lengths the first one stays.
        std::string titolo;
        for (const auto& a : app)
            if (a.casa.size() > titolo.size()) titolo = a.casa;
        g.titolo = titolo;
        g.app = ordina(app, Ordine::alfabetico);
        g.tutteInsieme = true;
        risultato.push_back(std::move(g));
    }
    std::stable_sort(risultato.begin(), risultato.end(), [](const Gruppo& a, const Gruppo& b) {
        return confrontaNomi(a.titolo.value_or(""), b.titolo.value_or("")) < 0;
    });
    // Added after the sort above, so this group closes the list whatever its title.
    if (!sole.empty()) {
        Gruppo g;
        g.id = "sole";
        g.titolo = "Altri sviluppatori";
        // Ordered by vendor rather than by app name, because the rows here show the vendor.
        std::stable_sort(sole.begin(), sole.end(),
                         [](const AppDaTogliere& a, const AppDaTogliere& b) { return confrontaNomi(a.casa, b.casa) < 0; });
        g.app = std::move(sole);
        g.conCasa = true;
        risultato.push_back(std::move(g));
    }
    return risultato;
}

}  // namespace

std::string_view etichetta(Ordine ordine) {
    switch (ordine) {
        case Ordine::alfabetico: return "Alfabetico";
        case Ordine::peso: return "Peso";
        case Ordine::uso: return "Ultimo uso";
        case Ordine::sviluppatore: return "Sviluppatore";
    }
    // Reached only by a value outside the enum.
    return "Alfabetico";
}

std::int64_t Gruppo::peso() const {
    std::int64_t somma = 0;
    for (const auto& a : app) somma += a.byte;
    return somma;
}

// Can be called from several threads: the shared collator is used only under its lock. Without a
// collator the lowercase texts are compared as they are, so numbers then go digit by digit and
// "app 10" comes before "app 9".
int confrontaNomi(std::string_view a, std::string_view b) {
    auto& c = confronto();
    if (!c.collatore) {
        const auto ma = minuscolo(std::string(a)), mb = minuscolo(std::string(b));
        return ma < mb ? -1 : (mb < ma ? 1 : 0);
    }
    const std::scoped_lock g(c.lucchetto);
    UErrorCode stato = U_ZERO_ERROR;
    const auto r = c.collatore->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), stato);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

std::vector<AppDaTogliere> appFiltrate(const std::vector<AppDaTogliere>& app, std::string_view cerca) {
    const std::string_view testo = senzaSpazi(cerca);
    if (testo.empty()) return app;
    std::vector<AppDaTogliere> filtrate;
    for (const auto& a : app)
        if (contiene(a.nome, testo) || contiene(a.casa, testo)) filtrate.push_back(a);
    return filtrate;
}

// Takes its own copy, so the caller's list keeps its order. Ties on size or on date fall back to
// the name, and the stable sort leaves equal names in the order they came.
std::vector<AppDaTogliere> ordina(std::vector<AppDaTogliere> app, Ordine ordine) {
    switch (ordine) {
        case Ordine::alfabetico:
        // The vendor order sorts by name here, because the grouping by vendor is made in gruppi.
        case Ordine::sviluppatore: std::stable_sort(app.begin(), app.end(), primaPerNome); break;
        case Ordine::peso:
            std::stable_sort(app.begin(), app.end(), [](const AppDaTogliere& a, const AppDaTogliere& b) {
                return a.byte != b.byte ? a.byte > b.byte : primaPerNome(a, b);
            });
            break;
        case Ordine::uso:
            std::stable_sort(app.begin(), app.end(), [](const AppDaTogliere& a, const AppDaTogliere& b) {
                // Apps with a known last use come ahead of those without; among the dated ones the
                // longest unused is first.
                if (a.ultimoUso.has_value() != b.ultimoUso.has_value()) return a.ultimoUso.has_value();
                if (a.ultimoUso && *a.ultimoUso != *b.ultimoUso) return *a.ultimoUso < *b.ultimoUso;
                return primaPerNome(a, b);
            });
            break;
    }
    return app;
}

std::vector<AppDaTogliere> tue(const std::vector<AppDaTogliere>& filtrate, Ordine ordine) {
    std::vector<AppDaTogliere> proprie;
    std::copy_if(filtrate.begin(), filtrate.end(), std::back_inserter(proprie), [](const auto& a) { return a.tua; });
    return ordina(std::move(proprie), ordine);
}

// Groups what tue leaves out. The vendor order and the last-use order have groups of their own;
// the rest, and a last-use list that does not split, give a single group. No other apps give no
// groups.
std::vector<Gruppo> gruppi(const std::vector<AppDaTogliere>& filtrate, Ordine ordine) {
    std::vector<AppDaTogliere> altre;
    std::copy_if(filtrate.begin(), filtrate.end(), std::back_inserter(altre), [](const auto& a) { return !a.tua; });
    if (altre.empty()) return {};
    // The heading only serves to set these apart from the person's own: with 10 matches of which 3
    // are own, it ends in 7; with no own app among the matches there is no heading.
    const bool ciSonoTue = altre.size() < filtrate.size();
    const std::optional<std::string> titolo =
        ciSonoTue ? std::optional(titoloConNumero(intestazioneAltreApp, altre.size())) : std::nullopt;
    if (ordine == Ordine::sviluppatore) return perSviluppatore(altre);
    if (ordine == Ordine::uso) {
        std::vector<AppDaTogliere> senza, con;
        for (const auto& a : altre) (a.ultimoUso ? con : senza).push_back(a);
        // Split only when both sides have apps, since a lone half would say nothing more than the
        // single group below. The undated apps are shown first here, unlike in ordina.
        if (!senza.empty() && !con.empty()) {
            Gruppo s, c;
            s.id = "senza-data";
            s.titolo = titoloConNumero(intestazioneMaiAperte, senza.size());
            s.app = ordina(senza, ordine);
            c.id = "con-data";
            c.titolo = titoloConNumero("Dalla più ferma · ", con.size());
            c.app = ordina(con, ordine);
            return {std::move(s), std::move(c)};
        }
    }
    return {gruppoUnico(altre, titolo, ordine)};
}

// Counts the group's apps whose path is ticked; ticks of apps outside the group do not matter. An
// empty group reads as vuoto, because zero is tested before the full count.
StatoGruppo statoGruppo(const Gruppo& g, const std::set<std::string>& scelte) {
    const auto n = std::count_if(g.app.begin(), g.app.end(), [&](const auto& a) { return scelte.contains(a.percorso); });
    if (n == 0) return StatoGruppo::vuoto;
    return static_cast<std::size_t>(n) == g.app.size() ? StatoGruppo::pieno : StatoGruppo::mezzo;
}

void scegliGruppo(const Gruppo& g, std::set<std::string>& scelte) {
    // Decided once before the loop changes the set, so a half-ticked group becomes fully ticked
    // instead of having each tick turned over.
    const bool tutte = std::all_of(g.app.begin(), g.app.end(), [&](const auto& a) { return scelte.contains(a.percorso); });
    for (const auto& a : g.app) {
        if (tutte) scelte.erase(a.percorso);
        else scelte.insert(a.percorso);
    }
}

std::string quandoUsata(const std::optional<Momento>& ultimoUso, Momento adesso) {
    if (!ultimoUso) return nonSoQuandoLHaiUsata;
    // Whole spans of 24 hours, not calendar days: 30 hours ago gives 1 and reads "usata ieri", 20
    // hours ago gives 0 and reads "usata oggi". A last use later than now gives 0 or less and also
    // reads "usata oggi".
    const auto giorni = static_cast<std::int64_t>(std::trunc((adesso.secondiDal2001 - ultimoUso->secondiDal2001) / secondiGiorno));
    if (giorni < 1) return "usata oggi";
    if (giorni == 1) return "usata ieri";
    if (giorni < giorniInMesi) return "usata " + std::to_string(giorni) + " giorni fa";
    // Integer division drops the rest: 95 days give 3 months.
    return nonLaUsiDa + std::to_string(giorni / giorniMese) + " mesi";
}

// Counts the done lines by their opening words, up to the first " · " and then up to the first ":
// ". Both "Foo · Cache: ~/x" and "Foo: ~/y" therefore count under "Foo", which gives one line with
// a count of 2. A line without either separator counts under its whole text.
std::vector<std::string> righeEsito(const Esito& esito) {
    std::vector<std::string> tipi;
    std::map<std::string, int> conta;
    for (const auto& riga : esito.fatte) {
        std::string tipo = riga.substr(0, riga.find(" · "));
        tipo = tipo.substr(0, tipo.find(": "));
        // The list keeps the order of first appearance, which the map, sorted by key, would lose.
        if (conta[tipo]++ == 0) tipi.push_back(tipo);
    }
    std::vector<std::string> righe;
    for (const auto& t : tipi) righe.push_back(t + (conta[t] == 1 ? ": tolto " : ": tolti ") + conteggio(conta[t], "elemento", "elementi"));
    for (const auto& s : esito.saltate) righe.push_back("SALTATA: " + s);
    return righe;
}

}  // namespace velto::Disinstalla
