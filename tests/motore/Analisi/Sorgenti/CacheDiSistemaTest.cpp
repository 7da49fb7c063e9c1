// The root-only system caches and the helper's sizes shared with the leftovers.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>

#include "AiutiSorgenti.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/TabelleCorsa.h"
#include "motore/Analisi/Sorgenti/AvanziInstallazioni.h"
#include "motore/Analisi/Sorgenti/CacheDiSistema.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/Formato/Lingua.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

const std::string fraseAmministratore = "Le apre solo l'amministratore";

class CacheDiSistemaProva : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    OrologioFermo orologio;
    TabelleCorsa analisi = tabelleDellaCorsa(GradoControllo::profondo);
    std::promise<void> liberaAiutante;
    // A shared future can be copied into the helper's function, and each copy can wait on the same
    // promise.
    std::shared_future<void> aiutanteLibero = liberaAiutante.get_future().share();

    void SetUp() override {
        impostaLingua(Lingua{"it_IT", "UTC"});
        impostaPrimaPuliziaProfonda(false);
        impostaCartelleRiservate({});
        analisi.contesto.pesiSistema = std::make_shared<PesiSistema>();
    }
    void TearDown() override {
        // Comes first, because a helper started by aiutanteMuto is blocked until this value is set
        // and could never finish otherwise.
        liberaAiutante.set_value();
        // Leaves a helper that reports itself unavailable, so later tests do not call one that
        // belongs to this test.
        impostaAiutantePesi({[] { return false; }, [](std::vector<std::int64_t> p, double) { return p; }});
        impostaAttesaPesiSistema(std::nullopt);
        impostaCartelleRiservate({});
        impostaPrimaPuliziaProfonda(std::nullopt);
        impostaLingua(std::nullopt);
        // The note lives in the shared settings, not in the fixture; left there, it would change
        // what the next test finds recommended.
        Impostazioni::condivise().rimuovi("cacheDiSistemaUltimaPulizia");
    }
    // Puts one file of the given size in the folder, under the test root, and returns the path in
    // the form the entries use.
    std::string cartella(const char* sistema, std::size_t byte) {
        const fs::path p = luoghi.luoghi().diSistema(sistema);
        scriviFile(p / "dentro", std::string(byte, 'x'));
        return p.string();
    }
    // The answer is fixed whatever paths are asked for. The helper is installed before avvia,
    // which starts the request.
    void aiutanteCheRisponde(std::vector<std::int64_t> risposta) {
        impostaAiutantePesi({[] { return true; }, [risposta](std::vector<std::int64_t>, double) { return risposta; }});
        analisi.contesto.pesiSistema->avvia();
    }
    void aiutanteMuto() {
        // Copied so that the function holds its own future and does not refer to the fixture,
        // whose members may go away first.
        auto libero = aiutanteLibero;
        impostaAiutantePesi({[] { return true; }, [libero](std::vector<std::int64_t> p, double) {
                                 libero.wait();
                                 return p;
                             }});
        analisi.contesto.pesiSistema->avvia();
    }
    const VoceSpazio& unicaVoce() {
        EXPECT_EQ(analisi.voci.elenco().size(), 1u);
        // at throws on an empty list, so a missing entry fails the test instead of reading past
        // the end. The reference is good only until the list is replaced.
        return analisi.voci.elenco().at(0);
    }
};

TEST_F(CacheDiSistemaProva, soloLeIconeLeggibiliAncheSePiccole) {
    const std::string icone = cartella("/Library/Caches/com.apple.iconservices.store", 200);
    sorgentiAnalisi().guardaCacheDiSistema(analisi);
    // The folder can be read, so it is weighed directly without the helper, and 200 bytes are
    // enough: this entry has no minimum size.
    const VoceSpazio& v = unicaVoce();
    EXPECT_EQ(v.titolo, "Cache di sistema: icone — serve la password");
    EXPECT_EQ(v.id, "2|Cache di sistema|Cache di sistema|" + icone);
    EXPECT_TRUE(analisi.voci.idUsato(v.id));
    EXPECT_EQ(v.percorsi, std::vector<std::string>{icone});
    EXPECT_GT(v.byte, 0);
    EXPECT_FALSE(v.daPesare);
    EXPECT_TRUE(v.password);
    EXPECT_EQ(v.azione, VoceSpazio::Azione::svuota());
    EXPECT_EQ(v.spiegazione.find(fraseAmministratore), std::string::npos);
    EXPECT_TRUE(v.consigliato);   // no note and a deep cleaning already logged
}

TEST_F(CacheDiSistemaProva, nessunaCartellaNessunaVoce) {
    sorgentiAnalisi().guardaCacheDiSistema(analisi);
    EXPECT_TRUE(analisi.voci.elenco().empty());
}

