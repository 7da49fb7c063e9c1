#include "motore/Disinstalla/TestiSchermi.h"

#include <gtest/gtest.h>

#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

using namespace Disinstalla;

Resto resto(const std::string& percorso, std::string categoria = "Cache", std::int64_t byte = 10, bool personale = false,
            bool soloNome = false, std::optional<std::string> usatoDa = std::nullopt) {
    Resto r;
    r.percorso = percorso;
    r.categoria = std::move(categoria);
    r.byte = byte;
    r.personale = personale;
    r.soloNome = soloNome;
    r.usatoDa = std::move(usatoDa);
    return r;
}

Disinstallazione voce(const std::string& nome, std::vector<Resto> resti, std::int64_t byte = 1000) {
    AppDaTogliere a;
    a.nome = nome;
    a.percorso = "/Applications/" + nome + ".app";
    a.byte = byte;
    return {a, std::move(resti)};
}

// The Trash alert says where its leftovers are: one or two places, or the first
// and how many more; a place's own line break or backslash shows as in every view.
TEST(TestiSchermi, LuoghiDeiRestiNellAvviso) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> casi{
        {{}, ""},
        {{"~/.cache/chromium"}, ": ~/.cache/chromium"},
        {{"~/.config/x", "~/.cache/x"}, ": ~/.config/x e ~/.cache/x"},
        {{"~/.config/x", "~/.cache/x", "~/.local/share/x"}, ": ~/.config/x e altri 2"},
        {{"~/.config/a\nb\\c"}, ": ~/.config/a⏎b\\c"},
        {{"~/.config/a\\x41"}, ": ~/.config/a\\\\x41"},
    };
    for (const auto& [luoghi, atteso] : casi) EXPECT_EQ(restiDelLAvviso(luoghi), atteso) << atteso;
}

TEST(TestiSchermi, TipiDiRestiEPuntoDellApp) {
    const auto d = voce("Foto", {resto("/a"), resto("/b", "Cache", 5), resto("/p", "Dati", 7, true),
                                 resto("/n", "Cache", 1, false, true), resto("/pu", "Dati", 1, true, false, "Altra")});
    const auto t = dividiResti(d.resti);
    EXPECT_EQ(t.normali.size(), 2u);
    ASSERT_EQ(t.personali.size(), 1u);
    EXPECT_EQ(t.personali[0].percorso, "/p");
    ASSERT_EQ(t.daControllare.size(), 2u);   // a personal leftover another app uses is only to check
    EXPECT_EQ(t.daControllare[1].percorso, "/pu");

    std::set<std::string> app, resti{"/p"};
    EXPECT_EQ(statoDellApp(d, app, resti), StatoGruppo::vuoto);
    cliccaPuntoApp(d, app, resti);
    EXPECT_EQ(app, std::set<std::string>{d.app.percorso});
    EXPECT_EQ(resti, (std::set<std::string>{"/a", "/b", "/p"}));
    EXPECT_EQ(statoDellApp(d, app, resti), StatoGruppo::pieno);
    cliccaPuntoApp(d, app, resti);   // a full dot keeps the ticked personal data
    EXPECT_TRUE(app.empty());
    EXPECT_EQ(resti, std::set<std::string>{"/p"});

    // In the Trash: the dot counts the ordinary leftovers only and never adds the app.
    LuoghiDiProva luoghi;
    auto cestinata = voce("Foto", {resto("/p", "Dati", 7, true)});
    cestinata.app.percorso = (luoghi.casa() / ".local/share/Trash/files/Foto.app").string();
    cliccaPuntoApp(cestinata, app, resti);
    EXPECT_TRUE(app.empty());
    EXPECT_EQ(statoDellApp(cestinata, app, resti), StatoGruppo::vuoto);
}

// The user's Trash is where the data folder says; a folder that is only named
// "Trash" is none.
TEST(TestiSchermi, AppGiaNelCestino) {
    LuoghiDiProva luoghi;
    Luoghi altrove = luoghi.luoghi();
    altrove.datiUtente = "/dati";
    impostaLuoghi(altrove);
    const std::string casa = luoghi.casa().string();
    const std::pair<std::string, bool> casi[] = {
        {"/dati/Trash/files/Foto.AppImage", true},
        {"/media/u/disco/.Trash-1000/files/Foto.AppImage", true},
        {"/media/u/disco/.Trash/1000/files/Foto.AppImage", true},
        {casa + "/.local/share/Trash/files/Foto.AppImage", false},   // not the data folder in use
        {casa + "/Documenti/Trash/files/Foto.AppImage", false},
        {"/dati/Trash/info/Foto.AppImage.trashinfo", false},
        {"/dati/Trash/filesFoto.AppImage", false},
    };
    for (const auto& [percorso, atteso] : casi) {
        AppDaTogliere a;
        a.percorso = percorso;
        EXPECT_EQ(giaNelCestino(a), atteso) << percorso;
    }
}

