/*
 * Checks the functions behind the uninstaller's app list: search, order, grouping, group ticks and
 * the texts for last use and results. Each test builds its apps in memory with one helper and
 * reduces the answers to names with another, so a single comparison covers both which apps come
 * back and in what order.
 */
#include "motore/Disinstalla/ElencoApp.h"

#include <gtest/gtest.h>

namespace velto::prova {
namespace {

using namespace Disinstalla;

AppDaTogliere app(std::string nome, std::string casa = "", std::int64_t byte = 0, std::optional<double> uso = {},
                  bool tua = false) {
    AppDaTogliere a;
    // Built before the next line moves nome away; after it, the path would come from a moved-from
    // string.
    a.percorso = "/Applications/" + nome + ".app";
    a.nome = std::move(nome);
    a.casa = std::move(casa);
    a.byte = byte;
    if (uso) a.ultimoUso = Momento{*uso};
    a.tua = tua;
    return a;
}

std::vector<std::string> nomi(const std::vector<AppDaTogliere>& app) {
    std::vector<std::string> n;
    for (const auto& a : app) n.push_back(a.nome);
    return n;
}

TEST(ElencoApp, RicercaConSpaziEMaiuscoleSuNomeECasa) {
    const std::vector<AppDaTogliere> tutte{app("Foto Studio"), app("Editor", "FotoWorks"), app("Note")};
    EXPECT_EQ(nomi(appFiltrate(tutte, "  \t")), nomi(tutte));
    // The spaces around the word go, case is ignored, and Editor matches through its developer
    // FotoWorks, not its name.
    EXPECT_EQ(nomi(appFiltrate(tutte, " foto ")), (std::vector<std::string>{"Foto Studio", "Editor"}));
    EXPECT_EQ(nomi(appFiltrate(tutte, "FOTO\u00a0")), (std::vector<std::string>{"Foto Studio", "Editor"}));
    EXPECT_TRUE(appFiltrate(tutte, "foto\n").empty());   // a line break is not trimmed
}

TEST(ElencoApp, OrdiniConPariPerNomeENumeriPerValore) {
    const std::vector<AppDaTogliere> tutte{app("b", "", 5, 100.0), app("App 10", "", 5), app("app 9", "", 7, 50.0),
                                           app("a", "", 5)};
    // Digits compare as numbers, so 9 comes before 10 where plain text order would put 10 first.
    EXPECT_EQ(nomi(ordina(tutte, Ordine::alfabetico)), (std::vector<std::string>{"a", "app 9", "App 10", "b"}));
    // The 7 bytes lead, then the three apps at 5 fall back to name order.
    EXPECT_EQ(nomi(ordina(tutte, Ordine::peso)), (std::vector<std::string>{"app 9", "a", "App 10", "b"}));
    // The oldest use comes first (50, then 100); apps with no known use follow by name.
    EXPECT_EQ(nomi(ordina(tutte, Ordine::uso)), (std::vector<std::string>{"app 9", "b", "a", "App 10"}));
}

TEST(ElencoApp, GruppiPerOrdineTueAParte) {
    const std::vector<AppDaTogliere> senzaTue{app("X", "", 0, 1.0), app("Y")};
    auto g = gruppi(senzaTue, Ordine::alfabetico);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].id, "tutte");
    EXPECT_EQ(g[0].titolo, std::nullopt);
    auto conTua = senzaTue;
    conTua.push_back(app("Mia", "", 0, {}, true));
    EXPECT_EQ(nomi(tue(conTua, Ordine::alfabetico)), std::vector<std::string>{"Mia"});
    // Mia is shown apart, so the count covers X and Y alone.
    EXPECT_EQ(gruppi(conTua, Ordine::peso)[0].titolo, "Le altre app · 2");
    g = gruppi(senzaTue, Ordine::uso);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].titolo, "Mai aperte, o non si sa quando · 1");
    EXPECT_EQ(g[1].titolo, "Dalla più ferma · 1");
    g = gruppi({app("X", "", 0, 1.0), app("Y", "", 0, 2.0)}, Ordine::uso);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].id, "tutte");
}

