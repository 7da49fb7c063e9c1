// The Claude chats window: its sentences, and the whole road as a person
// meets it on a fixture home with scripts standing in for the Claude app and
// one running chat ("claude --resume S1"). With VELTO_FOTO_PROVE set to a
// folder the pictures are kept there.
#include "interfaccia/AlleggerisciClaude/ModaleClaude.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <mutex>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/FermateTab.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Testi.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/Formato/FormatoByte.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

using namespace std::chrono_literals;
using prova::fotografa;
using prova::haTesto;
using prova::tasto;
using Passo = PannelloClaude::Passo;

TEST(ModaleClaudeTesti, TempoFermoEStato) {
    const auto adesso = orologio().adesso();
    ChatAccesa c;
    c.cartella = "/home/io/progetti/velto";
    const struct {
        std::chrono::seconds fa;
        double cpu;
        bool aspetta;
        const char* atteso;
    } casi[] = {
        {119min + 59s, 0, false, "ferma da 119 minuti · velto"},
        {120min, 0, false, "ferma da 2 ore · velto"},
        {2879min, 0, false, "ferma da 47 ore · velto"},
        {2880min, 0, false, "ferma da 2 giorni · velto"},
        {29min, 0, false, "usata da poco · velto"},
        {3h, 0.5, false, "al lavoro adesso · velto"},
        {3h, 4, true, "ti aspetta per una risposta · velto"},
    };
    for (const auto& k : casi) {
        c.ultimaAttivita = adesso - k.fa;
        c.cpu = k.cpu;
        c.aspettaTe = k.aspetta;
        EXPECT_EQ(ModaleClaude::testoStato(c, adesso), k.atteso) << k.fa.count();
    }
    c.ultimaAttivita.reset();
    c.cpu = 0;
    c.aspettaTe = false;
    EXPECT_EQ(ModaleClaude::testoStato(c, adesso), "usata da poco · velto") << "no known activity is never idle";
    EXPECT_EQ(ModaleClaude::testoImpacchettata("/a/Chat impacchettate/p/abc.tar.xz"), QStringLiteral("Impacchettata: abc…"));
    EXPECT_EQ(ModaleClaude::testoImpacchettata("/a/p/0123456789.tar.xz"), QStringLiteral("Impacchettata: 01234567…"));
}

// Before the first reading: the header, the caption and a disabled button;
// five packed chats list four, each with its own "Ripristina".
TEST(ModaleClaudePagina, PrimaDellaLetturaEQuattroImpacchettate) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    PannelloClaude p({[] { return StatoClaude{}; }, {}, [](const std::string&) { return false; }, 0});
    ModaleClaude pagina(p, true);
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Alleggerisci Claude")));
    ASSERT_NE(tasto(pagina, QStringLiteral("Alleggerisci")), nullptr);
    EXPECT_FALSE(tasto(pagina, QStringLiteral("Alleggerisci"))->isEnabled());

    StatoClaude s;
    for (int i = 0; i < 5; ++i) s.impacchettate.push_back("/c/p/sessione-" + std::to_string(i) + ".tar.xz");
    p.caricaStato(s);
    EXPECT_TRUE(prova::aspettaFinche([&] { return pagina.findChildren<QAbstractButton*>(QStringLiteral("Ripristina")).size() == 4; }));

    EXPECT_EQ(pagina.findChildren<QAbstractButton*>(QStringLiteral("Ripristina")).size(), 4);
    EXPECT_FALSE(tasto(pagina, QStringLiteral("Alleggerisci"))->isEnabled()) << "nothing to do";
}

