// The "Spazzatura AI" page as a user meets it: on a fixture home with AI tools
// it searches by itself, lists the tools, confirms, cleans through the real
// executor and shows the result while it searches again; and the page's edge
// cases over analyses made by hand. With VELTO_FOTO_PROVE set to a folder the
// pictures, light and dark, are kept there.
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>

#include "../AccessibiliDiProva.h"
#include "../AppDiProva.h"
#include "../PagineDiProva.h"
#include "../TitoliContati.h"
#include "../../motore/Analisi/Sorgenti/AiutiSorgenti.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Testi.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/SpazzaturaAI/PaginaAI.h"
#include "supporto/Fixture.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

using prova::MiB;
using Passo = MotoreStatoAI::Passo;

// Puts "ai-" before the picture's name, so "cerca" is kept as "ai-cerca".
void fotografa(QWidget& w, const std::string& nome) { prova::fotografaChiaroEScuro(w, "ai-" + nome); }

// Compares whole texts, not parts of them: first with each label below w, then with the object
// names of its child widgets, which is how a text that no QLabel carries can still be found.
// Visibility is not looked at, so a hidden child counts as well.
bool haTesto(const QWidget& w, const std::string& testo) {
    const QString t = QString::fromStdString(testo);
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == t) return true;
    return w.findChild<QWidget*>(t) != nullptr;
}

// Finds the button by its object name, not by the text it shows. A missing button gives null,
// which the tests use to prove that a button is absent; a caller that goes on to use the result
// checks it first.
QAbstractButton* tasto(const QWidget& w, const std::string& titolo) {
    return w.findChild<QAbstractButton*>(QString::fromStdString(titolo));
}

// Clicks a clickable area of the page by its name.
void clic(QWidget& w, const std::string& nome) {
    // The assertion leaves only this helper: the test that called it is marked failed and still
    // runs on.
    auto* c = w.findChild<Cliccabile*>(QString::fromStdString(nome));
    ASSERT_NE(c, nullptr) << nome;
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, {});
    // sendEvent delivers before it returns, so the two events can live on the stack, and the press
    // has been handled when the release arrives.
    QCoreApplication::sendEvent(c, &giu);
    QCoreApplication::sendEvent(c, &su);
    prova::smaltisciEventi();
}

// The open-app lists of the page and of the state, set while the object lives.
class AppAperte {
public:
    // The page's list is static and outlives a test, so the earlier one is saved before the new
    // one replaces it, and the destructor puts it back. The names are copied into the lambda
    // because the argument is gone once the constructor ends. The state has a list of its own,
    // ServiziStatoAI::appAperte, and a test must give both the same names.
    explicit AppAperte(std::set<std::string> nomi) : prima_(VistaSpazzaturaAI::appAperte()) {
        VistaSpazzaturaAI::impostaAppAperte([nomi] { return nomi; });
    }
    ~AppAperte() { VistaSpazzaturaAI::impostaAppAperte(prima_); }

private:
    std::function<std::set<std::string>()> prima_;
};

// Lays out a home with leftovers of several tools. Two of them matter by name at the end of the
// cleaning test: version 2.0.1, which must be gone, and Cursor's cache, which must stay because
// that app counts as open.
void riempiCasa(const fs::path& casa) {
    const fs::path v = casa / ".local/share/claude/versions";
    prova::fileAllocato(v / "2.0.1", 5 * MiB);
    prova::fileAllocato(v / "2.0.2", 5 * MiB);
    fs::create_directories(casa / ".local/bin");
    // The link leads to 2.0.2, so 2.0.1 is the version that nothing points to and the one the test
    // expects to be removed.
    fs::create_symlink(v / "2.0.2", casa / ".local/bin/claude");
    prova::fileAllocato(casa / ".codex/cache/c", 3 * MiB);
    prova::scriviFile(casa / ".codex/auth.json", "{}");
    prova::fileAllocato(casa / ".config/Cursor/Cache/a", 2 * MiB);
    prova::fileAllocato(casa / ".cache/huggingface/hub/models--org--nome/blobs/x", 10 * MiB);
    prova::fileAllocato(casa / ".npm/_npx/abc/node_modules/server/index.js", 2 * MiB);
}

