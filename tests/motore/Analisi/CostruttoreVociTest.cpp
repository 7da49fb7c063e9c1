/*
 * Checks how findings become entries of the analysis: what is refused, how many bytes an entry
 * counts for, how shared clones are credited, how identifiers stay unique and when an entry is
 * recommended. The fixture builds findings with trovato and passes them to analisi.voci, whose
 * list is then read back. Weighing a path leaves a record that later additions use, so the order
 * of pesaPercorso and aggiungi matters. The twin table, the clone provider and the first-cleaning
 * setting outlive a single test, and the fixture resets them. The last tests read the cleaning log
 * and cover the path helpers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/InfoCloni.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

constexpr std::int64_t MiB = 1048576;

// Space taken on disk, not the file's length: st_blocks counts units of 512 bytes whatever the
// block size of the file system.
std::int64_t blocchi(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

class CostruttoreVoci : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    CartellaTemporanea t;
    TabelleCorsa analisi = tabelleDellaCorsa(GradoControllo::intermedio);

    void SetUp() override { svuotaTabellaGemelle(); }
    void TearDown() override {
        impostaPrimaPuliziaProfonda(std::nullopt);
        impostaFornitoreCloni(nullptr);
        svuotaTabellaGemelle();
    }
    // A finding that would be recommended as it stands. Its bytes are whatever the caller declares
    // and need not match the files, which lets a test set declared and measured sizes apart.
    Ritrovamento trovato(std::vector<std::string> percorsi, std::optional<std::int64_t> byte) const {
        Ritrovamento r;
        r.grado = 2;
        r.gruppo = "Cache delle app";
        r.titolo = "Cache di prova";
        r.percorsi = std::move(percorsi);
        r.byte = byte;
        r.consigliato = true;
        return r;
    }
    std::string file(const std::string& nome, std::size_t byte) const {
        scriviFile(t / nome, std::string(byte, 'x'));
        return (t / nome).string();
    }
};

TEST_F(CostruttoreVoci, sogliaPercorsiProtettiEByteAssenti) {
    // Three refusals in a row: no size at all, nothing but protected paths however large, and one
    // byte under the threshold of 1 MiB.
    analisi.voci.aggiungi(trovato({file("a", 10)}, std::nullopt));
    const std::string applicazioni = luoghi.radice().string() + "/Applications";
    analisi.voci.aggiungi(trovato({applicazioni, "/"}, 5 * MiB));
    analisi.voci.aggiungi(trovato({file("b", 10)}, MiB - 1));
    EXPECT_TRUE(analisi.voci.elenco().empty());
    // Exactly 1 MiB is enough. The protected path is taken out and the finding goes on with the
    // other one.
    analisi.voci.aggiungi(trovato({applicazioni, file("c", 10)}, MiB));
    ASSERT_EQ(analisi.voci.elenco().size(), 1u);
    EXPECT_EQ(analisi.voci.elenco()[0].percorsi, std::vector<std::string>{(t / "c").string()});
    // A refused finding reserved no identifier: accepted now, it keeps its plain one.
    analisi.voci.aggiungi(trovato({file("a", 10)}, 5 * MiB));
    ASSERT_EQ(analisi.voci.elenco().size(), 2u);
    EXPECT_FALSE(analisi.voci.elenco()[1].id.ends_with("+"));
}

TEST_F(CostruttoreVoci, contatoDaiPercorsiMisurati) {
    const std::string tre = file("tre", 3 * MiB);
    const std::string piccolo = file("piccolo", 1536 * 1024);
    // Called for its side effect as well: the weight it records is what aggiungi compares with the
    // declared size.
    ASSERT_TRUE(pesaPercorso(tre));
    ASSERT_TRUE(pesaPercorso(piccolo));
    // The larger of the two sizes is counted: 2 MiB declared against 3 MiB measured gives the
    // measured blocks, while byte keeps the declared figure.
    analisi.voci.aggiungi(trovato({tre}, 2 * MiB));
    EXPECT_EQ(analisi.voci.elenco().back().contato, blocchi(tre));
    EXPECT_EQ(analisi.voci.elenco().back().byte, 2 * MiB);
    // One path without a recorded weight makes the measured sum incomplete, so the declared 2 MiB
    // is counted.
    analisi.voci.aggiungi(trovato({tre, (t / "mai-misurato").string()}, 2 * MiB));
    EXPECT_EQ(analisi.voci.elenco().back().contato, 2 * MiB);
    // The declared 600 KiB is under the threshold, but the measured 1.5 MiB lets the finding in.
    analisi.voci.aggiungi(trovato({piccolo}, 600 * 1024));
    ASSERT_EQ(analisi.voci.elenco().size(), 3u);
    EXPECT_EQ(analisi.voci.elenco().back().contato, blocchi(piccolo));
    analisi.voci.aggiungi(trovato({tre}, 5 * MiB));
    EXPECT_EQ(analisi.voci.elenco().back().contato, 5 * MiB);
}

TEST_F(CostruttoreVoci, gruppiDiCloniTuttiDentro) {
    const std::string a = file("a/x.bin", MiB);
    const std::string b = file("b/y.bin", MiB);
    const std::int64_t c = blocchi(a);
    // Every file gets the same answer, which puts x.bin and y.bin in one family of two under the
    // key 9. The provider must be in place before the folders are weighed, because the weighing
    // meets the clones.
    impostaFornitoreCloni(std::make_shared<const FornitoreCloni>(
        [](const std::string&) -> std::optional<InfoCloni> { return InfoCloni{0, 2, 9}; }));
    const std::string cartellaA = (t / "a").string(), cartellaB = (t / "b").string();
    const std::int64_t liberabili = pesaPercorsi({cartellaA, cartellaB});
    // With both members inside, removing the entry frees the shared blocks too, so c is added
    // once, not once per file. The extra MiB keeps the finding above the threshold however little
    // the weighing returns.
    analisi.voci.aggiungi(trovato({cartellaA, cartellaB}, liberabili + MiB));
    ASSERT_EQ(analisi.voci.elenco().size(), 1u);
    EXPECT_EQ(analisi.voci.elenco()[0].byte, liberabili + MiB + c);
    EXPECT_TRUE(analisi.voci.elenco()[0].gemelle.empty());

    // With only one of the two inside, the shared blocks would stay on disk: byte is left alone
    // and the entry records one member of two, with c bytes at stake.
    analisi.voci.aggiungi(trovato({cartellaA}, 2 * MiB));
    ASSERT_EQ(analisi.voci.elenco().size(), 2u);
    EXPECT_EQ(analisi.voci.elenco()[1].byte, 2 * MiB);
    const MappaGemelle attese{{9, Gemella{1, 2, c}}};
    EXPECT_EQ(analisi.voci.elenco()[1].gemelle, attese);
}

TEST_F(CostruttoreVoci, identificatoriUnici) {
    const std::string p = file("uguale", 10);
    // The same finding three times: a taken identifier gets a plus sign until it is free, so no
    // entry is dropped or confused with another.
    for (int i = 0; i < 3; ++i) analisi.voci.aggiungi(trovato({p}, 2 * MiB));
    const std::string base = "2|Cache delle app|Cache di prova|" + p;
    ASSERT_EQ(analisi.voci.elenco().size(), 3u);
    EXPECT_EQ(analisi.voci.elenco()[0].id, base);
    EXPECT_EQ(analisi.voci.elenco()[1].id, base + "+");
    EXPECT_EQ(analisi.voci.elenco()[2].id, base + "++");
}

TEST_F(CostruttoreVoci, raccomandazioniPrimaEDopoLaPrimaPulizia) {
    const std::string p = file("x", 10);
    // Each case changes one thing in an otherwise recommended finding, so a wrong answer points to
    // that single condition.
    struct Caso {
        const char* descrizione;
        std::function<void(Ritrovamento&)> cambia;
        bool primaDellaPulizia;
        bool dopo;
    };
    const Caso casi[] = {
        {"sicura", [](Ritrovamento&) {}, true, true},
        {"svuota", [](Ritrovamento& r) { r.azione = VoceSpazio::Azione::svuota(); }, true, true},
        {"cestino", [](Ritrovamento& r) { r.azione = VoceSpazio::Azione::cestino(); }, false, true},
        {"comando", [](Ritrovamento& r) { r.azione = VoceSpazio::Azione::comandoDi("x"); }, false, true},
        {"password", [](Ritrovamento& r) { r.password = true; }, false, true},
        {"grado 3", [](Ritrovamento& r) { r.grado = 3; }, false, true},
        {"doppioni", [](Ritrovamento& r) { r.gruppo = "Doppioni"; }, false, true},
        {"non proposta", [](Ritrovamento& r) { r.consigliato = false; }, false, false},
        {"esclusa", [](Ritrovamento& r) { r.esclusa = true; }, false, false},
    };
    // Before the first deep cleaning only plain or emptying removals of low grade stay
    // recommended; afterwards just the unproposed and excluded ones are held back.
    for (bool prima : {true, false}) {
        impostaPrimaPuliziaProfonda(prima);
        for (const auto& c : casi) {
            Ritrovamento r = trovato({p}, 2 * MiB);
            c.cambia(r);
            analisi.voci.aggiungi(r);
            EXPECT_EQ(analisi.voci.elenco().back().consigliato, prima ? c.primaDellaPulizia : c.dopo)
                << c.descrizione << (prima ? " prima" : " dopo");
        }
    }
}

TEST(PrimaPuliziaProfonda, dalRegistro) {
    LuoghiDiProva luoghi;
    EXPECT_TRUE(nessunaPuliziaProfonda());
    // A quick cleaning in the log does not count as a deep one, so the answer is the same as with
    // no log.
    scriviFile(luoghi.luoghi().registroPulizie(), "# Registro\n\n## 1 gennaio · pulizia rapida\n");
    EXPECT_TRUE(nessunaPuliziaProfonda());
    // A cleaning from an analysis of any depth, and the older logs' single title.
    for (const char* titolo : {"analisi profonda dello spazio", "analisi leggera dello spazio", "analisi intermedia dello spazio",
                               "analisi profondissima dello spazio"}) {
        scriviFile(luoghi.luoghi().registroPulizie(), std::string("## 1 gennaio · ") + titolo + "\n");
        EXPECT_FALSE(nessunaPuliziaProfonda()) << titolo;
    }
}

TEST(PercorsiIn, inOrdine) {
    EXPECT_EQ(percorsiIn({"a", "b"}, "/x"), (std::vector<std::string>{"/x/a", "/x/b"}));
    EXPECT_TRUE(percorsiIn({}, "/x").empty());
    EXPECT_EQ(pesaPercorsi({}), 0);
    // A path that does not exist weighs nothing and raises no error.
    EXPECT_EQ(pesaPercorsi({"/non/esiste/proprio"}), 0);
}

}  // namespace
}  // namespace velto::prova