// The page as the keyboard meets it, two idle chats and the old file history
// to choose: every rule of the keyboard audit, and one Space on a tick keeps
// that very tick, which says its new state, with no word of focus.
TEST(ModaleClaudePagina, LeSpunteDaTastiera) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    PannelloClaude p({[] { return StatoClaude{}; }, {}, [](const std::string&) { return false; }, 0});
    ModaleClaude pagina(p, true);
    pagina.resize(720, 900);
    pagina.show();
    StatoClaude s;
    s.aperto = true;
    for (int pid : {4001, 4002}) {
        ChatAccesa c;
        c.pid = pid;
        c.titolo = "Chat " + std::to_string(pid);
        c.cartella = "/home/u/progetto-" + std::to_string(pid);
        c.memoria = 300u << 20;
        c.ultimaAttivita = orologio().adesso() - 2h;
        s.chat.push_back(c);
    }
    s.storico = {"/home/u/.claude/file-history/vecchia"};
    s.byteStorico = 5000;
    p.caricaStato(s);
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.stato() && p.stato()->chatFerme().size() == 2; }));
    ASSERT_TRUE(prova::vistaFerma(pagina));
    prova::controllaFermate(pagina, "claude", "two idle chats and the old history");
}

// The sheet opened by the keyboard, as the window hands a page the keyboard,
// its chats read once it shows, with the app closed (its files alone) and
// with it running (no chat idle): the end of that reading is no task's end,
// and the sheet opens on its first choice, heard with its headline, not on
// its «Alleggerisci».
TEST(ModaleClaudePagina, SiApreSuUnControlloConLeParoleDelFoglio) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    for (const bool aperto : {false, true}) {
        SCOPED_TRACE(aperto ? "the app running" : "the app closed");
        StatoClaude s;
        s.aperto = aperto;
        if (aperto) {
            ChatAccesa c;
            c.pid = 4001;
            c.titolo = "Chat al lavoro";
            c.cartella = "/home/u/progetto";
            c.memoria = 300u << 20;
            c.cpu = 40;
            c.ultimaAttivita = orologio().adesso();
            s.chat.push_back(c);
        }
        s.storico = {"/home/u/.claude/file-history/vecchia"};
        s.byteStorico = 5000;
        PannelloClaude p({[s] { return s; }, {}, [](const std::string&) { return false; }, 0});
        ModaleClaude pagina(p, true);
        pagina.resize(720, 900);
        pagina.show();
        pagina.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pagina, 30000));
        fuocoDovutoA(&pagina);
        p.apri();
        ASSERT_TRUE(prova::aspettaFinche([&] {
            return p.stato().has_value() && !p.leggendo() && pagina.isAncestorOf(QApplication::focusWidget());
        }));
        ASSERT_TRUE(prova::vistaFerma(pagina));
        // Its first choice, the old history's tick, heard with the sheet's largest words (its figure, else its title).
        QWidget* f = QApplication::focusWidget();
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(f);
        const QString titolo = aperto ? QStringLiteral("300 MB di memoria · 1 chat accesa") : QStringLiteral("Alleggerisci Claude");
        EXPECT_TRUE(i && i->text(QAccessible::Name).startsWith(QStringLiteral("Storico dei file")) &&
                    i->text(QAccessible::Description) == titolo)
            << "opens on «" << (i ? i->text(QAccessible::Name).toStdString() : std::string()) << "», described «"
            << (i ? i->text(QAccessible::Description).toStdString() : std::string()) << "»";
        prova::controllaFermate(pagina, "claude", aperto ? "opened, the app running" : "opened, the app closed");
    }
}

// The app closed, only its files to choose: Space on their ticks, as on the chats'.
TEST(ModaleClaudePagina, LeSpunteDeiFileDaTastieraAdAppChiusa) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    PannelloClaude p({[] { return StatoClaude{}; }, {}, [](const std::string&) { return false; }, 0});
    ModaleClaude pagina(p, true);
    pagina.resize(720, 900);
    pagina.show();
    StatoClaude s;
    s.storico = {"/home/u/.claude/file-history/vecchia"};
    s.byteStorico = 5000;
    s.daImpacchettare = {"/home/u/.claude/projects/p/ferma.jsonl"};
    s.byteDaImpacchettare = 6000;
    p.caricaStato(s);
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.stato().has_value(); }));
    ASSERT_TRUE(prova::vistaFerma(pagina));
    prova::controllaFermate(pagina, "claude", "the app closed, its files to choose");
}