TEST_F(CacheDiSistemaProva, cartellaChiusaSenzaAiutanteSiPesaConLaPassword) {
    const std::string simboli = cartella("/System/Library/Caches/com.apple.coresymbolicationd", 4096);
    cartella("/Library/Caches/com.apple.iconservices.store", 4096);
    cartella("/Library/Caches/com.apple.InferenceProviderService", 4096);
    // Only the symbols folder is made unreadable, to see how one closed folder affects an entry
    // that also has two open ones.
    impostaCartelleRiservate({simboli});
    sorgentiAnalisi().guardaCacheDiSistema(analisi);
    const VoceSpazio& v = unicaVoce();
    EXPECT_EQ(v.titolo,
              "Cache di sistema: simboli per i resoconti dei crash, icone, vocabolario di Apple Intelligence — serve "
              "la password");
    EXPECT_EQ(v.percorsi.size(), 3u);
    EXPECT_TRUE(v.daPesare);
    EXPECT_NE(v.spiegazione.find(fraseAmministratore), std::string::npos);
    // The two readable folders still count, for at least 8192 bytes, while the closed one is left
    // to be weighed with the password.
    EXPECT_GE(v.byte, 2 * 4096);
}

TEST_F(CacheDiSistemaProva, misureDellAiutante) {
    const std::string simboli = cartella("/System/Library/Caches/com.apple.coresymbolicationd", 10);
    const std::string icone = cartella("/Library/Caches/com.apple.iconservices.store", 10);
    impostaCartelleRiservate({simboli, icone});
    struct Caso {
        std::vector<std::int64_t> risposta;
        bool daPesare;
        std::int64_t byte;
    };
    // An answer holds seven sizes in a fixed order, symbols and icons first: 120000 + 5000 gives
    // 125000. A negative size means it could not be measured, and then no partial sum is shown,
    // since it would pass for the whole.
    const std::vector<Caso> casi{
        {{120000, 5000, 0, 0, 0, 0, 0}, false, 125000},
        {{120000, -1, 0, 0, 0, 0, 0}, true, 0},         // one missing size discards the other
        {{1, 2, 3, 4, 5, 6, 7, 8}, true, 0},            // not seven values
        {{-1}, true, 0}};
    for (const auto& c : casi) {
        analisi.voci = {};
        // A new object for each case, so that the answer given in the previous one is not reused.
        analisi.contesto.pesiSistema = std::make_shared<PesiSistema>();
        aiutanteCheRisponde(c.risposta);
        sorgentiAnalisi().guardaCacheDiSistema(analisi);
        const VoceSpazio& v = unicaVoce();
        EXPECT_EQ(v.daPesare, c.daPesare) << c.risposta.size();
        EXPECT_EQ(v.byte, c.byte) << c.risposta.size();
    }
}

TEST_F(CacheDiSistemaProva, aiutanteMutoSiAspettaUnaVoltaSola) {
    const std::string simboli = cartella("/System/Library/Caches/com.apple.coresymbolicationd", 10);
    const std::string icone = cartella("/Library/Caches/com.apple.iconservices.store", 10);
    const fs::path adobe = luoghi.luoghi().diSistema("/System/Volumes/Data/.adobeTemp");
    scriviFile(adobe / "x", "x");
    impostaCartelleRiservate({simboli, icone, adobe.string()});
    aiutanteMuto();
    // Far shorter than the helper's silence, which lasts until TearDown, so this first read must
    // give up.
    impostaAttesaPesiSistema(0.05);
    sorgentiAnalisi().guardaCacheDiSistema(analisi);
    EXPECT_TRUE(unicaVoce().daPesare);

    // A later reader with the full wait must not wait at all.
    impostaAttesaPesiSistema(600);
    const auto inizio = std::chrono::steady_clock::now();
    sorgentiAnalisi().guardaAvanziInstallazioni(analisi);
    // If the source waited again it could take up to 600 seconds. Staying under 60 shows that the
    // first timeout is remembered in the shared PesiSistema, with ample margin for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(60));
    // A closed folder without a size gives a warning and not an entry, so the user still learns
    // that it is there.
    EXPECT_EQ(analisi.voci.avvisi(), std::vector<std::string>{adobe.string() + ": c'è ma non si misura senza password"});
}

