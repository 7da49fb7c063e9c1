// "Mostra nella cartella" over a private session bus: a file manager that
// offers ShowItems is asked to select the item itself; without one a folder
// opens, and for a row of the disk map that is the folder the row measures.
#include "interfaccia/PagineAPassi/MostraFile.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>

#include "interfaccia/App/BusDiProva.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Spazio/PaginaMappa.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// A file manager on the bus that records the items it is asked to show.
class GestoreFinto final : public QDBusVirtualObject {
public:
    // The object is registered before the name is taken, so whoever finds the service on the bus
    // finds the object already answering.
    explicit GestoreFinto(QDBusConnection bus) : bus_(std::move(bus)) {
        bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), this);
        bus_.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    // The reverse order: the name goes first, so the service is not on offer while its object is
    // gone.
    ~GestoreFinto() override {
        bus_.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }
    QString introspect(const QString&) const override { return {}; }
    // A virtual object receives raw messages. Returning false leaves a call unhandled, and the
    // caller gets an error from the bus library; for ShowItems the reply is sent by hand, since
    // the caller waits for it.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        if (m.member() != QLatin1String("ShowItems") || m.arguments().isEmpty()) return false;
        // The first argument is the list of item URIs. Appending a list to a list adds its entries
        // one by one, so `mostrati` stays flat over several calls.
        mostrati << m.arguments().front().toStringList();
        c.send(m.createReply());
        return true;
    }
    QStringList mostrati;

private:
    QDBusConnection bus_;
};

// Runs each test on a private bus with the two ways out of vieMostraFile(), the bus and the
// opener, replaced. They are shared by the whole process, so they are saved first and put back at
// the end.
class MostraFile : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        bus_ = prova::BusDiProva::avvia();
        // Skipping leaves SetUp here with bus_ null and nothing replaced yet; the test body does
        // not run, but TearDown still does.
        if (!bus_) GTEST_SKIP() << "dbus-daemon is not installed";
        prima_ = vieMostraFile();
        cliente_ = std::make_unique<QDBusConnection>(bus_->connetti(QStringLiteral("velto-mostra")));
        vieMostraFile().bus = [this] { return *cliente_; };
        // Records the folder instead of opening it, so no real program starts and the tests can
        // read what would have opened.
        vieMostraFile().apri = [this](const QUrl& u) { aperti_ << u.toLocalFile(); };
        fs::create_directories(cartella_ / "Video");
        prova::scriviFile(cartella_ / "Video" / "film.mkv", "x");
    }
    void TearDown() override {
        // Without a bus prima_ was never filled, and copying it back would wipe the real ways.
        // Restoring also drops the lambdas that hold `this` before the fixture is destroyed.
        if (bus_) vieMostraFile() = prima_;
    }
    QString percorso(const std::string& dentro) const { return QString::fromStdString((cartella_ / dentro).string()); }

    std::unique_ptr<prova::BusDiProva> bus_;
    // Declared after bus_, so it is destroyed before the bus it is connected to.
    std::unique_ptr<QDBusConnection> cliente_;
    VieMostraFile prima_;
    QStringList aperti_;
    prova::CartellaTemporanea cartella_;
};

TEST_F(MostraFile, IlGestoreDiFileSelezionaLaVoceStessa) {
    // The manager has a connection of its own, so the request really crosses the bus as it would
    // between two programs.
    GestoreFinto gestore(bus_->connetti(QStringLiteral("velto-gestore")));
    mostraNelFinder({(cartella_ / "Video").string()}, SenzaGestore::cartellaStessa);
    ASSERT_TRUE(prova::aspettaFinche([&] { return !gestore.mostrati.isEmpty(); }));
    // The URI is that of the folder itself, not of its parent or its contents. cartellaStessa
    // plays no part here, as it is the choice for when no manager answers.
    EXPECT_EQ(gestore.mostrati, QStringList{QUrl::fromLocalFile(percorso("Video")).toString()});
    // The manager's answer handled (its watcher gone), nothing else may open.
    ASSERT_TRUE(prova::aspettaFinche([] { return qApp->findChildren<QDBusPendingCallWatcher*>().isEmpty(); }));
    EXPECT_TRUE(aperti_.isEmpty()) << "nothing else opens";
}

