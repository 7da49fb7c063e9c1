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
// The end's headline when all of it went, but the check found something it left to the user.
inline constexpr const char* titoloFineDaGuardare = "Resta qualcosa da guardare.";
// The end's security column when nothing was moved and threats of the scan are left.
inline constexpr const char* fineMinacceDaGuardare = "Da guardare: le scegli tu nell'Antivirus.";
inline constexpr const char* titoloAlLavoro = "Rendo velto il computer…";
inline constexpr const char* frasePronteSicurezza = "Le protezioni del computer e l'antivirus.";
inline constexpr const char* protezioniControllate = "Protezioni del computer controllate.";
// What stands for the system's own protection on Linux, named when neither answered.
inline constexpr const char* protezioneDiSistemaQui = "AppArmor o SELinux";
// A protection whose state nothing readable here tells (the firewall's rules are root's).
inline constexpr const char* protezioneNonLeggibile = "non leggibile";
inline constexpr const char* giaVelto = "Il computer è già velto";
// The report's title when nothing is chosen but the check found something left to the user.
inline constexpr const char* qualcosaDaGuardare = "C'è qualcosa da guardare";
inline constexpr const char* liberaDaSolo = "Il sistema libera da solo";
inline constexpr const char* cacheLaLiberaIlSistema = ", la libera il sistema";
inline constexpr const char* passoSalute = "Salute del computer";
inline constexpr const char* ascoltoUnMinuto = "Ascolto del computer per un minuto · ";
// The first words of the disk's recheck after a space cleaning, before the analysis reports.
inline constexpr const char* ricontrolloIlDisco = "Ricontrollo il disco";
inline constexpr const char* perSempreSiRicrea = "Non si recuperano. Si ricreano da sole quando servono.";
inline constexpr const char* perSempreConCestino =
    "Non si recuperano. Le cache si ricreano da sole quando servono; il Cestino svuotato no.";
inline constexpr const char* spazzaturaSiRicrea = "Si cancella per sempre e si ricrea da sola quando serve.";
inline constexpr const char* spazzaturaConCestino =
    "Si cancella per sempre; il resto si ricrea da solo, il Cestino svuotato no.";
inline constexpr const char* sezioneSpazzaturaVera = "Si cancella per sempre; le cache si ricreano da sole, il Cestino no.";
inline constexpr const char* avvisoPasswordDiSistema =
    "Alcune voci sono parti di sistema: Velto chiederà la password di amministratore. Velto non la vede e non la "
    "tiene.";
inline constexpr const char* chiudilaTu = ": forse ti chiede qualcosa. Guarda la sua finestra, chiudila tu con Ctrl+Q se serve, poi premi di nuovo «";
inline constexpr const char* gradoLeggeroNota =
    "Le protezioni, i file appena arrivati, lo spazio da liberare e come sta il computer adesso.";
inline constexpr const char* gradoProfondoNota =
    "Lo strumento definitivo: tutto il disco con l'antivirus, i file dimenticati e i doppioni, un "
    "minuto di ascolto del computer. La password una volta.";
// For a person who is no administrator: nobody asks a password they cannot give.
inline constexpr const char* gradoProfondoNotaSenzaPassword =
    "Lo strumento definitivo: tutto il disco con l'antivirus, i file dimenticati e i doppioni, un "
    "minuto di ascolto del computer.";

// The rows of the check's results, the report's summaries and the steps' names.
inline constexpr const char* rigaAppFerme = "App ferme da 6 mesi";
inline constexpr const char* rigaAppFermeConNumero = "App ferme da 6 mesi: ";
inline constexpr const char* daDisinstallaApp = ", da Disinstalla app";
inline constexpr const char* diProcessore = " di processore";
inline constexpr const char* rigaSiChiudonoDaSole = "Si chiudono da sole";
// The note under the security section's choices when the firewall is off.
inline constexpr const char* testoNotaFirewall =
    "Il firewall lo accendi tu, se vuoi: Velto non cambia mai le protezioni da sola.";
// For a person who is no administrator, who cannot switch it on.
inline constexpr const char* testoNotaFirewallSenzaAmministratore =
    "Il firewall lo accende un amministratore del computer: Velto non cambia mai le protezioni da sola.";
inline constexpr const char* nienteDaTogliereSenzaChiederti =
    "Niente da togliere senza chiederti: il resto lo scegli tu in Spazio.";
