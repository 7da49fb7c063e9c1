// One arrived item, one verdict: the kind by name and first bytes, the
// download's origin, signatures, rules and the list of malicious extensions.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "motore/Sentinella/ClassificatoreArrivi.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "supporto/Fixture.h"
#include "supporto/PlistDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using Tipo = EsitoArrivo::Tipo;
using Livello = EsitoArrivo::Livello;

bool scaricatoDa(const fs::path& p, const std::string& url) {
    return ::setxattr(p.c_str(), "user.xdg.origin.url", url.data(), url.size(), 0) == 0;
}

// An antivirus whose only rule finds the EICAR test file.
std::unique_ptr<MotoreAntivirus> motoreConLaRegolaEicar(const RisorseDiProva& risorse) {
    scriviPacchetto(risorse.risorse() / "XProtect.bundle", R"(rule EICAR { strings: $a = "EICAR-STANDARD" condition: $a })",
                    "", "1");
    return MotoreAntivirus::crea();
}

TEST(ClassificatoreArrivi, TipiDiFile) {
    LuoghiDiProva luoghi;
    const fs::path s = luoghi.casa() / "Downloads";
    const std::string elf = std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(64, '\0');
    scriviFile(s / "Setup.PKG", "xar!");
    scriviFile(s / "pacchetto.deb", "!<arch>\n");
    scriviFile(s / "archivio.tar.gz", "\x1f\x8b");
    scriviFile(s / "avvia.command", "niente");
    scriviFile(s / "programma", elf);
    scriviFile(s / "App.AppImage", elf);
    scriviFile(s / "copione", "#!/bin/sh\necho ciao\n");
    scriviFile(s / "disco.dmg", "koly");
    scriviFile(s / "lettera.txt", "cara Anna");
    ::mkfifo((s / "tubo.sh").c_str(), 0600);   // judged by its name: never opened
    struct Caso {
        const char* nome;
        Tipo tipo;
        std::string titolo;
        Livello livello;
    };
    const std::vector<Caso> casi{
        {"Setup.PKG", Tipo::pkg, "Pacchetto: Setup.PKG", Livello::info},
        {"pacchetto.deb", Tipo::pkg, "Pacchetto: pacchetto.deb", Livello::info},
        {"archivio.tar.gz", Tipo::file, "archivio.tar.gz", Livello::pulito},
        {"avvia.command", Tipo::copione, "Copione scaricato: avvia.command", Livello::info},
        {"programma", Tipo::programma, "Programma senza firma: programma", Livello::info},
        {"App.AppImage", Tipo::programma, "Programma senza firma: App.AppImage", Livello::info},
        {"copione", Tipo::copione, "Copione scaricato: copione", Livello::info},
        {"disco.dmg", Tipo::dmg, "Immagine disco: disco.dmg", Livello::info},
        {"lettera.txt", Tipo::file, "lettera.txt", Livello::pulito},
        // A FIFO has no bytes: told as what it is, whatever its name says.
        {"tubo.sh", Tipo::file, "Non controllato: tubo.sh", Livello::info},
    };
    for (const auto& c : casi) {
        const auto e = classificaArrivo((s / c.nome).string(), nullptr);
        EXPECT_EQ(e.tipo, c.tipo) << c.nome;
        EXPECT_EQ(e.titolo, c.titolo);
        EXPECT_EQ(e.livello, c.livello) << c.nome;
        EXPECT_EQ(e.percorso, (s / c.nome).string());
    }
    EXPECT_EQ(classificaArrivo((s / "archivio.tar.gz").string(), nullptr).spiegazione, "Nessuna regola scatta.");

    // Downloaded (the browser wrote where from): scripts and unsigned programs become suspicious.
    if (!scaricatoDa(s / "copione", "https://cattivo.example/copione")) GTEST_SKIP() << "niente attributi utente qui";
    const auto e = classificaArrivo((s / "copione").string(), nullptr);
    EXPECT_EQ(e.livello, Livello::sospetto);
    EXPECT_EQ(e.sito, "cattivo.example");
}

