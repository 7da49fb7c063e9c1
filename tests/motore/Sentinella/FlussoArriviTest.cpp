// The arrival check's stream: what the child writes is bounded, and the
// watchdog reads it whole or not at all, line by line, taking a verdict only
// for a place and a path of its own batch, only before the end.
#include "motore/Sentinella/FlussoArrivi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "motore/Formato/Lingua.h"
#include "motore/Sentinella/LimitiSentinella.h"

namespace velto {
namespace {

using Livello = EsitoArrivo::Livello;
using Stato = FlussoArrivi::Stato;
using namespace FlussoArrivi;

EsitoArrivo verdetto(const std::string& percorso, Livello livello) {
    EsitoArrivo e;
    e.percorso = percorso;
    e.livello = livello;
    e.titolo = "t";
    e.spiegazione = "s";
    return e;
}

// The same output read whole, and in pieces of every size up to 7 bytes:
// where the pipe cuts it never changes what is read.
std::vector<Lettore> letture(const std::vector<std::string>& lotto, const std::string& uscita) {
    // Eight readers come back for each output: one fed in a single call, then one for each piece
    // size from 1 to 7. Each starts fresh on the same batch, so no state passes between them.
    std::vector<Lettore> l;
    l.emplace_back(lotto);
    l.back().ricevi(uscita);
    for (std::size_t passo = 1; passo <= 7; ++passo) {
        l.emplace_back(lotto);
        // substr shortens the last piece by itself: 20 bytes in steps of 7 arrive as 7, 7 and 6.
        // An empty output makes no call at all here.
        for (std::size_t i = 0; i < uscita.size(); i += passo) l.back().ricevi(std::string_view(uscita).substr(i, passo));
    }
    return l;
}

TEST(FlussoArrivi, SiPrendeSoloCioCheNominaIlLotto) {
    const std::vector<std::string> lotto{"/d/a.zip", "/d/b", "/d/c"};
    const auto a = verdetto(lotto[0], Livello::pulito), b = verdetto(lotto[1], Livello::info);
    // Same path as a but graver. Cases that put a after a broken line would show a clean level at
    // place 0 if the reader went on.
    auto a2 = a;
    a2.livello = Livello::pericoloso;
    // Carries the two choices that belong to the person, so the loop below can check that they are
    // dropped even when the child's line is accepted.
    auto lasciato = verdetto(lotto[2], Livello::pericoloso);
    lasciato.lasciato = true;
    lasciato.inQuarantena = "scheda";
    // Place 0 is first under examination and then judged, so its final verdict replaces the
    // provisional info. Place 1 is judged once and place 2 is not named, which gives giudicato,
    // giudicato, nessuno.
    const std::string inizio = rigaInEsame(0, verdetto(lotto[0], Livello::info)) + rigaEsito(1, b) +
                               rigaRegistro("riga\nsu due") + rigaEsito(0, a2);
    // Trailing spaces are legal after JSON, so only the length makes this line unreadable. The
    // padding alone equals the bound, and the rest of the line takes it past.
    const std::string oltre = "V\t1\t" + esitiInJson({verdetto(lotto[1], Livello::pulito)}) +
                              std::string(LimitiSentinella::massimoByteRigaFlusso, ' ') + "\n";
    // stati and livelli follow the places of the batch. finito and rotto are independent: a line
    // after the end sets both, and an output cut short sets neither.
    struct Caso {
        const char* come;
        std::string uscita;
        std::vector<Stato> stati;
        std::vector<std::optional<Livello>> livelli;
        bool finito, rotto;
    };
    const auto nessuno = std::nullopt;
    // A foreign line breaks the stream: verdicts read before it stay, and valid lines after it are
    // ignored. With a foreign index, place 1 keeps info while the good line for place 0 is not
    // taken. An unfinished last line is no break, only not read. An overlong line costs just its
    // own place if that place can be read, and breaks the stream otherwise.
    const Caso casi[] = {
        {"intera", inizio + std::string(rigaFine), {Stato::giudicato, Stato::giudicato, Stato::nessuno},
         {Livello::pericoloso, Livello::info, nessuno}, true, false},
        {"l'archivio ancora da guardare", rigaInEsame(0, verdetto(lotto[0], Livello::info)) + std::string(rigaFine),
         {Stato::inEsame, Stato::nessuno, Stato::nessuno}, {Livello::info, nessuno, nessuno}, true, false},
        {"senza la fine", inizio, {Stato::giudicato, Stato::giudicato, Stato::nessuno},
         {Livello::pericoloso, Livello::info, nessuno}, false, false},
        {"l'ultima riga a metà", inizio + rigaEsito(2, lasciato).substr(0, 20),
         {Stato::giudicato, Stato::giudicato, Stato::nessuno}, {Livello::pericoloso, Livello::info, nessuno}, false, false},
        {"una scelta della persona scritta dal figlio", rigaEsito(2, lasciato), {Stato::nessuno, Stato::nessuno, Stato::giudicato},
         {nessuno, nessuno, Livello::pericoloso}, false, false},
        {"una riga estranea", inizio + "[]\n" + rigaEsito(2, lasciato), {Stato::giudicato, Stato::giudicato, Stato::nessuno},
         {Livello::pericoloso, Livello::info, nessuno}, false, true},
        {"un indice estraneo", rigaEsito(1, b) + "V\t99999\t" + esitiInJson({a}) + "\n" + rigaEsito(0, a),
         {Stato::nessuno, Stato::giudicato, Stato::nessuno}, {nessuno, Livello::info, nessuno}, false, true},
        {"un percorso estraneo", rigaEsito(0, verdetto("/home/u/.bashrc", Livello::pericoloso)) + rigaEsito(1, b),
         {Stato::nessuno, Stato::nessuno, Stato::nessuno}, {nessuno, nessuno, nessuno}, false, true},
        {"il percorso di un altro posto", rigaEsito(2, b), {Stato::nessuno, Stato::nessuno, Stato::nessuno},
         {nessuno, nessuno, nessuno}, false, true},
        {"una riga dopo la fine", inizio + std::string(rigaFine) + rigaEsito(0, a),
         {Stato::giudicato, Stato::giudicato, Stato::nessuno}, {Livello::pericoloso, Livello::info, nessuno}, true, true},
        {"due fini", std::string(rigaFine) + std::string(rigaFine), {Stato::nessuno, Stato::nessuno, Stato::nessuno},
         {nessuno, nessuno, nessuno}, true, true},
        {"un posto che non è un numero", "V\tx\t" + esitiInJson({a}) + "\n", {Stato::nessuno, Stato::nessuno, Stato::nessuno},
         {nessuno, nessuno, nessuno}, false, true},
        {"un posto scritto con uno zero davanti", "V\t00\t" + esitiInJson({a}) + "\n",
         {Stato::nessuno, Stato::nessuno, Stato::nessuno}, {nessuno, nessuno, nessuno}, false, true},
        {"due verdetti in una riga", "V\t0\t" + esitiInJson({a, b}) + "\n", {Stato::nessuno, Stato::nessuno, Stato::nessuno},
         {nessuno, nessuno, nessuno}, false, true},
        // Past the bound, a line that would call its file clean is not read,
        // the verdict before it no longer stands, and no later one speaks for it.
        {"una riga oltre il limite", inizio + oltre + rigaEsito(1, b) + rigaEsito(2, lasciato) + std::string(rigaFine),
         {Stato::giudicato, Stato::illeggibile, Stato::giudicato}, {Livello::pericoloso, nessuno, Livello::pericoloso}, true,
         false},
        {"oltre il limite senza posto", rigaEsito(1, b) + "R\t" + std::string(LimitiSentinella::massimoByteRigaFlusso, 'r') +
                                            "\n" + rigaEsito(0, a),
         {Stato::nessuno, Stato::giudicato, Stato::nessuno}, {nessuno, Livello::info, nessuno}, false, true},
        {"fuori tempo per un posto estraneo", rigaEsito(1, b) + "T\t7\n" + rigaEsito(0, a),
         {Stato::nessuno, Stato::giudicato, Stato::nessuno}, {nessuno, Livello::info, nessuno}, false, true},
        {"fuori tempo con altro dopo il posto", rigaEsito(1, b) + "T\t1\tx\n", {Stato::nessuno, Stato::giudicato, Stato::nessuno},
         {nessuno, Livello::info, nessuno}, false, true},
        {"vuota", "", {Stato::nessuno, Stato::nessuno, Stato::nessuno}, {nessuno, nessuno, nessuno}, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        for (const Lettore& l : letture(lotto, c.uscita)) {
            ASSERT_EQ(l.posti(), lotto.size());
            for (std::size_t i = 0; i < lotto.size(); ++i) {
                EXPECT_EQ(l.stato(i), c.stati[i]) << i;
                // A null pointer means there is no verdict to show, as for nessuno and
                // illeggibile. A place still inEsame does return its provisional one.
                const EsitoArrivo* e = l.esito(i);
                EXPECT_EQ(e ? std::optional<Livello>(e->livello) : std::nullopt, c.livelli[i]) << i;
                if (!e) continue;
                EXPECT_EQ(e->percorso, lotto[i]);
                EXPECT_FALSE(e->lasciato || e->inQuarantena) << "the person's choices are never the child's";
            }
            EXPECT_EQ(l.finito(), c.finito);
            EXPECT_EQ(l.rotto(), c.rotto);
        }
        // The strict reading needs an end, no break, and no place left inEsame or illeggibile. A
        // place that was not named does not spoil it: the first case leaves place 2 at nessuno and
        // still has a value.
        const bool intera = c.finito && !c.rotto && std::find(c.stati.begin(), c.stati.end(), Stato::inEsame) == c.stati.end() &&
                            std::find(c.stati.begin(), c.stati.end(), Stato::illeggibile) == c.stati.end();
        EXPECT_EQ(esitiDelFiglio(c.uscita, lotto).has_value(), intera);
    }
    Lettore l(lotto);
    // A timeout line for place 1 comes after its verdict: it is noted in fuoriTempo and does not
    // break the stream.
    l.ricevi(inizio + rigaFuoriTempo(1));
    // The break inside the message was turned into a space when written. Left as it was, it would
    // have ended the line and made "su due" a foreign one.
    EXPECT_EQ(l.righeRegistro(), std::vector<std::string>{"riga su due"});
    EXPECT_EQ(l.fuoriTempo(), std::vector<std::size_t>{1});
    EXPECT_FALSE(l.rotto());
}

// Whatever one verdict holds (a path of odd bytes, a title, words and a site
// of a mebibyte, ten thousand findings of ten kibibytes), its line stays
// within the bound the watchdog reads by, reads back for its own path, and
// counts the findings it leaves out.
TEST(FlussoArrivi, OgniRigaDelFiglioStaNelLimite) {
    using namespace LimitiSentinella;
    // Fixes the language and region, because the count checked below is written with the Italian
    // thousands separator.
    impostaLingua(Lingua{"it_IT", "Europe/Rome"});
    std::string percorso = "/home/u/";
    // Alternates a byte that is invalid in UTF-8 with a control character that JSON must escape,
    // so the path is costly to write in both ways.
    for (int i = 0; i < 4000; ++i) percorso += static_cast<char>(i % 2 ? '\x01' : '\xff');
    EsitoArrivo e = verdetto(percorso, Livello::pericoloso);
    // JSON writes this control character as six bytes, so one mebibyte becomes about six, while
    // the quotes and backslashes below double. Limiting the raw length alone would not keep the
    // line within the bound.
    e.titolo = std::string(1 << 20, '\x02');
    e.spiegazione = std::string(1 << 20, '"');
    e.sito = std::string(1 << 20, '\\');
    // Each finding starts with its index, which shows later which ones were kept.
    for (int i = 0; i < 10000; ++i) e.regole.push_back(std::to_string(i) + std::string(10000, '\x03'));
    e.lasciato = true;
    const std::string riga = rigaEsito(0, e);
    EXPECT_LE(riga.size(), massimoByteRigaFlusso);
    // The first line break found is the last byte, so the whole verdict is one line for the
    // reader.
    EXPECT_EQ(riga.find('\n'), riga.size() - 1);
    Lettore l({percorso});
    l.ricevi(riga);
    ASSERT_EQ(l.stato(0), Stato::giudicato);
    const EsitoArrivo* letto = l.esito(0);
    // The path has to come back whole: it is what ties the line to its place, and a shortened one
    // would be foreign to the batch.
    EXPECT_EQ(letto->percorso, percorso);
    EXPECT_EQ(letto->livello, Livello::pericoloso);
    // The last slot holds the count of the findings left out: 10000 less 9977 leaves 23 named, and
    // the note makes 24.
    ASSERT_EQ(letto->regole.size(), massimeRegolePerEsito);
    EXPECT_TRUE(letto->regole.front().starts_with("0")) << "the first findings are the ones named";
    EXPECT_EQ(letto->regole.back(), "e altre " + std::string("9.977") + " regole");
    EXPECT_FALSE(letto->lasciato);
    // Log lines are held to the same bound, since an overlong one has no place to charge it to and
    // would break the stream.
    EXPECT_LE(rigaRegistro(std::string(1 << 20, 'r')).size(), massimoByteRigaFlusso);
    // The language is set through a free function and outlives this test, so it is cleared for the
    // tests that follow.
    impostaLingua(std::nullopt);
}

}  // namespace
}  // namespace velto