TEST(VistaSpazzaturaAI, CercaScegliConfermaTogliERicerca) {
    prova::appDiProva();
    // The default services below delete real files, so the test places are set up before them.
    // Being declared first they are also destroyed last, after the page and the state.
    prova::LuoghiDiProva luoghi;
    riempiCasa(luoghi.casa());
    AppAperte aperte({"cursor"});
    auto servizi = ServiziStatoAI::predefiniti();
    // Without an earlier disk analysis to start from, the search has to work from the fixture home
    // alone.
    servizi.ultimaAnalisiSpazio = [] { return std::optional<AnalisiSpazio>(); };
    servizi.appAperte = [] { return std::set<std::string>{"cursor"}; };
    // The first search waits, on its own thread, until the searching page is pictured.
    auto ricerche = std::make_shared<std::atomic<int>>(0);
    // The counter and the flag are shared pointers copied into the lambda, because the search
    // reads them on another thread.
    auto via = std::make_shared<std::atomic<bool>>(false);
    // The capture copies the default search before the assignment replaces it; the wrapper then
    // calls that copy and not itself.
    servizi.costruisci = [ricerche, via, costruisci = servizi.costruisci](const std::optional<AnalisiSpazio>& u) {
        // The limit matters when an assertion ends the test before the flag is set: the state
        // waits for its running search when it goes, and without a limit that wait would not end.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!*via && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
        // Counted after the wait, so the number is 1 once the first search has been let go and 2
        // when the one after the cleaning gets here.
        ++*ricerche;
        return costruisci(u);
    };
    // The page works on this state by reference, so the state is declared first and destroyed
    // after it.
    StatoAI stato(servizi);
    MotoreStatoAI& m = stato.motore();
    VistaSpazzaturaAI pagina(stato);
    pagina.resize(760, 1100);
    pagina.show();   // the first visit searches by itself
    // This cannot race with a quick search, because the first one is held back until the flag is
    // set below.
    ASSERT_TRUE(m.cerca());
    EXPECT_TRUE(haTesto(pagina, "Cerco gli strumenti di AI…"));
    ASSERT_NE(tasto(pagina, "Cerco…"), nullptr);
    EXPECT_FALSE(tasto(pagina, "Cerco…")->isEnabled());
    fotografa(pagina, "cerca");
    *via = true;

    ASSERT_TRUE(prova::aspettaFinche([&] { return !m.cerca(); }));
    ASSERT_TRUE(m.analisi());
    // This and the references taken from it point into the analysis the state holds. The search
    // after the cleaning replaces that analysis, so nothing past that point may read them.
    const auto& strumenti = m.analisi()->strumenti;
    ASSERT_GE(strumenti.size(), 3u);
    EXPECT_TRUE(haTesto(pagina, "Strumenti di AI · " + std::to_string(strumenti.size())));
    EXPECT_TRUE(haTesto(pagina, testoByte(m.analisi()->byteLiberabili()) + " da scegliere"));
    EXPECT_TRUE(haTesto(pagina, "Cursor aperta")) << "the open app is named, and nothing promises to close it";
    for (const auto& s : strumenti) EXPECT_NE(pagina.findChild<QWidget*>(QString::fromStdString("blocco:" + s.id)), nullptr);
    fotografa(pagina, "elenco");

    // A screen reader reads each tool's name and chooses with the ticks of a
    // tool and of an item, named after their rows, as a click does.
    const auto conSpunta = std::find_if(strumenti.begin(), strumenti.end(), [&](const StrumentoAI& s) {
        return pagina.findChild<QWidget*>(QString::fromStdString("strumento:" + s.id)) != nullptr;
    });
    ASSERT_NE(conSpunta, strumenti.end());
    const QString nomeStrumento = QString::fromStdString(conSpunta->nome);
    EXPECT_NE(prova::accessibile(&pagina, nomeStrumento, QAccessible::StaticText), nullptr) << prova::nomiAccessibili(&pagina);
    prova::spuntaSceglie([&] { return &pagina; }, nomeStrumento,
                         [&] { return statoDelloStrumento(*conSpunta, m.scelte()) == SceltaStrumento::pieno; });
    const VoceSpazio voce = conSpunta->voci.front();
    prova::spuntaSceglie([&] { return pagina.findChild<QWidget*>(QString::fromStdString("voce:" + voce.id)); },
                         QString::fromStdString(voce.titolo), [&] { return m.scelte().contains(voce.id); });

    // Unfolding keeps the ticks; ticking every tool chooses every available item.
    const VoceSpazio& prima = strumenti.front().voci.front();
    clic(pagina, "dettagli:" + prima.id);
    EXPECT_TRUE(pagina.dettagli().contains(prima.id));
    EXPECT_TRUE(prova::aspettaFinche([&] { return haTesto(pagina, "Cosa perdi: " + prima.cosaPerdi); }));
    // Tools that are already full are skipped. clic fails on a missing area, so a fixture tool
    // that has nothing to tick and does not count as full would break this loop.
    for (const auto& s : strumenti)
        if (statoDelloStrumento(s, m.scelte()) != SceltaStrumento::pieno) clic(pagina, "strumento:" + s.id);
    const auto scelte = m.vociScelte();
    ASSERT_FALSE(scelte.empty());
    // The expected label is worked out from the chosen items with the same formatter, so the test
    // holds no fixed size that a change to the fixture home would make wrong.
    const std::string togli = "Togli " + testoByte(sommaByteVoci(scelte));
    ASSERT_NE(tasto(pagina, togli), nullptr) << "the button names what it frees";
    // The tools' chosen figures add up, as printed, to the button's.
    for (const std::string& d : prova::titoliCheNonContano(pagina)) ADD_FAILURE() << d;
    fotografa(pagina, "elenco-scelto");

    tasto(pagina, togli)->click();
    ASSERT_EQ(m.passo(), Passo::conferma);
    EXPECT_TRUE(haTesto(pagina, "Ecco esattamente cosa faccio. Al tuo sì, e solo allora."));
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("gruppo:Si cancella per sempre")), nullptr);
    ASSERT_NE(pagina.findChild<QWidget*>(QStringLiteral("gruppo:Salto")), nullptr);
    bool saltaCursor = false;
    // The label starts with the item's title and ends with the reason for skipping it; checking
    // the end alone keeps the test free of that title.
    for (const QLabel* l : pagina.findChildren<QLabel*>())
        saltaCursor |= l->text().endsWith(QStringLiteral(": Cursor è ancora aperta"));
    EXPECT_TRUE(saltaCursor);
    fotografa(pagina, "conferma");

    // A double press starts one cleaning; a search asked meanwhile waits for it.
    QAbstractButton* si = tasto(pagina, "Sì, togli");
    ASSERT_NE(si, nullptr);
    ASSERT_TRUE(si->isEnabled());
    si->click();
    // The second click goes through the same pointer, so the page must not destroy the button
    // while it is still handling the first click.
    si->click();
    ASSERT_EQ(m.passo(), Passo::lavoro);
    EXPECT_TRUE(haTesto(pagina, "Tolgo quello che hai scelto…"));
    EXPECT_EQ(tasto(pagina, "Sì, togli"), nullptr);
    // Asked during the cleaning, the search must not start at once: it would read the folders
    // while they are being removed.
    m.avviaRicerca();
    EXPECT_FALSE(m.cerca());
    fotografa(pagina, "lavoro");

    ASSERT_TRUE(prova::aspettaFinche([&] { return m.passo() == Passo::fatta; }, 30000));
    // Both halves are needed. cerca() is also false before the second search starts, so alone it
    // could pass too early; the counter alone would pass while the search is still working and its
    // result has not arrived.
    ASSERT_TRUE(prova::aspettaFinche([&] { return *ricerche == 2 && !m.cerca(); }))
        << "the list searches again while the result stays";
    EXPECT_EQ(m.passo(), Passo::fatta);
    ASSERT_TRUE(m.esito());
    // The one skipped item is the cache of Cursor, which both lists of open apps name.
    EXPECT_EQ(m.esito()->saltate.size(), 1u);
    EXPECT_TRUE(haTesto(pagina, "Tutto è scritto nel Registro."));
    // What the dry run weighed is what the removal freed: the end has no other figure to explain.
    const auto* scarto = pagina.findChild<QLabel*>(QStringLiteral("scarto"));
    // The message reads through the pointer, yet it is evaluated only when the check fails, and
    // then the pointer is not null.
    EXPECT_EQ(scarto, nullptr) << scarto->text().toStdString();
    const std::string registro = prova::leggiFile(luoghi.luoghi().registroPulizie());
    EXPECT_NE(registro.find(" · Spazzatura AI\n"), std::string::npos) << registro;
    EXPECT_FALSE(fs::exists(luoghi.casa() / ".local/share/claude/versions/2.0.1"));
    EXPECT_TRUE(fs::exists(luoghi.casa() / ".config/Cursor/Cache/a")) << "the open app's cache stays";
    fotografa(pagina, "fatta");
    // Closing the result is what clears it: the state goes back to the list and no longer holds an
    // outcome.
    tasto(pagina, "Fatto")->click();
    EXPECT_EQ(m.passo(), Passo::elenco);
    EXPECT_FALSE(m.esito());
}