// A desktop launcher whose program lies in a temporary folder is flagged even
// when nothing says it was downloaded.
TEST(ClassificatoreArrivi, LanciatoreVersoTmp) {
    LuoghiDiProva luoghi;
    const fs::path l = luoghi.casa() / "Downloads/apri.desktop";
    scriviFile(l, "[Desktop Entry]\nType=Application\nExec=sh -c \"/tmp/prendi.sh\"\n");
    scriviFile(luoghi.casa() / "Downloads/buono.desktop", "[Desktop Entry]\nType=Application\nExec=/usr/bin/gedit %U\n");
    scriviFile(luoghi.casa() / "Downloads/diretto.desktop", "[Desktop Entry]\nExec=\"/tmp/x y/prendi\"\n");
    EXPECT_EQ(classificaArrivo((luoghi.casa() / "Downloads/buono.desktop").string(), nullptr).livello, Livello::info);
    EXPECT_EQ(classificaArrivo((luoghi.casa() / "Downloads/diretto.desktop").string(), nullptr).livello, Livello::sospetto);
    const auto e = classificaArrivo(l.string(), nullptr);
    EXPECT_EQ(e.tipo, Tipo::copione);
    EXPECT_EQ(e.titolo, "Copione scaricato: apri.desktop");
    EXPECT_EQ(e.livello, Livello::sospetto);
}

TEST(ClassificatoreArrivi, AppEdEstensioni) {
    LuoghiDiProva luoghi;
    const fs::path casa = luoghi.casa();
    scriviFile(casa / "Downloads/Nuova.app/Contents/Info.plist", "<plist><dict></dict></plist>");
    const auto app = classificaArrivo((casa / "Downloads/Nuova.app").string(), nullptr);
    EXPECT_EQ(app.tipo, Tipo::app);
    EXPECT_EQ(app.titolo, "Nuova: app senza una firma vera");
    EXPECT_EQ(app.livello, Livello::info);

    const std::string id(32, 'a');
    scriviFile(RegoleAggiornate::fileEstensioni(), id + "\tMalware\tLadro\n");
    const fs::path ext = casa / ".config/BraveSoftware/Brave-Browser/Default/Extensions";
    scriviFile(ext / id / "9.0/manifest.json", R"({"name": "Cerca Facile"})");
    scriviFile(ext / id / "10.0/manifest.json", R"({"name": "Altro"})");
    const auto nera = classificaArrivo((ext / id).string(), nullptr);
    EXPECT_EQ(nera.tipo, Tipo::estensione);
    EXPECT_EQ(nera.titolo, "Estensione nella lista nera in Brave: Cerca Facile");
    EXPECT_EQ(nera.livello, Livello::pericoloso);
    EXPECT_EQ(nera.regole, std::vector<std::string>{"Lista nera delle estensioni (Malware)"});
    scriviFile(ext / "altra/1.0/manifest.json", R"({"name": "Traduttore"})");
    const auto nuova = classificaArrivo((ext / "altra").string(), nullptr);
    EXPECT_EQ(nuova.titolo, "Nuova estensione in Brave: Traduttore");
    EXPECT_EQ(nuova.livello, Livello::sospetto);
}

