// The words check that the audit and the scan tests lean on: each word is
// found however it is written, the phrasings of a start at power-on, of the
// other system's login items, panes, keys and service files, of a program's
// signature, of its developer tools, phones and document apps are found, and
// what is true here passes, longer words that begin the same way included.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "supporto/ParoleNonVere.h"

namespace velto::prova {
namespace {

// paroleNonVere reports a word in its own fixed spelling, not in the text's: "regola macos_shell"
// gives "macOS". An entry can also be a stem or stand for other forms, as "notarizzate" gives
// "notarizzat" and "simulatore" gives "simulatori".
TEST(ParoleNonVere, TrovaINomiComunqueScrittiELeFrasiDiUnAltroSistema) {
    // Each pair is a text and one entry that must be reported for it. A text with two such words
    // is listed once for each, like the xcrun and simctl line. An underscore counts as the end of
    // a word, so a name built as "macos_shell" is still found.
    const std::pair<const char*, const char*> falsi[] = {
        {"Regola di Velto «MacOS_Velto_Python_Shell_Remota»", "macOS"},
        {"regola macos_shell", "macOS"},
        {"MACOS", "macOS"},
        {"la ricerca di SPOTLIGHT", "Spotlight"},
        {"Non si aprirà più da sola quando accendi il computer", "accendi il computer"},
        {"Legge gli Elementi di login di tutto il computer", "elementi di login"},
        {"Firmate da sviluppatori registrati, 3 su 6", "sviluppatori registrati"},
        {"Senza firma di uno sviluppatore", "firma di uno sviluppatore"},
        {"Firmate ma non notarizzate", "notarizzat"},
        {"Apri il Finder", "Finder"},
        {"APRI IL FINDER", "Finder"},
        {"la cronologia di safari", "Safari"},
        {"firmata da APPLE", "Apple"},
        {"nel keychain", "Keychain"},
        {"Velocizza mail", "Mail"},
        {"Gli Elementi login di questo Mac", "elementi login"},
        {"Apri le Preferenze di sistema", "Preferenze di Sistema"},
        {"Il disco è cifrato con FILEVAULT", "FileVault"},
        {"Di uno sviluppatore identificato", "sviluppatore identificato"},
        {"In ~/Library/LaunchAgents", "LaunchAgents"},
        {"lo avvia launchd", "launchd"},
        {"com.zelk.prova.PLIST", ".plist"},
        {"un servizio com.apple.mdworker", "com.apple"},
        {"Aprilo da Monitoraggio Attività", "Monitoraggio Attivit\xC3\xA0"},
        {"APRILO DA MONITORAGGIO ATTIVITÀ", "Monitoraggio Attivit\xC3\xA0"},
        {"Premi Cmd-Q", "Cmd"},
        {"Premi \xE2\x8C\xA5 e clic", "\xE2\x8C\xA5"},
        {"Gira con Rosetta", "Rosetta"},
        {"Guardo XCODE e i simulatori", "Xcode"},
        {"Guardo Xcode e i SIMULATORI", "simulatori"},
        {"Un simulatore di prova", "simulatori"},
        {"~/Library/Developer/Xcode/deriveddata", "DerivedData"},
        {"Backup dell'iphone", "iPhone"},
        {"Copia di un IPAD", "iPad"},
        {"Sistema IOS 17.2", "iOS"},
        {"Documenti di pages, Keynote e Numbers", "Pages"},
        {"Documenti di Pages, KEYNOTE e Numbers", "Keynote"},
        {"textedit tiene le versioni", "TextEdit"},
        {"Dentro la libreria foto", "Libreria Foto"},
        {"Vecchia.APP", ".app"},
        {"~/Applications/Vecchia.app/Contents", ".app"},
        {"Velto ne ha guardato solo il tipo e la FIRMA.", "firma"},
        {"Ne ha controllato solo il tipo e la firma, non il contenuto", "firma"},
        {"Velto ne ha letto la firma", "firma"},
        {"Fogli di NUMBERS", "Numbers"},
        {"Chiedo a PKGUTIL", "pkgutil"},
        {"xcrun simctl erase", "xcrun"},
        {"xcrun simctl erase", "simctl"},
        {"~/Library/Developer/CoreSimulator", "CoreSimulator"},
        {"Backup in mobilesync", "MobileSync"},
        {"Libreria utente", "Libreria utente"},
        {"LIBRERIA DI SISTEMA", "Libreria di sistema"},
        {"Nella cartella libreria", "cartella Libreria"},
        {"Musica di iTunes", "iTunes"},
        {"Chiedi a Siri", "Siri"},
    };
    // Only the presence of the expected entry is checked, so a text may report others beside it,
    // as a line naming three document apps can.
    for (const auto& [testo, parola] : falsi) {
        const std::vector<std::string> trovate = paroleNonVere(testo);
        EXPECT_NE(std::find(trovate.begin(), trovate.end(), parola), trovate.end()) << testo;
    }
    // These must report nothing at all, and many are near misses of the entries above: "email"
    // ends in "mail", "BIOS" ends in "iOS", "Siringa" starts with "Siri", and ".appdata" and
    // ".AppImage" go on after ".app". The signature phrasings are near misses too: "solo il tipo e
    // la firma" is found, but "solo il tipo. Firma del pacchetto" passes because the signature
    // belongs to a new sentence.
    for (const char* vero : {"Non si aprirà più da sola quando accedi", "Da un pacchetto di Debian", "Premi Ctrl+Q",
                             "Parte all'accesso: ~/.config/autostart/dropbox.desktop", "Ti mando una email",
                             "Il computer è acceso da 9 giorni", "Regola di Velto «Velto_Python_Shell_Remota»", "3 luglio",
                             "Installer già scaricato: Editor.AppImage", "Radio.appdata.xml", "Guardo le pagine",
                             "Confermo e firmo il modulo", "Velto non ne legge la firma: aprilo solo se sai da dove arriva",
                             "Ne ha guardato solo il tipo. Firma del pacchetto verificata da apt",
                             "App controllate · 0 su 0 — Controllo la firma del pacchetto", "Il BIOS del computer", "Firmware aggiornato",
                             "Un emulatore Android", "Le applicazioni di GNOME",
                             "Gira codice di una libreria o un modulo", "Librerie Rust da git", "Library",
                             "I numeri del disco", "Siringa"})
        EXPECT_TRUE(paroleNonVere(vero).empty()) << vero;
}

// Velto speaking of itself in the first person is found in its forms; the
// third person, the impersonal and the person's own "tu" pass, as do the
// nouns that look like a verb ("Controllo generale", "in uso").
TEST(PrimaPersona, TrovaVeltoCheParlaDiSeEdEsclusoIlResto) {
    // The second value is the form as primaPersona reports it, in lower case even when the text
    // shouts it: "PULISCO" gives "pulisco". An apostrophe or a quotation mark bounds a word, so
    // "l'ho" gives "ho" and "«Guardo»" gives "guardo". Some forms take in the next word, since
    // "ascolto" and "conto" alone may be nouns.
    const std::pair<const char*, const char*> inPrimaPersona[] = {
        {"Progetto toccato negli ultimi 7 giorni: non la propongo.", "propongo"},
        {"Guardo il Cestino", "guardo"},
        {"Raggruppo i pacchetti e gli installer", "raggruppo"},
        {"Non ho potuto leggere 3 cartelle", "ho"},
        {"il file: l'ho messo da parte", "ho"},
        {"qui mi sono fermata prima della fine.", "sono fermata"},
        {"e sono ripartita dalle scelte di sempre.", "sono ripartita"},
        {"Non riesco a salvare le impostazioni", "riesco"},
        {"Non so di quale programma sia", "so"},
        {"La chiudo io con un clic", "io"},
        {"Fatto · Ascolto il computer per un minuto", "ascolto il"},
        {"Conto lo spazio, un gigabyte alla volta.", "conto lo"},
        {"«Guardo» i servizi", "guardo"},
        {"Pulizia rapida — PULISCO da qui", "pulisco"},
    };
    // As with the words, the expected form has to be among those found, and further forms in the
    // same text do no harm.
    for (const auto& [testo, forma] : inPrimaPersona) {
        const auto trovate = primaPersona(testo);
        EXPECT_NE(std::find(trovate.begin(), trovate.end(), forma), trovate.end()) << testo;
    }
    // Several of these differ from a found text by little. "Ascolto il computer" is a verb with
    // its object, while "Ascolto del computer" is a noun; "sono fermata" is Velto, while "sono
    // rimaste" is a plural said of the apps. The "so" that ends a library's file name must not be
    // read as the verb either.
    for (const char* vero : {"Progetto toccato negli ultimi 7 giorni: Velto non lo propone.", "Si guarda il Cestino",
                             "Controllo generale · fatto", "Controllo fatto, ma alcuni file non sono stati letti",
                             "Velto ha letto gli elenchi di Debian", "Le app sono rimaste aperte", "Il file è in uso",
                             "Ascolto del computer per un minuto", "Se la chiudi tu, la rimetti quando vuoi",
                             "Hai chiesto di fermarla", "libvelto-rete.so", "Aspetto chiaro o scuro", "I file sono stati spostati",
                             "Ci sono altri 3 arrivi"})
        EXPECT_TRUE(primaPersona(vero).empty()) << vero;
}

// A headline's count over its rows names what it leaves out.
TEST(ContoOltreLeRighe, UnContoPiuGrandeDelleRigheDiceEAltri) {
    // Thirty rows under a headline of 40 leave ten unaccounted for, the gap on which the first
    // cases turn.
    const std::vector<std::string> trenta(30, "~/x · fuori dai pacchetti");
    // The added row brings the list to 31 entries, but it counts for the ten it names and not as a
    // row of its own: 30 + 10 = 40.
    std::vector<std::string> conAltri = trenta;
    conAltri.push_back("e altri 10");
    struct Caso {
        const char* intestazione;
        std::vector<std::string> righe;
        // True when contoOltreLeRighe must return a complaint, false when it must return nothing.
        // The remainder has to make up the exact difference: 12 over two rows and "e altre 9"
        // reaches only 11 and is a defect, while "e altre 10" reaches 12. It may also stand in the
        // headline itself. The dot in "1.234" groups thousands: read as 1, the figure would fit
        // within 30 rows and that case would fail.
        bool difetto;
    } casi[] = {
        {"40 fuori dai pacchetti", trenta, true},
        {"40 fuori dai pacchetti", conAltri, false},
        {"40 fuori dai pacchetti, e altri 10 non mostrati", trenta, false},
        {"30 fuori dai pacchetti", trenta, false},
        {"8, di cui 3 fuori dai pacchetti", std::vector<std::string>(5, "r"), true},
        {"1.234 file", std::vector<std::string>(1234, "r"), false},
        {"1.234 file", std::vector<std::string>(30, "r"), true},
        {"nessuno", {}, false},
        {"12 cartelle", {"a", "b", "e altre 9"}, true},
        {"12 cartelle", {"a", "b", "e altre 10"}, false},
    };
    // The complaint is printed as well, so when one comes back unexpectedly the failure shows what
    // it said.
    for (const auto& c : casi)
        EXPECT_EQ(contoOltreLeRighe(c.intestazione, c.righe).has_value(), c.difetto)
            << c.intestazione << " over " << c.righe.size() << ": " << contoOltreLeRighe(c.intestazione, c.righe).value_or("");
}

// A memory Velto lacks: a day written into a text, something "già vista" at
// a time. Figures that are no day, and what the person has already seen, pass.
TEST(ParoleNonVere, TrovaLeDateELeCoseGiaVisteScritteNeiTesti) {
    // The reported entry stands for a kind of phrase and does not quote the text: "dal 3/07" is
    // reported as "il 5/11", and "già visto" as "già vista". A new date case therefore expects
    // that same label, whatever day it contains.
    const std::pair<const char*, const char*> falsi[] = {
        {"Contiene una lista che blocca dei siti (la lista anti-Adobe già vista il 5/11).", "il 5/11"},
        {"~/.System · già vista il 5/11, nessun servizio la usa", "gi\xC3\xA0 vista"},
        {"Aggiornato dal 3/07", "il 5/11"},
        {"La cartella GIÀ VISTA ieri", "gi\xC3\xA0 vista"},
        {"un file già visto nel controllo di prima", "gi\xC3\xA0 vista"},
    };
    // The entry is compared by its bytes, so the accented letter in the expected label must be the
    // same UTF-8 sequence that paroleNonVere returns.
    for (const auto& [testo, parola] : falsi) {
        const std::vector<std::string> trovate = paroleNonVere(testo);
        EXPECT_NE(std::find(trovate.begin(), trovate.end(), parola), trovate.end()) << testo;
    }
    // The found dates have "il" or "dal" right before the two numbers; "2/4", "3/4 protezioni" and
    // "Protezioni 2/3" have neither, and "il 50%" has the article but no slash. The plurals "già
    // viste" and "già visti" pass here, where the singular is reported.
    for (const char* vero : {"Cache del browser: copie delle pagine già viste per aprirle prima.",
                             "anteprime e media già visti", "1 protezione attiva su 4", "3/4 protezioni",
                             "120/80", "2/4", "Protezioni 2/3 · il 50% dei file", "oggi alle 14:05"})
        EXPECT_TRUE(paroleNonVere(vero).empty()) << vero;
}

}  // namespace
}  // namespace velto::prova
