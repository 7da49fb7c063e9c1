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
#include "motore/Finestra/ModelloControllo.h"

namespace velto {

// The fixed words of the check's pages and screens, kept together so that a
// wording change is made here once.
inline constexpr const char* titoloFineVelto = "Il tuo computer è velto.";
// The end's headline when something chosen could not be done (a threat not moved, an item skipped).
inline constexpr const char* titoloFineConMancanze = "Non tutto è andato a buon fine.";
inline constexpr const char* titoloAlLavoro = "Rendo velto il computer…";
inline constexpr const char* frasePronteSicurezza = "Le protezioni del computer e l'antivirus.";
inline constexpr const char* tolgoDalComputer = "tolgo dal computer ";
inline constexpr const char* protezioniControllate = "Protezioni del computer controllate.";
// What stands for the system's own protection on Linux, named when neither answered.
inline constexpr const char* protezioneDiSistemaQui = "AppArmor o SELinux";
inline constexpr const char* giaVelto = "Il computer è già velto";
inline constexpr const char* liberaDaSolo = "Il sistema libera da solo";
inline constexpr const char* cacheLaLiberaIlSistema = ", la libera il sistema";
inline constexpr const char* passoSalute = "Salute del computer";
inline constexpr const char* ascoltoUnMinuto = "Ascolto il computer per un minuto · ";
inline constexpr const char* leggoLeRegole = "Leggo le regole di Velto ed Elastic";
// The first words of the disk's recheck after a space cleaning, before the analysis reports.
inline constexpr const char* ricontrolloIlDisco = "Ricontrollo il disco";
inline constexpr const char* notaRestanoNelCloud =
    "Si toglie dal computer e resta in iCloud: lo riapri quando vuoi, con la rete.";
inline constexpr const char* perSempreSiRicrea = "Non si recuperano. Si ricreano da sole quando servono.";
inline constexpr const char* perSempreConCestino =
    "Non si recuperano. Le cache si ricreano da sole quando servono; il Cestino svuotato no.";
inline constexpr const char* spazzaturaSiRicrea = "Si cancella per sempre e si ricrea da sola quando serve.";
inline constexpr const char* spazzaturaConCestino =
    "Si cancella per sempre; il resto si ricrea da solo, il Cestino svuotato no.";
inline constexpr const char* sezioneSpazzaturaVera = "Si cancella per sempre; le cache si ricreano da sole, il Cestino no.";
inline constexpr const char* gruppoRestanoInICloud = "Si tolgono dal computer, restano in iCloud";
inline constexpr const char* avvisoPasswordDiSistema =
    "Alcune voci sono parti di sistema: Velto chiederà la password di amministratore. Velto non la vede e non la "
    "tiene.";
inline constexpr const char* chiudilaTu = ": forse ti chiede qualcosa. Guarda la sua finestra, chiudila tu con Ctrl+Q se serve, poi premi di nuovo «";
inline constexpr const char* gradoLeggeroNota =
    "Le protezioni, i file appena arrivati, lo spazio da liberare e come sta il computer adesso.";
inline constexpr const char* gradoProfondoNota =
    "Lo strumento definitivo: tutto il disco con l'antivirus, i file dimenticati e i doppioni, un "
    "minuto di ascolto del computer. La password una volta.";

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
