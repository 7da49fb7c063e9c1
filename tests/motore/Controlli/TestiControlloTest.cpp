/*
 * Pins the exact Italian sentences shown around a check: the section page's phrase, the line on
 * when it was last checked, the bottom bars, where deleted bytes go and the final question. The
 * functions under test take all they need as arguments, the current time included, so each case is
 * a plain call with an expected text. Many cases sit on either side of a limit or of singular and
 * plural, where a change of wording is easiest to miss.
 */
#include "motore/Controlli/TestiControllo.h"

#include <gtest/gtest.h>

#include <limits>

namespace velto {
namespace {

using namespace std::chrono_literals;
using L = LivelloRiga;

// The sentence for a section in the given state.
std::string frase(Sezione s, bool inCorso, bool allInizio, std::int64_t byte = -1,
                  std::optional<std::vector<L>> righe = std::nullopt, std::optional<double> cpu = std::nullopt) {
    DatiFraseArea d;
    d.sezione = s;
    d.inCorso = inCorso;
    d.allInizio = allInizio;
    // A negative count stands for no analysis at all, while 0 is an analysis that found nothing to
    // remove. The two give different sentences.
    d.conAnalisi = byte >= 0;
    d.byteConsigliati = byte;
    d.righe = std::move(righe);
    d.cpu = cpu;
    return fraseArea(d);
}

TEST(TestiControllo, FraseDellaPaginaDiSezione) {
    // The four rows at bene come after the first four, so they must not raise the count of active
    // protections.
    const std::vector<L> otto{L::info, L::attenzione, L::info, L::attenzione, L::bene, L::bene, L::bene, L::bene};
    // Work in progress wins over everything else: the 5 bytes already known are not mentioned.
    EXPECT_EQ(frase(Sezione::spazio, true, true, 5), "Conto lo spazio, un gigabyte alla volta.");
    EXPECT_EQ(frase(Sezione::spazio, false, false), "Il tuo disco, in puntini.");
    EXPECT_EQ(frase(Sezione::spazio, false, false, 0), "Il disco è già velto.");
    // Sizes are decimal with an Italian comma: 1,500,000 bytes are 1,5 MB.
    EXPECT_EQ(frase(Sezione::spazio, false, false, 1500000), "1,5 MB da togliere senza rischi.");
    // Same bytes as the line above, but at the start page the general description takes the place
    // of the result.
    EXPECT_EQ(frase(Sezione::spazio, false, true, 1500000), "Il tuo disco, in puntini.");
    // Of the four protections, two at `info` count neither way: two are counted.
    EXPECT_EQ(frase(Sezione::sicurezza, false, false, -1, otto), "0 protezioni attive su 2.");
    // The row after the four (the antivirus's) is no protection.
    const std::vector<L> una{L::bene, L::attenzione, L::attenzione, L::attenzione, L::bene};
    EXPECT_EQ(frase(Sezione::sicurezza, false, false, -1, una), "1 protezione attiva su 4.");
    EXPECT_EQ(frase(Sezione::sicurezza, false, false), "Le protezioni del computer e l'antivirus.");
    EXPECT_EQ(frase(Sezione::sicurezza, true, false, -1, otto), "Guardo le protezioni e cerco i file pericolosi.");
    // The share is rounded to the nearest whole number, with halves going up: 37.5 gives 38 and
    // 37.49 gives 37.
    EXPECT_EQ(frase(Sezione::prestazioni, false, false, -1, std::nullopt, 37.5), "Il processore lavora al 38%.");
    EXPECT_EQ(frase(Sezione::prestazioni, false, false, -1, std::nullopt, 37.49), "Il processore lavora al 37%.");
    EXPECT_EQ(frase(Sezione::prestazioni, false, false), "Processore e memoria, dal vivo.");
}

TEST(TestiControllo, RigaDelloStatoEIlPuntinoVerde) {
    // Read once and passed to every call, so that the ages below are exact and do not depend on
    // how long the test runs.
    const auto adesso = std::chrono::system_clock::now();
    // The last field tells a general check from one run on the section's own page, and it decides
    // how the line begins.
    const UltimoControllo ieri{adesso - 24h, GradoControllo::intermedio, true};
    const auto r = rigaStato(Sezione::sicurezza, ieri, std::nullopt, std::nullopt, adesso);
    EXPECT_TRUE(r.testo.starts_with("Dal Controllo generale di ")) << r.testo;
    EXPECT_TRUE(r.testo.ends_with(" · intermedio")) << r.testo;
    EXPECT_FALSE(statoRecente(r.data, adesso));
    const UltimoControllo ora{adesso - 60s, GradoControllo::profondo, false};
    const auto p = rigaStato(Sezione::prestazioni, ora, std::nullopt, std::nullopt, adesso);
    EXPECT_TRUE(p.testo.starts_with("Controllato da questa pagina oggi alle ")) << p.testo;
    EXPECT_TRUE(p.testo.ends_with("profondissimo"));
    EXPECT_TRUE(statoRecente(p.data, adesso));
    // The check was 60 s before adesso, so at 3540 s after it the age is exactly 3600 s. One full
    // hour is already too old for the green dot.
    EXPECT_FALSE(statoRecente(p.data, adesso + 3540s));
    // A recheck after the last check wins; one before it is ignored.
    EXPECT_TRUE(rigaStato(Sezione::spazio, ora, adesso, std::nullopt, adesso).testo.starts_with("Ricontrollato"));
    // The recheck is an hour old and the check one minute old, so the line speaks of the check.
    EXPECT_FALSE(rigaStato(Sezione::spazio, ora, adesso - 1h, std::nullopt, adesso).testo.starts_with("Ricontrollato"));
    // The date of an analysis is used here, where there is neither a check nor a recheck.
    EXPECT_TRUE(rigaStato(Sezione::spazio, std::nullopt, std::nullopt, adesso, adesso).testo.starts_with("Analisi "));
    const auto mai = rigaStato(Sezione::spazio, std::nullopt, std::nullopt, std::nullopt, adesso);
    EXPECT_EQ(mai.testo, "Non ancora controllato");
    // With nothing ever done the line still has a text, but its date must not light the dot.
    EXPECT_FALSE(statoRecente(mai.data, adesso));
}

TEST(TestiControllo, BarreDiSpazioESicurezza) {
    EXPECT_EQ(pianoSpazio(2000000000, 500000000), "2 GB per sempre · 500 MB nel Cestino");
    // A part of zero bytes is left out together with its separator, and only when both are zero
    // does the text become "Niente".
    EXPECT_EQ(pianoSpazio(0, 3000000), "3 MB nel Cestino");
    EXPECT_EQ(pianoSpazio(0, 0), "Niente");
    using F = FaseAntivirus;
    // After the phase come the files moved, the files left behind, the files ticked and the files
    // found. Before the move the wording follows the ticked count, after it the moved one; one
    // file has its own sentence, without a digit.
    EXPECT_EQ(voceBarraSicurezza(F::risultati, 0, 0, 1, 1).valore, "Un file da mettere in quarantena");
    EXPECT_EQ(voceBarraSicurezza(F::conferma, 0, 0, 1, 1).valore, "Sposto un file in quarantena: non lo cancello");
    EXPECT_EQ(voceBarraSicurezza(F::fatta, 1, 0, 0, 1).valore, "Un file in quarantena, non cancellato");
    EXPECT_EQ(voceBarraSicurezza(F::risultati, 0, 0, 3, 1).valore, "3 file da mettere in quarantena");
    EXPECT_EQ(voceBarraSicurezza(F::conferma, 0, 0, 3, 1).valore, "Sposto 3 file in quarantena: non li cancello");
    EXPECT_EQ(voceBarraSicurezza(F::fatta, 3, 0, 0, 1).valore, "3 file in quarantena, non cancellati");
    // A finding left unticked, or left behind by a refused move, is still there: the bar says so.
    EXPECT_EQ(voceBarraSicurezza(F::risultati, 0, 0, 0, 1).valore, "Niente: il file trovato resta dov'è");
    EXPECT_EQ(voceBarraSicurezza(F::risultati, 0, 0, 0, 3).valore, "Niente: i 3 file trovati restano dove sono");
    // Nothing found at all, unlike the two cases above, where files were found but none is ticked.
    EXPECT_EQ(voceBarraSicurezza(F::scelta, 0, 0, 0, 0).valore, "Nessuna minaccia da spostare");
    EXPECT_TRUE(voceBarraSicurezza(F::sposto, 2, 0, 2, 1).verde);
    EXPECT_TRUE(voceBarraSicurezza(F::fatta, 3, 0, 0, 1).verde);
    // A run where a file stayed is neither done nor green.
    struct Caso {
        int spostati, rimasti;
        std::string etichetta, valore;
    };
    // The label depends on whether anything was moved: none gives "Non spostato", some gives
    // "Spostati in parte". The verb follows the number of files left, one or several.
    for (const Caso& c : std::vector<Caso>{{0, 1, "Non spostato", "Il file è rimasto dov'era"},
                                           {0, 13, "Non spostato", "13 file sono rimasti dov'erano"},
                                           {2, 1, "Spostati in parte", "2 in quarantena, 1 file è rimasto dov'era"}}) {
        const auto v = voceBarraSicurezza(F::fatta, c.spostati, c.rimasti, 0, 1);
        EXPECT_EQ(v.etichetta, c.etichetta);
        EXPECT_EQ(v.valore, c.valore);
        EXPECT_FALSE(v.verde) << c.valore;
    }
}

// Where the chosen bytes go follows their shares: the Trash's part decides
// between for ever, about half each way and the Trash.
TEST(TestiControllo, DoveVannoSegueLeQuote) {
    // The sentence depends on the Trash's share of the sum. 3.9 of 10 GB is 39% and still mostly
    // for ever; 40% and 60% both read as about half; 131.2 of 181.4 MB is some 72% and mostly
    // Trash. A single byte deleted for ever is enough to rule out "Va tutto nel Cestino".
    // conCestino changes the words only in the case with nothing going to the Trash.
    const struct {
        std::int64_t perSempre, cestino;
        bool conCestino;
        const char* attesa;
    } casi[] = {
        {3'000'000'000, 0, false, "Si cancella per sempre e si ricrea da sola quando serve."},
        {3'000'000'000, 0, true, "Si cancella per sempre; il resto si ricrea da solo, il Cestino svuotato no."},
        {9'000'000'000, 1'000'000'000, false, "La maggior parte si cancella per sempre; 1 GB vanno nel Cestino."},
        {6'100'000'000, 3'900'000'000, false, "La maggior parte si cancella per sempre; 3,9 GB vanno nel Cestino."},
        {6'000'000'000, 4'000'000'000, false, "Circa metà si cancella per sempre; 4 GB vanno nel Cestino."},
        {4'000'000'000, 6'000'000'000, true, "Circa metà si cancella per sempre; 6 GB vanno nel Cestino."},
        {50'200'000, 131'200'000, false, "La maggior parte va nel Cestino (131,2 MB); il resto si cancella per sempre."},
        {1, 9'000'000'000, false, "La maggior parte va nel Cestino (9 GB); il resto si cancella per sempre."},
        {0, 9'000'000'000, false, "Va tutto nel Cestino: lo recuperi finché non lo svuoti."},
    };
    for (const auto& c : casi)
        EXPECT_EQ(fraseDoveVanno(c.perSempre, c.cestino, c.conCestino), c.attesa) << c.perSempre << " / " << c.cestino;
    // Two sums at the largest size still split in half, with no overflow.
    const auto enorme = std::numeric_limits<std::int64_t>::max();
    EXPECT_TRUE(fraseDoveVanno(enorme, enorme, false).starts_with("Circa metà")) << fraseDoveVanno(enorme, enorme, false);
}

TEST(TestiControllo, DomandaDiConfermaENomi) {
    // The fields are the bytes for ever and to the Trash, then the files for quarantine, the apps
    // to close and the apps to put to rest. Parts at zero are dropped; the rest are joined by
    // commas, with "e" before the last.
    EXPECT_EQ(componiConferma({{1200000000, 0}, 0, 0, 0}), "Elimino 1,2 GB per sempre: va bene?");
    EXPECT_EQ(componiConferma({{1000, 2000}, 1, 0, 0}),
              "Elimino 1 KB per sempre, metto 2 KB nel Cestino e metto un file in quarantena: va bene?");
    EXPECT_EQ(componiConferma({{}, 0, 2, 1}), "Chiudo 2 app e metto un'app a riposo: va bene?");
    // With nothing to do no part is written, and only the fixed ending remains.
    EXPECT_EQ(componiConferma({}), ": va bene?");
    // Up to three names are written out in full; from four on, the first two stand and the rest
    // are counted.
    EXPECT_EQ(elencaNomi({"A", "B", "C", "D"}), "A, B e altre 2");
    EXPECT_EQ(elencaNomi({"A", "B", "C"}), "A, B e C");
    EXPECT_EQ(elencaNomi({"A", "B"}), "A e B");
    // The sentence about open apps is added at 12 of them and not at 11.
    EXPECT_EQ(scriviMemoriaGiaOttima(11), "La memoria era già al meglio: quello che si poteva fare è fatto.");
    EXPECT_EQ(scriviMemoriaGiaOttima(12),
              "La memoria era già al meglio: quello che si poteva fare è fatto. La tengono occupata le 12 app aperte, "
              "ed è normale.");
}

}  // namespace
}  // namespace velto