// Only the command-line files in ~/.claude, the app not running: the window
// says so, shows no memory or chat count and no advice that needs the app,
// and offers what works without it (the old file history).
TEST(ModaleClaudePagina, AppNonApertaSoloIFile) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    const fs::path storia = luoghi.casa() / ".claude/file-history/VECCHIA";
    prova::scriviFile(storia / "v1", std::string(5000, 'y'));
    fs::last_write_time(storia / "v1", fs::file_time_type::clock::now() - 10 * 24h);
    fs::last_write_time(storia, fs::file_time_type::clock::now() - 10 * 24h);
    const prova::CartellaTemporanea proc;   // a process table without the app
    PannelloClaude p({[&] { return AlleggerisciClaude::leggiStato(0, TabellaProcessi(proc.percorso())); }, {},
                      [](const std::string&) { return false; }, 0});
    ModaleClaude pagina(p, true);
    pagina.resize(720, 900);
    p.apri();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.stato() && !p.leggendo(); }));
    ASSERT_FALSE(p.stato()->aperto);
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("L'app Claude non è aperta")));
    // What each widget says: a label's text, a caption's, and the name a figure goes by.
    const auto detti = [&pagina] {
        QStringList r;
        for (const QWidget* w : pagina.findChildren<QWidget*>()) {
            r << w->objectName();
            if (const auto* l = qobject_cast<const QLabel*>(w)) r << l->text();
            if (const auto* d = qobject_cast<const Didascalia*>(w)) r << d->testo();
        }
        return r;
    };
    EXPECT_TRUE(detti().contains(QStringLiteral("Nessuna chat accesa da chiudere. I file qui sotto si alleggeriscono "
                                                "anche con Claude chiuso.")));
    for (const QString& t : detti())
        for (const QString& falso : {QStringLiteral("di memoria"), QStringLiteral("chat accese"),
                                     QStringLiteral("La finestra di Claude")})
            EXPECT_FALSE(t.contains(falso)) << t.toStdString();
    ASSERT_NE(pagina.findChild<QWidget*>(QStringLiteral("Storico dei file più vecchio di 7 giorni")), nullptr);
    ASSERT_TRUE(tasto(pagina, QStringLiteral("Alleggerisci"))->isEnabled());
    tasto(pagina, QStringLiteral("Alleggerisci"))->click();
    ASSERT_EQ(p.passo(), Passo::conferma);
    const auto conferma = ModaleClaude::testoConferma(p);
    ASSERT_EQ(conferma.size(), 1u) << "no chat is closed, none is spoken of";
    EXPECT_TRUE(conferma.front().starts_with("Tolgo lo storico dei file più vecchio di 7 giorni")) << conferma.front();
    fotografa(pagina, "claude-non-aperta");
    p.chiudi();
}

