/*
 * Builds the Italian sentences of the arrival watchdog whose wording depends on a value: titles
 * and explanations of verdicts, alert texts and log lines. The functions keep no state between
 * calls and return a new string, so they can be called in any order. Names of files, apps,
 * signers, services and programs go through nomeSenzaEquivoci here, while words such as a browser,
 * a place, a reason or a finished title go in as given. A text that opens with a blank is meant to
 * follow another sentence; the others stand at the start. Two functions work the other way round
 * and recognise a verdict by the wording it carries, so a change to those words also changes what
 * they find.
 */
#include "motore/Sentinella/TestiSentinella.h"

#include <string_view>
#include <vector>

#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Sentinella/EsitoArrivo.h"
#include "piattaforma/Testo.h"

namespace velto {

// Only the extension's name goes through nomeSenzaEquivoci; the browser's name is inserted as the
// caller gives it.
std::string titoloEstensioneInListaNera(const std::string& browser, const std::string& estensione) {
    return "Estensione nella lista nera in " + browser + ": " + nomeSenzaEquivoci(estensione);
}

std::string notaEstensioneInListaNera(const std::string& parole) {
    // The words land in the middle of a sentence, just before the bracket, so they should carry no
    // full stop of their own.
    return "È stata tolta dal Chrome Web Store: " + parole +
           " (lista Malicious Extension Sentry). Toglila dal browser: Estensioni › Rimuovi.";
}

std::string titoloNuovaEstensione(const std::string& browser, const std::string& estensione) {
    return "Nuova estensione in " + browser + ": " + nomeSenzaEquivoci(estensione);
}

std::string titoloTuaApp(const std::string& nome) { return "Tua app: " + nomeSenzaEquivoci(nome); }
// Feminine wording, to go with an app; notaFirmatoDa is the masculine twin. Both add the closing
// full stop, so the signer's name comes without one.
std::string notaFirmataDa(const std::string& chi) { return "Firmata da " + nomeSenzaEquivoci(chi) + "."; }
std::string titoloFirmaRotta(const std::string& nome) { return nomeSenzaEquivoci(nome) + ": firma rotta"; }
std::string titoloAppSenzaFirmaVera(const std::string& nome) { return nomeSenzaEquivoci(nome) + ": app senza una firma vera"; }
std::string notaFirmatoDa(const std::string& chi) { return "Firmato da " + nomeSenzaEquivoci(chi) + "."; }
std::string titoloProgrammaSenzaFirma(const std::string& nome) { return "Programma senza firma: " + nomeSenzaEquivoci(nome); }
std::string titoloCopioneScaricato(const std::string& nome) { return "Copione scaricato: " + nomeSenzaEquivoci(nome); }
std::string titoloImmagineDisco(const std::string& nome) { return "Immagine disco: " + nomeSenzaEquivoci(nome); }
std::string titoloPacchetto(const std::string& nome) { return "Pacchetto: " + nomeSenzaEquivoci(nome); }

std::string notaRegolaMalware(const std::string& autore) {
    return "Una regola di " + autore + " lo riconosce come malware. Mettilo in quarantena e non aprirlo.";
}

namespace {
// Takes the place of the final full stop in the two notes on the downloaded rules: it opens with a
// semicolon and brings its own full stop, so nothing may be added between it and the sentence
// before. The functions below call their flag `intere` because a parameter with this constant's
// name would hide it.
constexpr std::string_view installateIntere = "; quelle di Velto l'hanno letto tutto.";
}  // namespace

std::string notaScaricateNonFinite(int secondi, bool intere, const std::string& regola) {
    // The opening blank lets the note be appended straight to a verdict. Both branches end the
    // sentence, with the clause on the installed rules or with a bare full stop. The constant is a
    // string_view, so it is turned into a std::string to give the two branches a common type.
    std::string t = " Le regole scaricate non hanno finito su questo file in " + conteggio(secondi, "secondo", "secondi") +
                    (intere ? std::string(installateIntere) : ".");
    // An empty name means the slow rule is not known: the sentence is then left out, rather than
    // showing empty quotation marks.
    if (!regola.empty()) t += " La regola scaricata troppo lenta è «" + nomeSenzaEquivoci(regola) + "».";
    return t;
}

std::string notaScaricateSenzaTempo(bool intere) {
    return " Le regole scaricate non l'hanno letto: il controllo non aveva più tempo per loro" +
           (intere ? std::string(installateIntere) : ".");
}

std::string notaInstallateNonFinite(int secondi) {
    return " Le regole di Velto non hanno finito di leggerlo in " + conteggio(secondi, "secondo", "secondi") +
           ": quello che c'è dopo il punto raggiunto non l'hanno controllato. Aprilo solo se sai da dove arriva.";
}

// Unlike the notes above, this one has no leading blank: it is the verdict's own explanation, not
// an addition to one.
std::string notaSoloRegolaScaricata(const std::string& regola) {
    return "Lo riconosce come malware solo una regola scaricata, «" + nomeSenzaEquivoci(regola) +
           "», non una regola di Velto: le regole installate non ci trovano niente. Guardalo prima di "
           "metterlo in quarantena.";
}

std::string titoloMalwareConosciuto(const std::string& nome) { return "Malware conosciuto: " + nomeSenzaEquivoci(nome); }

std::string notaMalwareConosciuto(int percento) {
    return "La sua impronta è nell'elenco dei malware di Team Cymru: la riconosce il " + std::to_string(percento) +
           "% degli antivirus. Mettilo in quarantena e non aprirlo.";
}

std::string notaConosciutoDaTeamCymru(int percento) {
    return " Team Cymru lo conosce: lo segnala il " + std::to_string(percento) + "% degli antivirus.";
}

namespace {
// Shortens the home part of the path first and cleans the result for display afterwards, so
// percorsoConCasa works on the path as it was given. The quotation marks are added last, and
// callers must not add their own.
std::string mostrato(const std::string& dove) { return "«" + nomeSenzaEquivoci(percorsoConCasa(dove)) + "»"; }
}  // namespace

std::string notaCollegamentoA(const std::string& dove) {
    return " Quello arrivato è un collegamento: Velto ha controllato il file a cui porta, " + mostrato(dove) + ".";
}

// Extends notaCollegamentoA instead of repeating it, so it keeps that note's leading blank and is
// likewise appended to a verdict.
std::string notaCollegamentoDaGuardare(const std::string& dove) {
    return notaCollegamentoA(dove) + " La quarantena sposta solo il collegamento: il file a cui porta resta dov'è.";
}

// Starts the explanation, without a leading blank, because a link that was not followed has no
// verdict on its target to add to.
std::string notaCollegamentoFuori(const std::string& dove) {
    return "È un collegamento a " + mostrato(dove) +
           ": Velto non l'ha seguito, perché porta fuori dai posti che guarda (la tua Home, le cartelle temporanee, "
           "i dischi esterni), e le regole contro i malware non ci hanno guardato.";
}

std::string notaCollegamentoRotto(const std::string& dove) {
    return "È un collegamento a " + mostrato(dove) + ", che non c'è: non porta a niente, e non c'era niente da leggere.";
}

// `cosa` must bring its own article, as in \"una FIFO\", since it directly follows \"ma\".
// notaVoceSpeciale expects the same form.
std::string notaCollegamentoSpeciale(const std::string& dove, const std::string& cosa) {
    return "È un collegamento a " + mostrato(dove) + ", che non è un file ma " + cosa +
           ": non ha byte da leggere, e le regole contro i malware non ci hanno guardato.";
}

std::string notaCollegamentoCartella(const std::string& dove) {
    return "È un collegamento alla cartella " + mostrato(dove) +
           ": Velto controlla i file che arrivano nelle cartelle che guarda, non quelli a cui porta un collegamento.";
}

std::string notaVoceSpeciale(const std::string& cosa) {
    return "Non è un file ma " + cosa + ": non ha byte da leggere, e le regole contro i malware non ci hanno guardato.";
}

std::string titoloMalwareNellArchivio(const std::string& motivo) { return "Malware dentro l'archivio: " + nomeSenzaEquivoci(motivo); }

std::string notaTrovatoNellArchivio(const std::string& dentro) {
    // The member's path is shown without mostrato: it is a path inside the archive, where
    // shortening the home folder has no meaning.
    return "Velto l'ha trovato dentro «" + nomeSenzaEquivoci(dentro) +
           "», senza aprire l'archivio sul disco. Metti in quarantena l'archivio intero e non aprirlo.";
}

std::string titoloArchivioInEsame(const std::string& nome) { return "Controllo in corso: " + nomeSenzaEquivoci(nome); }
std::string titoloArchivioInParte(const std::string& nome) {
    return "Controllato solo in parte: " + nomeSenzaEquivoci(nome);
}

// One gets its own sentence because verb, noun and pronoun all change in Italian. Zero would fall
// into the plural and read \"ci sono 0 file\", so the note makes sense only from one encrypted
// file up.
std::string notaCifratiNellArchivio(int cifrati) {
    return cifrati == 1 ? " Dentro c'è un file cifrato con una password: Velto non lo può guardare."
                        : " Dentro ci sono " + std::to_string(cifrati) +
                              " file cifrati con una password: Velto non li può guardare.";
}

// The title must begin with prefissoNonControllato and nothing before it, because
// arrivoNonControllato tells an unchecked arrival by exactly that start.
std::string titoloNonControllato(const std::string& nome) { return prefissoNonControllato + nomeSenzaEquivoci(nome); }
bool arrivoNonControllato(const EsitoArrivo& a) { return a.titolo.starts_with(prefissoNonControllato); }
bool troppoGrandePerLeRegole(const EsitoArrivo& a) {
    // Looks for the note anywhere in the explanation, since other sentences may come before or
    // after it. substr(1) drops the note's leading blank, so it is also found when it opens the
    // explanation without one. The rest must match byte for byte: an explanation with the note
    // reworded is not recognised.
    return a.spiegazione.find(std::string_view(notaTroppoGrandePerLeRegole).substr(1)) != std::string::npos;
}

std::string notaAppNonControllata(const std::string& motivo) {
    // The reason is set between a colon and a full stop, so it must start in lower case and have
    // no final stop, as the motivo… constants do.
    return "Velto non ha potuto controllarla: " + motivo + ". Aprila solo se sai da dove arriva.";
}

std::string rigaNonControllatiInTempo(int secondi, const std::string& nomi) {
    return "sentinella: non controllati in " + std::to_string(secondi) + " s (il controllo si era fermato): " + nomi;
}

std::string rigaControlloInterrotto(int segnale, const std::string& nomi) {
    return "sentinella: non controllati, il controllo si è interrotto (segnale " + std::to_string(segnale) + "): " + nomi;
}

std::string rigaVerdettiIlleggibili(const std::string& nomi) {
    const std::string t = "sentinella: il controllo degli arrivi ha scritto un verdetto che non si è potuto leggere per intero";
    // With no names, the line says that the verdicts already read stand; otherwise it lists the
    // arrivals to check again.
    return nomi.empty() ? t + "; quelli già letti restano" : t + ": non controllati, da rifare, " + nomi;
}

std::string registroCartelleNonGuardate(std::size_t fuori) {
    return "Velto: la sentinella guarda meno cartelle del dovuto: " + std::to_string(fuori) +
           " oltre il limite del sistema";
}

std::string rigaArriviTolti(std::size_t tolti) {
    // The sentence is split around the count because both the subject and its verb change: 1 gives
    // \"il più vecchio è uscito\", 3 gives \"i 3 più vecchi sono usciti\". The closing words fit
    // both.
    return "sentinella: la storia degli arrivi è piena di file ancora da guardare; " +
           (tolti == 1 ? std::string("il più vecchio è uscito dall'elenco") :
                         "i " + std::to_string(tolti) + " più vecchi sono usciti dall'elenco") +
           " senza che tu li abbia guardati";
}

namespace {
// The common start of the alert texts. It ends with a full stop, so what each caller adds begins
// with a blank and a new sentence.
std::string inLuogoIlFile(const std::string& luogo, const std::string& nome) {
    return "In " + luogo + ": «" + nomeSenzaEquivoci(nome) + "».";
}
}  // namespace

std::string testoAvvisoPericoloso(const std::string& luogo, const std::string& nome) {
    return inLuogoIlFile(luogo, nome) + " Apri Velto per metterlo in quarantena: non aprirlo.";
}

// Takes a finished title, not a name, and puts the prefix before it unchanged; the same holds for
// titoloAvvisoTroppoGrande.
std::string titoloAvvisoDaGuardare(const std::string& titolo) { return "Da guardare: " + titolo; }

std::string testoAvvisoDaGuardare(const std::string& luogo, const std::string& nome) {
    return inLuogoIlFile(luogo, nome) + " Apri Velto per vedere cosa fare.";
}

std::string titoloAvvisoTroppoGrande(const std::string& titolo) { return "Non letto dalle regole: " + titolo; }

std::string testoAvvisoTroppoGrande(const std::string& luogo, const std::string& nome) {
    return inLuogoIlFile(luogo, nome) +
           " È troppo grande per le regole: Velto ne ha guardato solo il tipo. Aprilo solo se sai da dove arriva.";
}

namespace {

// "1 pericoloso", "2 pericolosi": a count and its adjective, singular or plural.
std::string quanti(std::size_t n, const char* uno, const char* piu) {
    return std::to_string(n) + " " + (n == 1 ? uno : piu);
}

// What the other arrivals were, after "e altri N arrivi".
std::string cheCosaErano(const AltriArrivi& a) {
    // Collects only the groups that are not zero, the most serious first, and that order is the
    // order of the sentence. Arrivals in none of the three groups are not mentioned: with 5
    // others, 1 dangerous, 2 to look at and 1 not read whole, it gives \", di cui 1 pericoloso, 2
    // da guardare e 1 non letto per intero\".
    std::vector<std::string> parti;
    if (a.pericolosi > 0) parti.push_back(quanti(a.pericolosi, "pericoloso", "pericolosi"));
    if (a.daGuardare > 0) parti.push_back(quanti(a.daGuardare, "da guardare", "da guardare"));
    if (a.nonLetti > 0) parti.push_back(quanti(a.nonLetti, "non letto per intero", "non letti per intero"));
    // Must come after all three counts have been weighed: an arrival not read whole is enough to
    // keep the reassuring words out.
    if (parti.empty()) return ", nessuno pericoloso";
    // \"Tutti\" needs both tests: the group covers every other arrival, and no other group has
    // anything to say. With 3 dangerous out of 3 it reads \", tutti pericolosi\"; with 2 out of 4
    // it falls through to \", di cui 2 pericolosi\".
    if (parti.size() == 1 && a.pericolosi == a.tutti) return ", tutti pericolosi";
    if (parti.size() == 1 && a.daGuardare == a.tutti) return ", tutti da guardare";
    if (parti.size() == 1 && a.nonLetti == a.tutti) return ", nessuno letto per intero";
    std::string r = ", di cui ";
    // Nothing goes before the first part, \" e \" before the last and a comma before those
    // between. The first part is tested first, so a single part, which is also the last, gets no
    // \" e \".
    for (std::size_t i = 0; i < parti.size(); ++i)
        r += (i == 0 ? "" : i + 1 == parti.size() ? " e " : ", ") + parti[i];
    return r;
}

// The one other arrival, after "e un altro arrivo".
std::string cheCosaEra(const AltriArrivi& a) {
    // The first count that is not zero decides, from the most serious down. \" da guardare\" has
    // no comma because it attaches directly to \"arrivo\".
    if (a.pericolosi > 0) return ", pericoloso anche quello";
    if (a.daGuardare > 0) return " da guardare";
    if (a.nonLetti > 0) return ", non letto per intero";
    return ", non pericoloso";
}

}  // namespace

std::string testoAltriArrivi(const AltriArrivi& altri) {
    // `tutti` leaves out the arrival the alert already names. Zero gives an empty string, so the
    // result can be appended without a test; one needs the singular sentence, and from two up the
    // number is written out.
    if (altri.tutti == 0) return {};
    if (altri.tutti == 1) return " In Velto ci sono questo e un altro arrivo" + cheCosaEra(altri) + ".";
    return " In Velto ci sono questo e altri " + std::to_string(altri.tutti) + " arrivi" + cheCosaErano(altri) + ".";
}

std::string titoloServizioConMalware(const std::string& label) { return "Servizio all'avvio con un malware: " + nomeSenzaEquivoci(label); }

// The reason goes between brackets as it is given, without nomeSenzaEquivoci; in the next function
// only the program's name is passed through it.
std::string notaFileDelServizioMalware(const std::string& motivo) {
    return "Il file del servizio è riconosciuto come malware (" + motivo + "). Mettilo in quarantena.";
}

std::string notaProgrammaDelServizioMalware(const std::string& programma, const std::string& motivo) {
    return "Il programma che fa partire (" + nomeSenzaEquivoci(programma) + ") è riconosciuto come malware (" + motivo +
           "). Mettilo in quarantena.";
}

std::string titoloServizioCheScaricaEdEsegue(const std::string& label) {
    return "Servizio che scarica ed esegue codice: " + nomeSenzaEquivoci(label);
}
std::string titoloServizioFintoDiApple(const std::string& label) { return "Servizio che si spaccia per uno di sistema: " + nomeSenzaEquivoci(label); }
std::string titoloServizioConCopione(const std::string& label) {
    return "Nuovo servizio con un copione da amministratore: " + nomeSenzaEquivoci(label);
}
std::string titoloServizioDaCartellaNascosta(const std::string& label) {
    return "Nuovo servizio da una cartella nascosta: " + nomeSenzaEquivoci(label);
}
std::string titoloTuoServizio(const std::string& label) { return "Tuo servizio: " + nomeSenzaEquivoci(label); }
std::string titoloNuovoServizio(const std::string& label) { return "Nuovo servizio all'avvio: " + nomeSenzaEquivoci(label); }
std::string titoloServizioSenzaFirma(const std::string& label) { return "Nuovo servizio senza firma: " + nomeSenzaEquivoci(label); }

// For a program that belongs to the system while the service's own file comes from no package: the
// doubt is about who put the service there, not about the program, and the words keep the two
// apart.
std::string notaServizioFuoriDaiPacchetti(const std::string& programma) {
    return "Parte da solo all'accensione e fa girare un programma del sistema (" + nomeSenzaEquivoci(programma) +
           "), ma il file del servizio non viene da nessun pacchetto: non si sa chi l'ha messo. Se "
           "non è tuo, spegnilo.";
}

std::string notaServizioFirmatoDa(const std::string& chi) {
    return "Parte da solo all'accensione. Il programma è firmato da " + nomeSenzaEquivoci(chi) + ".";
}

}  // namespace velto
