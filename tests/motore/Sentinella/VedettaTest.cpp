// The arrival folder watcher: which event paths make a candidate, and real
// folders watched end to end (settling, repeats, partial downloads, bursts,
// the Trash hand-on, the replay after a restart, apps from outside never parsed).
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "motore/Sentinella/Vedetta.h"
#include "piattaforma/AvvioVelto.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/ElementiAccesso.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/ScrittureDiVelto.h"
#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"
#include "supporto/ProcessiDiProva.h"
#include "supporto/PlistDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Tipo = Vedetta::Tipo;

const std::vector<Vedetta::Radice> radici{
    {"/h/Downloads", Tipo::scaricati},     {"/h/Desktop", Tipo::scrivania},
    {"/Applications", Tipo::applicazioni}, {"/h/Library/LaunchAgents", Tipo::avvio},
    {"/h/.config/autostart", Tipo::avvio}, {"/h/Ext", Tipo::estensioni},
    {"/Users/Shared", Tipo::condivisa},    {"/h/.local/share/Trash/files", Tipo::cestino},
};
constexpr std::uint32_t file = FlagEvento::creato | FlagEvento::eFile;
constexpr std::uint32_t cartella = FlagEvento::creato;

TEST(VedettaCandidato, OgniRadiceSceglieLElementoIntero) {
    struct Caso {
        std::string percorso;
        std::uint32_t flag;
        std::optional<std::string> atteso;
    };
    const std::vector<Caso> casi{
        {"/h/Downloads/setup.dmg", file, "/h/Downloads/setup.dmg"},
        {"/h/Downloads/sub/deep/x.sh", file, "/h/Downloads/sub/deep/x.sh"},
        {"/h/Downloads/sub/Foo.app/Contents/MacOS/foo", file, "/h/Downloads/sub/Foo.app"},
        {"/h/Downloads/film.mp4.download/x", file, std::nullopt},
        {"/h/Downloads/.DS_Store", file, std::nullopt},
        {"/h/Downloads/.nascosta/x.sh", file, std::nullopt},
        // A folder is a candidate: one that opens is dropped when it settles, one shut is handed on.
        {"/h/Downloads/cartella", cartella, "/h/Downloads/cartella"},
        {"/h/Desktop/cartella", cartella, "/h/Desktop/cartella"},
        {"/h/Desktop/sub/cartella", cartella, std::nullopt},
        {"/h/Downloads", file, std::nullopt},
        {"/Users/Shared/.nascosto", file, "/Users/Shared/.nascosto"},
        {"/h/Desktop/a.pkg", file, "/h/Desktop/a.pkg"},
        {"/h/Desktop/sub/a.pkg", file, std::nullopt},
        {"/Applications/Utilities/Foo.app/Contents/Info.plist", file, "/Applications/Utilities/Foo.app"},
        {"/Applications/Bar.app/Contents", cartella, "/Applications/Bar.app"},
        {"/Applications/tool.AppImage", file, "/Applications/tool.AppImage"},
        {"/Applications/other/readme.txt", file, std::nullopt},
        {"/h/Library/LaunchAgents/com.x.plist", file, "/h/Library/LaunchAgents/com.x.plist"},
        {"/h/Library/LaunchAgents/sub/com.x.plist", file, std::nullopt},
        {"/h/.config/autostart/x.desktop", file, "/h/.config/autostart/x.desktop"},
        {"/h/Ext/abcdef/1.0/manifest.json", file, "/h/Ext/abcdef"},
        {"/h/Ext/Temp/x", file, std::nullopt},
        {"/h/Ext/noto/1.0/x", file, std::nullopt},
        {"/h/.local/share/Trash/files/Foo.app", cartella, std::nullopt},
        {"/altrove/x.sh", file, std::nullopt},
    };
    const std::set<std::string> note{"/h/Ext/noto"};
    for (const auto& c : casi) {
        EXPECT_EQ(Vedetta::candidato(radici, c.percorso, c.flag, note), c.atteso) << c.percorso;
    }
}

