/*
 * Checks what the space view shows, from raw items to finished text: ages and counts, items
 * gathered into groups with a tick state, notes on shared copies, and the words for confirming a
 * clean-up or closing apps. Items are built by voce() and each test changes only the fields it is
 * about. The expected results show which fields matter: grade, group and exclusion for the groups,
 * action and skip reason for the steps.
 */
#include "motore/Controlli/VistaSpazio.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

VoceSpazio voce(std::string id, int grado, std::string gruppo, std::int64_t byte) {
    VoceSpazio v;
    v.id = std::move(id);
    v.grado = grado;
    v.gruppo = std::move(gruppo);
    v.byte = byte;
    // Equal to byte, so an item starts with no gap between the counted size and the freed size.
    // The twins' note depends on that gap.
    v.contato = byte;
    return v;
}

TEST(VistaSpazio, EtaDellaVoce) {
    const Momento adesso{1'000'000'000};
    // Ages go by full days of 86400 s, so 86399 is still today. Thirty days are still written as
    // days, 45 are one month, and 61 and 90 days give 2 and 3 months; 400 and 800 days give one
    // year and two.
    const std::vector<std::pair<double, std::string>> casi{
        {-86400 * 3, "oggi"},   // a date in the future
        {0, "oggi"},          {86399, "oggi"},         {86400, "ieri"},        {86400 * 2, "2 giorni fa"},
        {86400 * 30, "30 giorni fa"}, {86400 * 45, "un mese fa"}, {86400 * 61, "2 mesi fa"},
        {86400 * 90, "3 mesi fa"},    {86400 * 400, "un anno fa"}, {86400 * 800, "2 anni fa"},
    };
    for (const auto& [fa, atteso] : casi)
        EXPECT_EQ(testoEta(Momento{adesso.secondiDal2001 - fa}, adesso), atteso) << fa;
    EXPECT_EQ(testoVoci(1), "1 voce");
    EXPECT_EQ(testoVoci(12), "12 voci");
}

TEST(VistaSpazio, GruppiOrdinatiConIGemelliContatiUnaVolta) {
    auto a = voce("a", 2, "Browser", 300);
    auto b = voce("b", 2, "Browser", 300);
    // Both items hold one of the two copies of the same data, under the same key 7. Its 1000 bytes
    // come free only when both go, so the group's total is 300 + 300 + 1000 = 1600.
    a.gemelle[7] = Gemella{1, 2, 1000};
    b.gemelle[7] = Gemella{1, 2, 1000};
    // The largest size of all, so if exclusion were ignored this group would come first.
    auto esclusa = voce("e", 2, "Enorme", 999999);
    esclusa.esclusa = true;
    // Item x is also in "Browser" but of grade 1: its 5000 bytes must stay out of the groups of
    // grade 2. That is also why the key below joins grade and name.
    const std::vector<VoceSpazio> voci{voce("p", 2, "Piccolo", 10), a, b, esclusa, voce("x", 1, "Browser", 5000),
                                       voce("q", 2, "Piccolo", 900)};
    const auto g = gruppiDelGrado(voci, 2);
    ASSERT_EQ(g.size(), 2u);   // the kept-out item makes no group
    EXPECT_EQ(g[0].nome, "Browser");
    EXPECT_EQ(g[0].chiave, "2|Browser");
    EXPECT_EQ(g[0].totale, 1600);   // the shared bytes once
    EXPECT_EQ(g[1].voci[0].id, "q");   // largest first
    // The state compares the group's items with the chosen ids: none, some or all of them.
    EXPECT_EQ(statoScelta(g[1].voci, {}), StatoScelta::vuoto);
    EXPECT_EQ(statoScelta(g[1].voci, {"q"}), StatoScelta::mezzo);
    EXPECT_EQ(statoScelta(g[1].voci, {"q", "p"}), StatoScelta::pieno);
    EXPECT_EQ(vociEscluse(voci).size(), 1u);
}

TEST(VistaSpazio, NotaDeiGemelliEPercorsiBrevi) {
    auto v = voce("v", 1, "g", 1'000'000);
    // The note needs a gap of at least 100 MiB, 104857600 bytes, between counted and freed; one
    // byte less gives none.
    v.contato = v.byte + 104857599;
    EXPECT_FALSE(notaGemelle(v));
    v.contato = v.byte + 104857600;
    ASSERT_TRUE(notaGemelle(v));
    // The note states what really comes free, the 1 MB of byte, not the larger counted size.
    EXPECT_TRUE(notaGemelle(v)->ends_with("torna libero 1 MB."));
    // One of three copies is held here, so removing the others as well would free more.
    v.gemelle[1] = Gemella{1, 3, 5};
    EXPECT_TRUE(notaGemelle(v)->ends_with("; di più se togli anche le altre copie."));

    EXPECT_EQ(percorsoBreve("/home/anna", "/home/anna"), "~");
    EXPECT_EQ(percorsoBreve("/home/anna/x", "/home/anna"), "~/x");
    // The home folder must match as a whole path component; comparing only the first characters
    // would turn this into "~2/x".
    EXPECT_EQ(percorsoBreve("/home/anna2/x", "/home/anna"), "/home/anna2/x");
}

TEST(VistaSpazio, ConfermaPerDestinoEAvvisoPassword) {
    auto cestino = voce("c", 3, "g", 1);
    cestino.azione = VoceSpazio::Azione::cestino();
    auto inRete = voce("i", 4, "g", 1);
    inRete.azione = VoceSpazio::Azione::alleggerisci();
    auto comando = voce("k", 2, "g", 1);
    comando.azione = VoceSpazio::Azione::comandoDi("xcrun simctl delete unavailable");
    auto password = voce("p", 2, "g", 1);
    password.password = true;
    password.daPesare = true;
    // A step is an item, its paths and an optional reason for being skipped. The last one has a
    // reason, so the password it needs must not be asked for.
    const std::vector<PassoPulizia> passi{{cestino, {"/x"}, {}}, {inRete, {"/y"}, {}}, {comando, {}, {}},
                                          {password, {}, "in uso, esclusa"}};
    EXPECT_EQ(passiDelDestino(passi, DestinoPasso::perSempre).size(), 1u);
    EXPECT_EQ(passiDelDestino(passi, DestinoPasso::nessuno).size(), 1u);
    EXPECT_EQ(passiDelDestino(passi, DestinoPasso::cestino).size(), 1u);
    EXPECT_FALSE(avvisoPassword(passi));   // only skipped steps need it
    auto conPassword = passi;
    // Without the reason the same step will run, and its password now calls for the notice.
    // daPesare adds the sentence about the real size.
    conPassword.back().salto.reset();
    ASSERT_TRUE(avvisoPassword(conPassword));
    EXPECT_NE(avvisoPassword(conPassword)->find("il peso vero lo scrivo nel Registro."), std::string::npos);
    // The "for ever" group says the caches come back; once the Trash is emptied, that it does not.
    EXPECT_EQ(std::string(sottotitoloPerSempre(passi)), "Non si recuperano. Si ricreano da sole quando servono.");
    auto svuota = voce("t", 1, "Cestino", 1);
    auto conCestino = passi;
    conCestino.push_back({svuota, {"/t"}, {}});
    EXPECT_EQ(std::string(sottotitoloPerSempre(conCestino)),
              "Non si recuperano. Le cache si ricreano da sole quando servono; il Cestino svuotato no.");
    cestino.gruppo = "Cestino";   // an item of the Trash moved to the Trash is no emptying
    EXPECT_FALSE(svuotaIlCestino(cestino));
}

TEST(VistaSpazio, TestiDelleAppDaChiudere) {
    EXPECT_EQ(titoloChiudi({"Mail"}), "Chiudo Mail?");
    EXPECT_EQ(titoloChiudi({"Mail", "Note", "Foto"}), "Chiudo queste 3 app?");
    // The flag chooses the last word, "continua" or "pulisci"; the count chooses between one app
    // and all of them.
    EXPECT_EQ(tastoChiudi(false, 1), "Chiudila e continua");
    EXPECT_EQ(tastoChiudi(true, 2), "Chiudi tutte e pulisci");
    // The button's text is passed in and quoted, so it must be the text the button really shows.
    EXPECT_EQ(notaNonChiuse({"Mail"}, "Chiudila e continua"),
              "Mail non si è ancora chiusa: forse ti chiede qualcosa. Guarda la sua finestra, chiudila tu con Ctrl+Q se "
              "serve, poi premi di nuovo «Chiudila e continua».");
    EXPECT_TRUE(notaNonChiuse({"A", "B", "C"}, "x").starts_with("A, B e C non si sono ancora chiuse:"));
}

}  // namespace
}  // namespace velto
