#include "motore/Antivirus/PreparaRegole.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <system_error>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/LucchettoFile.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prova::RisorseDiProva;

// The child ends with the Velto that started it: its parent killed while it
// compiles, it ends too.
TEST(PreparaRegole, IlFiglioFinisceColGenitore) {
    RisorseDiProva r;
    prova::scriviPacchetto(r.risorse() / "XProtect.bundle", prova::regoleLente(40000), "", "1");
    // The parent is a shell that starts the child with its own id and then
    // waits; the child's pid comes on the shell's output.
    RichiestaProcesso q = prova::richiestaVeltoDiProva({}, r.casa(), r.radice(),
                                                       {"VELTO_PROVA_RISORSE=" + r.risorse().string()});
    const std::string velto = q.eseguibile.string();
    q.eseguibile = "/bin/sh";
    q.argomenti = {"-c", "\"$0\" --prepara-regole \"$$\" </dev/null >/dev/null 2>&1 & echo \"$!\"; exec sleep 600",
                   velto};
    ProcessoFiglio genitore;
    ASSERT_TRUE(genitore.avvia(q));
    std::string riga;
    char c;
    while (riga.find('\n') == std::string::npos && ::read(genitore.descrittoreUscita(), &c, 1) == 1) riga += c;
    const int figlio = std::stoi(riga);
    ASSERT_TRUE(prova::processoVivo(figlio));
    ASSERT_TRUE(genitore.forzaFermata());
    genitore.attendi();
    EXPECT_TRUE(prova::aspettaChe([&] { return !prova::processoVivo(figlio); }, 60s));
}