TEST_F(CacheDiSistemaProva, avanziChiusiMisuratiDallAiutante) {
    const fs::path adobe = luoghi.luoghi().diSistema("/System/Volumes/Data/.adobeTemp");
    scriviFile(adobe / "x", "x");
    impostaCartelleRiservate({adobe.string()});
    // The seventh size belongs to the Adobe leftovers; the six zeros before it are for other
    // folders.
    aiutanteCheRisponde({0, 0, 0, 0, 0, 0, 5 * MiB});
    sorgentiAnalisi().guardaAvanziInstallazioni(analisi);
    ASSERT_EQ(analisi.voci.elenco().size(), 1u);
    EXPECT_EQ(analisi.voci.elenco()[0].titolo, "Residui delle installazioni Adobe");
    EXPECT_EQ(analisi.voci.elenco()[0].byte, 5 * MiB);
    EXPECT_TRUE(analisi.voci.avvisi().empty());

    analisi.voci = {};
    analisi.contesto.pesiSistema = std::make_shared<PesiSistema>();
    // The same position now reports a failed measure, which must become a warning and not an entry
    // of -1 bytes.
    aiutanteCheRisponde({0, 0, 0, 0, 0, 0, -1});
    sorgentiAnalisi().guardaAvanziInstallazioni(analisi);
    EXPECT_TRUE(analisi.voci.elenco().empty());
    EXPECT_EQ(analisi.voci.avvisi(), std::vector<std::string>{adobe.string() + ": c'è ma non si misura senza password"});
}

TEST_F(CacheDiSistemaProva, notaDellUltimaPulizia) {
    cartella("/Library/Caches/com.apple.iconservices.store", 10);
    const double adesso = secondiDal1970(orologio.adesso());
    auto& impostazioni = Impostazioni::condivise();
    // A note is a pair: the bytes freed and the time of the cleaning in seconds since 1970, here
    // counted back from the held clock.
    auto nota = [&](double giorniFa) {
        impostazioni.scrivi("cacheDiSistemaUltimaPulizia",
                            {ListaImpostazioni{{std::int64_t{1500000000}}, {adesso - giorniFa * 86400}}});
    };
    nota(3);
    sorgentiAnalisi().guardaCacheDiSistema(analisi);
    EXPECT_FALSE(unicaVoce().consigliato);
    // The clock stands at 9 June, so three days earlier is 6/06, and 1,500,000,000 bytes are
    // written as 1,5 GB in decimal units. So recent a cleaning also removes the recommendation.
    EXPECT_TRUE(unicaVoce().spiegazione.ends_with(" L'ultima volta, il 6/06, erano 1,5 GB.")) << unicaVoce().spiegazione;

    analisi.voci = {};
    nota(8);
    sorgentiAnalisi().guardaCacheDiSistema(analisi);
    // After eight days the entry is recommended again, so the limit lies between three and eight.
    EXPECT_TRUE(unicaVoce().consigliato);

    analisi.voci = {};
    // The eight-day note is still in place; only this flag has changed, and it is enough to
    // withdraw the recommendation.
    impostaPrimaPuliziaProfonda(true);
    sorgentiAnalisi().guardaCacheDiSistema(analisi);
    EXPECT_FALSE(unicaVoce().consigliato);
}

TEST(LeggiPuliziaCacheDiSistema, valoriStrani) {
    CartellaTemporanea t;
    Impostazioni imp(t / "p.plist");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Either number may be an integer or a floating-point value. 9223372036854775808.0 is 2 to the
    // 63rd, one more than a 64-bit signed integer can hold, so it must be rejected before
    // conversion, as must NaN and 1e300. A third element, text in place of a number or a value
    // that is not a list also makes the note unreadable.
    const std::vector<std::pair<ValoreImpostazione, bool>> casi{
        {{ListaImpostazioni{{std::int64_t{10}}, {1.7e9}}}, true},
        {{ListaImpostazioni{{12.9}, {std::int64_t{1700000000}}}}, true},
        {{ListaImpostazioni{{nan}, {1.7e9}}}, false},
        {{ListaImpostazioni{{1e300}, {1.7e9}}}, false},
        {{ListaImpostazioni{{9223372036854775808.0}, {1.7e9}}}, false},
        {{ListaImpostazioni{{std::int64_t{1}}, {1.7e9}, {1.7e9}}}, false},
        {{ListaImpostazioni{{std::string("10")}, {1.7e9}}}, false},
        {{std::string("tanti")}, false},
        {{ListaImpostazioni{{std::int64_t{1}}, {nan}}}, false},
        {{ListaImpostazioni{{std::int64_t{1}}, {1e300}}}, false}};
    for (const auto& [valore, atteso] : casi) {
        imp.scrivi("cacheDiSistemaUltimaPulizia", valore);
        EXPECT_EQ(leggiPuliziaCacheDiSistema(imp).has_value(), atteso);
    }
    imp.scrivi("cacheDiSistemaUltimaPulizia", {ListaImpostazioni{{12.9}, {1.7e9}}});
    // A fractional size is cut, not rounded: 12.9 gives 12.
    EXPECT_EQ(leggiPuliziaCacheDiSistema(imp)->byte, 12);
    imp.rimuovi("cacheDiSistemaUltimaPulizia");
    EXPECT_FALSE(leggiPuliziaCacheDiSistema(imp));
}

}  // namespace
}  // namespace velto::prova
