#include "motore/Antivirus/RegolePreparate.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "piattaforma/InsiemeInMemoria.h"

namespace velto {
namespace {
using prova::scriviFile;

void scaricate(const std::string& testo) {
    scriviFile(RegoleAggiornate::fileElastic(), testo);
    RegoleAggiornate::Stato stato;
    stato.sha256Elastic = sha256Esadecimale(testo);
    RegoleAggiornate::salvaStato(stato);
}

// An anonymous set as the child leaves it, filled with `byte`.
Descrittore riempito(const std::string& byte) {
    Descrittore fd = creaInsiemeDaRiempire();
    EXPECT_EQ(::write(fd.get(), byte.data(), byte.size()), static_cast<ssize_t>(byte.size()));
    return fd;
}

// A preparation's answer is taken only as the child told it: a set whose
// bytes are not the ones the child wrote (someone wrote it before it was
// sealed), or that someone still maps for writing, is refused, and a set
// taken is sealed, so no one writes it after; its SHA-256 reaches the
// children as this run computed and sealed it.
// The figures stand for the files as they were: any change makes them, and
// the set, unknown again until the next preparation.
TEST(RegolePreparate, LaRispostaSiPrendeSoloComeIlFiglioLaDice) {
    prova::RisorseDiProva r;
    prova::scriviPacchetto(r.risorse() / "XProtect.bundle", "rule Una { condition: false }", "", "1");
    scaricate("rule Linux_Una { condition: false }\n");
    RegolePreparate& p = RegolePreparate::condivise();
    p.dimentica();
    EXPECT_EQ(p.scaricate().stato, StatoScaricate::daPreparare);
    CompilazioneRegole f{1, 1, 0, {}, {}, true, sha256Esadecimale("un set"), 6, false, {}};

    EXPECT_FALSE(p.ricevi(RegolePreparate::chiaveAttuale(), f, riempito("un sex")));
    EXPECT_FALSE(p.ricevi(RegolePreparate::chiaveAttuale(), f, riempito("un set in più")));
    EXPECT_FALSE(p.ricevi(RegolePreparate::chiaveAttuale(), f, Descrittore()));
    {
        // Still mapped for writing by someone when it comes to be sealed: whatever
        // that one writes after the hash would reach every child, so it is refused.
        Descrittore mappato = riempito("un set");
        void* m = ::mmap(nullptr, 6, PROT_READ | PROT_WRITE, MAP_SHARED, mappato.get(), 0);
        ASSERT_NE(m, MAP_FAILED);
        EXPECT_FALSE(p.ricevi(RegolePreparate::chiaveAttuale(), f, std::move(mappato)));
        ::munmap(m, 6);
    }
    EXPECT_FALSE(p.fatti());
    EXPECT_EQ(p.scaricate().stato, StatoScaricate::daPreparare);

    // What an earlier run found too slow in this very set is named from the
    // start; the record of another set names nothing here.
    ASSERT_TRUE(RegoleLente::ricorda(sha256Esadecimale("un set"), "Lenta_Vera"));
    ASSERT_TRUE(p.ricevi(RegolePreparate::chiaveAttuale(), f, riempito("un set")));
    CompilazioneRegole conLenta = f;
    conLenta.regoleLente = {"Lenta_Vera"};
    EXPECT_EQ(p.fatti(), conLenta);
    p.segnaLenta(sha256Esadecimale("un altro set"), "Lenta_Altrui");
    p.segnaLenta(sha256Esadecimale("un set"), "Lenta_Seconda");
    conLenta.regoleLente.push_back("Lenta_Seconda");
    EXPECT_EQ(p.fatti(), conLenta);
    const ScaricatePerIFigli pronte = p.scaricate();
    ASSERT_EQ(pronte.stato, StatoScaricate::pronte);
    ASSERT_TRUE(pronte.insieme);
    EXPECT_TRUE(insiemeSigillato(pronte.insieme->get()));
    EXPECT_LT(::pwrite(pronte.insieme->get(), "x", 1, 0), 0);
    EXPECT_EQ(improntaInsieme(pronte.insieme->get()), sha256Esadecimale("un set"));
    // Its SHA-256 goes to the children sealed by this run, as computed here.
    ASSERT_TRUE(pronte.improntaSigillata);
    EXPECT_EQ(contenutoSigillato(pronte.improntaSigillata->get(), 64), sha256Esadecimale("un set"));
    RichiestaProcesso figlio;
    consegnaAlFiglio(pronte, figlio);
    EXPECT_EQ(figlio.descrittoreTre, pronte.insieme->get());
    EXPECT_EQ(figlio.descrittoreQuattro, pronte.improntaSigillata->get());
    EXPECT_FALSE(figlio.ambiente);
    RegoleLente::ricorda(sha256Esadecimale("un altro set"), "Lenta_Altrui");
    ASSERT_TRUE(p.ricevi(RegolePreparate::chiaveAttuale(), f, riempito("un set")));
    EXPECT_EQ(p.fatti(), f);

    // A download that does not compile: the installed rules are all there is.
    f.conScaricate = false;
    ASSERT_TRUE(p.ricevi(RegolePreparate::chiaveAttuale(), f, Descrittore()));
    EXPECT_EQ(p.scaricate().stato, StatoScaricate::nessuna);

    scaricate("rule Linux_Due { condition: false }\n");
    EXPECT_FALSE(p.fatti());
    EXPECT_EQ(p.scaricate().stato, StatoScaricate::daPreparare);
    std::filesystem::remove(RegoleAggiornate::fileElastic());
    EXPECT_EQ(p.scaricate().stato, StatoScaricate::nessuna);
    p.dimentica();
}

TEST(RegolePreparate, LeCifreDelFiglioFannoIlGiro) {
    const CompilazioneRegole f{13, 3, 1, {"/r/rotto.yar"}, {"copioni"}, true, std::string(64, 'a'), 42, true, {}};
    EXPECT_EQ(compilazioneDaJson(compilazioneInJson(f)), f);
    for (const char* rotta : {"", "[]", "{\"installate\": 13}", "{\"installate\": -1, \"scaricate\": 0}"})
        EXPECT_FALSE(compilazioneDaJson(rotta)) << rotta;
}

}  // namespace
}  // namespace velto
