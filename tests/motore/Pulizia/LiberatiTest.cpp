// Every freed figure of every removal, on a disk whose free space others move
// while Velto works. Each row runs one removal engine on its own small
// fixture home and gathers what the person reads at the end and what the log
// keeps: each figure must be the bytes the fixture lost (weighed by du before
// the run), never the disk's change between the run's two readings, nor the
// size the plan had found. The disk's before and after may appear only in
// the log's one sentence that names them as the disk's.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "motore/AlleggerisciClaude/Alleggerisci.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Controlli/TestiFine.h"
#include "motore/Disinstalla/Esecuzione.h"
#include "motore/Disinstalla/TestiSchermi.h"
#include "motore/Finestra/TitoliPagine.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/PuliziaRapida.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Privacy/Privacy.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/SpazzaturaAI/PaginaAI.h"
#include "supporto/DiscoCheSiMuove.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// What others free on the disk between two readings: the 48,2 MB an 8 KB
// uninstall once ended with.
constexpr std::int64_t derivaDisco = 48'200'000;
// The size each plan had found of its items, far from what they hold now.
constexpr std::int64_t byteDelPiano = 900'000'000;

// The system's own du, not one under the fixture's root.
std::int64_t du(const fs::path& p) {
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/du";
    r.argomenti = {"-sxPB1", "--", p.string()};
    return std::stoll(eseguiProcesso(r).uscita);
}

// One text the person or the log reads, and the bytes its figure must say.
struct Detto {
    std::string testo;
    std::int64_t byte = 0;
};

struct Fine {
    std::int64_t figura = 0;   // the freed figure the engine hands to its views
    std::int64_t tolti = 0;    // what the fixture lost, weighed before the run
    std::vector<Detto> detti;
    bool conIlDisco = false;   // the run's log opens with the disk's before and after
};

std::string registro() { return prova::leggiFile(luoghi().registroPulizie()); }

// The log's line that begins with `inizio`, without its "- ".
std::string rigaDelRegistro(const std::string& inizio) {
    const std::string r = registro();
    const auto dove = r.find("\n- " + inizio);
    if (dove == std::string::npos) return "(nessuna riga «" + inizio + "» nel registro)";
    return r.substr(dove + 3, r.find('\n', dove + 1) - dove - 3);
}

std::string unito(const std::pair<std::string, std::string>& cifra) { return cifra.first + " " + cifra.second; }

PassoPulizia passo(const std::string& id, VoceSpazio::Azione azione, const fs::path& percorso) {
    PassoPulizia p;
    p.voce.id = id;
    p.voce.titolo = "Voce " + id;
    p.voce.byte = byteDelPiano;
    p.voce.azione = std::move(azione);
    p.voce.percorsi = {percorso.string()};
    p.esistenti = p.voce.percorsi;
    return p;
}

// A space cleaning as Spazio, the AI junk page and the general check run it:
// a tree deleted, a folder emptied, a download to the Trash.
struct PuliziaSpazio {
    EsitoSpazio esito;
    std::int64_t albero = 0, svuotati = 0, cestino = 0;
};

