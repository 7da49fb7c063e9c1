/*
 * Tries the two bases of the step-by-step pages through the smallest classes that can derive from
 * them. The panel goes from choice to confirmation, work and outcome, and each change is told by a
 * signal and by a version number. The page listens to a model's signal but rebuilds only if the
 * version has moved, or when the palette changes. The two halves depend on each other: a signal
 * without a new version would leave a page showing old content.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/PagineAPassi/PaginaAPassi.h"
#include "interfaccia/PagineAPassi/PannelloAPassi.h"

namespace velto {
namespace {

using Passo = PannelloAPassi::Passo;

// The smallest panel: its work returns a number, which it keeps as its outcome.
class PannelloMinimo final : public PannelloAPassi {
public:
    PannelloMinimo() : PannelloAPassi(nullptr) {}
    // Waits here and not in the base, because the work touches `lavori` and `esito`, which are
    // gone once this destructor has ended.
    ~PannelloMinimo() override { aspettaLavori(); }
    std::optional<int> esito;
    int lavori = 0;
    // Opening clears the outcome, so a number from an earlier run cannot pass for the new one.
    void apri() {
        comincia([this] { esito.reset(); }, Suono::strumentoLavora(Strumento::sicurezza));
    }
    void chiediConferma() { impostaPasso(Passo::conferma); }
    // The work returns the count of runs, 1 the first time, and the next function stores it as the
    // outcome. A second run would therefore show in `lavori`.
    void esegui() {
        eseguiConfermato<int>(
            0.05, [this] { return ++lavori; }, [this](int e) { esito = e; }, [] {});
    }
};

TEST(PannelloAPassi, OgniAvvisoMuoveLaVersioneEIlPassoFattoHaGiaLEsito) {
    prova::appDiProva();
    PannelloMinimo p;
    int avvisi = 0;
    std::vector<std::pair<Passo, bool>> visti;   // each step told, and whether the outcome was there
    // Step and outcome are noted at the moment of the signal. Looking only at the end would miss
    // an outcome step announced before its outcome was stored.
    QObject::connect(&p, &PannelloAPassi::cambiato, &p, [&] {
        ++avvisi;
        visti.emplace_back(p.passo(), p.esito.has_value());
    });
    const auto prima = p.versione().attuale();

    p.esegui();   // outside the confirmation nothing runs
    p.apri();
    p.esegui();
    EXPECT_EQ(p.passo(), Passo::scelta);

    p.chiediConferma();
    p.esegui();
    EXPECT_EQ(p.passo(), Passo::lavoro);
    p.chiudi();
    EXPECT_TRUE(p.aperto()) << "no closing while it works";
    p.esegui();   // a second press does nothing
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == Passo::fatta; }));

    EXPECT_EQ(p.lavori, 1);
    // One signal, one move of the version: if they went apart, a page that compares versions would
    // skip a change or rebuild for nothing.
    EXPECT_EQ(p.versione().attuale() - prima, static_cast<std::uint64_t>(avvisi));
    for (const auto& [passo, conEsito] : visti) {
        if (passo == Passo::fatta) {
            EXPECT_TRUE(conEsito) << "the outcome step is never shown without its outcome";
        }
    }
    // The same call that was refused during the work closes the panel once the outcome is there.
    p.chiudi();
    EXPECT_FALSE(p.aperto());
}

// A model that can tell of a change without moving its version, as a
// spurious call would; its signal is the object's renaming.
class ModelloFinto final : public QObject {
public:
    VersioneModello versione;
    // The name grows by a letter each time because Qt emits objectNameChanged only when the name
    // really changes.
    void avvisa() { setObjectName(objectName() + QLatin1Char('x')); }
};

class PaginaMinima final : public PaginaAPassi {
public:
    // The first build is asked for here. The class is final, so the overrides below are the ones
    // in force during its constructor.
    explicit PaginaMinima(ModelloFinto& m) : PaginaAPassi(QStringLiteral("minima"), true, 4, nullptr) {
        segui(&m, &QObject::objectNameChanged, m.versione);
        ricostruisci();
    }
    int costruzioni = 0;

private:
    // Each build asks for the heading once, which makes this the place to count builds.
    QWidget* intestazione() override {
        ++costruzioni;
        return testata(QStringLiteral("Titolo"), QString());
    }
    bool corpo(QVBoxLayout& l) override {
        l.addWidget(new QWidget);
        return false;
    }
    QWidget* tasti() override { return nullptr; }
};

TEST(PaginaAPassi, SiRicostruisceSoloQuandoLaVersioneSiMuoveOCambiaLAspetto) {
    prova::appDiProva();
    ModelloFinto m;
    PaginaMinima pagina(m);
    EXPECT_EQ(pagina.costruzioni, 1);

    m.avvisa();
    EXPECT_EQ(pagina.costruzioni, 1) << "same version, same page";
    // Moving the version alone tells nobody; the page compares it when the signal arrives.
    m.versione.avanza();
    m.avvisa();
    EXPECT_EQ(pagina.costruzioni, 2);
    m.avvisa();
    EXPECT_EQ(pagina.costruzioni, 2);

    // sendEvent() delivers before returning, so the count can be read right after. The version has
    // not moved since the last build.
    QEvent tavolozza(QEvent::PaletteChange);
    QCoreApplication::sendEvent(&pagina, &tavolozza);
    EXPECT_EQ(pagina.costruzioni, 3) << "a new palette redraws whatever the version";
}

}  // namespace
}  // namespace velto