// The page over analyses made by hand: nothing is searched unless asked.
class PaginaAIAMano : public ::testing::Test {
protected:
    void SetUp() override { prova::appDiProva(); }
    // What the next search returns. The search reads it on its own thread, so a test sets it
    // before a search starts and leaves it alone while one runs. It stands before stato on
    // purpose: members are destroyed in reverse order, so it is still there while the state waits
    // for a running search to end.
    AnalisiAI prossima;
    std::vector<PassoPulizia> passi;   // when set, the steps the confirmation gets
    // Built by a lambda called on the spot, whose services keep the fixture's address and read
    // prossima and passi at the time of the call. The executor is not replaced here, so tests on
    // this fixture stop at the confirmation and never start a removal.
    StatoAI stato{[this] {
        ServiziStatoAI s;
        s.costruisci = [this](const std::optional<AnalisiSpazio>&) { return prossima; };
        s.appAperte = [] { return std::set<std::string>{}; };
        s.preparaPassi = [this](const std::vector<VoceSpazio>& voci, const std::set<std::string>&) {
            if (!passi.empty()) return passi;
            std::vector<PassoPulizia> p;
            // Without steps of its own, a test gets one step for each chosen item, with all its
            // paths and no reason to skip it.
            for (const auto& v : voci) p.push_back({v, v.percorsi, std::nullopt});
            return p;
        };
        return s;
    }()};
    AppAperte aperte{{}};
};