// No GestoreFinto is created, so nobody owns the file manager's name on this bus and the fallback
// has to open a folder.
TEST_F(MostraFile, SenzaGestoreSiApreLaCartellaGiusta) {
    struct Caso {
        std::string voce;
        SenzaGestore senza;
        std::string aperta;
    };
    const std::vector<Caso> casi{
        {"Video", SenzaGestore::cartellaStessa, "Video"},             // a map row: the folder it measures
        {"Video/film.mkv", SenzaGestore::cartellaStessa, "Video"},    // a big file never opens itself
        {"Video", SenzaGestore::cartellaMadre, ""},                   // other buttons: the folder that holds it
        {"Video/film.mkv", SenzaGestore::cartellaMadre, "Video"},
    };
    for (const Caso& c : casi) {
        // Cleared for each case, or the wait below would end at once on the folder opened by the
        // case before.
        aperti_.clear();
        mostraNelFinder({(cartella_ / c.voce).string()}, c.senza);
        ASSERT_TRUE(prova::aspettaFinche([&] { return !aperti_.isEmpty(); })) << c.voce;
        // An empty `aperta` means the temporary folder itself. percorso("") would add a separator
        // at the end, and fs::path does not hold "/a/" equal to "/a".
        const QString attesa = c.aperta.empty() ? QString::fromStdString(cartella_.percorso().string()) : percorso(c.aperta);
        EXPECT_EQ(fs::path(aperti_.front().toStdString()), fs::path(attesa.toStdString())) << c.voce;
    }
}

TEST_F(MostraFile, LaLenteDiUnaRigaDellaMappaMostraLaSuaCartella) {
    prova::LuoghiDiProva luoghi;
    StatoMappa::Servizi s;
    std::vector<std::function<void(std::vector<NodoMappa>)>> fini;
    // Measures nothing: it keeps the callback, so the test decides when the answer comes and what
    // is in it.
    s.misura = [&](std::string, std::function<void(std::vector<NodoMappa>)> fine) { fini.push_back(std::move(fine)); };
    StatoMappa stato(s);
    MappaOsservata mappa(stato);
    Controlli c;
    AnalisiSpazio a;
    a.misure = {{"File personali", 40'000'000'000}};
    stato.ricominciaDa(a);
    PaginaMappa pagina(c, mappa);
    pagina.resize(800, 560);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return pagina.findChild<QWidget*>("nodo:File personali") != nullptr; }));
    // Opening the row asks for the measure of its contents, which leaves a callback in `fini`; the
    // assertion that follows guards the back() call.
    pagina.findChild<QWidget*>("nodo:File personali")->findChild<Premibile*>("apri")->premi();
    ASSERT_FALSE(fini.empty());
    // Answers as a finished measure would, with one node whose path is the real Video folder, so
    // its button has something true to show.
    fini.back()({{"Video", (cartella_ / "Video").string(), 3'000'000'000, true}});
    ASSERT_TRUE(prova::aspettaFinche([&] { return pagina.findChild<QWidget*>("nodo:Video") != nullptr; }));

    auto* video = pagina.findChild<QWidget*>("nodo:Video");
    ASSERT_TRUE(video);
    auto* lente = video->findChild<Premibile*>(testoMostraNellaCartella);
    ASSERT_TRUE(lente);
    lente->premi();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !aperti_.isEmpty(); }));
    // Comparing the whole list also shows that just one folder was opened up to this point.
    EXPECT_EQ(aperti_, QStringList{percorso("Video")}) << "not the home that holds it";
}

}  // namespace
}  // namespace velto
