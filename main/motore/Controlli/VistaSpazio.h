#pragma once
// What the Space page shows, worked out without a display: its sections and
// groups with their order and totals, the check state of a list, the age of an
// item, the clone note, the confirmation's groups and the close-apps texts.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/Momento.h"
#include "motore/Pulizia/PassoPulizia.h"

namespace velto {

struct SezioneSpazio {
    int grado = 1;
    const char* titolo;
    const char* frase;
};
// The four sections, by grade.
const std::vector<SezioneSpazio>& sezioniSpazio();

struct GruppoSpazio {
    std::string nome;
    std::string chiave;              // grade, "|", name: opened and closed apart in each section
    std::vector<VoceSpazio> voci;    // largest first, equal sizes in analysis order
    std::int64_t totale = 0;         // clones counted once
};
// The items of a grade that are not kept out, grouped; groups largest first
// (equal totals by name, so the order is the same at every redraw).
std::vector<GruppoSpazio> gruppiDelGrado(const std::vector<VoceSpazio>& voci, int grado);
std::string chiaveGruppo(int grado, const std::string& gruppo);

enum class StatoScelta { vuoto, mezzo, pieno };
StatoScelta statoScelta(const std::vector<VoceSpazio>& voci, const std::set<std::string>& scelte);
std::vector<VoceSpazio> vociScelte(const std::vector<VoceSpazio>& voci, const std::set<std::string>& scelte);
std::vector<std::string> idDi(const std::vector<VoceSpazio>& voci);

// "oggi", "ieri", "5 giorni fa", "un mese fa", "3 mesi fa", "un anno fa", "2 anni fa".
std::string testoEta(Momento data, Momento adesso);
// "1 voce", "12 voci".
std::string testoVoci(std::size_t n);
// The note on bytes shared with clones outside the item; none under 100 MiB.
std::optional<std::string> notaGemelle(const VoceSpazio& v);
// A path under the home written from "~".
std::string percorsoBreve(const std::string& percorso, const std::string& casa);

// The items kept out, largest first.
std::vector<VoceSpazio> vociEscluse(const std::vector<VoceSpazio>& voci);

// The groups of the confirmation, by what happens to the items: a step of a
// copy kept online (from an old plan) goes nowhere, the cleaning leaves it.
enum class DestinoPasso { perSempre, nessuno, cestino };
DestinoPasso destinoDi(const VoceSpazio& v);
std::vector<PassoPulizia> passiDelDestino(const std::vector<PassoPulizia>& passi, DestinoPasso d);
// The password notice, with the sentence on the caches weighed at the moment when it applies; none when unneeded.
std::optional<std::string> avvisoPassword(const std::vector<PassoPulizia>& passi);
// Whether an item is the Trash's own: emptied for ever, it does not come back.
bool svuotaIlCestino(const VoceSpazio& v);
// The subtitle of the confirmation's "for ever" group: the caches make
// themselves again, an emptied Trash does not.
const char* sottotitoloPerSempre(const std::vector<PassoPulizia>& passi);

// The close-apps texts.
std::string titoloChiudi(const std::vector<std::string>& nomi);
std::string tastoChiudi(bool rendiVelto, std::size_t nomi);
std::string spiegazioneChiudi(bool rendiVelto, std::size_t nomi);
std::string notaAttesaChiudi(std::size_t nomi);
std::string notaNonChiuse(const std::vector<std::string>& nonChiuse, const std::string& tasto);

}  // namespace velto