TEST(ElencoApp, GruppiPerSviluppatore) {
    const std::vector<AppDaTogliere> tutte{app("Photoshop", "Adobe Systems"), app("Acrobat", "adobe"),
                                           app("Lightroom", "Adobe"),         app("Z", "Zeta"),
                                           app("Solo", "Adobeworks"),         app("N1", ""),
                                           app("N2", "")};
    const auto g = gruppi(tutte, Ordine::sviluppatore);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].id, "casa-");
    EXPECT_EQ(g[0].titolo, "");
    EXPECT_EQ(g[1].id, "casa-adobe");
    // Adobe Systems, adobe and Adobe share one key, while Adobeworks stays out: a shared beginning
    // is not enough. Apps left alone with their developer end up in sole.
    EXPECT_EQ(g[1].titolo, "Adobe Systems");
    EXPECT_TRUE(g[1].tutteInsieme);
    EXPECT_EQ(nomi(g[1].app), (std::vector<std::string>{"Acrobat", "Lightroom", "Photoshop"}));
    EXPECT_EQ(g[2].id, "sole");
    EXPECT_TRUE(g[2].conCasa);
    EXPECT_EQ(nomi(g[2].app), (std::vector<std::string>{"Solo", "Z"}));
    const auto soloSole = gruppi({app("A", "Uno"), app("B", "Due")}, Ordine::sviluppatore);
    ASSERT_EQ(soloSole.size(), 1u);
    EXPECT_EQ(soloSole[0].id, "sole");
}

TEST(ElencoApp, SpuntaEPesoDiGruppo) {
    Gruppo g;
    g.id = "tutte";
    g.titolo = "T";
    g.app = {app("A", "", 10), app("B", "", 20), app("C", "", 30), app("D"), app("E")};
    std::set<std::string> scelte;
    EXPECT_EQ(statoGruppo(g, scelte), StatoGruppo::vuoto);
    scelte.insert(g.app[0].percorso);
    EXPECT_EQ(statoGruppo(g, scelte), StatoGruppo::mezzo);
    // A half-ticked group fills up; the same call on a full one empties it, as the next call
    // shows.
    scegliGruppo(g, scelte);
    EXPECT_EQ(statoGruppo(g, scelte), StatoGruppo::pieno);
    scegliGruppo(g, scelte);
    EXPECT_TRUE(scelte.empty());
    EXPECT_EQ(g.peso(), 60);
}

TEST(ElencoApp, QuandoUsataERigheEsito) {
    // Ages count in whole 24-hour periods: 30 hours give one day. From 60 days they turn into
    // months of 30 days rounded down, so 75 days still read 2. A negative age, a use in the
    // future, reads as today.
    const Momento ora{100 * 86400.0};
    const struct {
        double oreFa;
        std::string atteso;
    } casi[] = {{-5, "usata oggi"}, {23, "usata oggi"}, {30, "usata ieri"}, {45 * 24, "usata 45 giorni fa"},
                {59 * 24, "usata 59 giorni fa"}, {60 * 24, "non la usi da 2 mesi"}, {75 * 24, "non la usi da 2 mesi"}};
    for (const auto& c : casi) EXPECT_EQ(quandoUsata(Momento{ora.secondiDal2001 - c.oreFa * 3600}, ora), c.atteso) << c.oreFa;
    EXPECT_EQ(quandoUsata(std::nullopt, ora), "non so quando l'hai usata");
    Esito e;
    e.fatte = {"Foto · Cache: ~/a (1 byte)", "Foto · l'app: /x (2 byte)", "Foto: /Library/y (con la password)",
               "App preferite: tolta 1 icona"};
    e.saltate = {"Foto · ~/b: permesso negato"};
    // The three Foto lines are counted together whether the name ends at the dot or at the colon;
    // skipped lines pass through whole.
    EXPECT_EQ(righeEsito(e), (std::vector<std::string>{"Foto: tolti 3 elementi", "App preferite: tolto 1 elemento",
                                                       "SALTATA: Foto · ~/b: permesso negato"}));
}

}  // namespace
}  // namespace velto::prova
