// The antivirus model over the real launcher: a fake child (a script that
// writes the protocol's lines), then the real scan child; the log line in
// "Registro.md", the stored summary, and the stop through the child's handle.
#include <gtest/gtest.h>

#include <algorithm>

#include "StatoAntivirusDiProva.h"
#include "motore/Antivirus/ProtocolloScansione.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "motore/Antivirus/StatoAntivirus.h"
#include "piattaforma/Istanze.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using Fase = FaseAntivirus;
using prova::leggiFile;
using prova::scriviFile;
using ScansioneFiglia::rigaAvanzamento;
using ScansioneFiglia::rigaEsito;

class StatoConFiglio : public ::testing::Test {
protected:
    // The product's services, save the general check and the sounds, with
    // the child started from `base`.
    ServiziAntivirus servizi(RichiestaProcesso base) {
        ServiziAntivirus s = ServiziAntivirus::predefiniti();
        // Closures the model posts run only while a test pumps `finche`, on the test's own thread,
        // so the callbacks can write plain locals without a lock.
        app_.lega(s);
        // `base` is captured by value because the scan runs after this function has returned, when
        // the parameter no longer exists.
        s.esegui = [base](ModoAntivirus modo, bool svelta, ScansioneFiglia::Figlio& figlio,
                          std::function<void(const ScansioneFiglia::Avanzamento&)> avanzamento) {
            return ScansioneFiglia::esegui(modo, svelta, figlio, std::move(avanzamento), base);
        };
        s.statoSicurezza = {};
        s.apriAntivirus = s.chiudiAntivirus = s.aggiornaRigheAntivirus = {};
        s.suona = {};
        s.statoXProtect = {};
        return s;
    }
    // A child that writes `righe` and then runs `poi`.
    RichiestaProcesso figlioFinto(const std::string& righe, const std::string& poi = "") {
        // The lines go through a file and `cat`, so quotes or backslashes in a protocol line never
        // meet the shell's own quoting.
        scriviFile(l_.casa() / "righe.txt", righe);
        prova::scriviStrumentoFinto(l_.radice() / "velto-finto", "cat '" + (l_.casa() / "righe.txt").string() + "'\n" + poi);
        RichiestaProcesso r;
        r.eseguibile = l_.radice() / "velto-finto";
        return r;
    }
    std::optional<EsitoAntivirus> scansiona(StatoAntivirus& s, ModoAntivirus modo) {
        bool finito = false;
        std::optional<EsitoAntivirus> esito;
        s.corsa().scansiona(modo, true, {}, [&](std::optional<EsitoAntivirus> e) {
            finito = true;
            esito = std::move(e);
        });
        // Checked before anything is pumped: the phase must change inside the call itself, not in
        // a posted closure.
        EXPECT_EQ(s.fase(), Fase::scansione);
        EXPECT_TRUE(app_.finche([&] { return finito; }));
        return esito;
    }
    std::string registro() const {
        // A log that was never created reads as empty, so a test can compare with "" to prove that
        // nothing was written.
        const auto file = l_.luoghi().registroPulizie();
        return std::filesystem::exists(file) ? leggiFile(file) : "";
    }

    // Declared before `app_` and so destroyed after it: the background threads are joined while
    // the test's places still exist.
    prova::LuoghiDiProva l_;
    prova::AppAntivirusFinta app_;
};

TEST_F(StatoConFiglio, FiglioFintoFinoAlRegistro) {
    EsitoAntivirus e;
    e.modo = ModoAntivirus::veloce;
    e.data = istanteDaSecondi(1797391062);
    // Not a whole number on purpose: the log line below must round 1.75 up to "2 secondi".
    e.durata = 1.75;
    e.file = 3;
    e.versioneRegole = "5321";
    // A name with a line break cannot write a line of its own into the log.
    e.trovati = {{"/x/a\n- finto", {{"EICAR", ""}}, 68}};
    const auto base = figlioFinto(rigaAvanzamento("Controllo i file", 0, 3) + "\n" +
                                  rigaAvanzamento("/x/a", 1, 3) + "\n" + rigaEsito(e) + "\n");
    StatoAntivirus stato(servizi(base));
    const auto esito = scansiona(stato, ModoAntivirus::veloce);
    ASSERT_TRUE(esito);
    EXPECT_EQ(stato.fase(), Fase::risultati);
    EXPECT_EQ(stato.risultato().esito(), esito);
    // The choice keeps the raw path, line break included; only the log line below shows the break
    // as ⏎.
    EXPECT_EQ(stato.risultato().scelti(), (std::set<std::string>{"/x/a\n- finto"}));
    EXPECT_NE(registro().find("- scansione veloce: 3 file in 2 secondi, regole di Velto 5321, 1 trovato: /x/a⏎- finto\n"),
              std::string::npos);
    // Stored in the user's settings, read back by the next start.
    StatoAntivirus dopo(servizi(base));
    // This second model has run no scan, so what it holds can only come from the settings. Its
    // `trovati` is a number, not the list of findings.
    ASSERT_TRUE(dopo.risultato().ultimo());
    EXPECT_EQ(dopo.risultato().ultimo()->file, 3);
    EXPECT_EQ(dopo.risultato().ultimo()->trovati, 1);
    EXPECT_EQ(dopo.risultato().ultimo()->data, e.data);
}