// Makes an item whose title is its id, so one word finds both its row and its texts: "cache" gives
// the line "cache: Cursor è ancora aperta". The path is only a name under the home; no file is
// created there.
VoceSpazio voceAMano(const std::string& id, std::int64_t byte, bool esclusa = false) {
    VoceSpazio v;
    v.id = id;
    v.titolo = id;
    v.gruppo = "Cache";
    v.byte = v.contato = byte;
    v.esclusa = esclusa;
    v.spiegazione = "Spiegazione.";
    v.cosaPerdi = "Niente.";
    v.percorsi = {luoghi().casa.string() + "/.cache/" + id};
    return v;
}

TEST_F(PaginaAIAMano, SenzaAnalisiCercaDaSolaPoiNessunoStrumento) {
    VistaSpazzaturaAI foto(stato);
    foto.resize(760, 600);
    foto.show();
    EXPECT_TRUE(stato.motore().cerca()) << "shown with nothing read, the page looks by itself";
    ASSERT_TRUE(prova::aspettaFinche([&] { return !stato.motore().cerca(); }));
    EXPECT_TRUE(stato.motore().analisi());

    // An analysis with no tools is not the same as no analysis: the latter makes the page search,
    // the former makes it say that there is nothing to lighten. carica hands it over without a
    // search, so the checks follow at once.
    stato.motore().carica(AnalisiAI{});
    EXPECT_TRUE(haTesto(foto, "Sul computer non ci sono strumenti di AI da alleggerire."));
    ASSERT_NE(tasto(foto, "Scegli cosa togliere"), nullptr);
    EXPECT_FALSE(tasto(foto, "Scegli cosa togliere")->isEnabled());
    EXPECT_TRUE(tasto(foto, "Controlla di nuovo")->isEnabled());
    fotografa(foto, "nessuno-strumento");
}