inline constexpr const char* diSpazzaturaSicura = "di spazzatura sicura: ";
// Where the chosen bytes go, by their shares: "La maggior parte si cancella per
// sempre; 2 GB vanno nel Cestino.", "Circa metà …", "La maggior parte va nel
// Cestino (2 GB); il resto si cancella per sempre.", "Va tutto nel Cestino: …".
inline constexpr const char* maggiorPartePerSempre = "La maggior parte si cancella per sempre; ";
inline constexpr const char* circaMetaPerSempre = "Circa metà si cancella per sempre; ";
inline constexpr const char* vannoNelCestino = " vanno nel Cestino.";
inline constexpr const char* maggiorParteNelCestino = "La maggior parte va nel Cestino (";
inline constexpr const char* ilRestoPerSempre = "); il resto si cancella per sempre.";
// After the names of the choices' rows of space, by where their items go.
inline constexpr const char* righeSiCancellaPerSempre = " si cancella per sempre";
inline constexpr const char* righeSiCancellanoPerSempre = " si cancellano per sempre";
inline constexpr const char* righeVaNelCestino = " va nel Cestino";
inline constexpr const char* righeVannoNelCestino = " vanno nel Cestino";
inline constexpr const char* righeInParteNelCestino = " in parte si cancella per sempre, in parte va nel Cestino";
inline constexpr const char* righeInParteNelCestinoPiu = " in parte si cancellano per sempre, in parte vanno nel Cestino";
inline constexpr const char* tuttoNelCestino = "Va tutto nel Cestino: lo recuperi finché non lo svuoti.";
inline constexpr const char* nienteDaAlleggerire = "Niente da alleggerire: nessuna app in secondo piano pesa.";
inline constexpr const char* diProcessoreTraParentesi = " di processore)";
inline constexpr const char* lavoranoInSottofondo = " lavorano in sottofondo";
inline constexpr const char* leMettoARiposo = ": le metto a riposo, restano aperte e tornano veloci quando le usi.";
inline constexpr const char* lavoraInSottofondo = " lavora in sottofondo";
inline constexpr const char* laMettoARiposo = ": la metto a riposo, resta aperta e torna veloce quando la usi.";
inline constexpr const char* appAperteSenzaFinestre = " app aperte senza finestre tengono ";
inline constexpr const char* leChiudo = ": le chiudo, e se serve ti chiedono di salvare.";
inline constexpr const char* apertaSenzaFinestre = " è aperta senza finestre e tiene ";
inline constexpr const char* laChiudo = ": la chiudo, e se serve ti chiede di salvare.";
inline constexpr const char* minacciaDaGuardare =
    "da guardare: Velto non la sposta da sola, la scegli tu nei Dettagli o nell'Antivirus.";
inline constexpr const char* minacceDaGuardare =
    "da guardare: Velto non le sposta da sola, le scegli tu nei Dettagli o nell'Antivirus.";
inline constexpr const char* scansioneFermataAMeta = "Scansione fermata a metà.";
inline constexpr const char* nessunFilePericoloso = "Nessun file pericoloso trovato.";
inline constexpr const char* nessunoDaMettereDaParte = "Nessun file pericoloso da mettere da parte.";
inline constexpr const char* scansioneSenzaTutteLeRegole = "Controllo fatto senza tutte le regole di Velto.";
inline constexpr const char* scansioneNonTuttiLetti = "Controllo fatto, ma alcuni file non sono stati letti per intero.";
// The report's headline, when nothing is chosen, over a scan that did not run
// or ran with fewer rules than Velto's own: it claims nothing about threats.
inline constexpr const char* titoloAntivirusNonPartito = "L'antivirus non è partito";
inline constexpr const char* titoloAntivirusFermato = "L'antivirus si è fermato prima della fine";
inline constexpr const char* titoloAntivirusSenzaTutteLeRegole = "L'antivirus non aveva tutte le regole";
inline constexpr const char* titoloAntivirusNonTuttiLetti = "L'antivirus non ha letto tutti i file";
inline constexpr const char* fraseFirewallSpento = " Il firewall è spento: lo accendi tu, se vuoi.";
inline constexpr const char* fraseFirewallSpentoSenzaAmministratore =
    " Il firewall è spento: può accenderlo un amministratore del computer.";