TEST_F(StatoConFiglio, FiglioVeroTrovaEicar) {
    scriviFile(l_.casa() / "Downloads/eicar.com", prova::eicar());
    StatoAntivirus stato(servizi(prova::richiestaVeltoDiProva({}, l_.casa(), l_.radice())));
    std::vector<std::string> detti;
    bool finito = false;
    stato.corsa().scansiona(ModoAntivirus::veloce, true, [&](const std::string& t) { detti.push_back(t); },
                    [&](std::optional<EsitoAntivirus>) { finito = true; });
    ASSERT_TRUE(app_.finche([&] { return finito; }));
    ASSERT_TRUE(stato.risultato().esito());
    const std::string eicar = (l_.casa() / "Downloads/eicar.com").string();
    ASSERT_EQ(stato.risultato().trovati().size(), 1u);
    EXPECT_EQ(stato.risultato().trovati()[0].percorso, eicar);
    EXPECT_EQ(stato.risultato().scelti(), (std::set<std::string>{eicar}));
    EXPECT_EQ(stato.corsa().passo(), PassoScansione::fatto);
    // Guards `front()` below, and asks for at least one sentence after the opening one.
    ASSERT_GE(detti.size(), 2u);
    EXPECT_EQ(detti.front(), "Leggo le regole contro i malware");
    // The separator appears only once the child has sent a total, so this proves that a real count
    // arrived; the figures themselves are left open.
    EXPECT_TRUE(std::any_of(detti.begin(), detti.end(), [](const std::string& t) {
        return t.starts_with("Controllo i file · ");
    }));
    EXPECT_NE(registro().find("- scansione veloce: "), std::string::npos);
    // The end of the line is searched apart from its start because the file count, duration and
    // rules version between them depend on the run.
    EXPECT_NE(registro().find(", 1 trovato: " + eicar + "\n"), std::string::npos);
    ASSERT_TRUE(stato.risultato().ultimo());
    EXPECT_EQ(stato.risultato().ultimo()->modo, "veloce");
}

// The fake child uses `exec` so that `sleep` takes over the shell's process: ending that one
// process ends the wait and leaves no second one behind.
TEST_F(StatoConFiglio, FermaPrimaDuranteEDopo) {
    // The child says where it is and then waits, as a long scan does.
    const auto base = figlioFinto(rigaAvanzamento("Cerco i file", 0, 0) + "\n", "exec sleep 60");
    StatoAntivirus stato(servizi(base));
    stato.corsa().ferma();   // before any scan: nothing
    bool finito = false;
    // Starts out filled, so the empty value checked at the end can only have been put there by the
    // callback.
    std::optional<EsitoAntivirus> esito{EsitoAntivirus{}};
    const auto fermaCompito = stato.corsa().scansiona(ModoAntivirus::veloce, true, {}, [&](std::optional<EsitoAntivirus> e) {
        finito = true;
        esito = std::move(e);
    });
    // The child's first line moves the step to `cerco`; waiting for it means the stop meets a
    // child that is already running.
    ASSERT_TRUE(app_.finche([&] { return stato.corsa().passo() == PassoScansione::cerco; }));
    ASSERT_TRUE(stato.corsa().figlio());
    stato.corsa().ferma();
    // The limit is well below the child's 60 seconds of sleep, so the test cannot pass just
    // because the child ended by itself.
    ASSERT_TRUE(app_.finche([&] { return finito; }, std::chrono::seconds(20)));
    EXPECT_EQ(stato.fase(), Fase::risultati);
    // A child stopped before its result line gives no result, yet the callback still comes and the
    // phase moves on; the log gets no line.
    EXPECT_FALSE(esito);
    EXPECT_FALSE(stato.corsa().figlio());
    EXPECT_EQ(registro(), "");
    // After the end both stops do nothing.
    stato.corsa().ferma();
    fermaCompito();
}