TEST(TestiSchermi, GruppiPerCategoriaTitoliSottotitoliENote) {
    const auto gruppi = gruppiPerCategoria({resto("/c/a", "Cache", 1, false, true), resto("/c/b", "Cache", 1, false, true),
                                            resto("/c/c"), resto("/c/d"), resto("/c/e"), resto("/h/x/Log", "Registri", 100)});
    ASSERT_EQ(gruppi.size(), 2u);
    EXPECT_EQ(gruppi[0].categoria, "Registri");   // the largest first
    EXPECT_EQ(titoloGruppoResti(gruppi[0]), "Registri");
    EXPECT_EQ(sottotitoloGruppoResti(gruppi[0], false, "/h"), "~/x/Log");
    EXPECT_EQ(titoloGruppoResti(gruppi[1]), "Cache (5)");
    EXPECT_EQ(sottotitoloGruppoResti(gruppi[1], false, "/h"), "a, b, c…");
    EXPECT_EQ(sottotitoloGruppoResti(gruppi[1], true, "/h"), "");
    EXPECT_EQ(notaGruppoResti(gruppi[1]), std::nullopt);   // only some matched by name
    GruppoResti tre{"Cache", {resto("/a", "Cache", 1, false, true), resto("/b", "Cache", 1, false, true), resto("c")}, 3};
    EXPECT_EQ(sottotitoloGruppoResti(tre, false, ""), "a, b, c");
    tre.resti.pop_back();
    EXPECT_EQ(notaGruppoResti(tre), "trovato per nome");

    std::set<std::string> resti{"/c/a"};
    EXPECT_EQ(statoGruppoResti(gruppi[1], resti), StatoGruppo::mezzo);
    cliccaGruppoResti(gruppi[1], resti);
    EXPECT_EQ(resti.size(), 5u);
    cliccaGruppoResti(gruppi[1], resti);
    EXPECT_TRUE(resti.empty());
    sottraiElenco(resti, {"/x"});
    EXPECT_TRUE(resti.empty());

    EXPECT_EQ(nomeDelResto("senza-barra"), "senza-barra");
    EXPECT_EQ(cartellaDelResto("senza-barra"), "");
    EXPECT_EQ(cartellaDelResto("/radice"), "/");
    EXPECT_EQ(accorciaPercorso("/home/u2/x", "/home/u"), "~2/x");   // a plain prefix, as on the Mac
}

TEST(TestiSchermi, RigheEFrasiDellaConferma) {
    const auto foto = voce("Foto", {resto("/f1"), resto("/f2"), resto("/f3"), resto("/fp", "Dati", 1, true)});
    const auto note = voce("Note", {});
    const auto fuori = voce("Fuori", {resto("/xp", "Dati", 1, true)});
    Prova prova;
    for (const char* p : {"/f1", "/f2", "/f3"}) prova.elementi.push_back({"Foto", resto(p)});
    prova.app.push_back(note.app);
    EXPECT_EQ(testoRigaConferma(foto, prova), "Foto: solo i resti, l'app resta, 3 resti");
    EXPECT_EQ(byteRigaConferma(foto, prova), 30);
    EXPECT_EQ(testoRigaConferma(note, prova), "Note: l'app");
    EXPECT_FALSE(nellaProva(fuori, prova));

    auto frasi = frasiConferma({foto, note, fuori}, {}, prova, 0, false);
    ASSERT_EQ(frasi.size(), 2u);
    EXPECT_TRUE(frasi[0].segnale);
    EXPECT_EQ(frasi[1].testo, "I dati tuoi di Foto restano sul computer: se reinstalli l'app li ritrovi.");

    Resto servizio = resto("/s", "Servizio all'avvio");
    servizio.label = "org.x";
    servizio.root = true;
    prova.elementi.push_back({"Foto", servizio});
    // An autostart entry is removed, not stopped: the sentence counts the one service only.
    Resto avvio = resto("/a.desktop", "Avvio all'accesso");
    avvio.label = "a";
    prova.elementi.push_back({"Foto", avvio});
    prova.aperte = {"Uno", "Due"};
    frasi = frasiConferma({foto}, {"/fp"}, prova, 2, true);
    std::vector<std::string> testi;
    for (const auto& f : frasi) testi.push_back(f.testo);
    EXPECT_EQ(testi, (std::vector<std::string>{
                         "L'app e i resti non vanno nel Cestino: non si potranno recuperare.",
                         "Fermo 1 servizio all'avvio prima di toglierlo.",
                         "Tolgo dalle app preferite del desktop le loro icone.",
                         "Un elemento è di sistema: lo toglie l'aiutante di sistema di Velto. Per quello che non sa "
                         "fare, Velto chiede la password di amministratore.",
                         "Uno e Due sono ancora aperte: le salto.", testoGestioneMancante}));
}

