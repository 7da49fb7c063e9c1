#include "interfaccia/FinestraGrande/FinestraPuntini.h"

#include <QImage>
#include <QPointer>
#include <QLabel>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <thread>

#include "AmbienteGuscio.h"
#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "supporto/Fixture.h"
#include "interfaccia/Condivisi/AiutanteOsservato.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Puntini/Tinte.h"
#include "motore/Finestra/Misure.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/TestiDisegnati.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/FinestraGrande/PaginaVuota.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "interfaccia/FinestraGrande/SchedaAiutante.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "piattaforma/Impostazioni.h"

namespace velto {
namespace {

using Prova = prova::ProvaGuscio;

// A main window on screen, as the approval flow counts them.
struct FinestraContata {
    FinestraContata() { AiutanteOsservato::condiviso().finestraAperta(); }
    ~FinestraContata() { AiutanteOsservato::condiviso().finestraChiusa(); }
    FinestraContata(const FinestraContata&) = delete;
    FinestraContata& operator=(const FinestraContata&) = delete;
};

// Asks for the helper as a feature needing root does; the answers land in the list.
std::shared_ptr<std::vector<bool>> chiediAiutante() {
    auto risposte = std::make_shared<std::vector<bool>>();
    AiutanteDiSistema::condiviso().assicura([risposte](bool si) { risposte->push_back(si); });
    return risposte;
}

void imposta(const std::function<void(StatoLavori&)>& cambia) {
    StatoLavori s = StatoCondiviso::condiviso().lavori();
    cambia(s);
    StatoCondiviso::condiviso().impostaLavori(s);
}

TEST_F(Prova, CambioPaginaERicordo) {
    FinestraPuntini f;
    f.resize(1200, 820);
    EXPECT_EQ(f.identita(), "generale");
    f.scegliVoce(VoceIndice::privacy);
    EXPECT_EQ(f.voce(), VoceIndice::privacy);
    EXPECT_EQ(f.identita(), "privacy");
    auto* pagina = qobject_cast<PaginaVuota*>(f.contenuto());
    ASSERT_NE(pagina, nullptr) << "a page whose feature is missing is the empty page";
    EXPECT_EQ(pagina->voce(), VoceIndice::privacy);
    EXPECT_EQ(f.barra()->voce(), VoceIndice::privacy);
    EXPECT_EQ(RicordiFinestra::condivisi().voceRicordata, VoceIndice::privacy);
    // Content rebuilt while the window stays open comes back on the same page.
    FinestraPuntini ricostruita;
    EXPECT_EQ(ricostruita.voce(), VoceIndice::privacy);
    // The panel sits 294 points in, inset from the window's edges.
    EXPECT_EQ(f.contenuto()->geometry(), QRect(294 + 38, 8 + 34, 898 - 38 - 40, 804 - 34 - 24));
}

// Pages changed faster than a fade lasts, some before their fade has even
// begun: every fade still ends, and the window holds the last page.
TEST_F(Prova, CambiRavvicinatiFinisconoLeDissolvenze) {
    FinestraPuntini f;
    f.resize(1200, 820);
    f.show();
    for (const VoceIndice v : {VoceIndice::privacy, VoceIndice::rimedi, VoceIndice::privacy, VoceIndice::spazio}) {
        f.scegliVoce(v);
        EXPECT_TRUE(f.inDissolvenza()) << nomeVoce(v);
    }
    ASSERT_TRUE(prova::aspettaFinche([&] { return !f.inDissolvenza(); }));
    EXPECT_EQ(f.identita(), "spazio");
}

// Holds back every deferred deletion while it lives, as a loop does with the
// ones posted in a turn that a wait nested inside it has not left.
class CancellazioniTrattenute final : public QObject {
public:
    CancellazioniTrattenute() { QCoreApplication::instance()->installEventFilter(this); }
    ~CancellazioniTrattenute() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::DeferredDelete; }
};

// A fade that has run to its end is over, even while its object waits to be
// deleted: a picture waiting inside a turn of the loop would otherwise wait for good.
TEST_F(Prova, UnaDissolvenzaFinitaNonEInCorsoFincheAspettaDiEssereCancellata) {
    FinestraPuntini f;
    f.resize(1200, 820);
    f.show();
    CancellazioniTrattenute trattenute;
    QPointer<QWidget> vecchia = f.contenuto();
    f.scegliVoce(VoceIndice::privacy);
    EXPECT_TRUE(f.inDissolvenza());
    EXPECT_TRUE(prova::aspettaFinche([&] { return !f.inDissolvenza(); }));
    // The page faded out is hidden meanwhile: nothing reads or reaches its texts.
    ASSERT_TRUE(vecchia);
    EXPECT_FALSE(vecchia->isVisible());
}

TEST_F(Prova, BloccoMentreIlControlloGira) {
    FinestraPuntini f;
    f.show();
    imposta([](StatoLavori& s) {
        s.tutto = true;
        s.fase = FaseControllo::giro;
    });
    EXPECT_TRUE(f.barra()->ferma());
    f.scegliVoce(VoceIndice::impostazioni);
    EXPECT_EQ(f.voce(), VoceIndice::generale) << "the switch is refused";
    // A request that arrives meanwhile is cleared without effect.
    PaginaRichiesta::condivisa().impostaVoce(VoceIndice::spazio);
    EXPECT_EQ(PaginaRichiesta::condivisa().voce(), std::nullopt);
    EXPECT_EQ(f.voce(), VoceIndice::generale);
    imposta([](StatoLavori& s) {
        s.tutto = false;
        s.fase = FaseControllo::sezioni;
    });
    EXPECT_FALSE(f.barra()->ferma());
    PaginaRichiesta::condivisa().impostaVoce(VoceIndice::spazio);
    EXPECT_EQ(f.voce(), VoceIndice::spazio);
    EXPECT_EQ(PaginaRichiesta::condivisa().voce(), std::nullopt);
}

TEST_F(Prova, RichiestaFattaPrimaDellaFinestra) {
    PaginaRichiesta::condivisa().impostaVoce(VoceIndice::impostazioni);
    FinestraPuntini f;
    EXPECT_EQ(PaginaRichiesta::condivisa().voce(), VoceIndice::impostazioni) << "waits until shown";
    f.show();
    EXPECT_EQ(f.voce(), VoceIndice::impostazioni);
    EXPECT_EQ(PaginaRichiesta::condivisa().voce(), std::nullopt);
    EXPECT_TRUE(f.apparso());
}

TEST_F(Prova, LaFaseImponeLaPaginaSenzaCambiareLaScelta) {
    FinestraPuntini f;
    f.scegliVoce(VoceIndice::ai);
    imposta([](StatoLavori& s) { s.fase = FaseControllo::antivirus; });
    EXPECT_EQ(f.identita(), "sicurezza");
    EXPECT_EQ(f.voce(), VoceIndice::ai);
    imposta([](StatoLavori& s) { s.fase = FaseControllo::resoconto; });
    EXPECT_EQ(f.identita(), "ai");
}

TEST_F(Prova, IlModaleDellAiutanteHaLaPrecedenza) {
    FinestraPuntini f;
    FinestraContata aperta;
    imposta([](StatoLavori& s) { s.daChiudere = true; });
    EXPECT_EQ(f.identita(), "chiudi");
    const auto risposte = chiediAiutante();
    EXPECT_EQ(f.identita(), "aiutante");
    auto* scheda = qobject_cast<SchedaAiutante*>(f.contenuto());
    ASSERT_NE(scheda, nullptr);
    scheda->tasto(QStringLiteral("Non ora"))->click();
    EXPECT_EQ(*risposte, std::vector<bool>{false});
    EXPECT_EQ(f.identita(), "chiudi");
}

TEST_F(Prova, PassiDelCambioInOrdine) {
    std::vector<std::string> fatti;
    AzioniPagine a = StatoCondiviso::condiviso().azioni();
    a.chiudiClaude = [&] { fatti.push_back("claude"); };
    a.annullaAzioneMonitor = [&] { fatti.push_back("libera"); };
    a.svuotaDaChiudere = [&] { fatti.push_back("daChiudere"); };
    a.chiudiSpazio = [&] { fatti.push_back("spazio"); };
    a.chiudiMappa = [&] { fatti.push_back("mappa"); };
    a.chiudiAntivirus = [&] { fatti.push_back("antivirus"); };
    a.chiudiPannello = [&](VoceIndice v) { fatti.push_back("pannello " + std::string(nomeVoce(v))); };
    a.tieniInizioArea = [&](std::optional<Sezione> s) {
        fatti.push_back(s ? "inizio " + std::string(nomeSezione(*s)) : "inizio nessuna");
    };
    a.apriPerPagina = [&](VoceIndice v) { fatti.push_back("apri " + std::string(nomeVoce(v))); };
    StatoCondiviso::condiviso().impostaAzioni(a);
    imposta([](StatoLavori& s) {
        s.claudeAperto = true;
        s.azioneMonitor = AzioneMonitor::libera;
        s.daChiudere = true;
        s.fase = FaseControllo::spazio;
    });
    FinestraPuntini f;
    f.scegliVoce(VoceIndice::rimedi);
    const std::vector<std::string> attesi{"claude", "libera", "daChiudere", "spazio", "mappa",
                                          "pannello disinstalla", "pannello servizi", "pannello privacy",
                                          "inizio nessuna", "apri rimedi"};
    EXPECT_EQ(fatti, attesi);

    // Choosing the space page keeps the disk map; apps being closed stay in the list.
    fatti.clear();
    imposta([](StatoLavori& s) {
        s = {};
        s.daChiudere = true;
        s.chiudendo = true;
    });
    f.scegliVoce(VoceIndice::spazio);
    const std::vector<std::string> spazio{"pannello disinstalla", "pannello servizi", "pannello rimedi",
                                          "pannello privacy", "inizio spazio", "apri spazio"};
    EXPECT_EQ(fatti, spazio);
}

TEST_F(Prova, PannelloChiusoDallaSuaPagina) {
    FinestraPuntini f;
    f.scegliVoce(VoceIndice::servizi);
    f.quandoPannelloSiChiude(VoceIndice::rimedi);
    EXPECT_EQ(f.voce(), VoceIndice::servizi);
    f.quandoPannelloSiChiude(VoceIndice::servizi);
    EXPECT_EQ(f.voce(), VoceIndice::generale);
}

TEST_F(Prova, BarraFermaAttenuaEIgnoraLeAltre) {
    BarraIndice b;
    b.resize(286, 820);
    std::vector<VoceIndice> scelte;
    b.impostaScegli([&](VoceIndice v) { scelte.push_back(v); });
    b.impostaVoce(VoceIndice::spazio);
    const QImage libera = b.grab().toImage();
    b.impostaFerma(true);
    const QImage ferma = b.grab().toImage();
    for (VoceIndice v : tutteLeVoci) EXPECT_EQ(b.vocePremibile(v), v == VoceIndice::spazio) << nomeVoce(v);
    // The dimmed "Rimedi" row differs from its normal drawing; the chosen row does not.
    const QRect rimedi = b.rettangoloVoce(VoceIndice::rimedi);
    const QRect spazio = b.rettangoloVoce(VoceIndice::spazio);
    EXPECT_NE(libera.copy(rimedi), ferma.copy(rimedi));
    EXPECT_EQ(libera.copy(spazio), ferma.copy(spazio));
    EXPECT_TRUE(rimedi.bottom() < b.rettangoloTastoAspetto().top());
    EXPECT_LE(b.rettangoloTastoAspetto().bottom(), 820 - 24);
}

TEST_F(Prova, TastiDellaBarraScrivonoLeImpostazioni) {
    BarraIndice b;
    b.resize(286, 820);
    std::vector<VoceIndice> scelte;
    b.impostaScegli([&](VoceIndice v) { scelte.push_back(v); });
    auto clic = [&](QPoint p) {
        QMouseEvent su(QEvent::MouseButtonRelease, QPointF(p), QPointF(b.mapToGlobal(p)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&b, &su);
    };
    clic(b.rettangoloTastoAspetto().center());
    EXPECT_EQ(Impostazioni::condivise().testo("aspetto"), "scuro") << "from light, the switch asks for dark";
    const bool spenti = Impostazioni::condivise().booleano("suoni.spenti").value_or(false);
    clic(b.rettangoloTastoSuoni().center());
    EXPECT_EQ(Impostazioni::condivise().booleano("suoni.spenti"), !spenti);
    clic(b.rettangoloVoce(VoceIndice::rimedi).center());
    clic(b.rettangoloVoce(VoceIndice::impostazioni).center());
    EXPECT_EQ(scelte, (std::vector<VoceIndice>{VoceIndice::rimedi, VoceIndice::impostazioni}));
    EXPECT_EQ(b.voce(), VoceIndice::generale) << "a tap never changes the highlight by itself";
}

TEST_F(Prova, SchedaAiutanteSegueLaFase) {
    using Fase = AiutanteDiSistema::Fase;
    auto& a = AiutanteOsservato::condiviso();
    auto& servizio = prova::servizioDiProva();
    auto& pianificatore = prova::pianificatoreDiProva();
    FinestraContata aperta;
    SchedaAiutante scheda(a, true);
    scheda.resize(800, 700);
    EXPECT_EQ(scheda.titolo(), nullptr) << "without a step nothing is drawn";
    EXPECT_TRUE(scheda.findChildren<QWidget*>().isEmpty());

    // Approved, then switched on in the settings.
    auto risposte = chiediAiutante();
    EXPECT_EQ(a.fase(), Fase::spiega);
    ASSERT_NE(scheda.titolo(), nullptr);
    EXPECT_EQ(scheda.titolo()->text(), QStringLiteral("Le parti di sistema, con la password di amministratore."));
    ASSERT_NE(scheda.tasto(QStringLiteral("Approva l'aiutante")), nullptr);
    EXPECT_EQ(scheda.tasto(QStringLiteral("Approva l'aiutante"))->width(), 200);
    EXPECT_EQ(scheda.tasto(QStringLiteral("Non ora"))->width(), 120);
    QString titoloAllaRegistrazione;
    bool richiediDurante = true;
    servizio.allaRegistrazione = [&] {
        titoloAllaRegistrazione = scheda.titolo() ? scheda.titolo()->text() : QString();
        richiediDurante = scheda.tasto(QStringLiteral("Richiedi la password")) != nullptr;
    };
    scheda.tasto(QStringLiteral("Approva l'aiutante"))->click();
    EXPECT_EQ(titoloAllaRegistrazione, QStringLiteral("Scrivi la password di amministratore."))
        << "the card moves on before anything is registered";
    EXPECT_FALSE(richiediDurante) << "while the password dialog is up, nothing offers a second one";
    EXPECT_EQ(servizio.registrazioni, 1);
    EXPECT_EQ(servizio.aperture, 1);
    EXPECT_EQ(a.fase(), Fase::aspetta);
    EXPECT_TRUE(risposte->empty()) << "the flow waits for the helper to be switched on";
    EXPECT_EQ(scheda.titolo()->text(), QStringLiteral("Scrivi la password di amministratore."));
    scheda.tasto(QStringLiteral("Richiedi la password"))->click();
    scheda.tasto(QStringLiteral("Richiedi la password"))->click();
    EXPECT_EQ(servizio.aperture, 3);
    EXPECT_EQ(servizio.registrazioni, 1);
    EXPECT_EQ(a.fase(), Fase::aspetta);
    EXPECT_EQ(pianificatore.inAttesa(), 1U) << "reopening the settings starts no second wait";
    pianificatore.passa();
    EXPECT_EQ(a.fase(), Fase::aspetta);
    servizio.statoAttuale = StatoServizio::abilitato;
    pianificatore.passa();
    EXPECT_EQ(*risposte, std::vector<bool>{true});
    EXPECT_EQ(a.fase(), std::nullopt);
    EXPECT_EQ(scheda.titolo(), nullptr);

    // Approved, then cancelled while waiting: the answer comes at the flow's next look.
    servizio.statoAttuale = StatoServizio::assente;
    risposte = chiediAiutante();
    scheda.tasto(QStringLiteral("Approva l'aiutante"))->click();
    scheda.tasto(QStringLiteral("Annulla"))->click();
    EXPECT_EQ(a.fase(), std::nullopt);
    EXPECT_EQ(scheda.titolo(), nullptr);
    pianificatore.passa();
    EXPECT_EQ(*risposte, std::vector<bool>{false});
    EXPECT_EQ(pianificatore.inAttesa(), 0U);

    // Declined: nothing is registered.
    risposte = chiediAiutante();
    scheda.tasto(QStringLiteral("Non ora"))->click();
    EXPECT_EQ(*risposte, std::vector<bool>{false});
    EXPECT_EQ(a.fase(), std::nullopt);
    EXPECT_EQ(scheda.titolo(), nullptr);
    EXPECT_EQ(servizio.registrazioni, 2);
}

// A request of the helper whose password polkit asks has the card's own step:
// it says the system asks, whether the yes will stay, and its «Annulla»
// cancels the request, which then says nothing was done.
TEST_F(Prova, SchedaAiutanteMentrePolkitChiedeLaPassword) {
    auto& a = AiutanteOsservato::condiviso();
    auto& pianificatore = prova::pianificatoreDiProva();
    FinestraContata aperta;
    SchedaAiutante scheda(a, true);
    scheda.resize(800, 700);
    prova::CartellaTemporanea t;
    impostaConnessioneAiutante(ConnessioneAiutante{t / "aiutante.sock", ::getuid(), [] { return true; }});
    prova::AiutanteFinto aiutante(t / "aiutante.sock", [](int fd, const nlohmann::json&, prova::AiutanteFinto& io) {
        scriviTrama(fd, attesaPasswordInJson({true}), std::chrono::seconds(2));
        for (int i = 0; i < 600; ++i) {
            pollfd p{fd, POLLIN, 0};
            char c;
            if (::poll(&p, 1, 50) > 0 && ::read(fd, &c, 1) == 0) break;
            io.dormi(std::chrono::milliseconds(0));
        }
        scriviTrama(fd, rifiutoInJson(RifiutoAiutante::annullata), std::chrono::seconds(2));
    });
    ByteEMessaggio r;
    std::thread chiamata([&] { r = ChiamaAiutante::svuotaCacheDiSistema(0, {}, 5); });
    ASSERT_TRUE(prova::aspettaFinche([&] { return a.attesePassword().quante == 1; }));
    pianificatore.passa();
    ASSERT_EQ(a.fase(), AiutanteDiSistema::Fase::password);
    ASSERT_NE(scheda.titolo(), nullptr);
    EXPECT_EQ(scheda.titolo()->text(), QStringLiteral("Scrivi la password di amministratore."));
    QStringList testi;
    for (const QLabel* l : scheda.findChildren<QLabel*>()) testi << l->text();
    EXPECT_TRUE(testi.contains(QString::fromUtf8(paragrafoPasswordRichiesta))) << testi.join('\n').toStdString();
    EXPECT_TRUE(testi.contains(QString::fromUtf8(notaPasswordResta)));
    EXPECT_EQ(scheda.tasto(QStringLiteral("Richiedi la password")), nullptr);
    ASSERT_NE(scheda.tasto(QStringLiteral("Annulla")), nullptr);
    scheda.tasto(QStringLiteral("Annulla"))->click();
    chiamata.join();
    EXPECT_EQ(r.errore, motivoDelRifiuto(RifiutoAiutante::annullata));
    EXPECT_TRUE(prova::aspettaFinche([&] { return a.fase() == std::nullopt && scheda.titolo() == nullptr; }));
    impostaConnessioneAiutante(std::nullopt);
}

// No program of the desktop can ask for the password: the card says so and
// what can be done, and offers no «Richiedi la password» that would only
// bring the same card back; a refused password keeps the button.
TEST_F(Prova, SchedaAiutanteSenzaChiChiedeLaPassword) {
    auto& a = AiutanteOsservato::condiviso();
    auto& servizio = prova::servizioDiProva();
    auto& pianificatore = prova::pianificatoreDiProva();
    FinestraContata aperta;
    SchedaAiutante scheda(a, true);
    scheda.resize(800, 700);
    const auto testi = [&] {
        QStringList t;
        for (const QLabel* l : scheda.findChildren<QLabel*>()) t << l->text();
        return t.join('\n');
    };

    servizio.errore = std::string(motivoNessunoChiedePassword);
    auto risposte = chiediAiutante();
    scheda.tasto(QStringLiteral("Approva l'aiutante"))->click();
    ASSERT_NE(scheda.titolo(), nullptr);
    EXPECT_EQ(scheda.titolo()->text(), QStringLiteral("L'aiutante non si è acceso."));
    EXPECT_EQ(scheda.tasto(QStringLiteral("Richiedi la password")), nullptr);
    EXPECT_NE(scheda.tasto(QStringLiteral("Annulla")), nullptr);
    EXPECT_TRUE(testi().contains(QStringLiteral("nessun programma di questo desktop può chiedere la password")));
    EXPECT_TRUE(testi().contains(QStringLiteral("agente di polkit"))) << testi().toStdString();
    scheda.tasto(QStringLiteral("Annulla"))->click();
    pianificatore.passa();
    EXPECT_EQ(*risposte, std::vector<bool>{false});
    // The card said asking again would not help: the next feature is answered without it.
    risposte = chiediAiutante();
    EXPECT_EQ(*risposte, std::vector<bool>{false});
    EXPECT_EQ(a.fase(), std::nullopt);
    EXPECT_EQ(scheda.titolo(), nullptr);

    // Where systemd does not start the services, the card says so first and
    // offers no approval, only the way back; no password is asked, and the
    // next feature is answered without the card.
    servizio.nonQui = std::string(motivoSenzaSystemd);
    AiutanteDiSistema::condiviso().alterna();
    risposte = chiediAiutante();
    ASSERT_NE(scheda.titolo(), nullptr);
    EXPECT_EQ(scheda.titolo()->text(), QString::fromUtf8(titoloAiutanteNonQui));
    EXPECT_EQ(scheda.tasto(QStringLiteral("Approva l'aiutante")), nullptr);
    EXPECT_EQ(scheda.tasto(QStringLiteral("Richiedi la password")), nullptr);
    ASSERT_NE(scheda.tasto(QStringLiteral("Indietro")), nullptr);
    // Under the title, the reason comes first.
    EXPECT_TRUE(testi().section('\n', 1).startsWith(QStringLiteral("Questo computer non avvia i servizi con systemd")))
        << testi().toStdString();
    EXPECT_EQ(testi().count(QStringLiteral("non si può accendere")), 1) << "said once, in the title";
    EXPECT_FALSE(testi().contains(QStringLiteral("agente di polkit")));
    const int registrazioni = servizio.registrazioni;
    scheda.tasto(QStringLiteral("Indietro"))->click();
    pianificatore.passa();
    EXPECT_EQ(*risposte, std::vector<bool>{false});
    EXPECT_EQ(servizio.registrazioni, registrazioni);
    risposte = chiediAiutante();
    EXPECT_EQ(*risposte, std::vector<bool>{false});
    EXPECT_EQ(a.fase(), std::nullopt);
    servizio.nonQui.reset();

    // The settings ask again. The system's own words are shown as every
    // outside text is, and a refused password may be asked for again.
    servizio.errore = std::string("password non data\u202e");
    AiutanteDiSistema::condiviso().alterna();
    risposte = chiediAiutante();
    scheda.tasto(QStringLiteral("Approva l'aiutante"))->click();
    EXPECT_NE(scheda.tasto(QStringLiteral("Richiedi la password")), nullptr);
    EXPECT_TRUE(testi().contains(QStringLiteral("password non data\\u{202E}"))) << testi().toStdString();
    EXPECT_FALSE(testi().contains(QStringLiteral("agente di polkit")));
    scheda.tasto(QStringLiteral("Annulla"))->click();
    pianificatore.passa();
    servizio.errore.reset();
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

// The sidebar summary with the longest notes the check writes: each note
// keeps to its own third, with a gap before the next, and the lines it wraps
// to all fit in the room the card gives the notes.
TEST(RiassuntoBarra, OgniNotaStaNelSuoTerzo) {
    prova::appDiProva();
    BarraIndice barra;
    barra.resize(static_cast<int>(misure::larghezzaBarraPunti), 820);
    barra.impostaRiassunti({Riassunto{"12,3", "GB da togliere", 1, 0.4}, Riassunto{"3", "da mettere in quarantena", 1, 0.6},
                            Riassunto{"2", "app da alleggerire", 1, 0.3}});
    barra.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return barra.rettangoloNota(2).width() > 0; }));
    const QFontMetrics m(sistemaGuscio(10.5));

