// Every view names a file, an app, a process, a service, a chat or a rule the
// one way (nomeSenzaEquivoci): each text builder of the engine is given the
// table of hostile names, and each name reads in its text exactly as that
// function writes it, so two different names never give the same text.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/NomiRegole.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Antivirus/TestiRegole.h"
#include "motore/Antivirus/TestiScansione.h"
#include "motore/Avvisi/AppPesante.h"
#include "motore/Analisi/TestiSorgentiCache.h"
#include "motore/Analisi/TestiSorgentiSviluppo.h"
#include "motore/Controlli/PassiVelto.h"
#include "motore/Controlli/Resoconto.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Controlli/VistaSpazio.h"
#include "motore/Disinstalla/CestinoInArrivo.h"
#include "motore/Disinstalla/TestiSchermi.h"
#include "motore/Monitor/StatoMonitor.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Puntini/ScaleFigure.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "motore/Servizi/TestiServizi.h"
#include "piattaforma/Testo.h"
#include "supporto/NomiOstili.h"

namespace velto {
namespace {

using Costruttore = std::function<std::string(const std::string& nome)>;

// A path whose last part is the name, and one in whose folder it lies.
std::string file(const std::string& nome) { return "/tmp/prova/" + nome; }
// The name sits in the middle of the path here, so the builders that say where a file lies have it
// to print: the name "abc" gives /tmp/abc/file.bin.
std::string cartella(const std::string& nome) { return "/tmp/" + nome + "/file.bin"; }

// Only the app's name changes from call to call. The path is fixed, so a difference between two
// texts can only come from the name.
Disinstallazione app(const std::string& nome) {
    Disinstallazione d;
    d.app.nome = nome;
    d.app.percorso = "/opt/prova/app";
    return d;
}

// Fields other than the name keep their defaults. The same proposal feeds both the title and the
// step that passiVeltoDaProposte makes from it.
Proposta proposta(const std::string& nome) {
    Proposta p;
    p.nome = nome;
    return p;
}

AppDaChiudere daChiudere(const std::string& nome) {
    AppDaChiudere a;
    a.nome = nome;
    return a;
}

// The figure is fixed at 12 so that texts differ by the name alone; the heat row raises it to 95
// on its own copy.
VoceApp cheLavora(const std::string& nome) {
    VoceApp v;
    v.nome = nome;
    v.cpu = 12;
    return v;
}

// Joins the parts into one string so that a builder giving several texts can be checked like the
// others. {"a", "b"} gives "a | b", and an empty list gives an empty string.
std::string unite(const std::vector<std::string>& parti) {
    std::string r;
    for (const auto& p : parti) r += (r.empty() ? "" : " | ") + p;
    return r;
}

// Replaces each occurrence from left to right and resumes after the text just put in, so a
// replacement that contains the searched text is not replaced again: "a" to "aa" in "ba" gives
// "baa" and stops. The searched text must not be empty, because an empty one matches at every
// position and the loop would not end.
std::string sostituisci(std::string testo, const std::string& da, const std::string& con) {
    for (auto i = testo.find(da); i != std::string::npos; i = testo.find(da, i + con.size())) testo.replace(i, da.size(), con);
    return testo;
}

// No expected sentence is written out here: each builder runs once with a placeholder, and that
// text becomes the model for the hostile names. Rewording a view therefore needs no change in this
// test, while a builder that cuts, drops or escapes a name in its own way fails.
TEST(NomiNelleViste, OgniVistaScriveUnNomeComeLaFunzioneUnica) {
    // The first row captures this by reference, so it has to be declared before the table and
    // outlive the calls. That row reads only its rules, which is why the path can stay empty.
    const TrovatoAntivirus cymru{"", {{"Team Cymru", ""}}, 0};
    // A new text builder joins the check as one row: a label for the failure messages, and a
    // function that turns a bare name into the whole text. The function wraps the name in whatever
    // path or structure its builder takes.
    const std::vector<std::pair<const char*, Costruttore>> viste{
        {"titolo di una minaccia", [&](const std::string& n) { return titoloDelTrovato(file(n), cymru.regole); }},
        {"titolo con il file", [](const std::string& n) { return titoloConIlFile(file(n), {{"EICAR", ""}}); }},
        {"titoli di due file omonimi",
         [](const std::string& n) {
             // Two files of one name in different folders are titled together, which puts the
             // namesake case under test. Joining the titles makes the name count in both of them.
             return unite(titoliDeiTrovati({{"/tmp/a/" + n, {{"EICAR", ""}}, 1}, {"/tmp/b/" + n, {{"EICAR", ""}}, 1}}));
         }},
        {"regola per nome", [](const std::string& n) { return rigaRegola({n, ""}); }},
        {"regola per descrizione", [](const std::string& n) { return rigaRegola({"Velto_Prova", n}); }},
        {"titolo di un malware", [](const std::string& n) { return titoloMalware({"Velto_Prova", n}); }},
        {"cosa succede", [](const std::string& n) { return rigaCosaSuccede(file(n)); }},
        {"da togliere", [](const std::string& n) { return lineaDaTogliere({{file(n), {}, 1}}); }},
        {"luogo", [](const std::string& n) { return fraseDelLuogo(cartella(n)); }},
        {"luogo breve", [](const std::string& n) { return nomeDelLuogo(cartella(n)); }},
        {"arrivo non controllato", [](const std::string& n) { return titoloNonControllato(n); }},
        {"copione scaricato", [](const std::string& n) { return titoloCopioneScaricato(n); }},
        {"malware conosciuto", [](const std::string& n) { return titoloMalwareConosciuto(n); }},
        {"servizio nuovo", [](const std::string& n) { return titoloNuovoServizio(n); }},
        {"firmato da", [](const std::string& n) { return notaFirmatoDa(n); }},
        {"dentro l'archivio", [](const std::string& n) { return notaTrovatoNellArchivio(n); }},
        {"avviso di un arrivo", [](const std::string& n) { return testoAvvisoPericoloso("Download", n); }},
        {"riga di un arrivo",
         [](const std::string& n) {
             // The name is both the file's and the site's, so whichever of the two the line prints
             // has to come out in the same writing.
             EsitoArrivo a;
             a.percorso = file(n);
             a.sito = n;
             return lineaArrivo(a, "oggi");
         }},
        {"conferma all'accesso", [](const std::string& n) { return confermaTogliDallAccesso({n}); }},
        {"fatto all'accesso", [](const std::string& n) { return fattoTolteDallAccesso({n, "Orologio"}); }},
        {"resti nell'avviso", [](const std::string& n) { return Disinstalla::restiDelLAvviso({"~/.config/" + n}); }},
        {"app nel Cestino", [](const std::string& n) { return testiAnnuncioCestino({app(n)}).titolo; }},
        {"resto del gruppo",
         [](const std::string& n) {
             Resto r;
             r.percorso = "/casa/.cache/" + n;
             Resto altro = r;
             // The second path is the first with "-2" added, so the group holds two distinct
             // items. The subtitle is then asked for with one item and with two, to cover both
             // cases.
             altro.percorso += "-2";
             return Disinstalla::sottotitoloGruppoResti({"Cache", {r}, 0}, false, "/casa") + " | " +
                    Disinstalla::sottotitoloGruppoResti({"Cache", {r, altro}, 0}, false, "/casa");
         }},
        {"riga della conferma", [](const std::string& n) { return Disinstalla::testoRigaConferma(app(n), {}); }},
        {"app ancora aperte",
         [](const std::string& n) {
             // The phrase about open apps is taken from the end of the list, so this row relies on
             // frasiConferma putting it last when the other arguments are empty.
             Disinstalla::Prova p;
             p.aperte = {n};
             return Disinstalla::frasiConferma({}, {}, p, 0, false).back().testo;
         }},
        {"proposta", [](const std::string& n) { return titoloProposta(proposta(n)); }},
        {"passo di una proposta", [](const std::string& n) { return passiVeltoDaProposte({proposta(n)}).at(0).titolo; }},
        {"nomi in fila", [](const std::string& n) { return elencaNomi({n, "Mail"}); }},
        {"primi tre", [](const std::string& n) { return elencaPrimiTre({n}); }},
        {"chiudi l'app", [](const std::string& n) { return tastoSceltaApp(daChiudere(n)); }},
        {"domanda sull'app", [](const std::string& n) { return domandaSceltaApp(daChiudere(n)); }},
        {"app che lavora", [](const std::string& n) { return didascaliaProcessore({cheLavora(n)}, 4); }},
        {"chiudo l'app", [](const std::string& n) { return titoloChiudi({n}); }},
        {"app non chiuse", [](const std::string& n) { return notaNonChiuse({n}, "Chiudi"); }},
        {"cache di un'app", [](const std::string& n) { return titoloCacheDi(n); }},
        {"cartella senza app", [](const std::string& n) { return titoloCartellaSenzaApp(n); }},
        {"chat di Claude", [](const std::string& n) { return titoloChatClaude(n); }},
        {"rimesso a posto", [](const std::string& n) { return rigaRimessoAPosto(file(n), "1 marzo"); }},
        {"tornato al suo posto", [](const std::string& n) { return esitoRimessoAPosto(file(n)); }},
        {"tornato nella sua cartella", [](const std::string& n) { return esitoRimessoAPosto(cartella(n)); }},
        {"scheda non scritta", [](const std::string& n) { return motivoSchedaNonScrittaFileDentro(file(n), "disco pieno"); }},
        {"scansione nel registro",
         [](const std::string& n) {
             EsitoAntivirus e;
             e.trovati = {{file(n), {{"EICAR", ""}}, 1}};
             return rigaRegistroScansione(e);
         }},
        {"nomi dei file di un elenco", [](const std::string& n) { return unite(nomiDeiFile({file(n), "/tmp/b/" + n, file("x")})); }},
        {"regole rotte", [](const std::string& n) { return testoRegoleRotte({file(n)}); }},
        {"regola scaricata", [](const std::string& n) { return erroreDelFile(n, "non è un testo"); }},
        {"avviso di caldo",
         [](const std::string& n) {
             VoceApp v = cheLavora(n);
             v.cpu = 95;
             return testoCaldo(v);
         }},
    };
    // This word must not occur in the fixed wording of a view, or the replacement below would also
    // change words that are not the name.
    const std::string segnaposto = "SEGNAPOSTO";
    for (const auto& [vista, testo] : viste) {
        const std::string modello = testo(segnaposto);
        // Without the placeholder in the model the replacement would change nothing and the
        // comparison would say nothing about names. A failure here ends the whole test, so the
        // rows after it are not run.
        ASSERT_NE(modello.find(segnaposto), std::string::npos) << vista;
        // Started afresh for each view: names have to differ within one view, not between views.
        std::set<std::string> mostrati;
        for (const std::string& nome : prova::nomiOstili()) {
            const std::string mostrato = testo(nome);
            // For a model "A SEGNAPOSTO B" the expected text is "A ", what nomeSenzaEquivoci
            // writes for the name, then " B". Each occurrence is replaced, so a view that shows
            // the name twice must write it the same way both times.
            EXPECT_EQ(mostrato, sostituisci(modello, segnaposto, nomeSenzaEquivoci(nome))) << vista << ": " << mostrato;
            // The window's paragraphs and the log show it as it is.
            EXPECT_EQ(conByteVisibili(mostrato), mostrato) << vista << ": " << mostrato;
            mostrati.insert(mostrato);
        }
        // Equal texts are stored once in the set, so two names that read alike leave it one short
        // of the table. This holds only while the table itself has no duplicates.
        EXPECT_EQ(mostrati.size(), prova::nomiOstili().size()) << vista << ": two names read alike";
    }
}

// The one function itself: no two names of the table show alike, nothing in
// what it writes breaks a line, hides or turns the text, and the log's own
// escaping leaves it as it is.
TEST(NomiNelleViste, LaFunzioneUnicaNonConfondeDueNomi) {
    std::set<std::string> mostrati;
    for (const std::string& nome : prova::nomiOstili()) {
        const std::string mostrato = nomeSenzaEquivoci(nome);
        EXPECT_TRUE(eUtf8Valido(mostrato)) << mostrato;
        // Unchanged output means the name holds nothing that senzaACapo would have to rewrite.
        EXPECT_EQ(senzaACapo(mostrato), mostrato) << mostrato;
        EXPECT_EQ(mostrato.find_first_of("\n\r\t\x07"), std::string::npos) << mostrato;
        // This character and the next are searched for as their UTF-8 bytes, so they are found
        // wherever they stand in the name, inside a word included.
        EXPECT_EQ(mostrato.find("\xE2\x80\xAE"), std::string::npos) << mostrato;
        EXPECT_EQ(mostrato.find("\xE2\x80\x8B"), std::string::npos) << mostrato;
        mostrati.insert(mostrato);
    }
    EXPECT_EQ(mostrati.size(), prova::nomiOstili().size());
    // The literal holds a single backslash, followed by an f. Doubling every backslash would also
    // keep names apart, but it would fail here.
    EXPECT_EQ(nomeSenzaEquivoci("C:\\fattura.exe"), "C:\\fattura.exe") << "a backslash that starts no escape reads as typed";
}

}  // namespace
}  // namespace velto