inline constexpr const char* eccoCosaPossoFare = "Ecco cosa posso fare";
inline constexpr const char* vediTuttoAltre = "Vedi tutto: altre ";
inline constexpr const char* coseDaScegliere = " voci da scegliere";
inline constexpr const char* rigaNonVedoSenzaAccesso = "Non vedo senza accesso";
inline constexpr const char* rigaDaTogliereSubito = "Da togliere subito";
inline constexpr const char* rigaDaScegliereTu = "Da scegliere tu";
inline constexpr const char* rigaDentroLeApp = "Dentro le app, da non toccare";
inline constexpr const char* rigaProtezioneDiSistema = "Protezione di sistema";
inline constexpr const char* rigaCifraturaDelDisco = "Cifratura del disco";
inline constexpr const char* rigaRegoleContro = "Regole contro i malware";
inline constexpr const char* nonTrovate = "non trovate";
inline constexpr const char* nessunaRegola = "nessuna regola";
// The space analysis gave no answer at all (its children were killed).
inline constexpr const char* analisiNonRiuscita = "non riuscita";
// The rules are there but no engine loaded them (the antivirus did not start).
inline constexpr const char* nonCaricate = "non caricate";
inline constexpr const char* nonEPartito = "non è partito";
inline constexpr const char* senzaTutteLeRegole = "senza tutte le regole";
inline constexpr const char* nonTuttiLetti = "non tutti letti";
inline constexpr const char* unoDaTogliere = "1 da togliere";
inline constexpr const char* daTogliere = " da togliere";
inline constexpr const char* inQuarantena = " in quarantena";
inline constexpr const char* rigaLaSentinellaHaTrovato = "La sentinella ha trovato";
inline constexpr const char* rallentatoDalCaldo = "rallentato dal caldo";
inline constexpr const char* nonSiLeggeQui = "non si legge su questo computer";
inline constexpr const char* rigaMemoriaUsata = "Memoria usata";
inline constexpr const char* rigaCacheDeiFile = "Cache dei file";
inline constexpr const char* rigaSwap = "Swap (memoria sul disco)";
inline constexpr const char* menoDiUnCentesimoDiWatt = "meno di 0,01 W";
inline constexpr const char* rigaConsumaPiuBatteria = "Consuma più batteria: ";
inline constexpr const char* rigaSaluteDelDisco = "Salute del disco";
inline constexpr const char* segnalaUnGuasto = "segnala un guasto";
inline constexpr const char* rigaRiavviiImprovvisi = "Riavvii improvvisi";
inline constexpr const char* in30Giorni = " in 30 giorni";
inline constexpr const char* piuSpesso = ", più spesso ";
inline constexpr const char* rigaAppChiuseDaSole = "App chiuse da sole";
inline constexpr const char* rigaServiziInBackground = "Servizi in background";
inline constexpr const char* rigaServiziSospetti = "Servizi sospetti";
inline constexpr const char* rigaLavoraDiPiu = "Lavora di più: ";
inline constexpr const char* etichettaAppBloccate = "App bloccate";
inline constexpr const char* rigaAppCheNonRispondono = "App che non rispondono";
inline constexpr const char* rigaConvieneRiavviarlo = "Conviene riavviarlo";
inline constexpr const char* rigaUltimoRiavvio = "Ultimo riavvio";
inline constexpr const char* passoGuardoIlProcessore = "Guardo il processore";
inline constexpr const char* passoAppCheNonRispondono = "Cerco app che non rispondono";
inline constexpr const char* passoMemoriaECache = "Memoria e cache della RAM";
inline constexpr const char* passoEnergia = "Misuro l'energia delle app";
inline constexpr const char* passoMemoriaESwap = "Memoria e swap";
inline constexpr const char* passoTemperaturaDiscoRapporti = "Temperatura, disco e rapporti";
inline constexpr const char* passoClaudeEChat = "Guardo Claude e le sue chat";
inline constexpr const char* passoServizi = "Guardo i servizi in background";
inline constexpr const char* passoAppFerme = "Cerco le app ferme da 6 mesi";
inline constexpr const char* passoChiusureDaSole = "Guardo chi si chiude da solo";
inline constexpr const char* gruppoSpazzaturaVera = "Spazzatura vera";
inline constexpr const char* gruppoCacheUtili = "Cache utili ma pesanti";
inline constexpr const char* notaCacheUtili =
    "Si cancella per sempre; le app la rifanno, un po' più lente la prima volta.";
inline constexpr const char* gruppoScegliTu = "Scegli tu";
inline constexpr const char* notaScegliTu = "Va nel Cestino: la recuperi finché non lo svuoti.";
inline constexpr const char* unMeseFa = "un mese fa";
inline constexpr const char* unAnnoFa = "un anno fa";
// A twin item's note: counted one by one, twins of other files, what removing it alone frees.
inline constexpr const char* contatiUnoPerUno = "Contati uno per uno i file sono ";
inline constexpr const char* copieGemelle =
    " sono copie gemelle di altri file: occupano lo stesso spazio di quelli. Tolta questa voce da sola, torna "
    "libero ";
