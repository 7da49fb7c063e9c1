#pragma once
// What the "Spazzatura AI" page shows, worked out without Qt: a tool's items
// split into those that can be chosen and those in use, its tick, its summary
// line, the titles of its folded groups, the Claude box's line, and the three
// groups of the confirmation.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Pulizia/ProvaPulizia.h"
#include "motore/SpazzaturaAI/AnalisiAI.h"

namespace velto {

enum class SceltaStrumento { vuoto, mezzo, pieno };

struct VociDelloStrumento {
    std::vector<VoceSpazio> disponibili;   // not excluded, largest first (equal sizes keep their order)
    std::vector<VoceSpazio> inUso;         // excluded, in the same order
    bool mostraTipi = false;               // the items carry more than one `gruppo`
};
VociDelloStrumento vociDelloStrumento(const StrumentoAI& strumento);

SceltaStrumento statoDelloStrumento(const StrumentoAI& strumento, const std::set<std::string>& scelte);
// The tool's tick: a full tool is emptied, any other gets all its available
// items; items in use are never added.
std::set<std::string> scegliStrumento(const StrumentoAI& strumento, std::set<std::string> scelte);
// An item's tick; an item in use stays as it is.
std::set<std::string> scegliVoce(const VoceSpazio& voce, std::set<std::string> scelte);
// Bytes of the tool's available items that are ticked, clones once.
std::int64_t byteScelti(const StrumentoAI& strumento, const std::set<std::string>& scelte);

// "non c'è più: restano i suoi file · 2 cose da togliere, 1,2 GB · 1 non si tocca".
std::string riassuntoStrumento(const StrumentoAI& strumento);
// "Una cosa in uso o recente: la propongo più tardi" or "3 cose in uso o recenti: …".
std::string titoloInUso(std::size_t quante);
// "Non si tocca: <nome>" or "Non si toccano: 3 cose".
std::string titoloIntoccabili(const std::vector<Intoccabile>& intoccabili);
std::int64_t byteIntoccabili(const std::vector<Intoccabile>& intoccabili);
// The Claude box's line; nothing when there is nothing to lighten (no box).
std::optional<std::string> riassuntoClaude(const std::optional<StatoClaude>& claude);
// A path under the home folder as "~/…", any other as it is.
std::string percorsoMostrato(const std::string& percorso, const std::string& casa);
// The filled button of the list: "Scegli cosa togliere" or "Togli 1,2 GB".
std::string titoloTogli(std::int64_t byte);

struct ConfermaAI {
    std::vector<PassoPulizia> perSempre;    // every action but the Trash
    std::vector<PassoPulizia> nelCestino;
    std::vector<PassoPulizia> saltati;
    std::int64_t totale = 0;                // of the steps to do, clones once
};
ConfermaAI confermaAI(const std::optional<ProvaPulizia>& prova);
// "Sì, togli" has something to do.
bool qualcosaDaTogliere(const std::optional<ProvaPulizia>& prova);
// What a cleaning took away, 0 without one.
std::int64_t byteLiberati(const std::optional<EsitoSpazio>& esito);

}  // namespace velto