TEST_F(PaginaAIAMano, InUsoCinquePercorsiEClaude) {
    // Its only item is excluded, so the tool gets no tick, shows "niente" and keeps the item in a
    // folded group.
    StrumentoAI tutto{.id = "ollama", .nome = "Ollama", .installato = false};
    tutto.voci = {voceAMano("modello-in-uso", 4 * MiB, true)};
    StrumentoAI claude{.id = "claude-code", .nome = "Claude Code", .installato = true};
    VoceSpazio cinque = voceAMano("versioni", 12 * MiB);
    // Four paths join the one voceAMano gave, five in all. The page shows three and sums up the
    // rest, 5 - 3 = 2, as "e altri 2".
    for (const char* p : {"a", "b", "c", "/opt/altrove/d"}) cinque.percorsi.push_back(luoghi().casa.string() + "/" + p);
    claude.voci = {cinque, voceAMano("tre", 2 * MiB)};
    // Exactly three paths, the most that are listed, so the last one must still show. They lie
    // outside the home and are printed whole, while a path inside it is shortened to "~/a".
    claude.voci[1].percorsi = {"/x/1", "/x/2", "/x/3"};
    claude.intoccabili = {{"Le tue chat", 7 * MiB, "Restano sempre."}};
    claude.claude = StatoClaude{};
    claude.claude->byteStorico = 3 * MiB;
    AnalisiAI a;
    a.strumenti = {claude, tutto};
    stato.motore().carica(a);

    int pannelli = 0;
    // This callback is static and refers to a local counter, so it has to be cleared before the
    // test ends; otherwise a later page could call into a variable that is gone.
    VistaSpazzaturaAI::impostaApriPannelloClaude([&pannelli] { ++pannelli; });
    VistaSpazzaturaAI pagina(stato);
    pagina.resize(760, 900);
    pagina.show();
    EXPECT_EQ(pagina.findChild<QWidget*>(QStringLiteral("strumento:ollama")), nullptr) << "nothing to tick";
    EXPECT_TRUE(haTesto(pagina, "niente"));
    EXPECT_TRUE(haTesto(pagina, "Una cosa in uso o recente: la propongo più tardi"));
    EXPECT_EQ(pagina.findChild<QWidget*>(QStringLiteral("voce:modello-in-uso")), nullptr) << "the group starts folded";
    EXPECT_TRUE(haTesto(pagina, "Non si tocca: Le tue chat"));
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("claude")), nullptr);
    EXPECT_TRUE(haTesto(pagina, "Storico dei file oltre 7 giorni, " + testoByte(3 * MiB)));
    tasto(pagina, "Alleggerisci Claude")->click();
    EXPECT_EQ(pannelli, 1);

    clic(pagina, "dettagli:versioni");
    clic(pagina, "dettagli:tre");
    // The part before the bar names the group and the part after it the tool's id, so the same
    // kind of group can be opened for one tool alone.
    clic(pagina, "ferme|ollama");
    clic(pagina, "intoccabili|claude-code");
    EXPECT_TRUE(prova::aspettaFinche([&] { return haTesto(pagina, "e altri 2"); }));

    EXPECT_TRUE(haTesto(pagina, "~/a"));
    EXPECT_TRUE(haTesto(pagina, "/opt/altrove/d") == false) << "only the first three paths show";
    EXPECT_TRUE(haTesto(pagina, "/x/3"));
    EXPECT_TRUE(haTesto(pagina, "Restano sempre."));
    fotografa(pagina, "dettagli");

    // Ticked items of 0 bytes leave the title, and the button works.
    claude.voci = {voceAMano("zero", 0)};
    a.strumenti = {claude};
    stato.motore().carica(a);
    stato.motore().impostaScelte({"zero"});
    // With 0 bytes chosen the button reads the same as with nothing chosen; only its being enabled
    // tells the two apart.
    ASSERT_NE(tasto(pagina, "Scegli cosa togliere"), nullptr);
    EXPECT_TRUE(tasto(pagina, "Scegli cosa togliere")->isEnabled());

    VistaSpazzaturaAI::impostaApriPannelloClaude(nullptr);
    // Clearing the callback does not redraw the page by itself, so the same analysis is loaded
    // again. It still carries the Claude data, so the box can be missing only because of the
    // callback.
    stato.motore().carica(a);
    EXPECT_EQ(pagina.findChild<QWidget*>(QStringLiteral("claude")), nullptr) << "no panel, no box that leads to it";
}