// The confirmation says what goes to the Trash: an AppImage or a program in
// the home does, with its entry; a bundle, a package and the leftovers do not.
TEST(TestiSchermi, ConfermaDiceCosaVaNelCestino) {
    auto conTipo = [](const std::string& nome, TipoApp tipo) {
        auto d = voce(nome, {});
        OrigineDesktop origine;
        origine.tipo = tipo;
        d.app.desktop = origine;
        return d;
    };
    const auto image = conTipo("Image", TipoApp::appImage);
    const auto mio = conTipo("Mio", TipoApp::programmaInCasa);
    const auto deb = conTipo("Deb", TipoApp::debian);
    const struct {
        std::vector<Disinstallazione> scelte;
        std::vector<std::string> attese;
    } casi[] = {
        {{deb}, {"L'app e i resti non vanno nel Cestino: non si potranno recuperare."}},
        {{image}, {"Image va nel Cestino: la recuperi da lì finché non lo svuoti.",
                   "I resti non vanno nel Cestino: non si potranno recuperare."}},
        {{image, mio, deb}, {"Image e Mio vanno nel Cestino: le recuperi da lì finché non lo svuoti.",
                             "Le altre app e i resti non vanno nel Cestino: non si potranno recuperare."}},
    };
    for (const auto& c : casi) {
        Prova prova;
        for (const auto& d : c.scelte) prova.app.push_back(d.app);
        std::vector<std::string> testi;
        for (const auto& f : frasiConferma(c.scelte, {}, prova, 0, false)) {
            EXPECT_TRUE(f.segnale && f.forte) << f.testo;
            testi.push_back(f.testo);
        }
        EXPECT_EQ(testi, c.attese);
    }
}

// The yes button says what happens to the plan: removed for good, moved to
// the Trash, or some of each; and the person's data goes to the Trash with no
// word of a cloud this system does not have.
TEST(TestiSchermi, IlSiDiceSeVaNelCestinoOPerSempre) {
    auto conTipo = [](const std::string& nome, TipoApp tipo) {
        auto d = voce(nome, {});
        OrigineDesktop origine;
        origine.tipo = tipo;
        d.app.desktop = origine;
        return d.app;
    };
    const auto image = conTipo("Image", TipoApp::appImage);
    const auto deb = conTipo("Deb", TipoApp::debian);
    const ElementoProva cache{"Image", resto("/c")}, dati{"Image", resto("/d", "Dati", 5, true)};
    const struct {
        std::vector<AppDaTogliere> app;
        std::vector<ElementoProva> elementi;
        const char* titolo;
    } casi[] = {
        {{deb}, {cache}, "Sì, togli per sempre"},
        {{}, {cache}, "Sì, togli per sempre"},
        {{image}, {}, "Sì, metti nel Cestino"},
        {{image}, {dati}, "Sì, metti nel Cestino"},
        {{}, {dati}, "Sì, metti nel Cestino"},
        {{image}, {cache}, "Sì, togli"},
        {{image, deb}, {}, "Sì, togli"},
    };
    for (const auto& c : casi) {
        Prova prova;
        prova.app = c.app;
        prova.elementi = c.elementi;
        EXPECT_EQ(titoloConferma(prova), c.titolo) << c.app.size() << "/" << c.elementi.size();
    }
    Prova prova;
    prova.elementi = {dati};
    bool detto = false;
    for (const auto& f : frasiConferma({}, {}, prova, 0, false)) {
        EXPECT_EQ(f.testo.find("iCloud"), std::string::npos) << f.testo;
        detto = detto || f.testo.starts_with("Hai scelto anche dati tuoi di Image");
    }
    EXPECT_TRUE(detto);
    // What the list leaves out, in this system's words: the base system's apps, Velto and Claude.
    EXPECT_EQ(std::string(introDisinstalla).find("Apple"), std::string::npos);
    EXPECT_NE(std::string(introDisinstalla).find("essenziali del sistema"), std::string::npos);
}

// The figure is what the run removed; the disk's own figures stand apart, in the caption.
TEST(TestiSchermi, FattoDaQuelloCheÈAndatoVia) {
    Esito e;
    e.prima = 5000;
    e.dopo = 3000;
    EXPECT_EQ(byteLiberati(e), 0);
    e.tolti = 8192;
    EXPECT_EQ(byteLiberati(e), 8192) << "the disk lost space meanwhile; the run still freed what it removed";
    e.tolti = -1;
    EXPECT_EQ(byteLiberati(e), 0);
    EXPECT_EQ(didascaliaFatto(e), "Da 5 KB a 3 KB liberi. Scritto nel Registro.");
    e.nelCestino = 2048;
    EXPECT_NE(didascaliaFatto(e).find(" Nel Cestino: 2 KB, tornano liberi quando lo svuoti."), std::string::npos);
}

}  // namespace
}  // namespace velto::prova
