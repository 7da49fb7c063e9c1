#pragma once
// The words the start-up says of a cleaning cut short, kept here so that a
// wording change is made once.
#include <string>
#include <string_view>
#include <vector>

#include "motore/Pulizia/Registro.h"

namespace velto {

inline constexpr const char* titoloPuliziaInterrotta = "L'ultima pulizia si è interrotta a metà";
inline constexpr const char* tastoApriRegistro = "Apri il Registro di Velto";

// Which run stopped and on which step, that what it did is in the log, and
// where the log is (`registro` as the person sees the path).
std::string testoPuliziaInterrotta(const std::vector<PuliziaInterrotta>& interrotte, std::string_view registro);

// What the cleaning writes of each step, done or skipped, in the log and on the work screen.
inline constexpr const char* troppoInProfondita = "troppo in profondità";
inline constexpr const char* diRoot = "di root";
inline constexpr const char* diUnAltroUtente = "di un altro utente";
inline constexpr const char* laCartellaE = "la cartella è ";
inline constexpr const char* inParteDuePunti = " in parte: ";
// Before what an item removed in part left: "resta ~/… (è di root: permesso negato)".
inline constexpr const char* restaSpazio = "resta ";
inline constexpr const char* restanoSpazio = "restano ";
// An item removed in part, counted in its own entries: "3 di 4 via, 1 in parte",
// "1 di 3 via, 1 in parte, 1 non si è cancellato"; empty for an item of one
// entry, whose line says only what stayed.
std::string conteggioInParte(std::int64_t interi, std::int64_t inParte, std::int64_t nonToccati);
inline constexpr const char* elementoNonCancellato = "elemento non si è cancellato";
inline constexpr const char* elementiNonCancellati = "elementi non si sono cancellati";
inline constexpr const char* voceNonCancellata = "non si è cancellata";
inline constexpr const char* voceNonSvuotata = "non si è svuotata";
inline constexpr const char* nelCestinoParentesi = "nel Cestino (";
inline constexpr const char* nelCestinoInParteParentesi = "nel Cestino in parte (";
inline constexpr const char* elementoNonNelCestino = "elemento non è andato nel Cestino";
inline constexpr const char* elementiNonNelCestino = "elementi non sono andati nel Cestino";
inline constexpr const char* voceNonNelCestino = "non è andata nel Cestino";
inline constexpr const char* copiaInReteAssente = "su questo computer nessun file resta in rete se lo togli: resta dov'è";
inline constexpr const char* comandoNonRiuscitoParentesi = "» non è riuscito (";
inline constexpr const char* comandoNonRiuscito = "il comando non è riuscito";
inline constexpr const char* percorsoNonValido = "percorso non valido";
inline constexpr const char* suUnAltroDisco = "è su un altro disco, il Cestino non lo può tenere";
inline constexpr const char* cestinoNonScrivibile = "il Cestino non si lascia scrivere";
inline constexpr const char* nessunNomeLiberoNelCestino = "nessun nome libero nel Cestino";
inline constexpr const char* pesatoConLaPassword = " (pesato con la password)";
inline constexpr const char* rigaConLaPassword = " con la password";
// After why nothing ran (`motivoSenzaPassword`): "…: password non data, non ho toccato niente".
inline constexpr const char* nonHoToccatoNiente = ", non ho toccato niente";
// A step the administrator script did not finish before it stopped.
inline constexpr const char* fermataConPassword = "la pulizia con la password si è fermata prima di finirla";
inline constexpr const char* rigaPercorsoCambiato =
    ": un percorso non era più quello controllato (forse un collegamento), non ho toccato niente";
inline constexpr const char* rigaNonRiuscitaConPassword = ": non si è cancellata nemmeno con la password";
inline constexpr const char* nonRiuscitaConPassword = "non riuscita con la password";
inline constexpr const char* motivoNonCePiu = "non c'è più";
inline constexpr const char* parteNonDellAiutante = "una parte non la fa l'aiutante: ";
inline constexpr const char* inParteParentesi = " (in parte: ";
inline constexpr const char* rigaAiutanteNonApprovato =
    ": l'aiutante di sistema non è approvato, non ho toccato niente";
inline constexpr const char* passoAiutanteNonApprovato = "aiutante non approvato";
inline constexpr const char* registroNonScritto = "Registro.md: Velto non riesce a scriverci, questa pulizia non è annotata";
inline constexpr const char* inUsoEsclusa = "in uso, esclusa";
inline constexpr const char* eLaChatStessa = " non si chiude da Velto: è la chat stessa";
inline constexpr const char* eAncoraAperta = " è ancora aperta";
inline constexpr const char* staLavorandoAdesso = " sta lavorando adesso: la tolgo la prossima volta";
inline constexpr const char* valoreDaPesare = "da pesare";
inline constexpr const char* piuDi = "più di ";
// "Liberati 2 GB. Da 10 GB a 12 GB liberi (variazione del disco: +2 GB)."
inline constexpr const char* registroVariazioneDelDisco = " (variazione del disco: ";
inline constexpr const char* registroPuliziaNelCestino = " Nel Cestino: ";
inline constexpr const char* tornanoLiberiQuandoLoSvuoti = ", tornano liberi quando lo svuoti.";
inline constexpr const char* siEFermataDurante = "si è fermata durante: ";
inline constexpr const char* righeNonCominciate = "non cominciate: ";
inline constexpr const char* siEFermataDopoLUltimo = "si è fermata dopo l'ultimo passo, prima di scrivere il resoconto";

}  // namespace velto