TEST_F(PaginaAIAMano, OgniPassoSaltatoLasciaSoloIndietro) {
    StrumentoAI s{.id = "cursor", .nome = "Cursor", .installato = true};
    s.voci = {voceAMano("cache", 3 * MiB)};
    // A recommended item is chosen as soon as the analysis is loaded, so preparaConferma has
    // something to work on without a click.
    s.voci[0].consigliato = true;
    AnalisiAI a;
    a.strumenti = {s};
    stato.motore().carica(a);
    // A step with no paths and a reason is a skipped one. Being the only step, it leaves the
    // confirmation with nothing to delete.
    passi = {{s.voci[0], {}, "Cursor è ancora aperta"}};
    VistaSpazzaturaAI pagina(stato);
    pagina.resize(760, 700);
    pagina.show();
    stato.motore().preparaConferma();
    ASSERT_EQ(stato.motore().passo(), Passo::conferma);
    EXPECT_EQ(pagina.findChild<QWidget*>(QStringLiteral("gruppo:Si cancella per sempre")), nullptr);
    EXPECT_TRUE(haTesto(pagina, "cache: Cursor è ancora aperta"));
    ASSERT_NE(pagina.findChild<Cifra*>(), nullptr);
    const Cifra* totale = pagina.findChild<Cifra*>();
    // The figure keeps its number apart from the words after it: "Zero KB da togliere" is "Zero"
    // as the number and "KB da togliere" as the unit, so the two are joined before comparing.
    EXPECT_EQ((totale->numero() + " " + totale->unita()).toStdString(), testoByte(0) + " da togliere");
    ASSERT_NE(tasto(pagina, "Sì, togli"), nullptr);
    EXPECT_FALSE(tasto(pagina, "Sì, togli")->isEnabled());
    EXPECT_TRUE(tasto(pagina, "Indietro")->isEnabled());
    fotografa(pagina, "tutto-saltato");
    tasto(pagina, "Indietro")->click();
    EXPECT_EQ(stato.motore().passo(), Passo::elenco);
}

