// The models behind the services window and the login-items page, over
// systems the tests drive.
#include <gtest/gtest.h>

#include <atomic>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/ServiziVista/ModaleServizi.h"
#include "interfaccia/ServiziVista/PannelloAccesso.h"
#include "interfaccia/ServiziVista/PannelloServizi.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using Passo = PannelloServizi::Passo;

// The label and the brand are what every test sets. The defaults give a running service with
// nothing suspicious, and a suspicious one is marked by having some text in its sospetto field.
ServizioBG servizio(const std::string& label, const std::string& marca, bool spento = false, bool sospetto = false) {
    ServizioBG s;
    s.label = label;
    s.marca = marca;
    s.spento = spento;
    if (sospetto) s.sospetto = "sospetto";
    return s;
}

// The functions handed to the panel capture this object by pointer, so it has to be declared
// before the panel and outlive it. Tests change servizi only when no reading is running, because
// the reader copies the list without a lock; letture is atomic so it can be polled meanwhile.
struct SistemaFinto {
    std::vector<ServizioBG> servizi;
    std::atomic<int> letture{0};
    // One entry per run: first the services to switch off, then those to switch on. Its size
    // therefore tells how many times the panel really acted.
    std::vector<std::pair<std::vector<ServizioBG>, std::vector<ServizioBG>>> corse;

    PannelloServizi::Dipendenze dipendenze() {
        return {[this] {
                    ++letture;
                    return servizi;
                },
                [this](const std::vector<ServizioBG>& s, const std::vector<ServizioBG>& a) {
                    corse.emplace_back(s, a);
                    Servizi::Esito e;
                    // Everything to switch off is reported done and everything to switch on is
                    // reported skipped, so a test can tell from the outcome which list a service
                    // travelled in.
                    for (const auto& x : s) e.fatti.push_back("Spento: " + x.nomeLeggibile() + " (" + x.label + ")");
                    for (const auto& x : a) e.saltati.push_back(x.nomeLeggibile() + ": non si è riacceso");
                    return e;
                },
                0.2};
    }
};

// Flattens the groups to "brand:count", so a single comparison checks both their order and their
// sizes.
std::vector<std::string> marche(const std::vector<PannelloServizi::Gruppo>& g) {
    std::vector<std::string> r;
    for (const auto& x : g) r.push_back(x.first + ":" + std::to_string(x.second.size()));
    return r;
}

TEST(PannelloServizi, OrdineDeiGruppiESpenti) {
    prova::appDiProva();
    SistemaFinto s;
    PannelloServizi p(s.dipendenze());
    // The input is deliberately out of order: the largest group, Tuoi, comes first, and the three
    // services that are off have brands whose order is the reverse of their labels.
    p.mettiServizi({servizio("t1", "Tuoi"), servizio("t2", "Tuoi"), servizio("t3", "Tuoi"), servizio("b1", "beta"),
                    servizio("a1", "Alfa"), servizio("z1", "Zeta"), servizio("z2", "Zeta"),
                    servizio("s1", "c", true), servizio("s2", "B", true), servizio("s3", "a", true)});
    EXPECT_EQ(marche(p.accesiPerMarca()), (std::vector<std::string>{"Zeta:2", "Alfa:1", "beta:1", "Tuoi:3"}))
        << "more services first, then by name without case, and Tuoi last whatever its size";
    std::vector<std::string> spenti;
    for (const auto& x : p.spenti()) spenti.push_back(x.label);
    // The services that are off follow their brand without case: a, B, c gives s3, s2, s1. A plain
    // byte comparison would put B first and give s2, s3, s1.
    EXPECT_EQ(spenti, (std::vector<std::string>{"s3", "s2", "s1"}));
    auto conSospetto = p.servizi();
    conSospetto.push_back(servizio("t4", "Tuoi", false, true));
    // The copy still holds all ten earlier services and mettiServizi replaces the whole list, so
    // Tuoi grows from 3 to 4 and only the suspicious one can explain its move from last to first.
    p.mettiServizi(conSospetto);
    EXPECT_EQ(marche(p.accesiPerMarca()).front(), "Tuoi:4") << "a suspicious group comes before all others";
}