PuliziaSpazio pulisciSpazio(const std::string& origine) {
    const fs::path cache = luoghi().casa / "Library/Caches";
    prova::fileAllocato(cache / "app/dentro/a.bin", 300'000);
    prova::fileAllocato(cache / "app/b.bin", 200'000);
    prova::fileAllocato(cache / "log/vecchi/1.log", 100'000);
    const fs::path scaricato = luoghi().casa / "Downloads/Installa.deb";
    prova::fileAllocato(scaricato, 50'000);
    PuliziaSpazio p;
    p.albero = du(cache / "app");
    p.svuotati = du(cache / "log/vecchi");
    p.cestino = du(scaricato);
    p.esito = eseguiPulizia({passo("app", VoceSpazio::Azione::elimina(), cache / "app"),
                             passo("log", VoceSpazio::Azione::svuota(), cache / "log"),
                             passo("giu", VoceSpazio::Azione::cestino(), scaricato)},
                            origine, {}, 0);
    return p;
}

Fine spazio() {
    const PuliziaSpazio p = pulisciSpazio("analisi profonda dello spazio");
    const std::int64_t tolti = p.albero + p.svuotati;
    DatiSpazio d;
    d.rifSpazio = Rifinitura::fatta;
    d.esitoLiberati = byteLiberati(p.esito);
    d.esitoNelCestino = p.esito.nelCestino;
    d.esitoVerdetto = verdettoDi(p.esito);
    const std::string frase = fraseSpazio(d, [](std::int64_t b) { return testoByte(b); });
    return {byteLiberati(p.esito), tolti,
            {{frase, tolti},
             {frase, p.cestino},
             {unito(cifraLiberati(byteLiberati(p.esito))), tolti},
             {fraseNelCestino(p.esito.nelCestino), p.cestino},
             {rigaDelRegistro("Voce app · "), p.albero},
             {rigaDelRegistro("Voce log · "), p.svuotati},
             {rigaDelRegistro("Voce giu · "), p.cestino}},
            true};
}

Fine spazzaturaAI() {
    const PuliziaSpazio p = pulisciSpazio("Spazzatura AI");
    const std::optional<EsitoSpazio> esito = p.esito;
    return {byteLiberati(esito), p.albero + p.svuotati,
            {{unito(cifraLiberati(byteLiberati(esito))), p.albero + p.svuotati},
             {fraseNelCestino(p.esito.nelCestino), p.cestino}},
            true};
}

VoceSpazio voceConsigliata(const std::string& id, const fs::path& percorso, VoceSpazio::Azione azione) {
    VoceSpazio v = passo(id, std::move(azione), percorso).voce;
    v.grado = 1;
    v.gruppo = "Cache delle app";
    v.contato = v.byte;
    v.consigliato = true;
    return v;
}

// The whole check as a person runs it, "Controlla" then "Sì, rendi velto",
// with the product's own dry run and cleaning; its two measures read the
// same moving disk as the cleaning does.
Fine controlloGenerale() {
    using namespace std::chrono_literals;
    const fs::path cache = luoghi().casa / "Library/Caches";
    prova::fileAllocato(cache / "app/dentro/a.bin", 300'000);
    prova::fileAllocato(cache / "log/vecchio.log", 100'000);
    const std::int64_t app = du(cache / "app"), log = du(cache / "log/vecchio.log");
    AnalisiSpazio analisi;
    analisi.voci = {voceConsigliata("app", cache / "app", VoceSpazio::Azione::elimina()),
                    voceConsigliata("log", cache / "log/vecchio.log", VoceSpazio::Azione::elimina())};

    auto orologio = std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h);
    auto pianificatore = std::make_shared<prova::PianificatoreFinto>(orologio);
    impostaOrologio(orologio);
    impostaPianificatore(pianificatore);
    std::optional<std::int64_t> liberato;
    PassiVelto passi;
    MotoreControlli m{ServiziControlli{}};
    ServiziControlli s;
    s.sfondo = [](std::function<void()> lavoro) { lavoro(); };
    s.analizzaSpazio = [&](GradoControllo, Avanzamento, ServiziControlli::FineAnalisi fine) {
        fine(analisi);
        return std::function<void()>([] {});
    };
    s.prestazioni = [](GradoControllo, ServiziControlli::FineSezione fine) { fine({}); };
    s.preparaPassi = [](const std::vector<VoceSpazio>& v, const std::set<std::string>& n) { return preparaPassiPulizia(v, n); };
    s.nomiAppAperte = [] { return std::set<std::string>{}; };
    s.appAncoraAperte = [](const std::vector<VoceSpazio>&) { return std::vector<std::string>{}; };
    s.eseguiPulizia = [](const std::vector<PassoPulizia>& p, const std::string& o, const EventoPulizia& e, double) {
        return eseguiPulizia(p, o, e, 0);
    };
    s.libero = [] { return std::optional<std::int64_t>(spazioVolume(luoghi().casa)->disponibile); };
    s.memoria = [] { return std::pair<std::uint64_t, std::uint64_t>{8'000'000'000, 4'000'000'000}; };
    s.monitor.liberatoAdesso = [&](std::optional<std::int64_t> b) { liberato = b; };
    s.passiVelto = &passi;
    m.impostaServizi(std::move(s));

    m.giro().controllaTutto();
    pianificatore->scorri(60s);
    m.riordino().chiediConferma();
    m.riordino().confermaScelte();
    pianificatore->scorri(3600ms);
    pianificatore->scorri(4s);
    // The end screen's large figure, as it reads the run's own count beside the two measures.
    const auto figura = byteLiberati(m.misure().misuraPrima(), m.misure().misuraDopo(), liberato);
    Fine f{figura.value_or(-1), app + log, {}, true};
    const auto fine = m.riordino().esitoFinale();
    if (fine.contains(Sezione::spazio))
        for (const auto& r : fine.at(Sezione::spazio)) f.detti.push_back({r.testo, app + log});
    else f.detti.push_back({"(nessuna riga di spazio alla fine)", app + log});
    f.detti.push_back({rigaDelRegistro("Voce app · "), app});
    f.detti.push_back({rigaDelRegistro("Voce log · "), log});
    impostaPianificatore(nullptr);
    impostaOrologio(nullptr);
    return f;
}

Fine puliziaRapida() {
    const fs::path homebrew = luoghi().casa / "Library/Caches/Homebrew";
    const fs::path log = luoghi().casa / "Library/Logs/vecchio.log";
    prova::fileAllocato(homebrew / "a/b.bin", 400'000);
    prova::fileAllocato(log, 100'000);
    const std::int64_t brew = du(homebrew), vecchio = du(log);
    const EsitoPulizia esito = eseguiPuliziaRapida({{"dev-homebrew", "Cache di Homebrew", "", {homebrew.string()}, byteDelPiano},
                                                    {"log", "Log vecchi", "", {log.string()}, byteDelPiano}});
    return {esito.liberati, brew + vecchio,
            {{rigaFinePuliziaRapida(esito), brew + vecchio},
             {rigaDelRegistro("Cache di Homebrew · "), brew},
             {rigaDelRegistro("Log vecchi · "), vecchio}},
            true};
}

Fine disinstalla() {
    const fs::path cache = luoghi().casa / ".cache/foto", dati = luoghi().casa / ".config/Foto";
    prova::fileAllocato(cache / "miniature/a", 300'000);
    prova::fileAllocato(dati / "impostazioni.ini", 4'000);
    const std::int64_t tolti = du(cache), cestino = du(dati);
    auto resto = [](const fs::path& p, bool personale) {
        Resto r;
        r.percorso = p.string();
        r.categoria = personale ? "Dati dell'app" : "Cache";
        r.byte = byteDelPiano;
        r.personale = personale;
        return Disinstalla::ElementoProva{"Foto", r};
    };
    Disinstalla::ContestoDisinstalla c;
    c.daInstallazione = [] { return false; };
    c.togliDalDock = [](const std::vector<std::string>&) { return 0; };
    const Disinstalla::Esito e = Disinstalla::esegui({resto(cache, false), resto(dati, true)}, {}, c);
    return {Disinstalla::byteLiberati(e), tolti,
            {{unito(cifraLiberati(Disinstalla::byteLiberati(e))), tolti},
             {Disinstalla::didascaliaFatto(e), cestino},
             {rigaDelRegistro("Foto · Cache: "), tolti},
             {rigaDelRegistro("Foto · Dati dell'app, nel Cestino: "), cestino},
             {rigaDelRegistro("Nel Cestino"), cestino}},
            true};
}

Fine claude() {
    const fs::path storico = fs::path(AlleggerisciClaude::cartellaClaude()) / "file-history";
    prova::fileAllocato(storico / "S1/a", 250'000);
    prova::fileAllocato(storico / "S2/b", 150'000);
    const std::int64_t tolti = du(storico / "S1") + du(storico / "S2");
    AlleggerisciClaude::ServiziChiusura servizi;
    servizi.leggi = [] { return StatoClaude{}; };
    servizi.termina = [](int, std::uint64_t) { return false; };
    servizi.attesaSecondi = 0;
    const auto e = AlleggerisciClaude::alleggerisci({}, {(storico / "S1").string(), (storico / "S2").string()}, {}, servizi);
    return {e.storicoTolto, tolti, {{AlleggerisciClaude::righeEsito(e).at(0), tolti}, {rigaDelRegistro("Tolto"), tolti}}};
}

Fine privacy() {
    const fs::path safari = luoghi().casa / "Library/Safari";
    prova::fileAllocato(safari / "History.db", 120'000);
    prova::fileAllocato(safari / "LocalStorage/x/y.db", 80'000);
    const std::int64_t tolti = du(safari / "History.db") + du(safari / "LocalStorage");
    VocePrivacy v;
    v.gruppo = "Safari";
    v.tipo = VocePrivacy::Tipo::cronologia;
    v.titolo = "Cronologia";
    v.percorsi = {(safari / "History.db").string(), (safari / "LocalStorage").string()};
    v.byte = byteDelPiano;
    const Privacy::Esito e = Privacy::togli({v}, luoghi().casa.string(), [](const std::string&) { return false; });
    return {e.byte, tolti, {{e.fatte.empty() ? "" : e.fatte.front(), tolti}}};
}

TEST(Liberati, OgniFiguraÈCiòCheVeltoHaToltoMentreIlDiscoSiMuove) {
    const struct {
        const char* nome;
        std::function<Fine()> togli;
    } righe[] = {
        {"Spazio", spazio},
        {"la spazzatura AI", spazzaturaAI},
        {"il controllo generale", controlloGenerale},
        {"la pulizia rapida del pannello", puliziaRapida},
        {"il disinstallatore", disinstalla},
        {"Alleggerisci Claude", claude},
        {"la privacy", privacy},
    };
    for (const auto& riga : righe) {
        SCOPED_TRACE(riga.nome);
        const prova::LuoghiDiProva luoghi;
        const prova::DiscoCheSiMuove disco(derivaDisco);
        const Fine f = riga.togli();
        ASSERT_GT(f.tolti, 0);
        EXPECT_EQ(f.figura, f.tolti);
        for (const Detto& d : f.detti) {
            EXPECT_NE(d.testo.find(testoByte(d.byte)), std::string::npos) << d.testo << " | atteso " << testoByte(d.byte);
            EXPECT_EQ(d.testo.find(testoByte(byteDelPiano)), std::string::npos) << d.testo;
            EXPECT_EQ(d.testo.find(testoByte(derivaDisco)), std::string::npos) << d.testo;
        }
        const auto letture = disco.letture();
        if (!f.conIlDisco) {
            EXPECT_TRUE(letture.empty()) << "a removal that says nothing of the disk need not read it";
            continue;
        }
        // The disk's change stands only where it is named as the disk's: in
        // the log's sentence, between two of the readings the run took.
        bool detto = false;
        for (std::size_t i = 0; i < letture.size(); ++i)
            for (std::size_t j = i + 1; j < letture.size(); ++j)
                detto = detto || registro().find(rigaLiberatiEDisco(f.tolti, letture[i], letture[j])) != std::string::npos;
        EXPECT_GE(letture.size(), 2u);
        EXPECT_TRUE(detto) << registro();
    }
}

}  // namespace
}  // namespace velto