TEST_F(StatoConFiglio, LoStopDelControlloLasciaLaScansioneEIlSuoEsitoNonArrivaPiu) {
    // The first child takes the stop late and answers with a finding; every later child is clean.
    const auto c = l_.casa();
    EsitoAntivirus sporco;
    sporco.trovati.push_back({(c / "Downloads/virus").string(), {{"EICAR", "prova"}}, 10});
    EsitoAntivirus pulito;
    pulito.file = 3;
    // `sporco.txt` holds the late answer with a finding, `pulito.txt` the clean one with 3 files,
    // so the count tells whose answer arrived.
    scriviFile(c / "sporco.txt", rigaEsito(sporco) + "\n");
    scriviFile(c / "pulito.txt", rigaEsito(pulito) + "\n");
    scriviFile(c / "righe.txt", rigaAvanzamento("Cerco i file", 0, 0) + "\n");
    const std::string q = "'" + c.string() + "/";
    // The file `primo` marks that a first child has run: if it exists, the script prints the clean
    // answer and exits. Otherwise it stores its pid there, reports progress and waits. `sleep`
    // runs in the background because a shell handles a trapped TERM at once during `wait`, but
    // only after a foreground command has ended. Its output goes to /dev/null so that it does not
    // hold the child's output pipe open.
    prova::scriviStrumentoFinto(l_.radice() / "velto-finto",
                                "if [ -e " + q + "primo' ]; then cat " + q + "pulito.txt'; exit 0; fi\n"
                                "echo $$ > " + q + "primo'\n"
                                "cat " + q + "righe.txt'\n"
                                "trap 'kill $! 2> /dev/null; sleep 1; cat " + c.string() + "/sporco.txt; exit 0' TERM\n"
                                "sleep 60 > /dev/null &\nwait $!");
    RichiestaProcesso base;
    base.eseguibile = l_.radice() / "velto-finto";
    StatoAntivirus stato(servizi(base));

    bool primaFinita = false;
    const auto lascia = stato.corsa().scansiona(ModoAntivirus::veloce, true, {}, [&](auto) { primaFinita = true; });
    ASSERT_TRUE(app_.finche([&] { return stato.corsa().passo() == PassoScansione::cerco; }));
    // Safe to read now, since the script writes its pid before the progress line that the wait
    // above looked for.
    const int orfano = std::stoi(leggiFile(c / "primo"));
    lascia();
    // No pumping between the stop and these checks: phase and handle must be released inside
    // `lascia()`, while the first child is still busy with its one-second delay.
    EXPECT_EQ(stato.fase(), Fase::scelta) << "the window is free at once";
    EXPECT_FALSE(stato.corsa().figlio());

    // A new scan starts at once and gets its own child's answer.
    const auto esito = scansiona(stato, ModoAntivirus::veloce);
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->file, 3);
    // The orphan ends, and what it sends goes nowhere.
    ASSERT_TRUE(app_.finche([&] { return !processoEsiste(orfano); }, std::chrono::seconds(20)));
    // The queue runs in order, so once this marker has run, whatever was posted before it has run
    // too, a late answer included.
    bool vuota = false;
    app_.posta([&] { vuota = true; });
    ASSERT_TRUE(app_.finche([&] { return vuota; }));
    // Letting go differs from `ferma()` in the test above: there the callback came with an empty
    // result, here the first scan's callback is never called.
    EXPECT_FALSE(primaFinita);
    EXPECT_EQ(stato.fase(), Fase::risultati);
    ASSERT_TRUE(stato.risultato().esito());
    // Still the second child's answer: the orphan's finding has neither replaced the result nor
    // added itself to the choice.
    EXPECT_EQ(stato.risultato().esito()->file, 3);
    EXPECT_TRUE(stato.risultato().esito()->trovati.empty());
    EXPECT_TRUE(stato.risultato().scelti().empty()) << "nothing is armed for the quarantine";
}

}  // namespace
}  // namespace velto
