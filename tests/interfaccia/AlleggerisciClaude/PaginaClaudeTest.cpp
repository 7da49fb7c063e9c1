// The Claude chats window inside the main window, as the app registers it:
// the AI-junk page's button opens it over the page, choosing another page
// closes it. A fixture home with old history and packed chats (whatever app
// runs on the machine, its chats are not what this test looks at).
#include <gtest/gtest.h>

#include <cstdlib>

#include "interfaccia/AlleggerisciClaude/ModaleClaude.h"
#include "interfaccia/AlleggerisciClaude/PaginaClaude.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FinestraGrande/AmbienteGuscio.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

// The panel, the page registry and the AI page's button callback are shared by the whole process,
// so what one test changes would still be there for the next. The fixture copies the registry's
// modals and the callback while it is being built, and TearDown puts both copies back.
class PaginaClaude : public prova::ProvaConPagine {
protected:
    PaginaClaude() : prova::ProvaConPagine(registraPaginaClaude) {}
    // The shared panel outlives the test, so a reading still running is waited for while the
    // fixture home exists. The base class tears down last, once the panel is closed and the saved
    // callbacks are back.
    void TearDown() override {
        PannelloClaude& p = PannelloClaude::condiviso();
        ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
        p.chiudi();
        FabbricaPagine::condivisa().modali = modali_;
        VistaSpazzaturaAI::impostaApriPannelloClaude(apri_);
        prova::ProvaConPagine::TearDown();
    }
    prova::LuoghiDiProva luoghi_;
    std::map<std::string, FabbricaPagine::Costruttore> modali_ = FabbricaPagine::condivisa().modali;
    std::function<void()> apri_ = VistaSpazzaturaAI::apriPannelloClaude();
};

// Creating an entry refreshes its folder's write time, so a folder must be aged after its contents
// are written, as the test does with S7.
void vecchio(const fs::path& p, std::chrono::hours fa) { fs::last_write_time(p, fs::file_time_type::clock::now() - fa); }

TEST_F(PaginaClaude, SiApreDallaPaginaAISopraLaPaginaESiChiudeCambiandola) {
    const fs::path claude = luoghi().casa / ".claude";
    prova::scriviFile(claude / "file-history/S7/v1", std::string(70000, 'a'));
    // Nine days is past the 7-day limit for old history, and the twenty days given to S8 are past
    // the 14 days for packing, so the reading finds one of each.
    vecchio(claude / "file-history/S7/v1", std::chrono::hours(24 * 9));
    vecchio(claude / "file-history/S7", std::chrono::hours(24 * 9));
    prova::scriviFile(claude / "projects/-home-io-sito/S8.jsonl", std::string(120000, 'b'));
    vecchio(claude / "projects/-home-io-sito/S8.jsonl", std::chrono::hours(24 * 20));
    // One byte is no real archive, but a reading needs only the files to be there: two names give
    // two packed chats.
    for (const char* nome : {"4f1c2d9e-vecchia", "a77"})
        prova::scriviFile(fs::path(AlleggerisciClaude::cartellaImpacchettate()) / "-home-io-sito" / (std::string(nome) + ".tar.xz"),
                          "x");

    Impostazioni::condivise().scrivi("aspetto", ValoreImpostazione{std::string("scuro")});
    AspettoApp::condiviso().applica();
    FinestraPuntini f;
    f.resize(1100, 760);
    f.show();
    ASSERT_TRUE(VistaSpazzaturaAI::apriPannelloClaude()) << "the AI page's button leads here";
    VistaSpazzaturaAI::apriPannelloClaude()();
    // The cast gives null for any other page, so this proves that the window's content is now the
    // Claude page.
    auto* pagina = qobject_cast<ModaleClaude*>(f.contenuto());
    ASSERT_NE(pagina, nullptr);
    PannelloClaude& p = PannelloClaude::condiviso();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.stato() && !p.leggendo(); }));
    EXPECT_EQ(p.stato()->storico.size(), 1u);
    EXPECT_EQ(p.stato()->impacchettate.size(), 2u);
    EXPECT_NE(pagina->findChild<QWidget*>(QStringLiteral("Impacchetta 1 chat ferma da più di 14 giorni")), nullptr);
    // A grab taken during the fade would mix two pages, so the picture waits for its end.
    ASSERT_TRUE(prova::aspettaFinche([&] { return !f.inDissolvenza(); }));
    const QImage foto = f.grab().toImage();

    ASSERT_FALSE(foto.isNull());
    if (const char* cartella = std::getenv("VELTO_FOTO_PROVE"))
        foto.save(QString::fromStdString(std::string(cartella) + "/claude-finestra-scuro.png"));

    f.scegliVoce(VoceIndice::generale);
    EXPECT_FALSE(p.aperto());
    EXPECT_EQ(qobject_cast<ModaleClaude*>(f.contenuto()), nullptr);
    EXPECT_TRUE(fs::exists(claude / "file-history/S7")) << "reading changes nothing";
}

}  // namespace
}  // namespace velto