// A bundle of one rule, and the children's lock held here as another
// program would hold it (nothing valid when it cannot be had).
Descrittore unaRegolaColLucchettoTenuto(const RisorseDiProva& r) {
    prova::scriviPacchetto(r.risorse() / "XProtect.bundle", "rule Una { condition: false }", "", "1");
    fs::create_directories(luoghi().cacheApp());
    Descrittore lucchetto(::open(PreparaRegole::fileLucchetto().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lucchetto.valido() && ::flock(lucchetto.get(), LOCK_EX) != 0) return Descrittore();
    return lucchetto;
}

// One child at a time: while another holds the lock, a child waits and
// compiles nothing; once it is free, it goes on and tells the figures.
TEST(PreparaRegole, UnoAllaVolta) {
    RisorseDiProva r;
    const Descrittore lucchetto = unaRegolaColLucchettoTenuto(r);
    ASSERT_TRUE(lucchetto.valido());

    ProcessoFiglio figlio;
    ASSERT_TRUE(figlio.avvia(prova::richiestaVeltoDiProva({"--prepara-regole"}, r.casa(), r.radice(),
                                                         {"VELTO_PROVA_RISORSE=" + r.risorse().string()})));
    // The kernel lists a process that waits for a lock with "->".
    const std::string attesa = "-> FLOCK  ADVISORY  WRITE " + std::to_string(figlio.pid()) + " ";
    EXPECT_TRUE(prova::aspettaChe(
        [&] {
            std::ifstream f("/proc/locks");
            for (std::string riga; std::getline(f, riga);)
                if (riga.find(attesa) != std::string::npos) return true;
            return false;
        },
        60s));
    ::flock(lucchetto.get(), LOCK_UN);
    std::string uscita;
    char blocco[4096];
    for (ssize_t n; (n = ::read(figlio.descrittoreUscita(), blocco, sizeof blocco)) > 0;) uscita.append(blocco, n);
    EXPECT_EQ(figlio.attendi(), 0);
    const auto fatti = compilazioneDaJson(uscita);
    ASSERT_TRUE(fatti) << uscita;
    EXPECT_EQ(fatti->installate, 1);
}

// A lock that a program of the user keeps past the wait: the child gives
// up, says so, and ends with its own status; the parent takes no answer
// and the figures stay unknown, so a later preparation tries again.
TEST(PreparaRegole, UnLucchettoTenutoOltreLAttesaFaRinunciareEDirlo) {
    RisorseDiProva r;
    const Descrittore lucchetto = unaRegolaColLucchettoTenuto(r);
    ASSERT_TRUE(lucchetto.valido());
    const std::vector<std::string> ambiente{"VELTO_PROVA_RISORSE=" + r.risorse().string(),
                                            "VELTO_PROVA_ATTESA_LUCCHETTO=200"};
    const auto figlio = prova::eseguiVeltoDiProva({"--prepara-regole"}, r.casa(), r.radice(), ambiente);
    EXPECT_EQ(figlio.stato, PreparaRegole::statoLucchettoTenuto);
    EXPECT_NE(figlio.errore.find("le regole scaricate non si preparano adesso"), std::string::npos) << figlio.errore;
    EXPECT_TRUE(figlio.uscita.empty());
    RegolePreparate::condivise().dimentica();
    EXPECT_FALSE(PreparaRegole::prepara(prova::richiestaVeltoDiProva({}, r.casa(), r.radice(), ambiente)));
    EXPECT_FALSE(RegolePreparate::condivise().fatti());
    ::flock(lucchetto.get(), LOCK_UN);
    EXPECT_TRUE(PreparaRegole::prepara(prova::richiestaVeltoDiProva({}, r.casa(), r.radice(), ambiente)));
    EXPECT_TRUE(RegolePreparate::condivise().fatti());
}

// Any program of the user can take the lock and keep it: the wait ends at
// its limit, and the lock is had once its holder lets go.
TEST(PreparaRegole, UnLucchettoTenutoNonFermaPerSempre) {
    prova::CartellaTemporanea t;
    const fs::path file = t / "prepara.lock";
    Descrittore tenuto(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(tenuto.valido());
    ASSERT_EQ(::flock(tenuto.get(), LOCK_EX), 0);
    bool scaduto = false;
    EXPECT_FALSE(aspettaLucchettoEntro(file, 200ms, &scaduto).valido());
    EXPECT_TRUE(scaduto);
    ::flock(tenuto.get(), LOCK_UN);
    const Descrittore preso = aspettaLucchettoEntro(file, 60s, &scaduto);
    ASSERT_TRUE(preso.valido());
    EXPECT_FALSE(scaduto);
    Descrittore altro(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    EXPECT_NE(::flock(altro.get(), LOCK_EX | LOCK_NB), 0) << "the lock is held by the descriptor returned";
}

// A download whose compile does not end within the limit is given up until
// a new one: the installed texts are prepared alone at once, the rules row
// and the log say why, no later preparation compiles that text again, nor
// does a scan compiling the text itself; a new download is compiled again.
TEST(PreparaRegole, UnTestoCheNonSiCompilaEntroIlLimiteSiLasciaFinoAlNuovo) {
    RisorseDiProva r;
    prova::scriviPacchetto(r.risorse() / "XProtect.bundle", "rule Una { condition: false }", "", "1");
    const auto scarica = [](const std::string& testo) {
        prova::scriviFile(RegoleAggiornate::fileElastic(), testo);
        RegoleAggiornate::Stato stato;
        stato.sha256Elastic = sha256Esadecimale(testo);
        RegoleAggiornate::salvaStato(stato);
    };
    const std::string lento = prova::regoleLente(40000);
    scarica(lento);
    RegolePreparate::condivise().dimentica();
    PreparaRegole::impostaAttesaPreparazione(5s);
    const RichiestaProcesso base = prova::richiestaVeltoDiProva({}, r.casa(), r.radice(),
                                                                {"VELTO_PROVA_RISORSE=" + r.risorse().string()});
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        RegolePreparate::condivise().dimentica();
        ASSERT_TRUE(PreparaRegole::prepara(base));
        const auto fatti = RegolePreparate::condivise().fatti();
        ASSERT_TRUE(fatti);
        EXPECT_TRUE(fatti->abbandonate);
        EXPECT_FALSE(fatti->conScaricate);
        EXPECT_EQ(fatti->installate, 1);
        EXPECT_TRUE(fatti->rotte.empty());
        EXPECT_EQ(RegolePreparate::condivise().scaricate().stato, StatoScaricate::nessuna);
    }
    EXPECT_TRUE(RegoleLente::testoLasciato(sha256Esadecimale(lento)));
    const std::string registro = prova::leggiFile(luoghi().registroPulizie());
    EXPECT_NE(registro.find("la loro compilazione non è arrivata in fondo (oltre 5 secondi"), std::string::npos) << registro;
    const auto scansione = MotoreAntivirus::crea(false, ScaricateDa::testo);
    ASSERT_TRUE(scansione);
    EXPECT_FALSE(scansione->conScaricate());
    EXPECT_TRUE(scansione->regoleRotte().empty());

    scarica("rule Linux_Nuova { condition: false }\n");
    RegolePreparate::condivise().dimentica();
    ASSERT_TRUE(PreparaRegole::prepara(base));
    const auto nuove = RegolePreparate::condivise().fatti();
    ASSERT_TRUE(nuove);
    EXPECT_TRUE(nuove->conScaricate);
    EXPECT_FALSE(nuove->abbandonate);
    EXPECT_EQ(nuove->scaricate, 1);
    PreparaRegole::impostaAttesaPreparazione(limitiAntivirus::attesaPreparazioneRegole);
    RegolePreparate::condivise().dimentica();
}

// A run that throws is a run that failed, never an exception for its caller;
// the next run starts afresh.
TEST(PreparaRegole, UnLancioCheLanciaEUnFallimento) {
    EXPECT_FALSE(PreparaRegole::unoAllaVolta([]() -> bool { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }));
    EXPECT_TRUE(PreparaRegole::unoAllaVolta([] { return true; }));
}

}  // namespace
}  // namespace velto