TEST(PannelloServizi, LetturaScelteEPassi) {
    prova::appDiProva();
    SistemaFinto s;
    s.servizi = {servizio("a", "A"), servizio("b", "A"), servizio("c", "A", true)};
    PannelloServizi p(s.dipendenze());
    p.apri();
    // Opening has already started a reading, so this request arrives while that one runs.
    p.leggi(false);
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    EXPECT_EQ(s.letture.load(), 1) << "a second reading while one runs is dropped";
    // Ids are rebuilt from label and brand alone. The one for "c" is made from a running service
    // yet matches the one that is off, so the id must not depend on that state.
    const auto id = [&](const std::string& l) { return servizio(l, "A").id(); };
    p.invertiScelta(id("a"));
    p.invertiScelta(id("c"));
    // An id that matches no service read ends up in neither list, so the two counts below stay at
    // 1.
    p.invertiScelta(id("sparito"));
    EXPECT_EQ(p.daSpegnere().size(), 1u);
    EXPECT_EQ(p.daAccendere().size(), 1u);
    EXPECT_EQ(ModaleServizi::titoloTasto(p.daSpegnere().size(), p.daAccendere().size()), "Spegni 1, riaccendi 1");
    // Of the running a and b only a is chosen, so the first call adds b and the second clears
    // both. The choice of c, which is off, is untouched by either.
    p.invertiGruppo("A");
    EXPECT_EQ(p.daSpegnere().size(), 2u) << "a half-chosen group gets all its running services";
    p.invertiGruppo("A");
    EXPECT_TRUE(p.daSpegnere().empty());
    p.invertiScelta(id("a"));
    s.servizi = {servizio("b", "A"), servizio("c", "A", true)};
    p.leggi(false);
    // The count rises at the start of the reader, before the list is handed over, so the test must
    // also wait for leggendo to turn false.
    ASSERT_TRUE(prova::aspettaFinche([&] { return s.letture.load() == 2 && !p.leggendo(); }));
    EXPECT_EQ(p.scelte(), (std::set<std::string>{id("c")})) << "choices of services no longer read are dropped";
    p.chiudi();
    p.apri();   // the page left and opened again
    ASSERT_TRUE(prova::aspettaFinche([&] { return s.letture.load() == 3 && !p.leggendo(); }));
    EXPECT_EQ(p.scelte(), (std::set<std::string>{id("c")})) << "the choice lasts while the services are the same";

    p.conferma();
    EXPECT_EQ(p.passo(), Passo::scelta) << "nothing runs outside the confirmation";
    p.chiediConferma();
    ASSERT_EQ(p.passo(), Passo::conferma);
    p.indietro();
    EXPECT_EQ(p.passo(), Passo::scelta);
    p.chiediConferma();
    // Going back kept the choice of c, which is why confirmation could be asked again at once. The
    // call returns while the work is still under way, so the lavoro step can be observed.
    p.conferma();
    EXPECT_EQ(p.passo(), Passo::lavoro);
    p.chiudi();
    EXPECT_TRUE(p.aperto()) << "the window stays open while it works";
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == Passo::fatta; }));
    ASSERT_EQ(s.corse.size(), 1u);
    EXPECT_EQ(s.corse[0].second.size(), 1u);
    EXPECT_EQ(p.esito()->saltati, (std::vector<std::string>{"C: non si è riacceso"}));
    // The choice is emptied after a run even though c was skipped and not switched on.
    EXPECT_TRUE(p.scelte().empty());
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
    p.chiudi();
    EXPECT_FALSE(p.aperto());
    p.impostaScelte({"nessuno"});
    p.chiediConferma();
    // The step is still fatta from the earlier run: closing did not reset it, and with nothing to
    // switch off or on chiediConferma leaves it alone.
    EXPECT_EQ(p.passo(), Passo::fatta) << "choices of services not read switch nothing";
}