    const std::array<QString, 3> note{"GB da togliere", "da mettere in quarantena", "app da alleggerire"};
    for (int i = 0; i < 3; ++i) {
        const QRect r = barra.rettangoloNota(i);
        ASSERT_GT(r.width(), 0);
        const QRect serve = m.boundingRect(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note[std::size_t(i)]);
        EXPECT_LE(serve.right(), r.right()) << note[std::size_t(i)].toStdString();
        EXPECT_LE(serve.bottom(), r.bottom()) << note[std::size_t(i)].toStdString();
        if (i < 2) {
            EXPECT_GE(barra.rettangoloNota(i + 1).left() - r.right(), 6) << "a gap between thirds " << i;
        }
        EXPECT_TRUE(barra.rettangoloRiassunto().contains(r)) << "the card holds note " << i;
    }
    // The dot rows below the notes stay on the card too, however many lines the notes take.
    for (const QWidget* fila : barra.findChildren<FilaPuntini*>())
        EXPECT_TRUE(barra.rettangoloRiassunto().contains(fila->geometry())) << "a dot row leaves the card";
}

// A figure wider than its third is drawn smaller, and ends in "…" (said whole
// on hover) only when even that is too wide: it never runs into the next one.
TEST(RiassuntoBarra, UnaCifraLargaNonInvadeIlTerzoAccanto) {
    prova::appDiProva();
    BarraIndice barra;
    barra.resize(static_cast<int>(misure::larghezzaBarraPunti), 820);
    for (const char* cifra : {"225,6", "8 225,6", "1 234 567,8"}) {
        barra.impostaRiassunti({Riassunto{cifra, "GB da togliere", 1, 0.4}, Riassunto{"1", "da mettere in quarantena", 1, 0.6},
                                Riassunto{"100", "% di processore", 1, 1.0}});
        barra.show();
        ASSERT_TRUE(prova::aspettaFinche([&] { return barra.isVisible(); }));
        prova::smaltisciEventi();
        for (const std::string& d : prova::difettiDeiTesti(barra)) ADD_FAILURE() << cifra << ": " << d;
    }
}

}  // namespace
}  // namespace velto