inline constexpr const char* diPiuConLeAltreCopie = "; di più se togli anche le altre copie.";
inline constexpr const char* cacheChiuseLePesoDopo =
    " Le cache di sistema chiuse a chiave le peso in quel momento: il peso vero lo scrivo nel Registro.";
// Why an open app is closed before its files go, then when the work goes on.
inline constexpr const char* spiegaChiudiUna =
    "È aperta, e i suoi file si tolgono solo ad app chiusa: altrimenti la pulizia resta a metà. La chiudo io con "
    "un clic, come Esci dal menu, e ";
inline constexpr const char* spiegaChiudiPiu =
    "Sono aperte, e i loro file si tolgono solo ad app chiusa: altrimenti la pulizia resta a metà. Le chiudo io "
    "con un clic, come Esci dal menu, e ";
inline constexpr const char* appenaChiusaParto = "appena è chiusa parto.";
inline constexpr const char* appenaChiuseParto = "appena sono chiuse parto.";
inline constexpr const char* poiIlRiepilogo = "poi ti mostro il riepilogo.";
inline constexpr const char* notaAttesaChiudiUna =
    "Se la lasci aperta, pulisco il resto e i suoi file restano. La riapri quando vuoi: messaggi e impostazioni "
    "restano.";
inline constexpr const char* notaAttesaChiudiPiu =
    "Se le lasci aperte, pulisco il resto e i loro file restano. Le riapri quando vuoi: messaggi e impostazioni "
    "restano.";
inline constexpr const char* chiudoQueste = "Chiudo queste ";
inline constexpr const char* tastoChiudilaEPulisci = "Chiudila e pulisci";
inline constexpr const char* tastoChiudiTutteEPulisci = "Chiudi tutte e pulisci";
inline constexpr const char* tastoChiudilaEContinua = "Chiudila e continua";
inline constexpr const char* tastoChiudiTutteEContinua = "Chiudi tutte e continua";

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
// The label over a section page: its name, and for the security section the
// run its «Controlla» makes, whatever the general check's depth
// ("Sicurezza · Controllo intermedio").
std::string etichettaArea(Sezione s, GradoControllo gradoDellaPagina);

// The last-check line of a results page and its date (none: grey dot).
struct RigaStato {
    std::string testo;
    std::optional<Orologio::Istante> data;
};
RigaStato rigaStato(Sezione s, const std::optional<UltimoControllo>& ultimo,
                    const std::optional<Orologio::Istante>& ricontrollatoAlle,
                    const std::optional<Orologio::Istante>& dataAnalisi, Orologio::Istante adesso);
// The dot beside that line is green for an hour.
bool statoRecente(const std::optional<Orologio::Istante>& data, Orologio::Istante adesso);

// The space bar's plan of chosen items or prepared steps: "… per sempre · … nel Cestino", or "Niente".
std::string pianoSpazio(std::int64_t perSempre, std::int64_t cestino);
// The sums of a list of items by their action.
struct SommeAzioni {
    std::int64_t perSempre = 0, cestino = 0;
};
SommeAzioni sommePerAzione(const std::vector<VoceSpazio>& voci);

// The security bar's left value by the antivirus phase.
struct VoceBarra {
    std::string etichetta, valore;
    bool verde = false;
};
// `nonSpostati`: the files of the last move run that stayed where they were;
// `trovati`: the findings the result still lists. With none ticked, the bar
// says the findings stay where they are, never that there is nothing to move.
VoceBarra voceBarraSicurezza(FaseAntivirus fase, int spostati, int nonSpostati, int scelti, int trovati);

// The space row's sentence of where the chosen bytes go, by their shares: all
// for ever, most for ever, about half each way, most to the Trash, all to the
// Trash. `conCestino`: emptying the Trash is among what goes for ever.
std::string fraseDoveVanno(std::int64_t perSempre, std::int64_t cestino, bool conCestino);

// The report's question before the tidy-up.
struct DatiConferma {
    SommeAzioni spazio;
    int quarantena = 0, chiudi = 0, riposo = 0;
};
std::string componiConferma(const DatiConferma& d);
// "a", "a e b", "a, b e c", "a, b e altre 2": each name as every view shows one (nomeSenzaEquivoci).
std::string elencaNomi(const std::vector<std::string>& nomi);
std::string scriviMemoriaGiaOttima(int appAperte);

}  // namespace velto
