// The window names an app as every view does, read through the engines on a
// home whose AppImage's entry names it otherwise than its file and where two
// apps are called "Note": the login items' page, the uninstaller's list, the
// updates and the rows of the apps that work the most show each app by its
// entry's name, namesakes with what tells them apart.
#include <gtest/gtest.h>

#include <thread>

#include <QDateTime>
#include <QVBoxLayout>

#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "interfaccia/Aggiornamenti/VistaAggiornamenti.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Controlli/PezziGiro.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/ServiziVista/ModaleServizi.h"
#include "interfaccia/ServiziVista/PannelloAccesso.h"
#include "interfaccia/ServiziVista/PannelloServizi.h"
#include "interfaccia/TestiDelloStato.h"
#include "interfaccia/TestiDisegnati.h"
#include "motore/Aggiornamenti/PacchettiAggiornabili.h"
#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Monitor/Processi.h"
#include "motore/Servizi/ElementiLogin.h"
#include "supporto/CasaConApp.h"
#include "supporto/ProcDiProva.h"
#include "supporto/ServiziDiProva.h"

namespace velto {
namespace {

// Every text the view writes, drawn or on a label.
std::set<QString> testi(QWidget& w) {
    std::set<QString> t;
    for (const prova::TestoDisegnato& d : prova::testiDisegnati(w)) t.insert(d.testo);
    for (const QLabel* l : w.findChildren<QLabel*>()) t.insert(l->text());
    return t;
}

// Matches the beginning of a text, so a name followed by a version or other detail still counts. A
// bare "Note" would match both namesakes, so those are looked for with their suffix.
bool scrive(QWidget& w, const std::string& nome) {
    const QString cercato = QString::fromStdString(nome);
    const auto t = testi(w);
    return std::any_of(t.begin(), t.end(), [&](const QString& s) { return s.startsWith(cercato); });
}

class NomiDelleAppQt : public ::testing::Test {
protected:
    // The home is written into the fixture's own folders before any test reads it, so the engines
    // find these apps from their first reading.
    void SetUp() override {
        prova::appDiProva();
        prova::scriviCasaConApp(m.l.casa(), m.l.radice());
    }
    prova::MacchinaServizi m;
};

TEST_F(NomiDelleAppQt, AllAccessoConIlNomeDellApp) {
    const auto letti = ElementiLogin::leggi();
    // Reading may end in something other than a list, and std::get would throw on it, so the test
    // stops here in that case.
    ASSERT_TRUE(std::holds_alternative<std::vector<ElementoLogin>>(letti));
    PannelloServizi p;
    PannelloAccesso accesso;
    p.impostaScheda(PannelloServizi::Scheda::accesso);
    accesso.imposta(std::get<std::vector<ElementoLogin>>(letti), {}, PannelloAccesso::Passo::scelta, std::nullopt);
    // The page shows p and accesso, which are declared before it and so outlive it.
    ModaleServizi pagina(p, accesso, true);
    pagina.resize(720, 1000);
    pagina.show();
    prova::smaltisciEventi();
    // Each wrong name is reported as a failure of its own, and the test goes on to find the
    // others.
    for (const std::string& d : prova::nomiDiAppSbagliati(pagina)) ADD_FAILURE() << d;
    EXPECT_TRUE(scrive(pagina, "Gestore Fatture")) << "the AppImage's login entry goes by its app's name";
    EXPECT_TRUE(scrive(pagina, "Note (note)"));
}

TEST_F(NomiDelleAppQt, IlDisinstallatoreConINomiDelleVoci) {
    ServiziPannelloDisinstalla s = ServiziPannelloDisinstalla::predefiniti();
    // The list is read on a real detached thread, so it arrives later and the checks must wait for
    // it.
    s.sfondo = [](std::function<void()> f) { std::thread(std::move(f)).detach(); };
    s.adesso = [] { return ServiziPannelloDisinstalla::Orologio::now(); };
    // Icons, running apps and permissions get fixed answers, so the outcome rests on the names
    // alone.
    s.disegnaIcone = [](const std::vector<AppDaTogliere>&, double) {};
    s.svuotaIcone = [] {};
    s.appAperta = [](const std::string&) { return false; };
    s.permesso = [] { return std::optional<bool>(); };
    DisinstallaOsservato o(std::move(s));
    ModaleDisinstalla w(o, false);
    w.resize(720, 1200);
    w.show();
    // Open and no longer reading: before that, the window could still lack its rows, and the names
    // would seem to be missing.
    ASSERT_TRUE(prova::aspettaFinche([&] { return o.motore().aperto() && !o.motore().leggendo(); }));
    prova::smaltisciEventi();
    for (const std::string& d : prova::nomiDiAppSbagliati(w)) ADD_FAILURE() << d;
    for (const auto& [chiave, nome] : prova::nomiAttesiDelleApp()) EXPECT_TRUE(scrive(w, nome)) << nome;
    // Nobody joins the detached thread, so the test makes sure no reading is under way before the
    // object it reports to is destroyed.
    ASSERT_TRUE(prova::aspettaFinche([&] { return !o.motore().leggendo(); }));
}

TEST_F(NomiDelleAppQt, AggiornamentiEAppOccupateConINomiDelleVoci) {
    // apt and Flatpak answered: one package and one Flatpak have a newer version.
    Aggiornamenti::VersioniNote note;
    // Both sources are marked as having answered, so an app without a newer version isn't taken
    // for one not yet checked.
    note.apt = note.flatpak = true;
    note.aptNuove = {{"ritocco", "2.2-1"}};
    note.flatpakInstallate = {{"org.flat.Lettore", "1.0"}, {"org.note.Note", "1.0"}};
    // One of the two Flatpaks goes from 1.0 to 1.1; the other has no newer version, so the page
    // must name apps in both conditions.
    note.flatpakNuove = {{"org.note.Note", "1.1"}};
    // This panel is one shared instance, so what is set here outlives the view. It is emptied
    // after the block, once the view has gone.
    PannelloAggiornamenti::condiviso().impostaRisultato(
        Aggiornamenti::aggiornamentiDelDesktop(Disinstalla::leggiAppDelDesktop(), note), QDateTime::currentDateTime(), false);
    {
        VistaAggiornamenti aggiornamenti(PannelloAggiornamenti::condiviso(), false);
        aggiornamenti.resize(1000, 1200);
        aggiornamenti.show();
        prova::smaltisciEventi();
        for (const std::string& d : prova::nomiDiAppSbagliati(aggiornamenti)) ADD_FAILURE() << "updates: " << d;
        for (const auto& [chiave, nome] : prova::nomiAttesiDelleApp())
            EXPECT_TRUE(scrive(aggiornamenti, nome)) << "updates: " << nome;
    }
    PannelloAggiornamenti::condiviso().impostaRisultato({}, std::nullopt, false);

    const std::filesystem::path proc = m.l.radice() / "proc";
    std::filesystem::create_directories(proc);
    // The process name differs from the app's, so the executable has to lead to it. substr(1)
    // drops the leading slash, because joining an absolute path would replace the root altogether.
    prova::scriviProcesso(proc, {.pid = 40, .nome = "Gestore-Fattur",
                                 .eseguibile = (m.l.radice() / std::string(prova::appImageDiProva).substr(1)).string()});
    prova::scriviProcesso(proc, {.pid = 41, .nome = "note", .eseguibile = (m.l.radice() / "usr/bin/note").string()});
    // It has the same process name as pid 41 and no executable, so its control group, which
    // carries the Flatpak's id, is what tells the two apart.
    prova::scriviProcesso(proc, {.pid = 42, .nome = "note",
                                 .cgroup = "0::/user.slice/app.slice/app-flatpak-org.note.Note-77.scope\n"});
    Processi processi(FontiProcessi{TabellaProcessi(proc), [] { return std::uint64_t{1}; }, {}, 1});
    QWidget righe;
    auto* l = new QVBoxLayout(&righe);
    for (VoceApp v : processi.campiona().voci) {
        // The load is set by hand to the same 30 for each row, so the rows don't depend on what a
        // single sample measures.
        v.cpu = 30;
        l->addWidget(new RigaAppOccupata(v));
    }
    righe.resize(1000, 400);
    righe.show();
    prova::smaltisciEventi();
    for (const std::string& d : prova::nomiDiAppSbagliati(righe)) ADD_FAILURE() << "busy apps: " << d;
    // Three processes, two of them called "note", must end up as three different names.
    for (const char* nome : {"Gestore Fatture", "Note (note)", "Note (Flatpak)"}) EXPECT_TRUE(scrive(righe, nome)) << nome;
}

}  // namespace
}  // namespace velto