TEST(ModaleServizi, TitoliEConferma) {
    struct Caso {
        std::size_t n, m;
        std::string titolo;
    };
    // A lone action shows its number only above one, so 1 and 0 gives "Spegni". With both actions
    // the numbers are always shown, as 3 and 2 here.
    for (const auto& c : std::vector<Caso>{{0, 0, "Spegni"}, {1, 0, "Spegni"}, {3, 0, "Spegni 3"}, {0, 1, "Riaccendi"},
                                           {0, 2, "Riaccendi 2"}, {3, 2, "Spegni 3, riaccendi 2"}})
        EXPECT_EQ(ModaleServizi::titoloTasto(c.n, c.m), c.titolo);
    auto sis = servizio("org.x.backupd", "X");
    sis.sistema = true;
    auto a = servizio("com.a.sync.helper", "A");
    a.app = "A Sync";
    a.dentroApp = true;
    auto b = servizio("com.b.helper", "B");
    b.app = "B";
    b.dentroApp = true;
    const auto t = ModaleServizi::testoConferma({sis, a, b}, {});
    // Four paragraphs: the summary, the note on system services, the note on services registered
    // from inside their apps, and the closing reassurance.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_TRUE(t[0].starts_with("Spengo 3 servizi: Backupd, A Sync · aiutante e B · aiutante. Non partiranno"));
    EXPECT_TRUE(t[1].starts_with("Uno è di sistema"));
    EXPECT_EQ(t[2], "A Sync · aiutante e B · aiutante li registrano le loro app da dentro: se quando le apri li "
                    "riaccendono, te lo dico al prossimo controllo.");
    EXPECT_EQ(t[3], "Non cancello niente: si riaccendono da qui quando vuoi.");
    EXPECT_EQ(ModaleServizi::testoConferma({}, {sis}).front(), "Riaccendo 1 servizio: Backupd.");
    // One unit alone, which a socket still starts: the words agree with one and say what stays true.
    auto audio = servizio("org.x.audio", "X");
    audio.aRichiesta = true;
    const auto u = ModaleServizi::testoConferma({audio}, {});
    EXPECT_TRUE(u[0].starts_with("Spengo 1 servizio: ")) << u[0];
    EXPECT_NE(u[0].find(". Può ancora partire quando un programma lo chiama (socket, D-Bus o timer). Le app restano"),
              std::string::npos) << u[0];
    // The cut stem matches both the singular and the plural form of the promise that it will not
    // start, which would be untrue for a unit started on request.
    EXPECT_EQ(u[0].find("Non partir"), std::string::npos) << u[0];
}

TEST(PannelloAccesso, PrimaVisitaPoiLetturaDaSola) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    std::vector<ElementoLogin> disco{{"A", "/a", false, "a.desktop"}, {"B", "/b", false, "b.desktop"},
                                     {"C", "/c", false, "c.desktop"}};
    std::atomic<int> letture{0};
    std::vector<ElementoLogin> tolti;
    PannelloAccesso p({[&]() -> ElementiLogin::Lettura {
                           ++letture;
                           return disco;
                       },
                       [&](const std::vector<ElementoLogin>& e) {
                           // Reports the first item removed and the second refused, so it must be
                           // given at least two items; the test chooses exactly two.
                           tolti = e;
                           return PannelloAccesso::Tolti{{e[0].nome}, {e[1].nome + ": no"}};
                       },
                       0.1, [](const std::string&) { return std::optional<std::string>(); }});
    p.alComparire();
    EXPECT_EQ(letture.load(), 0) << "the first visit waits for Leggi";
    p.leggi();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    EXPECT_EQ(Impostazioni::condivise().booleano(PannelloAccesso::chiaveGiaLette), true);
    p.invertiScelta(disco[0].id());
    p.invertiScelta(disco[1].id());
    p.chiedi();
    ASSERT_EQ(p.passo(), PannelloAccesso::Passo::conferma);
    // Besides leaving the confirmation this starts the second reading. The two choices survive it,
    // since chiedi and togli below still act on both.
    p.alComparire();
    EXPECT_EQ(p.passo(), PannelloAccesso::Passo::scelta) << "showing the page again goes back to the choice";
    ASSERT_TRUE(prova::aspettaFinche([&] { return letture.load() == 2 && !p.leggendo(); })) << "later visits read";
    // Changed only after the second reading has ended, because the reader copies disco. The two
    // items awaited later can come only from a reading made after the removal.
    disco.pop_back();
    p.chiedi();
    p.togli();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == PannelloAccesso::Passo::fatta; }));
    EXPECT_EQ(tolti.size(), 2u);
    EXPECT_EQ(p.tolti(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(p.saltati(), (std::vector<std::string>{"B: no"}));
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo() && p.elementi().size() == 2; }));
    p.finisci();
    EXPECT_TRUE(p.tolti().empty());

    // Sets the state directly, without running anything: at the fatta step the chosen ids are
    // shown as the names removed.
    p.imposta(disco, {disco[0].id()}, PannelloAccesso::Passo::fatta, std::nullopt);
    EXPECT_EQ(p.tolti(), (std::vector<std::string>{"A"}));
    p.imposta({}, {}, PannelloAccesso::Passo::scelta, ElementiLogin::Errore{ElementiLogin::Errore::Tipo::altro, "x"});
    EXPECT_FALSE(p.letti());
}

