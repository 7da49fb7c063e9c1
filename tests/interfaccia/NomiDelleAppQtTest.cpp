// The window names an app as every view does, read through the engines on a
// home whose AppImage's entry names it otherwise than its file and where two
// apps are called "Note": the login items' page and the uninstaller's list
// show each app by its entry's name, namesakes with what tells them apart.
#include <gtest/gtest.h>

#include <thread>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/ServiziVista/ModaleServizi.h"
#include "interfaccia/ServiziVista/PannelloAccesso.h"
#include "interfaccia/ServiziVista/PannelloServizi.h"
#include "interfaccia/TestiDelloStato.h"
#include "interfaccia/TestiDisegnati.h"
#include "motore/Servizi/ElementiLogin.h"
#include "supporto/CasaConApp.h"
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

bool scrive(QWidget& w, const std::string& nome) {
    const QString cercato = QString::fromStdString(nome);
    const auto t = testi(w);
    return std::any_of(t.begin(), t.end(), [&](const QString& s) { return s.startsWith(cercato); });
}

class NomiDelleAppQt : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        prova::scriviCasaConApp(m.l.casa(), m.l.radice());
    }
    prova::MacchinaServizi m;
};

TEST_F(NomiDelleAppQt, AllAccessoConIlNomeDellApp) {
    const auto letti = ElementiLogin::leggi();
    ASSERT_TRUE(std::holds_alternative<std::vector<ElementoLogin>>(letti));
    PannelloServizi p;
    PannelloAccesso accesso;
    p.impostaScheda(PannelloServizi::Scheda::accesso);
    accesso.imposta(std::get<std::vector<ElementoLogin>>(letti), {}, PannelloAccesso::Passo::scelta, std::nullopt);
    ModaleServizi pagina(p, accesso, true);
    pagina.resize(720, 1000);
    pagina.show();
    prova::smaltisciEventi();
    for (const std::string& d : prova::nomiDiAppSbagliati(pagina)) ADD_FAILURE() << d;
    EXPECT_TRUE(scrive(pagina, "Gestore Fatture")) << "the AppImage's login entry goes by its app's name";
    EXPECT_TRUE(scrive(pagina, "Note (note)"));
}

TEST_F(NomiDelleAppQt, IlDisinstallatoreConINomiDelleVoci) {
    ServiziPannelloDisinstalla s = ServiziPannelloDisinstalla::predefiniti();
    s.sfondo = [](std::function<void()> f) { std::thread(std::move(f)).detach(); };
    s.adesso = [] { return ServiziPannelloDisinstalla::Orologio::now(); };
    s.disegnaIcone = [](const std::vector<AppDaTogliere>&, double) {};
    s.svuotaIcone = [] {};
    s.appAperta = [](const std::string&) { return false; };
    s.permesso = [] { return std::optional<bool>(); };
    DisinstallaOsservato o(std::move(s));
    ModaleDisinstalla w(o, false);
    w.resize(720, 1200);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return o.motore().aperto() && !o.motore().leggendo(); }));
    prova::smaltisciEventi();
    for (const std::string& d : prova::nomiDiAppSbagliati(w)) ADD_FAILURE() << d;
    for (const auto& [chiave, nome] : prova::nomiAttesiDelleApp()) EXPECT_TRUE(scrive(w, nome)) << nome;
    ASSERT_TRUE(prova::aspettaFinche([&] { return !o.motore().leggendo(); }));
}

}  // namespace
}  // namespace velto
