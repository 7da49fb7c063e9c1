#include "piattaforma/Amministratore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "piattaforma/ProgrammaRadice.h"
#include "piattaforma/UnitaAiutante.h"
#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

// A fake pkexec whose dialog stays up (its pid in "dialogo") and then hands the
// request on, and a root program that marks "eseguito" when it runs.
void dialogoCheAspettaEUnaRadiceCheLoSegna(const std::filesystem::path& radice) {
    prova::scriviStrumentoFinto(radice / "usr/bin/pkexec",
                                "d=$(dirname \"$0\"); sleep 30 & echo $! > \"$d/dialogo\"; wait; exec \"$@\"");
    prova::scriviStrumentoFinto(radice / "opt/velto/libexec/velto/velto-aiutante",
                                "touch \"$(dirname \"$0\")/eseguito\"; echo 'FATTO 0 0'");
}

// pkexec is asked to run Velto's root program with the verb and the paths as
// its own arguments: no shell, and the hostile name arrives as it is.
TEST(Amministratore, RiceveIPercorsiComeArgomenti) {
    prova::LuoghiDiProva luoghi;
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/pkexec",
                                "printf '%s\\n' \"$1\" > \"$(dirname \"$0\")/programma\"; exec \"$@\"");
    prova::scriviStrumentoFinto(luoghi.radice() / "opt/velto/libexec/velto/velto-aiutante", "printf '%s|' \"$@\"");
    std::string uscita;
    const std::string ostile = "x'; touch /tmp/velto-violato; echo '$(id)\n-rf";
    EXPECT_TRUE(eseguiComeAmministratore("quarantena", {ostile, "b"}, &uscita));
    EXPECT_EQ(uscita, "quarantena|" + ostile + "|b|");
    EXPECT_EQ(prova::leggiFile(luoghi.radice() / "usr/bin/programma"),
              (luoghi.radice() / "opt/velto/libexec/velto/velto-aiutante").string() + "\n");

    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/pkexec", "exit 126");
    EXPECT_FALSE(eseguiComeAmministratore("quarantena", {}));
}

// «Annulla» while the dialog is up ends pkexec's whole group: the request
// never reaches the root program, even when the dialog would answer later.
TEST(Amministratore, UnaRichiestaAnnullataNonArrivaMai) {
    prova::LuoghiDiProva luoghi;
    const auto radice = luoghi.radice();
    dialogoCheAspettaEUnaRadiceCheLoSegna(radice);
    std::atomic<bool> fermati = false;
    std::thread annulla([&] {
        prova::aspettaChe([&] { return std::filesystem::exists(radice / "usr/bin/dialogo"); }, std::chrono::seconds(20));
        fermati = true;
    });
    std::string uscita;
    const auto esito = eseguiComeAmministratoreConEsito("accendi", {}, &uscita, &fermati);
    annulla.join();
    EXPECT_EQ(esito, EsitoAmministratore::passwordNonData);
    EXPECT_EQ(uscita, "");
    const pid_t dialogo = std::stoi(prova::leggiFile(radice / "usr/bin/dialogo"));
    EXPECT_TRUE(prova::aspettaChe([&] { return !prova::processoVivo(dialogo); }, std::chrono::seconds(20)))
        << "the dialog's group is gone, so nothing can answer it later";
    EXPECT_FALSE(std::filesystem::exists(radice / "opt/velto/libexec/velto/eseguito"));
}

