#pragma once
// What the uninstaller's leftovers, confirmation and done screens show,
// worked out from the panel's fields: the kinds of leftovers, the dots of an
// app and of a category group and what a click on them changes, the groups
// by category, the totals, the shortened paths and every sentence.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/ElencoApp.h"
#include "motore/Puntini/Verdetto.h"
#include "motore/Disinstalla/Prova.h"
#include "motore/Disinstalla/Resto.h"

namespace velto::Disinstalla {

// The uninstaller's fixed words, kept together so that a wording change is made here once.
inline constexpr const char* introDisinstalla =
    "Toglie l'app e tutto quello che ha lasciato sul computer: dati, cache, preferenze, servizi, aiutanti. Le app "
    "essenziali del sistema, Velto e Claude non ci sono.";
inline constexpr const char* suffissoDaTogliere = " da togliere";
inline constexpr const char* appERestiNonNelCestino = "L'app e i resti non vanno nel Cestino: non si potranno recuperare.";
inline constexpr const char* restiNonNelCestino = "I resti non vanno nel Cestino: non si potranno recuperare.";
inline constexpr const char* altreEResti = "Le altre app e i resti non vanno nel Cestino: non si potranno recuperare.";
inline constexpr const char* restanoSulComputer = " restano sul computer: se reinstalli l'app li ritrovi.";
inline constexpr const char* tolgoDaiPreferiti = "Tolgo dalle app preferite del desktop ";
inline constexpr const char* chiedeLaPassword =
    " toglie l'aiutante di sistema di Velto. Per quello che non sa fare, Velto chiede la password di amministratore.";
inline constexpr const char* consiglioContenitori =
    "i dati delle altre app sono protetti: Velto non ha il permesso di toccarli";
// Why a leftover stayed when a folder on its way is a link now.
inline constexpr const char* passaPerUnCollegamento = "il percorso passa per un collegamento";
// What only root could remove: root takes no leftover on this system.
inline constexpr const char* restoDiSistema = "non è tuo e lo toglierebbe solo l'amministratore: Velto lo lascia dov'è";
inline constexpr const char* prefissoPreferiti = "App preferite: ";
inline constexpr const char* registroCancellatoPerSempre = " Cancellato per sempre, non nel Cestino.";
inline constexpr const char* registroIlRestoPerSempre = " Il resto è cancellato per sempre.";
inline constexpr const char* registroNelCestino = "Nel Cestino: ";
inline constexpr const char* registroNienteDisinstallato = "Niente disinstallato: ";
inline constexpr const char* registroNienteTolto = "Nessuna delle parti scelte è andata via.";

// A partition of an app's leftovers that keeps their order.
struct TipiResti {
    std::vector<Resto> normali;         // ticked by default
    std::vector<Resto> personali;       // the person's own data, used by no other app
    std::vector<Resto> daControllare;   // used by another app too, or matched by name alone
};
TipiResti dividiResti(const std::vector<Resto>& resti);

// The app itself was already moved to a Trash: the user's own or one at the top of a disk.
bool giaNelCestino(const AppDaTogliere& app);

StatoGruppo statoDellApp(const Disinstallazione& d, const std::set<std::string>& togliApp,
                         const std::set<std::string>& resti);
// The app's dot: a full dot unticks the app and its ordinary leftovers, any
// other ticks them; personal data and leftovers to check are never touched.
void cliccaPuntoApp(const Disinstallazione& d, std::set<std::string>& togliApp, std::set<std::string>& resti);

struct GruppoResti {
    std::string categoria;
    std::vector<Resto> resti;
    std::int64_t byte = 0;
};
// Grouped by category, the largest group first; each group keeps the order of the list.
std::vector<GruppoResti> gruppiPerCategoria(const std::vector<Resto>& resti);
StatoGruppo statoGruppoResti(const GruppoResti& g, const std::set<std::string>& resti);
void cliccaGruppoResti(const GruppoResti& g, std::set<std::string>& resti);
// "Cache (3)"; the category alone for one leftover.
std::string titoloGruppoResti(const GruppoResti& g);
// One leftover: its shortened path; several folded: the first three names and "…" past three; unfolded: nothing.
std::string sottotitoloGruppoResti(const GruppoResti& g, bool aperto, const std::string& casa);
// "trovato per nome" when every leftover of the group was matched by name alone.
std::optional<std::string> notaGruppoResti(const GruppoResti& g);

// Removes every string of the list from the set.
void sottraiElenco(std::set<std::string>& insieme, const std::vector<std::string>& elenco);

// The ticked apps' bytes and the ticked leftovers' of every entry.
std::int64_t totaleScelto(const std::vector<Disinstallazione>& trovate, const std::set<std::string>& togliApp,
                          const std::set<std::string>& resti);

// The home folder at the start replaced by "~" (a plain prefix test).
std::string accorciaPercorso(const std::string& percorso, const std::string& casa);
std::string nomeDelResto(const std::string& percorso);
std::string cartellaDelResto(const std::string& percorso);
// "1 resto", "3 resti".
std::string contaResti(std::size_t n);

// The confirmation.
bool nellaProva(const Disinstallazione& d, const Prova& prova);
std::vector<ElementoProva> elementiDellApp(const Prova& prova, const std::string& nome);
std::string testoRigaConferma(const Disinstallazione& d, const Prova& prova);
std::int64_t byteRigaConferma(const Disinstallazione& d, const Prova& prova);
// The sentences under the rows, in order, each with whether it is a warning.
struct Frase {
    std::string testo;
    bool segnale = false;
    bool forte = false;   // the weightier face of the two warnings about the Trash
    bool operator==(const Frase&) const = default;
};
// `nelDock` is the number of the plan's apps with a favourite tile; `manca` the missing permission.
std::vector<Frase> frasiConferma(const std::vector<Disinstallazione>& trovate, const std::set<std::string>& resti,
                                 const Prova& prova, std::size_t nelDock, bool manca);
// The confirmation's yes, saying what happens: "Sì, togli per sempre" when
// nothing of the plan goes to the Trash, "Sì, metti nel Cestino" when all of
// it does, "Sì, togli" when it is some of each (the sentences above tell which).
std::string titoloConferma(const Prova& prova);
inline constexpr const char* testoGestioneMancante =
    "Per togliere le app degli altri sviluppatori serve un permesso che Velto non ha; senza, tolgo solo i resti.";

// The done screen: the bytes the run removed for good, counted as they went
// (never the change of the free space, which other programs move too, nor
// what went to the Trash), and the caption with the disk's own figures.
std::int64_t byteLiberati(const Esito& esito);
std::string didascaliaFatto(const Esito& esito);
// How the run went: "Fatto" closes it only when nothing was skipped and something was done.
inline Verdetto verdettoDi(const Esito& esito) { return verdetto(esito.fatte.size(), 0, esito.saltate.size()); }

// The alert of apps just put in the Trash with leftovers behind, the list's group
// headers, and the outcome lines of an uninstall as the log keeps them.
inline constexpr const char* avvisoENelCestino = " è nel Cestino";
inline constexpr const char* avvisoAppNelCestino = " app nel Cestino";
inline constexpr const char* avvisoHaLasciato = "Ha lasciato ";
inline constexpr const char* avvisoHannoLasciato = "Hanno lasciato ";
inline constexpr const char* avvisoLoTogliAnche = ". Togli anche quello?";
inline constexpr const char* avvisoLiTogliAnche = ". Li togli anche loro?";
// What the alert says the leftovers are, after their size: ": ~/.config/x", two
// places joined, or the first and how many more; each place written as every view writes a name.
std::string restiDelLAvviso(const std::vector<std::string>& luoghi);
inline constexpr const char* intestazioneAltreApp = "Le altre app · ";
inline constexpr const char* intestazioneMaiAperte = "Mai aperte, o non si sa quando · ";
inline constexpr const char* nonSoQuandoLHaiUsata = "non so quando l'hai usata";
inline constexpr const char* nonLaUsiDa = "non la usi da ";
inline constexpr const char* testoPasswordAnnullata = ": password annullata";
inline constexpr const char* nonToltoDelTutto =
    "non si è tolto del tutto (permesso negato, oppure in parte su un altro disco)";
inline constexpr const char* permessoNegato = "permesso negato";
inline constexpr const char* nonCePiu = "non c'è più";
inline constexpr const char* discoDiSolaLettura = "il disco è di sola lettura";
inline constexpr const char* eInUso = "è in uso";
inline constexpr const char* nelCestinoDuePunti = ", nel Cestino: ";
inline constexpr const char* conLAiutanteChiusa = ", con l'aiutante)";
inline constexpr const char* servizioDiSistema = " · servizio di sistema ";
inline constexpr const char* nomeFlatpakNonValido = " · l'app: il nome Flatpak non è valido";
inline constexpr const char* flatpakNonCe = "flatpak non c'è";
inline constexpr const char* flatpakNonLHaTolta = "flatpak non l'ha tolta";
inline constexpr const char* pacchettoNonValido = " · l'app: il pacchetto non è valido";
inline constexpr const char* aptNonCe = "apt non c'è";
inline constexpr const char* aptNonPuoToglierla = "apt non può toglierla";
inline constexpr const char* aptToglierebbeAnche = " · l'app: Velto non la toglie, apt toglierebbe anche ";
inline constexpr const char* appNelCestinoDuePunti = " · l'app, nel Cestino: ";
inline constexpr const char* conLAiutante = " (con l'aiutante)";
inline constexpr const char* conLaPassword = " (con la password)";
inline constexpr const char* siRecuperanoDaLi = ". Si recuperano da lì finché non lo svuoti.";

}  // namespace velto::Disinstalla