TEST(VedettaCandidato, UnAppNelCestinoVaAlDisinstallatoreNonAlControllo) {
    for (const std::string nome : {"Foo.app", "tool.AppImage"}) {
        std::optional<std::string> perCestino;
        const std::string p = "/h/.local/share/Trash/files/" + nome;
        EXPECT_FALSE(Vedetta::candidato(radici, p, cartella, {}, &perCestino));
        EXPECT_EQ(perCestino, p);
    }
    std::optional<std::string> perCestino;
    Vedetta::candidato(radici, "/h/.local/share/Trash/files/Foo.app/Contents/x", file, {}, &perCestino);
    EXPECT_FALSE(perCestino);
}

TEST(CartelleXdg, NomiDelDesktopDentroLaCasa) {
    const auto c = leggiCartelleXdg(
        "# commento\nXDG_DESKTOP_DIR=\"$HOME/Scrivania\"\nXDG_DOWNLOAD_DIR=\"/etc/\"\nXDG_MUSIC_DIR=\"$HOME/Musica\"\n",
        "/home/a");
    EXPECT_EQ(c.scrivania, "/home/a/Scrivania");
    EXPECT_FALSE(c.scaricati);   // outside the home
    EXPECT_EQ(leggiCartelleXdg("XDG_DOWNLOAD_DIR=\"$HOME/Scaricati/\"", "/home/a").scaricati, "/home/a/Scaricati");
    EXPECT_FALSE(leggiCartelleXdg("XDG_DOWNLOAD_DIR=\"$HOME/../b\"", "/home/a").scaricati);
}

// The desktop's folder names come from the config folder Velto's places use,
// and the Trash watched is the user's own, not a ~/.Trash folder.
TEST(CartelleXdg, RadiciDaiLuoghiDiVelto) {
    LuoghiDiProva luoghi;
    const fs::path casa = luoghi.casa();
    Luoghi l = luoghi.luoghi();
    l.configUtente = casa / "conf";
    for (const char* c : {"Scaricati", "Altri", ".Trash", ".local/share/Trash/files"}) fs::create_directories(casa / c);
    scriviFile(casa / "conf/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Scaricati\"\n");
    scriviFile(casa / ".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Altri\"\n");
    std::map<std::string, Tipo> tipi;
    for (const auto& r : Vedetta::radiciDaGuardare(l)) tipi[r.percorso] = r.tipo;
    EXPECT_EQ(tipi[(casa / "Scaricati").string()], Tipo::scaricati);
    EXPECT_FALSE(tipi.contains((casa / "Altri").string()));
    EXPECT_EQ(tipi[(casa / ".local/share/Trash/files").string()], Tipo::cestino);
    EXPECT_FALSE(tipi.contains((casa / ".Trash").string()));
}

std::size_t conta(const std::vector<std::vector<std::string>>& lotti) {
    std::size_t n = 0;
    for (const auto& l : lotti) n += l.size();
    return n;
}

// What a watcher hands on, collected for waiting with a deadline.
class Raccolta {
public:
    void consegna(std::vector<std::string> lotto) {
        std::lock_guard b(blocco_);
        lotti_.push_back(std::move(lotto));
        cv_.notify_all();
    }
    void cestino(const std::string& p) {
        std::lock_guard b(blocco_);
        cestino_.push_back(p);
        cv_.notify_all();
    }
    // Waits until `pronto` holds or the deadline passes.
    template <class F>
    bool aspetta(F pronto, std::chrono::milliseconds limite = 30s) {
        std::unique_lock b(blocco_);
        return cv_.wait_for(b, limite, [&] { return pronto(lotti_, cestino_); });
    }
    std::vector<std::string> tutti() {
        std::lock_guard b(blocco_);
        std::vector<std::string> fuori;
        for (const auto& l : lotti_) fuori.insert(fuori.end(), l.begin(), l.end());
        return fuori;
    }
    std::size_t lotti() {
        std::lock_guard b(blocco_);
        return lotti_.size();
    }

private:
    std::mutex blocco_;
    std::condition_variable cv_;
    std::vector<std::vector<std::string>> lotti_;
    std::vector<std::string> cestino_;
};