// «Annulla» once the password was typed: root already runs, so nothing is
// cut; the call waits for root's answer and returns it, whatever root did.
TEST(Amministratore, UnAnnullaDopoLaPasswordAspettaLaRispostaDiRoot) {
    prova::LuoghiDiProva luoghi;
    const auto radice = luoghi.radice();
    const auto cartella = radice / "opt/velto/libexec/velto";
    prova::scriviStrumentoFinto(radice / "usr/bin/pkexec", "exec \"$@\"");
    prova::scriviStrumentoFinto(cartella / "velto-aiutante",
                                "d=$(dirname \"$0\"); echo 'IN CORSO'; touch \"$d/avviato\"\n"
                                "i=0; while [ ! -e \"$d/annullato\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                                "sleep 0.5; touch \"$d/eseguito\"; echo 'FATTO 0 0'");
    std::atomic<bool> fermati = false;
    std::thread annulla([&] {
        prova::aspettaChe([&] { return std::filesystem::exists(cartella / "avviato"); }, std::chrono::seconds(20));
        fermati = true;
        // Root goes on after the cancel, with work of its own still to do.
        prova::scriviFile(cartella / "annullato", "");
    });
    std::string uscita;
    const auto esito = eseguiComeAmministratoreConEsito("accendi", {}, &uscita, &fermati);
    annulla.join();
    EXPECT_EQ(esito, EsitoAmministratore::fatto);
    EXPECT_EQ(uscita, "IN CORSO\nFATTO 0 0\n");
    EXPECT_TRUE(std::filesystem::exists(cartella / "eseguito"));
}

// Two requests at once never show two dialogs: the second waits for the
// first to end; one cancelled while it waits never starts.
TEST(Amministratore, UnaRichiestaAllaVolta) {
    prova::LuoghiDiProva luoghi;
    const auto radice = luoghi.radice();
    // A second dialog while one is up fails the run: the folder is already there.
    prova::scriviStrumentoFinto(radice / "usr/bin/pkexec",
                                "d=$(dirname \"$0\"); mkdir \"$d/dialogo\" || exit 99; echo x >> \"$d/dialoghi\"\n"
                                "i=0; while [ ! -e \"$d/vai\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                                "rmdir \"$d/dialogo\"; exec \"$@\"");
    prova::scriviStrumentoFinto(radice / "opt/velto/libexec/velto/velto-aiutante", "echo 'FATTO 0 0'");
    std::atomic<bool> secondaAnnullata = false;
    EsitoAmministratore prima{}, seconda{}, terza{};
    std::thread a([&] { prima = eseguiComeAmministratoreConEsito("rimedio", {"dns"}); });
    prova::aspettaChe([&] { return std::filesystem::exists(radice / "usr/bin/dialogo"); }, std::chrono::seconds(20));
    std::thread b([&] { seconda = eseguiComeAmministratoreConEsito("rimedio", {"dns"}); });
    std::thread c([&] { terza = eseguiComeAmministratoreConEsito("rimedio", {"dns"}, nullptr, &secondaAnnullata); });
    secondaAnnullata = true;
    c.join();
    EXPECT_EQ(terza, EsitoAmministratore::passwordNonData) << "cancelled before its turn: it never asked";
    prova::scriviFile(radice / "usr/bin/vai", "");
    a.join();
    b.join();
    EXPECT_EQ(prima, EsitoAmministratore::fatto);
    EXPECT_EQ(seconda, EsitoAmministratore::fatto);
    EXPECT_EQ(prova::leggiFile(radice / "usr/bin/dialoghi"), "x\nx\n");
}

// Velto quits with a dialog up: the request ends with it and root never runs
// it; the call returns at once. (In a child: the quit holds for the process.)
TEST(Amministratore, UscireFinisceLaRichiestaCheAspetta) {
    prova::LuoghiDiProva luoghi;
    const auto radice = luoghi.radice();
    dialogoCheAspettaEUnaRadiceCheLoSegna(radice);
    const int stato = prova::inFiglio([&] {
        EsitoAmministratore esito = EsitoAmministratore::fatto;
        std::thread richiesta([&] { esito = eseguiComeAmministratoreConEsito("quarantena", {"/opt/x", "-"}); });
        prova::aspettaChe([&] { return std::filesystem::exists(radice / "usr/bin/dialogo"); }, std::chrono::seconds(20));
        const bool finite = fermaRichiesteAmministratore(std::chrono::seconds(20));
        richiesta.join();
        return finite && esito == EsitoAmministratore::passwordNonData ? 0 : 1;
    });
    EXPECT_EQ(stato, 0);
    const pid_t dialogo = std::stoi(prova::leggiFile(radice / "usr/bin/dialogo"));
    EXPECT_TRUE(prova::aspettaChe([&] { return !prova::processoVivo(dialogo); }, std::chrono::seconds(20)));
    EXPECT_FALSE(std::filesystem::exists(radice / "opt/velto/libexec/velto/eseguito"));
}