// The Claude app and one chat, as the process table shows them: scripts named
// as the app's processes, in a process group of their own.
class ClaudeFinto {
public:
    ClaudeFinto(const fs::path& progetto) {
        const fs::path b = bin_.percorso();
        prova::scriviStrumentoFinto(b / "claude", "sleep 300 & wait\n");
        prova::scriviStrumentoFinto(b / "disclaimer", "cd '" + progetto.string() + "' || exit 1\n'" +
                                                          (b / "claude").string() + "' --resume S1 & wait\n");
        prova::scriviStrumentoFinto(b / "claude-desktop", "'" + (b / "disclaimer").string() + "' & wait\n");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            ::execl((b / "claude-desktop").c_str(), "claude-desktop", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::setpgid(pid_, pid_);
    }
    ~ClaudeFinto() {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    // The panel's services reading a process table that holds only this
    // fake's group: copies of this program running side by side each start
    // their own fake Claude app, and must never read or close another's.
    PannelloClaude::Servizi servizi() {
        auto leggi = [this](double finestra) { return AlleggerisciClaude::leggiStato(finestra, tabella()); };
        PannelloClaude::Servizi s = PannelloClaude::diSistema();
        s.leggi = [leggi] { return leggi(1.5); };
        s.alleggerisci = [leggi](const std::vector<ChatAccesa>& c, const std::vector<std::string>& storico,
                                 const std::vector<std::string>& pacchi) {
            AlleggerisciClaude::ServiziChiusura chiusura = AlleggerisciClaude::ServiziChiusura::predefiniti();
            chiusura.leggi = [leggi] { return leggi(1); };
            return AlleggerisciClaude::alleggerisci(c, storico, pacchi, chiusura);
        };
        return s;
    }

private:
    // A table of the kernel's shape whose entries link to /proc's for the
    // processes of the fake's group as they are at the moment of asking.
    TabellaProcessi tabella() {
        const std::lock_guard<std::mutex> chiave(mutex_);
        for (const auto& voce : fs::directory_iterator(proc_.percorso())) fs::remove(voce.path());
        const TabellaProcessi sistema;
        for (int pid : sistema.elenco().value_or(std::vector<int>{}))
            if (const auto st = sistema.stato(pid); st && st->gruppo == pid_)
                fs::create_directory_symlink("/proc/" + std::to_string(pid), proc_.percorso() / std::to_string(pid));
        return TabellaProcessi(proc_.percorso());
    }

    prova::CartellaTemporanea bin_;
    prova::CartellaTemporanea proc_;
    std::mutex mutex_;
    pid_t pid_ = -1;
};

void vecchio(const fs::path& p, std::chrono::seconds fa) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - fa);
}