class VedettaReale : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(luoghi_.casa() / "Downloads");
        fs::create_directories(luoghi_.casa() / ".local/share/Trash/files");
    }
    std::unique_ptr<Vedetta> avvia(bool scrive, std::optional<std::uint64_t> daEvento = std::nullopt) {
        auto v = std::make_unique<Vedetta>(
            scrive, [this](std::vector<std::string> l) { raccolta_.consegna(std::move(l)); },
            [this](const std::string& p) { raccolta_.cestino(p); });
        EXPECT_TRUE(v->avvia(daEvento));
        return v;
    }
    std::string scaricati(const std::string& nome) const { return (luoghi_.casa() / "Downloads" / nome).string(); }

    LuoghiDiProva luoghi_;
    Raccolta raccolta_;
};

TEST_F(VedettaReale, UnDownloadParzialeRinominatoDaUnSoloCandidato) {
    auto v = avvia(false);
    scriviFile(scaricati("foto.jpg"), "jpeg");
    scriviFile(scaricati("vuoto.sh"), "");
    scriviFile(scaricati("setup.dmg.crdownload"), "parte");
    fs::rename(scaricati("setup.dmg.crdownload"), scaricati("setup.dmg"));
    ASSERT_TRUE(raccolta_.aspetta([](const auto& l, const auto&) { return !l.empty(); }));
    // Once the next quiet period has passed, nothing else came.
    scriviFile(scaricati("dopo.sh"), "#!/bin/sh\n");
    ASSERT_TRUE(raccolta_.aspetta([](const auto& l, const auto&) { return l.size() >= 2; }));
    v->ferma();
    EXPECT_EQ(raccolta_.tutti(), (std::vector<std::string>{scaricati("setup.dmg"), scaricati("dopo.sh")}));
}

// As an ordinary user: a folder that arrives shut, and a file whose folder is
// shut right after it lands, are handed on (their check says they went
// unread); a folder that opens is not, its file is; a dangling link is.
TEST_F(VedettaReale, CioCheArrivaChiusoVieneConsegnato) {
    const fs::path s = luoghi_.casa() / "Downloads";
    for (fs::path p = s; p != luoghi_.casa().parent_path().parent_path(); p = p.parent_path()) ::chmod(p.c_str(), 0755);
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(s.c_str(), 65534, 65534), 0);
    }
    EXPECT_TRUE(comeNessuno([&] {
        bool fatto = ::mkdir((s / "aperta").c_str(), 0755) == 0;
        auto v = avvia(false);
        fatto = fatto && ::mkdir((s / "chiusa").c_str(), 0) == 0;
        scriviFile(s / "aperta/eicar.com", "X5O");
        fatto = fatto && ::chmod((s / "aperta").c_str(), 0) == 0;
        fs::create_directories(s / "normale");
        scriviFile(s / "normale/lettera.sh", "#!/bin/sh\n");
        fs::create_symlink(s / "non-c-e", s / "rotto");   // a dangling link arrives as itself
        const bool arrivati = raccolta_.aspetta([](const auto& l, const auto&) { return conta(l) >= 4; });
        v->ferma();
        ::chmod((s / "aperta").c_str(), 0755);
        const auto t = raccolta_.tutti();
        const auto ce = [&](const fs::path& p) { return std::find(t.begin(), t.end(), p.string()) != t.end(); };
        return fatto && arrivati && ce(s / "chiusa") && ce(s / "aperta/eicar.com") && ce(s / "normale/lettera.sh") &&
               ce(s / "rotto") && t.size() == 4;
    }));
}

TEST_F(VedettaReale, LaVoceCheSpegneUnElementoDiLoginNonArriva) {
    const fs::path avvio = luoghi_.luoghi().avvioAutomatico();
    fs::create_directories(avvio);
    auto v = avvia(false);
    // What Velto writes when the user takes a login item off.
    scriviFile(avvio / "orologio.desktop", "[Desktop Entry]\nHidden=true\nType=Application\nX-Velto-Spenta=true\n");
    scriviFile(avvio / "nuova.desktop", "[Desktop Entry]\nType=Application\nName=Nuova\nExec=/opt/nuova\n");
    ASSERT_TRUE(raccolta_.aspetta([](const auto& l, const auto&) { return !l.empty(); }));
    scriviFile(scaricati("segnale.sh"), "echo");
    ASSERT_TRUE(raccolta_.aspetta([&](const auto& l, const auto&) { return conta(l) >= 2; }));
    v->ferma();
    EXPECT_EQ(raccolta_.tutti(), (std::vector<std::string>{(avvio / "nuova.desktop").string(), scaricati("segnale.sh")}));
}