// How pkexec ended decides what the person is told: only a dismissed dialog is
// a password not given; with no agent nobody asked at all.
TEST(Amministratore, EsitoDiPkexec) {
    using E = EsitoAmministratore;
    const std::string senzaAgente = "Error executing command as another user: No authentication agent found.\n";
    const std::string senzaTerminale =
        "Error creating textual authentication agent: Error opening current controlling terminal for the process "
        "(`/dev/tty'): No such device or address\n";
    const std::string nonAutorizzato = "Error executing command as another user: Not authorized\n\nThis incident has been reported.\n";
    struct Caso {
        bool avviato, segnale;
        int stato;
        std::string errore;
        E atteso;
    };
    const std::vector<Caso> casi{
        {true, false, 0, "", E::fatto},
        {true, false, 126, "Error executing command as another user: Request dismissed\n", E::passwordNonData},
        {true, false, 127, senzaAgente, E::nessunoChiede},
        {true, false, 127, senzaTerminale, E::nessunoChiede},
        {true, false, 127,
         "Error getting authority: Error initializing authority: Could not connect: No such file or directory\n",
         E::nessunoChiede},
        {true, false, 127, nonAutorizzato, E::nonPermesso},
        {true, false, 127, "sh: 1: mv: not found\n", E::fallito},   // the script's own 127
        {true, false, 1, "mv: cannot move\n", E::fallito},
        {true, true, 9, "", E::fallito},
        {false, false, -1, "", E::nessunoChiede},                    // no pkexec at all
    };
    for (const auto& c : casi)
        EXPECT_EQ(esitoDiPkexec(c.avviato, c.segnale, c.stato, c.errore), c.atteso) << c.stato << " " << c.errore;

    prova::LuoghiDiProva luoghi;
    std::filesystem::create_directories(luoghi.radice() / "run/systemd/system");
    EXPECT_EQ(eseguiComeAmministratoreConEsito("rimedio", {"dns"}), E::nessunoChiede);
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/pkexec", "printf '%s' '" + senzaAgente + "' >&2; exit 127");
    std::string uscita;
    EXPECT_EQ(eseguiComeAmministratoreConEsito("rimedio", {"dns"}, &uscita), E::nessunoChiede);
    EXPECT_EQ(uscita, "") << "pkexec's complaint is no result line of the root program";
    EXPECT_EQ(accendiUnitaAiutante(),
              std::optional<std::string>("nessun programma di questo desktop può chiedere la password di amministratore"));
}

// pkexec says "Not authorized" alike for a wrong password, a prompt the text
// agent closed and a user polkit turns away without asking; polkit's own word
// afterwards (pkcheck, asking nobody) tells the last apart. The question is
// about this very process, for the verb's own action.
TEST(Amministratore, UnNoDiPkexecSiLeggeConLaParolaDiPolkit) {
    using E = EsitoAmministratore;
    prova::LuoghiDiProva luoghi;
    const auto radice = luoghi.radice();
    prova::scriviStrumentoFinto(radice / "usr/bin/pkexec",
                                "echo 'Error executing command as another user: Not authorized' >&2; exit 127");
    struct Caso {
        const char* pkcheck;   // its script, or nothing when it is not there
        E atteso;
    } casi[] = {
        {"exit 2", E::passwordNonAccettata},   // polkit would ask: the password asked was not accepted
        {"exit 1", E::nonPermesso},            // polkit says no outright
        {nullptr, E::passwordNonAccettata},
    };
    for (const auto& c : casi) {
        std::filesystem::remove(radice / "usr/bin/pkcheck");
        if (c.pkcheck)
            prova::scriviStrumentoFinto(radice / "usr/bin/pkcheck",
                                        "printf '%s\n' \"$@\" > \"$(dirname \"$0\")/chiesto\"; " + std::string(c.pkcheck));
        EXPECT_EQ(eseguiComeAmministratoreConEsito("quarantena", {"/opt/x", "-"}), c.atteso) << (c.pkcheck ? c.pkcheck : "none");
    }
    EXPECT_EQ(prova::leggiFile(radice / "usr/bin/chiesto"),
              "--action-id\ncom.zelk.velto.quarantena\n--process\n" + std::to_string(::getpid()) + "\n");
    EXPECT_EQ(dopoIlNo(std::nullopt), E::passwordNonAccettata);
}

