// What the AI-junk page works out before drawing: ticks of a tool and of an
// item, the summary lines and group titles, and the confirmation's groups.
#include "motore/SpazzaturaAI/PaginaAI.h"

#include <gtest/gtest.h>

#include "motore/Formato/FormatoByte.h"

namespace velto {
namespace {

// Checks the plain functions that prepare the page: how ticks change, how the lines and titles are
// worded, and how a plan splits into the groups of the confirmation. They take values and return
// new ones, so a test passes the tick set from one call to the next without any state object.
// Items are built by hand with small sizes so that the sums can be checked by eye. The byte and
// contato fields get the same number here.
VoceSpazio voce(std::string id, std::int64_t byte, bool esclusa = false, std::string gruppo = "Cache",
                VoceSpazio::Azione azione = VoceSpazio::Azione::elimina()) {
    VoceSpazio v;
    v.id = std::move(id);
    v.titolo = v.id;
    v.byte = byte;
    v.contato = byte;
    v.esclusa = esclusa;
    v.gruppo = std::move(gruppo);
    v.azione = std::move(azione);
    return v;
}

// Installed by default; passing false brings out the wording for a tool that is gone but left
// files behind.
StrumentoAI strumento(std::vector<VoceSpazio> voci, bool installato = true) {
    StrumentoAI s;
    s.id = "cursor";
    s.nome = "Cursor";
    s.installato = installato;
    s.voci = std::move(voci);
    return s;
}

TEST(PaginaAI, SpuntaDelloStrumentoEDelleVoci) {
    // Three items can be ticked; the fourth, of 50 bytes, is excluded and must stay out of ticks
    // and sums.
    const StrumentoAI s = strumento({voce("a", 10), voce("b", 30), voce("in-uso", 50, true), voce("c", 20)});
    std::set<std::string> scelte;
    EXPECT_EQ(statoDelloStrumento(s, scelte), SceltaStrumento::vuoto);
    scelte = scegliVoce(s.voci[0], scelte);
    // One of the three items that can be ticked, so the tool is neither empty nor full.
    EXPECT_EQ(statoDelloStrumento(s, scelte), SceltaStrumento::mezzo);
    // A half-ticked tool fills up on a press; it takes another press on a full one to empty it.
    scelte = scegliStrumento(s, scelte);
    EXPECT_EQ(scelte, (std::set<std::string>{"a", "b", "c"})) << "items in use are never ticked";
    // Full although in-uso is not ticked: excluded items do not count towards the state.
    EXPECT_EQ(statoDelloStrumento(s, scelte), SceltaStrumento::pieno);
    // 10 + 30 + 20 = 60, without the 50 of the excluded item.
    EXPECT_EQ(byteScelti(s, scelte), 60);
    EXPECT_EQ(scegliVoce(s.voci[2], scelte), scelte) << "an item in use does not tick";
    // An id of another tool, to show that emptying this one removes its own ids and no more.
    scelte.insert("altrove");
    EXPECT_EQ(scegliStrumento(s, scelte), std::set<std::string>{"altrove"}) << "a full tool empties, others stay";

    const auto voci = vociDelloStrumento(s);
    std::vector<std::string> ordine;
    for (const auto& v : voci.disponibili) ordine.push_back(v.id);
    // Largest first: 30, 20, 10.
    EXPECT_EQ(ordine, (std::vector<std::string>{"b", "c", "a"}));
    ASSERT_EQ(voci.inUso.size(), 1u);
    // With the single group Cache there is nothing to tell apart, so the kinds are not shown.
    EXPECT_FALSE(voci.mostraTipi);
    EXPECT_TRUE(vociDelloStrumento(strumento({voce("a", 1), voce("b", 1, true, "Modelli")})).mostraTipi)
        << "an item in use counts for the kinds too";
}

TEST(PaginaAI, RiassuntiETitoli) {
    // The one item is excluded, so there is something in the tool but nothing to remove now.
    StrumentoAI vuoto = strumento({voce("x", 5, true)}, false);
    EXPECT_EQ(riassuntoStrumento(vuoto), "non c'è più: restano i suoi file · niente da togliere adesso");
    StrumentoAI uno = strumento({voce("a", 2'000'000)});
    uno.intoccabili = {{"Chat", 10, "Le tue conversazioni."}};
    EXPECT_EQ(riassuntoStrumento(uno), "1 cosa da togliere, " + testoByte(2'000'000) + " · 1 non si tocca");
    StrumentoAI due = strumento({voce("a", 1), voce("b", 1)});
    // Three entries instead of one, to bring out the plural verb in the summary and in the title
    // below.
    due.intoccabili = {{"Chat", 10, ""}, {"Memorie", 20, ""}, {"Accessi", 30, ""}};
    EXPECT_TRUE(riassuntoStrumento(due).starts_with("2 cose da togliere, "));
    EXPECT_TRUE(riassuntoStrumento(due).ends_with(" · 3 non si toccano"));

    EXPECT_EQ(titoloInUso(1), "Una cosa in uso o recente: la propongo più tardi");
    EXPECT_EQ(titoloInUso(4), "4 cose in uso o recenti: le propongo più tardi");
    // A single entry is named, several are counted.
    EXPECT_EQ(titoloIntoccabili(uno.intoccabili), "Non si tocca: Chat");
    EXPECT_EQ(titoloIntoccabili(due.intoccabili), "Non si toccano: 3 cose");
    EXPECT_EQ(byteIntoccabili(due.intoccabili), 60);

    EXPECT_FALSE(riassuntoClaude(std::nullopt));
    // Makes a state from the two amounts the summary reads: the old file history and the chats to
    // be packed.
    const auto claude = [](std::int64_t storico, std::int64_t daImpacchettare) {
        StatoClaude s;
        s.byteStorico = storico;
        s.byteDaImpacchettare = daImpacchettare;
        return s;
    };
    EXPECT_FALSE(riassuntoClaude(claude(0, 0))) << "a Claude state of 0 has no box";
    EXPECT_EQ(riassuntoClaude(claude(3'000'000, 0)), "Storico dei file oltre 7 giorni, " + testoByte(3'000'000));
    EXPECT_EQ(riassuntoClaude(claude(0, 5'000'000)), "Chat ferme da 14 giorni, " + testoByte(5'000'000) + " da impacchettare");
    // When both parts are there, the second follows the dot in lower case; alone, as in the check
    // before, it starts with a capital.
    EXPECT_EQ(riassuntoClaude(claude(1, 1)), "Storico dei file oltre 7 giorni, 1 byte · chat ferme da 14 giorni, 1 byte da impacchettare");

    // The home prefix becomes a tilde, and a path outside the home stays as it is.
    EXPECT_EQ(percorsoMostrato("/home/ada/.cache/x", "/home/ada"), "~/.cache/x");
    EXPECT_EQ(percorsoMostrato("/tmp/claude-1000/x", "/home/ada"), "/tmp/claude-1000/x");
    EXPECT_EQ(titoloTogli(0), "Scegli cosa togliere");
    EXPECT_EQ(titoloTogli(2'000'000), "Togli " + testoByte(2'000'000));
}

TEST(PaginaAI, GruppiDellaConferma) {
    using A = VoceSpazio::Azione;
    // One step for each way of removing, plus one skipped step that would otherwise be deleted.
    // The sizes differ so that a wrong sum shows which step slipped in.
    const std::vector<PassoPulizia> passi{
        {voce("cestino", 100, false, "Creato dall'AI", A::cestino()), {}, std::nullopt},
        {voce("elimina", 200), {}, std::nullopt},
        {voce("comando", 300, false, "Cache", A::comandoDi("brew cleanup -s --prune=all")), {}, std::nullopt},
        {voce("alleggerisci", 400, false, "Cache", A::alleggerisci()), {}, std::nullopt},
        {voce("saltata", 500), {}, "Cursor è ancora aperta"},
    };
    const ConfermaAI c = confermaAI(ProvaPulizia{passi});
    std::vector<std::string> perSempre;
    for (const auto& p : c.perSempre) perSempre.push_back(p.voce.id);
    // Everything but the Trash action lands here, since it cannot be taken back from the Trash.
    // The order of the plan is kept.
    EXPECT_EQ(perSempre, (std::vector<std::string>{"elimina", "comando", "alleggerisci"}));
    ASSERT_EQ(c.nelCestino.size(), 1u);
    ASSERT_EQ(c.saltati.size(), 1u);
    // 100 + 200 + 300 + 400; the 500 of the skipped step is left out.
    EXPECT_EQ(c.totale, 1000);
    EXPECT_TRUE(qualcosaDaTogliere(ProvaPulizia{passi}));

    const ConfermaAI tutteSaltate = confermaAI(ProvaPulizia{{passi.back()}});
    EXPECT_EQ(tutteSaltate.totale, 0);
    EXPECT_TRUE(tutteSaltate.perSempre.empty() && tutteSaltate.nelCestino.empty());
    EXPECT_FALSE(qualcosaDaTogliere(ProvaPulizia{{passi.back()}}));
    EXPECT_FALSE(qualcosaDaTogliere(std::nullopt));

    // What went, whatever the free space did meanwhile.
    EXPECT_EQ(byteLiberati(std::optional(EsitoSpazio{100, 350, 0, {}, {}, 74'500'000})), 74'500'000);
    // The first two numbers are swapped compared with the check above, yet the answer is the same,
    // because it comes from the last field.
    EXPECT_EQ(byteLiberati(std::optional(EsitoSpazio{350, 100, 0, {}, {}, 74'500'000})), 74'500'000);
    // The first two numbers differ by 250, but with 0 in the last field the answer is 0.
    EXPECT_EQ(byteLiberati(std::optional(EsitoSpazio{100, 350, 0, {}, {}, 0})), 0);
    EXPECT_EQ(byteLiberati(std::nullopt), 0);
}

}  // namespace
}  // namespace velto