TEST(ModaleClaudePagina, AlleggerisceImpacchettaERipristina) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    const fs::path claude = luoghi.casa() / ".claude";
    const fs::path progetto = claude / "projects/-home-io-velto";
    prova::scriviFile(progetto / "S1.jsonl", "{\"type\":\"user\"}\n");
    vecchio(progetto / "S1.jsonl", 2h);
    prova::scriviFile(progetto / "VECCHIA.jsonl", std::string(30000, 'x'));
    prova::scriviFile(progetto / "VECCHIA/note.txt", "compagna");
    for (const auto& p : {progetto / "VECCHIA.jsonl", progetto / "VECCHIA/note.txt", progetto / "VECCHIA"})
        vecchio(p, 20 * 24h);
    prova::scriviFile(claude / "file-history/ALTRA/v1", std::string(5000, 'y'));
    vecchio(claude / "file-history/ALTRA/v1", 10 * 24h);
    vecchio(claude / "file-history/ALTRA", 10 * 24h);
    prova::scriviFile(claude / "settings.json", "{}");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        (std::chrono::system_clock::now() - 2h).time_since_epoch())
                        .count();
    prova::scriviFile(fs::path(AlleggerisciClaude::cartellaSessioni()) / "local_uno.json",
                      R"({"title": "Rifaccio la vedetta", "cliSessionId": "S1", "lastActivityAt": )" +
                          std::to_string(ms) + "}");
    ClaudeFinto app(progetto);

    PannelloClaude p(app.servizi());
    ModaleClaude pagina(p, true);
    impostaSchema(&pagina, Schema::chiaro);
    pagina.resize(720, 900);
    pagina.show();
    p.apri();
    // The scripts may still be starting (and busy): read until the chat is there and idle.
    const auto pronta = [&] { return !p.leggendo() && p.stato() && p.stato()->chatFerme().size() == 1; };
    ASSERT_TRUE(prova::aspettaFinche(
        [&] {
            if (!p.leggendo() && !pronta()) p.leggi(false);
            return pronta();
        }));
    ASSERT_EQ(p.stato()->chat.size(), 1u);
    const ChatAccesa chat = p.stato()->chat.front();
    EXPECT_EQ(chat.titolo, "Rifaccio la vedetta");
    EXPECT_EQ(p.scelte(), std::set<int>{chat.pid}) << "the idle chat comes chosen";
    const auto figure = pagina.findChildren<QWidget*>();
    EXPECT_TRUE(std::any_of(figure.begin(), figure.end(), [](QWidget* w) {
        return w->objectName().endsWith(QStringLiteral(" di memoria · 1 chat accesa"));
    }));
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("ferma da 2 ore · -home-io-velto")));
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("Storico dei file più vecchio di 7 giorni")), nullptr);
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("Impacchetta 1 chat ferma da più di 14 giorni")), nullptr);
    EXPECT_TRUE(fs::exists(claude / "file-history/ALTRA")) << "reading changes nothing";
    fotografa(pagina, "claude-scelta");
    impostaSchema(&pagina, Schema::scuro);
    fotografa(pagina, "claude-scelta-scuro");
    impostaSchema(&pagina, Schema::chiaro);

    tasto(pagina, QStringLiteral("Alleggerisci"))->click();
    ASSERT_EQ(p.passo(), Passo::conferma);
    EXPECT_TRUE(haTesto(pagina, QString::fromStdString("Chiudo 1 chat ferma: liberi circa " +
                                                       testoByte(static_cast<std::int64_t>(chat.memoria),
                                                                 StileByte::memoria) +
                                                       " di memoria. Resta nella barra laterale e riparte quando "
                                                       "ci scrivi.")));
    fotografa(pagina, "claude-conferma");
    tasto(pagina, QStringLiteral("Sì, alleggerisci"))->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == Passo::fatta; }));
    EXPECT_TRUE(prova::aspettaChe([&] { return !prova::processoVivo(chat.pid); }, 30s)) << "the idle chat was ended";
    EXPECT_FALSE(fs::exists(claude / "file-history/ALTRA"));
    EXPECT_FALSE(fs::exists(progetto / "VECCHIA.jsonl"));
    EXPECT_FALSE(fs::exists(progetto / "VECCHIA"));
    EXPECT_TRUE(fs::exists(progetto / "S1.jsonl"));
    EXPECT_TRUE(fs::exists(claude / "settings.json"));
    const fs::path archivio = fs::path(AlleggerisciClaude::cartellaImpacchettate()) / "-home-io-velto/VECCHIA.tar.xz";
    EXPECT_TRUE(fs::is_regular_file(archivio));
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Impacchettata 1 chat ferma da oltre 14 giorni · risparmiati ") +
                                    QString::fromStdString(testoByte(p.esito()->byteRisparmiati))));
    fotografa(pagina, "claude-fatta");
    const std::string registro = prova::leggiFile(luoghi.luoghi().registroPulizie());
    EXPECT_NE(registro.find(" · Alleggerisci Claude\n\n- Chiusa 1 chat ferma"), std::string::npos) << registro;

    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
    tasto(pagina, QStringLiteral("Fatto"))->click();
    EXPECT_FALSE(p.aperto());
    p.apri();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
    auto* riga = pagina.findChild<QWidget*>(QString::fromStdString("impacchettata:" + archivio.string()));
    ASSERT_NE(riga, nullptr);
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Impacchettata: VECCHIA…")));
    fotografa(pagina, "claude-impacchettata");
    tasto(*riga, QStringLiteral("Ripristina"))->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !fs::exists(archivio); }));
    EXPECT_EQ(prova::leggiFile(progetto / "VECCHIA/note.txt"), "compagna");
    EXPECT_EQ(fs::file_size(progetto / "VECCHIA.jsonl"), 30000u);
    ASSERT_TRUE(prova::aspettaFinche(
        [&] { return prova::leggiFile(luoghi.luoghi().registroPulizie()).find("- Ripristinata la chat VECCHIA.tar.xz") !=
                     std::string::npos; }));
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
    p.chiudi();
}

}  // namespace
}  // namespace velto