TEST(StatoSystemctl, RispostePossibili) {
    const std::vector<std::pair<const char*, StatoServizio>> casi{
        {"enabled\n", StatoServizio::abilitato},   {"enabled-runtime", StatoServizio::abilitato},
        {"disabled\n", StatoServizio::daApprovare}, {"linked\n", StatoServizio::daApprovare},
        {"masked\n", StatoServizio::daApprovare},   {"not-found\n", StatoServizio::assente},
        {"", StatoServizio::assente},               {"Failed to connect to bus\n", StatoServizio::assente},
    };
    for (const auto& [uscita, atteso] : casi) EXPECT_EQ(statoDaSystemctl(uscita), atteso) << uscita;
}

// The helper's units through fake tools under the fixture root.
TEST(UnitaAiutante, LeggeEAccendeConIStrumenti) {
    prova::LuoghiDiProva luoghi;
    const auto radice = luoghi.radice();
    std::filesystem::create_directories(radice / "run/systemd/system");
    prova::scriviStrumentoFinto(radice / "usr/bin/systemctl",
                                "[ \"$1 $2\" = \"is-enabled com.zelk.velto.aiutante.socket\" ] || exit 9\n"
                                "cat \"$(dirname \"$0\")/stato\" 2>/dev/null || { echo not-found; exit 1; }");
    // pkexec records its arguments and refuses the password.
    prova::scriviStrumentoFinto(radice / "usr/bin/pkexec",
                                "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argomenti\"; exit 126");
    EXPECT_EQ(statoUnitaAiutante(), StatoServizio::assente);
    prova::scriviFile(radice / "usr/bin/stato", "disabled\n");
    EXPECT_EQ(statoUnitaAiutante(), StatoServizio::daApprovare);
    EXPECT_EQ(accendiUnitaAiutante(), std::optional<std::string>(std::string(motivoPasswordNonData)));
    const std::string argomenti = prova::leggiFile(radice / "usr/bin/argomenti");
    // Velto's own program and verb, so its own action and message; never a shell.
    EXPECT_EQ(argomenti, (radice / "opt/velto/libexec/velto/velto-aiutante").string() + "\naccendi\n");
}

// Root ran and failed: its reason, and that what it had switched on is off
// again (root's own step after a failed switch-on), so a new try is sound.
TEST(UnitaAiutante, UnaAccensioneFallitaDiceCheÈSpentaDiNuovo) {
    prova::LuoghiDiProva luoghi;
    std::filesystem::create_directories(luoghi.radice() / "run/systemd/system");
    const std::string riga = scriviRigaRadice({false, 0, 0, "systemd non ha aperto la presa"});
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/pkexec", "printf '%s' '" + riga + "'; exit 0");
    EXPECT_EQ(accendiUnitaAiutante(), std::optional<std::string>("systemd non ha aperto la presa" + std::string(spentoDiNuovo)));
}

// A computer whose services systemd does not start (another init, a
// container): switching on could only fail after the password, so no
// password is asked and the reason says why.
TEST(UnitaAiutante, SenzaSystemdNonChiedeLaPassword) {
    prova::LuoghiDiProva luoghi;
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/pkexec",
                                "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argomenti\"; exit 0");
    EXPECT_EQ(accendiUnitaAiutante(), std::optional<std::string>(std::string(motivoSenzaSystemd)));
    EXPECT_FALSE(std::filesystem::exists(luoghi.radice() / "usr/bin/argomenti")) << "pkexec was run";
}

}  // namespace
}  // namespace velto