// What Velto writes at a start-up place (an item the person switched back on,
// its own login entry) raises nothing; the same entry rewritten by another
// program with bytes of its own arrives.
TEST_F(VedettaReale, LeScrittureDiVeltoNonArrivanoQuelleAltruiSi) {
    ScrittureDiVelto::dimenticaTutto();
    const fs::path avvio = luoghi_.luoghi().avvioAutomatico();
    scriviFile(avvio / "nota-veloce.desktop", "[Desktop Entry]\nHidden=true\nType=Application\nName=Nota veloce\nExec=/opt/nota\n");
    auto v = avvia(false);
    ASSERT_EQ(riaccendiVoceAccesso("nota-veloce.desktop"), std::nullopt);
    ASSERT_TRUE(registraAvvioVelto());
    // A later arrival: once it is in, the writes before it had their chance to arrive.
    scriviFile(scaricati("segnale.sh"), "echo");
    ASSERT_TRUE(raccolta_.aspetta([](const auto& l, const auto&) { return conta(l) >= 1; }));
    scriviFile(voceAvvioVelto(), "[Desktop Entry]\nType=Application\nName=Velto\nExec=/home/u/.x/altro\n");
    ASSERT_TRUE(raccolta_.aspetta([](const auto& l, const auto&) { return conta(l) >= 2; }));
    v->ferma();
    EXPECT_EQ(raccolta_.tutti(), (std::vector<std::string>{scaricati("segnale.sh"), voceAvvioVelto().string()}));
    ScrittureDiVelto::dimenticaTutto();
}

TEST_F(VedettaReale, UnaRaffickaArrivaIntera_EUnFileUgualeNonTorna) {
    auto v = avvia(false);
    fs::create_directories(scaricati("pacco"));
    constexpr int quanti = 1000;
    for (int i = 0; i < quanti; ++i) scriviFile(scaricati("pacco/f" + std::to_string(i) + ".sh"), "echo");
    ASSERT_TRUE(raccolta_.aspetta([&](const auto& l, const auto&) { return conta(l) >= quanti; }, 30s))
        << raccolta_.tutti().size();
    // Same size and time again: already handed on.
    fs::last_write_time(scaricati("pacco/f0.sh"), fs::last_write_time(scaricati("pacco/f0.sh")));
    scriviFile(scaricati("segnale.sh"), "echo");
    ASSERT_TRUE(raccolta_.aspetta([&](const auto& l, const auto&) { return conta(l) >= quanti + 1; }));
    v->ferma();
    const auto visti = raccolta_.tutti();
    EXPECT_EQ(visti.size(), static_cast<std::size_t>(quanti + 1));
    EXPECT_EQ(std::set<std::string>(visti.begin(), visti.end()).size(), visti.size());
    EXPECT_LT(raccolta_.lotti(), static_cast<std::size_t>(quanti));   // settled together, handed on together
}

TEST_F(VedettaReale, UnAppNelCestinoVaAlDisinstallatoreUnaVoltaSoloSeScrive) {
    const fs::path cestino = luoghi_.casa() / ".local/share/Trash/files";
    {
        auto v = avvia(false);
        scriviFile(cestino / "a.AppImage", "ELF");
        scriviFile(scaricati("segnale.sh"), "echo");
        ASSERT_TRUE(raccolta_.aspetta([](const auto& l, const auto&) { return !l.empty(); }));
        v->ferma();
    }
    auto v = avvia(true);
    scriviFile(cestino / "tool.AppImage", "ELF");
    scriviFile(cestino / "tool.AppImage", "ELF2");
    scriviFile(cestino / "via.AppImage", "ELF");
    fs::remove(cestino / "via.AppImage");   // emptied within the second
    ASSERT_TRUE(raccolta_.aspetta([](const auto&, const auto& c) { return !c.empty(); }));
    scriviFile(scaricati("segnale2.sh"), "echo");
    ASSERT_TRUE(raccolta_.aspetta([](const auto& l, const auto&) { return l.size() >= 2; }));
    v->ferma();
    std::vector<std::string> arrivati;
    raccolta_.aspetta([&](const auto&, const auto& c) {
        arrivati = c;
        return true;
    });
    EXPECT_EQ(arrivati, std::vector<std::string>{(cestino / "tool.AppImage").string()});
}