TEST(ClassificatoreArrivi, EsitoDaRegole) {
    // The test file only when that is all the rules found: a malware beside it names the file, whatever their order.
    const auto eicar = esitoDaRegole(Tipo::file, {{"EICAR", "prova"}}, "/x", 3, std::nullopt);
    EXPECT_EQ(eicar.titolo, "File di prova EICAR (innocuo)");
    EXPECT_EQ(eicar.livello, Livello::pericoloso);
    const auto conMalware = esitoDaRegole(Tipo::file, {{"EICAR", "prova"}, {"Primo", "uno"}}, "/x", 3, std::nullopt);
    EXPECT_EQ(conMalware.titolo, "Malware: uno");
    EXPECT_EQ(conMalware.regole, (std::vector<std::string>{"Primo (uno)", "EICAR (prova)"}));
    EXPECT_EQ(conMalware.livello, Livello::pericoloso);
    const auto elastic = esitoDaRegole(Tipo::programma, {{"MacOS_Trojan_X", "", FonteRegola::elastic}}, "/x", 3, std::nullopt);
    EXPECT_EQ(elastic.titolo, "Malware per un altro sistema: MacOS_Trojan_X");
    EXPECT_EQ(elastic.spiegazione, "Una regola di Elastic lo riconosce come malware. Mettilo in quarantena e non aprirlo.");
    const auto velto = esitoDaRegole(Tipo::programma, {{"XProtect_X", "Ladro"}}, "/x", 3, std::nullopt);
    EXPECT_EQ(velto.titolo, "Malware: Ladro");
    EXPECT_EQ(velto.spiegazione, "Una regola di Velto lo riconosce come malware. Mettilo in quarantena e non aprirlo.");
    // Linux rules speak of Linux, Elastic's or Velto's own; Velto's stand-ins named like Elastic's are Velto's.
    EXPECT_EQ(esitoDaRegole(Tipo::programma, {{"Linux_Trojan_Mirai_1", ""}}, "/x", 3, std::nullopt).titolo,
              "Malware per Linux: Linux_Trojan_Mirai_1");
    const auto lanciatore = esitoDaRegole(Tipo::copione, {{"Velto_Linux_Lanciatore_Ostile", "Lanciatore"}}, "/x", 3, std::nullopt);
    EXPECT_EQ(lanciatore.titolo, "Malware per Linux: Lanciatore");
    EXPECT_EQ(lanciatore.spiegazione, "Una regola di Velto lo riconosce come malware. Mettilo in quarantena e non aprirlo.");
    const auto sostituta = esitoDaRegole(Tipo::copione, {{"Velto_Decodifica_Ed_Esegue", "Copione"}}, "/x", 3, std::nullopt);
    EXPECT_EQ(sostituta.titolo, "Malware: Copione");
    EXPECT_EQ(sostituta.spiegazione, "Una regola di Velto lo riconosce come malware. Mettilo in quarantena e non aprirlo.");
    // A downloaded rule is the download's whatever its name, and an installed one speaks before it.
    const RegolaTrovata finta{"EICAR", "", FonteRegola::scaricate};
    const auto scaricata = esitoDaRegole(Tipo::file, {finta}, "/x", 3, std::nullopt);
    EXPECT_EQ(scaricata.titolo, "Malware: EICAR");
    EXPECT_EQ(scaricata.spiegazione.find("regola di Velto lo riconosce"), std::string::npos) << scaricata.spiegazione;
    EXPECT_NE(scaricata.spiegazione.find("solo una regola scaricata, «EICAR»"), std::string::npos) << scaricata.spiegazione;
    const auto insieme =
        esitoDaRegole(Tipo::file, {{"Velto_Finta", "", FonteRegola::scaricate}, {"XProtect_X", "Ladro"}}, "/x", 3, std::nullopt);
    EXPECT_EQ(insieme.titolo, "Malware: Ladro");
    EXPECT_EQ(insieme.spiegazione, "Una regola di Velto lo riconosce come malware. Mettilo in quarantena e non aprirlo.");
}

TEST(ClassificatoreArrivi, RegoleSuiFile) {
    RisorseDiProva risorse;
    const auto motore = motoreConLaRegolaEicar(risorse);
    ASSERT_TRUE(motore);
    scriviFile(risorse.casa() / "Downloads/eicar.com", eicar());
    fs::create_symlink(risorse.casa() / "Downloads/eicar.com", risorse.casa() / "Downloads/collegato");
    const auto e = classificaArrivo((risorse.casa() / "Downloads/eicar.com").string(), motore.get());
    EXPECT_EQ(e.titolo, "File di prova EICAR (innocuo)");
    // A link in the home to a file in the home is judged by that file.
    const auto collegato = classificaArrivo((risorse.casa() / "Downloads/collegato").string(), motore.get());
    EXPECT_EQ(collegato.livello, Livello::pericoloso);
    EXPECT_EQ(collegato.percorso, (risorse.casa() / "Downloads/collegato").string());
}

// The history records a file's own length: 68 bytes are 68, not the 4096 of
// the block they occupy, with the rules' verdict as without; a sparse file
// counts its length, and a folder its tree.
TEST(ClassificatoreArrivi, IByteSonoQuelliDelFile) {
    RisorseDiProva risorse;
    const auto motore = motoreConLaRegolaEicar(risorse);
    ASSERT_TRUE(motore);
    const fs::path s = risorse.casa() / "Downloads";
    scriviFile(s / "eicar.com", eicar());
    ASSERT_EQ(fs::file_size(s / "eicar.com"), 68u);
    scriviFile(s / "lettera.txt", std::string(68, 'a'));
    const auto trovato = classificaArrivo((s / "eicar.com").string(), motore.get());
    EXPECT_EQ(trovato.titolo, "File di prova EICAR (innocuo)");
    EXPECT_EQ(trovato.byte, 68);
    EXPECT_EQ(classificaArrivo((s / "lettera.txt").string(), nullptr).byte, 68);
    EXPECT_EQ(byteDellArrivo((s / "lettera.txt").string()), 68);
    scriviFile(s / "rado.bin", "x");
    fs::resize_file(s / "rado.bin", 10'000'000u);
    EXPECT_EQ(byteDellArrivo((s / "rado.bin").string()), 10'000'000);
    scriviFile(s / "cartella/dentro", std::string(5000, 'b'));
    EXPECT_GE(byteDellArrivo((s / "cartella").string()).value_or(0), 5000);
    EXPECT_FALSE(byteDellArrivo((s / "non-c-e").string()));
}

