#pragma once
// The sentences of the check's pages: the section page's status sentence, the
// results page's last-check line, the result bars' labels and values, and the
// report's confirmation question and memory result. Pure functions of the
// check's state, so they are tested without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/VoceSpazio.h"
#include "motore/Controlli/ModelloControllo.h"

namespace velto {

// What the section page's sentence depends on.
struct DatiFraseArea {
    Sezione sezione = Sezione::spazio;
    bool inCorso = false;                  // this section is being checked
    bool allInizio = false;                // the section is in the start set
    bool conAnalisi = false;
    std::int64_t byteConsigliati = 0;
    std::optional<std::vector<LivelloRiga>> righe;   // the section's rows, when it has some
    std::optional<double> cpu;             // percent, once the monitor has read
};
std::string fraseArea(const DatiFraseArea& d);

// The last-check line of a results page and its date (none: grey dot).
struct RigaStato {
    std::string testo;
    std::optional<Orologio::Istante> data;
};
RigaStato rigaStato(Sezione s, const std::optional<UltimoControllo>& ultimo,
                    const std::optional<Orologio::Istante>& ricontrollatoAlle,
                    const std::optional<Orologio::Istante>& dataAnalisi, Orologio::Istante adesso);
// "leggero", "intermedio", "profondissimo".
std::string nomeGradoMinuscolo(GradoControllo g);
// The dot beside that line is green for an hour.
bool statoRecente(const std::optional<Orologio::Istante>& data, Orologio::Istante adesso);

// The space bar's plan of chosen items or prepared steps: "… per sempre · … nel Cestino · … restano in iCloud", or "Niente".
std::string pianoSpazio(std::int64_t perSempre, std::int64_t cestino, std::int64_t iCloud);
// The three sums of a list of items by their action.
struct SommeAzioni {
    std::int64_t perSempre = 0, cestino = 0, iCloud = 0;
};
SommeAzioni sommePerAzione(const std::vector<VoceSpazio>& voci);

// The security bar's left value by the antivirus phase.
struct VoceBarra {
    std::string etichetta, valore;
    bool verde = false;
};
VoceBarra voceBarraSicurezza(FaseAntivirus fase, int spostati, int scelti, bool risultatoConTrovati);

// The report's question before the tidy-up.
struct DatiConferma {
    SommeAzioni spazio;
    int quarantena = 0, chiudi = 0, riposo = 0;
};
std::string componiConferma(const DatiConferma& d);
std::string elencaNomi(const std::vector<std::string>& nomi);
std::string scriviMemoriaGiaOttima(int appAperte);

}  // namespace velto
