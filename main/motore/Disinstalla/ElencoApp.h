#pragma once
// The app step's list: the search, the orders, the person's own apps apart,
// the groups of the other apps, a group's tick, the last-use text of a row
// and the summary lines of a removal. All values are worked out from the
// panel's fields each time they are read.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Disinstalla/AppDaTogliere.h"
#include "motore/Disinstalla/Esecuzione.h"

namespace velto::Disinstalla {

enum class Ordine { alfabetico, peso, uso, sviluppatore };
inline constexpr Ordine tuttiGliOrdini[] = {Ordine::alfabetico, Ordine::peso, Ordine::uso, Ordine::sviluppatore};
// The menu's label, which is also the order's name.
std::string_view etichetta(Ordine ordine);

struct Gruppo {
    std::string id;                       // "tutte", "senza-data", "con-data", "casa-" + vendor key, "sole"
    std::optional<std::string> titolo;    // no heading when absent
    std::vector<AppDaTogliere> app;       // in display order
    bool tutteInsieme = false;            // one tick in the header for all its apps
    bool conCasa = false;                 // rows show each app's vendor
    std::int64_t peso() const;
    bool operator==(const Gruppo&) const = default;
};

enum class StatoGruppo { vuoto, mezzo, pieno };

// Names compared as a person expects: case ignored, numbers by value, in the
// user's language. Less than zero, zero, more than zero.
int confrontaNomi(std::string_view a, std::string_view b);

// The apps whose name or vendor contains the search text, blanks around it
// ignored; every app for an empty text.
std::vector<AppDaTogliere> appFiltrate(const std::vector<AppDaTogliere>& app, std::string_view cerca);
std::vector<AppDaTogliere> ordina(std::vector<AppDaTogliere> app, Ordine ordine);
// The person's own apps among the matching ones, sorted.
std::vector<AppDaTogliere> tue(const std::vector<AppDaTogliere>& filtrate, Ordine ordine);
std::vector<Gruppo> gruppi(const std::vector<AppDaTogliere>& filtrate, Ordine ordine);

StatoGruppo statoGruppo(const Gruppo& g, const std::set<std::string>& scelte);
// Unticks every app of the group when all are ticked, else ticks them all.
void scegliGruppo(const Gruppo& g, std::set<std::string>& scelte);

// "usata oggi", "usata ieri", "usata N giorni fa", "non la usi da N mesi".
std::string quandoUsata(const std::optional<Momento>& ultimoUso, Momento adesso = Momento::adesso());
// One line per kind of removal done, then one per skipped line.
std::vector<std::string> righeEsito(const Esito& esito);

}  // namespace velto::Disinstalla