// The address space this process holds now (the first figure of /proc/self/statm, in pages).
std::uint64_t indirizziInUso() {
    std::uint64_t pagine = 0;
    std::ifstream("/proc/self/statm") >> pagine;
    return pagine * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// A figure in kB of /proc/self/status ("VmHWM", "VmRSS").
std::uint64_t statoKb(const std::string& campo) {
    std::ifstream stato("/proc/self/status");
    for (std::string riga; std::getline(stato, riga);)
        if (riga.starts_with(campo + ":")) return std::stoull(riga.substr(campo.size() + 1));
    return 0;
}

// Apps whose Info.plist names one text a million or two million times: the
// issue's 4 KB one (4 GB once followed) and a 32-byte one that stays inside
// the reading limits yet takes hundreds of megabytes to parse. The watcher
// runs in the window's process, so it hands both on by their sizes and times
// alone, its resident memory barely moving. It runs in a child of the test
// with 256 MB of addresses to spare, so that a parse cannot take the machine.
TEST_F(VedettaReale, AppConInfoPlistCheSiEspandeArrivanoSenzaEssereLette) {
    const int esito = inFiglio([this] {
        limitaMemoriaDiQuestoProcesso(indirizziInUso() + (std::uint64_t{256} << 20));
        const std::uint64_t primaKb = statoKb("VmRSS");
        auto v = avvia(false);
        for (const auto& [fuori, dentro, byte] : {std::tuple{1000u, 1000u, 4096u}, std::tuple{999u, 2000u, 32u}}) {
            const fs::path app = scaricati("Espansa" + std::to_string(byte) + ".app");
            scriviFile(app / "Contents/MacOS" / app.stem(), "#!/bin/sh\n");
            scriviFile(app / "Contents/Info.plist", plistCondiviso(fuori, dentro, byte));
        }
        const bool arrivate = raccolta_.aspetta([](const auto& l, const auto&) { return conta(l) >= 2; });
        v->ferma();
        if (!arrivate || raccolta_.tutti().size() != 2) return 1;
        return statoKb("VmHWM") < primaKb + 32 * 1024 ? 0 : 2;
    });
    EXPECT_EQ(esito, 0) << "1: not handed on; 2: the Info.plist was parsed here";
}

TEST_F(VedettaReale, DopoUnRiavvioArrivaCioCheECambiatoDaAllora) {
    auto& impostazioni = Impostazioni::condivise();
    // The replay goes by the change times of the files, which only the
    // passing of time sets apart.
    scriviFile(scaricati("vecchio.sh"), "echo");
    std::this_thread::sleep_for(50ms);
    const double ora = secondiDal1970(std::chrono::system_clock::now());
    std::this_thread::sleep_for(50ms);
    scriviFile(scaricati("nuovo.sh"), "echo");
    impostazioni.scrivi("sentinella.ultimoEvento", {std::int64_t{7}});
    impostazioni.scrivi("sentinella.ultimoEventoData", {ora + 5});   // stored date less its 5 s margin: `ora`
    auto v = avvia(true);
    ASSERT_TRUE(raccolta_.aspetta([](const auto& l, const auto&) { return !l.empty(); }));
    v->ferma();
    EXPECT_EQ(raccolta_.tutti(), std::vector<std::string>{scaricati("nuovo.sh")});
    EXPECT_GT(impostazioni.intero("sentinella.ultimoEvento").value_or(0), 7);
    EXPECT_GE(impostazioni.reale("sentinella.ultimoEventoData").value_or(0), ora - 1);
}

TEST_F(VedettaReale, SenzaIdSalvatoPartedaAdesso) {
    scriviFile(scaricati("prima.sh"), "echo");
    auto v = avvia(false);
    scriviFile(scaricati("dopo.sh"), "echo");
    ASSERT_TRUE(raccolta_.aspetta([](const auto& l, const auto&) { return !l.empty(); }));
    v->ferma();
    EXPECT_EQ(raccolta_.tutti(), std::vector<std::string>{scaricati("dopo.sh")});
    EXPECT_EQ(v->nomiGuardati(), (std::vector<std::string>{"Download", "app buttate nel Cestino", "immagini disco aperte"}));
}

}  // namespace
}  // namespace velto::prova
