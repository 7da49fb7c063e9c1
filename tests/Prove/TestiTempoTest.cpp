// The timed check scenario's pieces that need no running app: the timed line,
// the texts of its values, the choice of the findings under a folder, and the
// wait loop's decisions over readings of a check.
#include <gtest/gtest.h>

#include "Prove/AnnotaTempo.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/SeguiControllo.h"
#include "Prove/TestiTempo.h"

namespace velto::Prove {
namespace {

TEST(TestiTempo, RigaTempoAllineaSecondiEMegabyte) {
    // Seconds are padded to six characters and megabytes to five, both with one decimal, so that
    // the log's columns line up. 182452224 bytes are exactly 174 times 1048576.
    EXPECT_EQ(rigaTempo(0.04, 182452224 / 1048576.0, "x"), "   0.0 s · 174.0 MB · x");
    EXPECT_EQ(rigaTempo(123.46, 1, "y"), " 123.5 s ·   1.0 MB · y");
    EXPECT_EQ(rigaTempo(1, -1, "z"), "   1.0 s ·  -1.0 MB · z") << "an unreadable footprint";
}

TEST(TestiTempo, SecondiDiFerma) {
    // A negative number counts as zero here, while the rest probe's secondiDiRiposo refuses it.
    // Trailing text, as in "2s", makes the whole value unusable, and an absent value is treated
    // like an empty one.
    const std::vector<std::pair<std::optional<std::string>, std::optional<double>>> casi = {
        {"2", 2.0}, {"0.5", 0.5}, {"0", 0.0}, {"-1", 0.0}, {"abc", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"2s", std::nullopt}, {"", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(secondiFerma(testo), atteso) << testo.value_or("(assente)");
}

TEST(TestiTempo, TrovatiSoloSottoLaCartella) {
    // Each path that must stay out fails in its own way: "/a/bc/x" only shares the first letters,
    // "/a/b" is the folder itself, and "/A/b/z" differs in case.
    const std::vector<std::string> percorsi{"/a/b/x", "/a/bc/x", "/a/b", "/a/b/c/y", "/A/b/z"};
    const ArgomentiProve a({"Velto", "--quarantena", "/a/b", "--pagina-quarantena", "/a/b/"});
    // The number is the switch's position among the arguments, with the program name at 0; the
    // folder is the argument after it. Position 1 therefore reads "/a/b", and position 3 reads
    // "/a/b/".
    EXPECT_EQ(trovatiNellaCartella(percorsi, a, 1), (std::vector<std::string>{"/a/b/x", "/a/b/c/y"}));
    EXPECT_TRUE(trovatiNellaCartella(percorsi, a, 3).empty()) << "a final slash makes the prefix end in two";
    // The switch is the last argument, so there is no folder to read and nothing is chosen.
    EXPECT_TRUE(trovatiNellaCartella(percorsi, ArgomentiProve({"Velto", "--quarantena"}), 1).empty());
}

TEST(TestiTempo, ValoriNelleRighe) {
    // As many decimals as the value needs, but at least one: 1.0 does not shrink to "1".
    EXPECT_EQ(testoFrazione(0.5), "0.5");
    EXPECT_EQ(testoFrazione(1.0), "1.0");
    EXPECT_EQ(testoFrazione(0.35), "0.35");
    EXPECT_EQ(testoFase(Fase::giro(Sezione::sicurezza)), "giro(sicurezza)");
    EXPECT_EQ(testoFase(Fase::di(FaseControllo::resoconto)), "resoconto");
    EXPECT_EQ(nomeSuono(Suono::di(Suono::Tipo::controlloFinito)), "controlloFinito");
    // The key is the first two words, with leading and repeated spaces dropped. Step texts that
    // differ only further on, such as in a running file count, share one key.
    EXPECT_EQ(chiavePasso("  Cerco   virus e malware"), "Cerco virus");
    EXPECT_EQ(chiavePasso("Fatto"), "Fatto");

    EsitoAntivirus e;
    e.modo = ModoAntivirus::profonda;
    e.file = 12;
    // Whole seconds, cut and not rounded: 3.9 is written as 3. With no findings the line still
    // ends in a colon and a space.
    e.durata = 3.9;
    EXPECT_EQ(rigaAntivirus(e), "  antivirus: profonda, 12 file in 3 s, 0 trovati: ");
    e.trovati = {{"/a/x", {}, 1}, {"/b/y", {}, 2}};
    EXPECT_EQ(rigaAntivirus(e), "  antivirus: profonda, 12 file in 3 s, 2 trovati: /a/x, /b/y");

    // Sections in their order; one without an entry writes nothing.
    std::map<Sezione, std::vector<RigaRisultato>> risultati;
    risultati[Sezione::prestazioni] = {RigaRisultato::nuova("Memoria", "ok", RigaRisultato::Livello::info)};
    risultati[Sezione::spazio] = {RigaRisultato::nuova("Libero", "10 GB", RigaRisultato::Livello::info)};
    EXPECT_EQ(righeRisultati(risultati),
              (std::vector<std::string>{"  Spazio: Libero = 10 GB", "  Prestazioni: Memoria = ok"}));
}

// Builds one reading of a check. The step is the last parameter here but comes before the two file
// counts in the structure, so the return line must keep the structure's order. Its fixed true
// marks a whole check; the test of one that never started switches tutto off afterwards.
LetturaControllo lettura(Fase fase, StatoControllo sicurezza = {}, FaseAntivirus av = FaseAntivirus::scelta,
                         std::int64_t fatti = 0, std::int64_t totale = 0,
                         PassoScansione passo = PassoScansione::regole) {
    return {fase, true, std::move(sicurezza), av, passo, fatti, totale};
}

// Not a plain query: primaMeta remembers what it has already asked for, so each call counts as one
// more reading and the order of calls matters.
std::vector<std::string> foto(SeguiControllo& s, const LetturaControllo& l) { return s.primaMeta(l).foto; }

TEST(SeguiControllo, FotoUnaVoltaQuandoLaCondizioneArrivaPerLaPrimaVolta) {
    SeguiControllo s;
    const auto giro = Fase::giro(Sezione::sicurezza);
    EXPECT_TRUE(foto(s, lettura(Fase::giro(Sezione::spazio), {}, FaseAntivirus::scansione, 1, 9)).empty())
        << "a third of the files is not yet done";
    // 4 of 9 files is past a third, and the three photos all fall due on the same reading. The
    // comparison fixes their order as well as their names.
    EXPECT_EQ(foto(s, lettura(giro, StatoControllo::inCorso("Guardo", 0.2), FaseAntivirus::scansione, 4, 9, PassoScansione::cerco)),
              (std::vector<std::string>{"1-scansione", "0-cerco", "0-protezioni"}));
    // The conditions still hold at 8 of 9 files, but every photo has been taken.
    EXPECT_TRUE(foto(s, lettura(giro, StatoControllo::inCorso("Guardo", 0.5), FaseAntivirus::scansione, 8, 9, PassoScansione::cerco)).empty());

    const auto fine = lettura(giro, StatoControllo::inCorso("Cerco", 1.0), FaseAntivirus::scansione, 9, 9, PassoScansione::cerco);
    // The same reading is given twice on purpose: only the follower's own memory can make the two
    // answers differ.
    EXPECT_TRUE(s.primaMeta(fine).pausaDopoProtezioni);
    EXPECT_FALSE(s.primaMeta(fine).pausaDopoProtezioni) << "the pause for that photo comes once";
}

TEST(SeguiControllo, RigheDiSezioniPassiEScansione) {
    SeguiControllo s;
    const auto giro = Fase::giro(Sezione::sicurezza);
    std::vector<std::string> righe;
    // The first reading has a scan under way and the others fall back to the default phase, which
    // is what produces the started and finished lines. The second and third differ only in their
    // file count, so they are one step.
    for (const auto& l : {lettura(Fase::giro(Sezione::spazio), {}, FaseAntivirus::scansione),
                          lettura(giro, StatoControllo::inCorso("Cerco virus e malware · 3 file", 0.5)),
                          lettura(giro, StatoControllo::inCorso("Cerco virus e malware · 9 file", 0.7)),
                          lettura(giro, StatoControllo::inCorso("Metto insieme", 0.9))}) {
        // Both halves see each reading, the first before the second. Swapping them would change
        // the order of the lines expected below.
        for (auto& r : s.primaMeta(l).righe) righe.push_back(r);
        for (auto& r : s.secondaMeta(l).righe) righe.push_back(r);
    }
    // The step line carries the full text of the reading that opened the step, count included; the
    // later count of 9 is never written.
    EXPECT_EQ(righe, (std::vector<std::string>{"scansione partita", "comincia spazio", "scansione finita",
                                               "comincia sicurezza", "  sicurezza: Cerco virus e malware · 3 file",
                                               "  sicurezza: Metto insieme"}));
}

TEST(SeguiControllo, UnControlloMaiPartitoFinisceFermatoColPiccoDeiCampioni) {
    SeguiControllo s;
    LetturaControllo ferma = lettura(Fase{});
    ferma.tutto = false;
    // Each sample is followed by its count. The peak is the largest one: 3 * 1048576 bytes give
    // 3.0 MB, and the unreadable sample after it cannot lower that.
    s.campione(std::uint64_t{3} * 1048576);
    s.contaCampione();
    s.campione(std::nullopt);
    s.contaCampione();
    const auto d = s.secondaMeta(ferma);
    EXPECT_TRUE(d.fermato);
    EXPECT_EQ(d.righe, std::vector<std::string>{"fermato"});
    EXPECT_EQ(rigaResoconto(s.piccoMB()), "resoconto · picco di Velto 3.0 MB") << "an unreadable sample counts as -1";
    // The same follower has just answered that the check was stopped, so the answer comes from the
    // reading at hand and does not stick.
    EXPECT_FALSE(s.secondaMeta(lettura(Fase{})).fermato) << "a whole check about to start is not stopped";
}

}  // namespace
}  // namespace velto::Prove