TEST(PannelloAccesso, UnaVoceToltaSiRiaccendeONeDiceIlPerche) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    // The fifth value is spento, so B starts out switched off and A opens at login.
    std::vector<ElementoLogin> disco{{"A", "/a", false, "a.desktop"}, {"B", "/b", false, "b.desktop", true}};
    std::vector<std::string> rimesse;
    // This is the answer to putting an item back: a text is the reason for refusal, an empty
    // optional means it was done.
    std::optional<std::string> rifiuto = "Velto non riesce a scrivere ~/.config/autostart/b.desktop (Permission denied)";
    PannelloAccesso p({[&]() -> ElementiLogin::Lettura { return disco; },
                       [](const std::vector<ElementoLogin>&) { return PannelloAccesso::Tolti{}; }, 0,
                       [&](const std::string& voce) {
                           rimesse.push_back(voce);
                           return rifiuto;
                       }});
    p.leggi();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    EXPECT_EQ(p.accesi(), 1u);
    p.invertiScelta(disco[1].id());
    EXPECT_TRUE(p.scelte().empty()) << "an item already off is not chosen to be taken off";
    p.rimetti(disco[0]);
    EXPECT_FALSE(p.rimettendo()) << "an item that opens at login has nothing to put back";
    p.rimetti(disco[1]);
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.rimettendo() && !p.leggendo(); }));
    // Only B's entry name reached the function, so the call for A stopped before it.
    EXPECT_EQ(rimesse, (std::vector<std::string>{"b.desktop"}));
    EXPECT_EQ(p.erroreRimetti(), "B: " + *rifiuto);
    EXPECT_EQ(p.elementi().size(), 2u) << "nothing is lost from the list";
    EXPECT_EQ(p.fattoRimetti(), std::nullopt);
    // Answered done, yet the list read again still has it off: that is what is said.
    rifiuto.reset();
    // The answer now says done while disco still has B off. The panel trusts the list read
    // afterwards over the answer, so success needs both to agree.
    p.rimetti(p.elementi()[1]);
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.rimettendo() && !p.leggendo() && p.erroreRimetti(); }));
    EXPECT_EQ(p.erroreRimetti(), "B: l'elenco riletto la dà ancora spenta");
    EXPECT_EQ(p.fattoRimetti(), std::nullopt);
    // Done, as the disk read again shows it.
    disco[1].spento = false;
    p.rimetti(p.elementi()[1]);
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.rimettendo() && !p.leggendo() && p.accesi() == 2; }));
    EXPECT_EQ(p.erroreRimetti(), std::nullopt);
    EXPECT_EQ(p.fattoRimetti(), "B si apre di nuovo all'accesso.");
}

}  // namespace
}  // namespace velto