// The size cap is on the bytes a reader goes through: a sparse file of 5 GB
// occupies a few blocks and is still too large to run the rules over.
TEST(ClassificatoreArrivi, FileRadoOltreIlLimite) {
    RisorseDiProva risorse;
    const auto motore = motoreConLaRegolaEicar(risorse);
    ASSERT_TRUE(motore);
    const fs::path rado = risorse.casa() / "Downloads/rado.com";
    scriviFile(rado, eicar());
    fs::resize_file(rado, 5'000'000'000u);
    const auto e = classificaArrivo(rado.string(), motore.get());
    EXPECT_NE(e.titolo, "File di prova EICAR (innocuo)") << "not run over 5 GB";
    fs::resize_file(rado, 1'000'000u);
    EXPECT_EQ(classificaArrivo(rado.string(), motore.get()).titolo, "File di prova EICAR (innocuo)");
}

// Bundles whose Info.plist holds a NUL inside a text, nests 50,000 arrays,
// names one text a million times, is broken or is no file at all: the list
// names the program the rules look at, so each is a warning that it could not
// be checked, and why. A bundle without an Info.plist is no news.
TEST(ClassificatoreArrivi, AppConInfoPlistOstile) {
    LuoghiDiProva luoghi;
    const fs::path s = luoghi.casa() / "Downloads";
    const std::string testa = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable</key>";
    std::string profondo = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 50000; ++i) profondo += "<array>";
    for (int i = 0; i < 50000; ++i) profondo += "</array>";
    using namespace std::string_literals;
    struct Caso {
        const char* nome;
        std::string plist;
        const char* motivo;
    };
    const Caso casi[] = {
        {"Nul.app", testa + "<string>Nu\0l</string></dict></plist>"s, motivoInfoPlistNul},
        {"Chiave.app", testa + "<string>Nul</string><key>CFBundle\0Name</key><string>x</string></dict></plist>"s,
         motivoInfoPlistNul},
        {"Evil.app", profondo + "</plist>", motivoInfoPlistAnnidato},
        {"Risate.app", dizionarioCondiviso({{"CFBundleExecutable", "Nul"}}, "Risate", 1000, 1000, 64),
         motivoInfoPlistTroppiValori},
        {"Espansa.app", plistCondiviso(1000, 1000, 4096), motivoInfoPlistTroppiByte},
        {"Rotta.app", "<plist><dict><key>", motivoInfoPlistRotto},
        {"Tubo.app", "", motivoInfoPlistNonFile},
    };
    for (const auto& c : casi) {
        if (c.plist.empty()) {
            fs::create_directories(s / c.nome / "Contents");
            ASSERT_EQ(::mkfifo((s / c.nome / "Contents/Info.plist").c_str(), 0600), 0);
        } else {
            scriviFile(s / c.nome / "Contents/Info.plist", c.plist);
        }
        scriviFile(s / c.nome / "Contents/MacOS/Nul", "#!/bin/sh\n");
        const auto e = classificaArrivo((s / c.nome).string(), nullptr);
        EXPECT_EQ(e.tipo, Tipo::app) << c.nome;
        EXPECT_EQ(e.livello, Livello::sospetto) << c.nome;
        EXPECT_EQ(e.titolo, std::string("Non controllato: ") + c.nome);
        EXPECT_EQ(e.spiegazione, notaAppNonControllata(c.motivo)) << c.nome;
        EXPECT_TRUE(e.spiegazione.starts_with("Velto non ha potuto controllarla: il suo Info.plist")) << e.spiegazione;
    }
    scriviFile(s / "Senza.app/Contents/MacOS/Senza", "#!/bin/sh\n");
    const auto senza = classificaArrivo((s / "Senza.app").string(), nullptr);
    EXPECT_EQ(senza.livello, Livello::info) << senza.titolo;
    EXPECT_EQ(senza.titolo, "Senza: app senza una firma vera");
}

}  // namespace
}  // namespace velto::prova