// A run that only moved to the Trash freed nothing yet: its end shows no
// figure above zero "liberati" and names the Trash's bytes on their own line;
// a run where every step failed is closed with "Chiudi", never "Fatto".
TEST(VistaSpazzaturaAI, SoloNelCestinoNonLiberaNienteENienteFattoNonEFatto) {
    prova::appDiProva();
    AppAperte aperte{{}};
    struct Caso {
        EsitoSpazio esito;
        const char* chiudi;
    };
    // Two runs that free nothing: the first moves 24,000,000 bytes to the Trash and closes with
    // "Fatto", the second only reports a failure and closes with "Chiudi".
    const Caso casi[] = {
        {EsitoSpazio{0, 0, 24'000'000, {"cache · 24 MB · nel Cestino (1 elemento)"}, {}, 0}, "Fatto"},
        {EsitoSpazio{0, 0, 0, {}, {"cache: 1 elemento non è andato nel Cestino"}, 0}, "Chiudi"},
    };
    for (const auto& c : casi) {
        ServiziStatoAI servizi;
        servizi.costruisci = [](const std::optional<AnalisiSpazio>&) { return AnalisiAI{}; };
        servizi.appAperte = [] { return std::set<std::string>{}; };
        servizi.preparaPassi = [](const std::vector<VoceSpazio>& voci, const std::set<std::string>&) {
            std::vector<PassoPulizia> p;
            for (const auto& v : voci) p.push_back({v, v.percorsi, std::nullopt});
            return p;
        };
        // The outcome is copied into the lambda and returned as it is, so no file is touched and
        // the test checks only how the page tells it.
        servizi.esegui = [e = c.esito](const std::vector<PassoPulizia>&) { return e; };
        StatoAI stato(servizi);
        StrumentoAI s{.id = "cursor", .nome = "Cursor", .installato = true};
        s.voci = {voceAMano("cache", 24'000'000)};
        s.voci[0].consigliato = true;
        s.voci[0].azione = VoceSpazio::Azione::cestino();
        AnalisiAI a;
        a.strumenti = {s};
        stato.motore().carica(a);
        // The analysis is loaded before the page is shown, so the page finds something to list and
        // does not begin with a search of its own.
        VistaSpazzaturaAI pagina(stato);
        pagina.resize(760, 700);
        pagina.show();
        stato.motore().preparaConferma();
        stato.motore().togli();
        ASSERT_TRUE(prova::aspettaFinche([&] { return stato.motore().passo() == Passo::fatta; }));
        // The state and the page are waited for separately, since the step can change before the
        // page has drawn its closing button.
        ASSERT_TRUE(prova::aspettaFinche([&] { return tasto(pagina, c.chiudi) != nullptr; })) << c.chiudi;
        // Nothing removed is said in words, never "Zero KB liberati".
        const std::string zero = "Niente liberato";
        for (const Cifra* cifra : pagina.findChildren<Cifra*>()) {
            EXPECT_FALSE(cifra->unita().endsWith(QStringLiteral(" liberati"))) << cifra->numero().toStdString();
        }
        EXPECT_NE(pagina.findChild<QWidget*>(QString::fromStdString(zero)), nullptr);
        // Compares two booleans, so the line about the Trash must be there in the first case and
        // must be absent in the second.
        EXPECT_EQ(haTesto(pagina, "Nel Cestino " + testoByte(24'000'000) + ": tornano liberi quando lo svuoti."),
                  c.esito.nelCestino > 0);
        // Looks for the other case's button. The std::string makes this a comparison of texts; two
        // plain C strings would be compared by address.
        EXPECT_EQ(tasto(pagina, c.chiudi == std::string("Fatto") ? "Chiudi" : "Fatto"), nullptr);
    }
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

TEST(VistaSpazzaturaAI, LaVoceDellIndiceMostraLaPagina) {
    prova::appDiProva();
    auto& pagine = FabbricaPagine::condivisa().pagine;
    // The factory's table is shared by the whole program, so the earlier entry is kept and put
    // back at the end. find comes first because the index operator would add an empty entry, and a
    // missing one has to be erased again rather than left empty.
    const auto prima = pagine.find(VoceIndice::ai) == pagine.end() ? FabbricaPagine::Costruttore{} : pagine[VoceIndice::ai];
    registraPaginaSpazzaturaAI();
    std::unique_ptr<QWidget> pagina(FabbricaPagine::condivisa().pagina(VoceIndice::ai, true));
    EXPECT_NE(qobject_cast<VistaSpazzaturaAI*>(pagina.get()), nullptr);
    if (prima) pagine[VoceIndice::ai] = prima;
    else pagine.erase(VoceIndice::ai);
}

}  // namespace
}  // namespace velto
