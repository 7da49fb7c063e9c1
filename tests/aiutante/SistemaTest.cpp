/*
 * Runs the helper's system reading, cache flush and version calls against a fixture root, where
 * small shell scripts stand in for the system's tools and leave a trace when they run. Those tests
 * read the log from the fixture's memory. The remaining ones call the log's own functions and look
 * at real files under temporary folders: how a line is formatted and capped, how a full log is
 * moved aside, and what happens when a link takes a name the log uses.
 */
#include <gtest/gtest.h>

#include "aiutante/Registro.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Testo.h"
#include "SupportoAiutante.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(SistemaAiutante, LeTreLettureConISeparatoriEIlSoloStrumentoDiQui) {
    prova::AiutanteDiProva f;
    auto a = f.aiutante();
    // With no tool under the root every part is empty, yet both separators are still there, so
    // whoever splits the text finds the same three parts.
    EXPECT_EQ(a.leggiSistema().testo, "\n@@PROFILI@@\n\n@@PORTE@@\n");
    // macOS's tools are never run as root, even where a file of their name lies.
    const std::string segno = (f / "mac.txt").string();
    prova::scriviStrumentoFinto(f / "usr/bin/sfltool", "echo sfltool > \"" + segno + "\"");
    prova::scriviStrumentoFinto(f / "usr/bin/profiles", "echo profiles > \"" + segno + "\"");
    // The shell's printf turns \377 into the byte 0xFF, which UTF-8 never contains. The answer
    // must carry U+FFFD (EF BF BD) in its place, and the echoed arguments show the exact command
    // line lsof was given.
    prova::scriviStrumentoFinto(f / "usr/sbin/lsof", "printf 'COMMAND PID\\n\\377rotto %s\\n' \"$*\"");
    EXPECT_EQ(a.leggiSistema().testo,
              "\n@@PROFILI@@\n\n@@PORTE@@\nCOMMAND PID\n\xEF\xBF\xBDrotto +c 0 -nP -iTCP -sTCP:LISTEN\n");
    EXPECT_FALSE(fs::exists(segno));
    EXPECT_EQ(f.registro().back(), "lette le porte in ascolto");
}

TEST(SistemaAiutante, SenzaSystemdResolvedNienteDNSENessunIndice) {
    prova::AiutanteDiProva f;
    auto a = f.aiutante();
    EXPECT_EQ(a.svuotaCacheDNS().errore, "solo sul sistema vero");
    EXPECT_TRUE(f.registro().empty());

    // Where macOS's tools would be tried, none is run: the answer says why.
    f.sistemaVero = true;
    const std::string segno = (f / "mac.txt").string();
    for (const char* strumento : {"usr/bin/killall", "usr/bin/dscacheutil", "usr/bin/mdutil"})
        prova::scriviStrumentoFinto(f / strumento, "echo \"$0 $@\" >> \"" + segno + "\"");
    // A new helper is needed here: `a` was built from a context copied while sistemaVero was still
    // false, and setting the flag later does not reach it.
    auto vero = f.aiutante();
    const std::string senzaDNS = "su questo sistema systemd-resolved non è attivo: non c'è una cache DNS del sistema da svuotare";
    EXPECT_EQ(vero.svuotaCacheDNS().errore, senzaDNS);
    EXPECT_EQ(f.registro().back(), "NON svuotata la cache DNS: " + senzaDNS);
    const std::string senzaIndice = "su questo sistema non c'è un indice dei file da rifare";
    EXPECT_EQ(vero.rifaiIndiceSpotlight().errore, senzaIndice);
    EXPECT_EQ(f.registro().back(), "NON rifatto l'indice dei file: " + senzaIndice);
    EXPECT_FALSE(fs::exists(segno));
}

// Where systemd-resolved runs, its own tool flushes the cache.
TEST(SistemaAiutante, CacheDNSConSystemdResolved) {
    prova::AiutanteDiProva f;
    f.sistemaVero = true;
    fs::create_directories(f / "run/systemd/resolve");
    const std::string segno = (f / "resolvectl.txt").string();
    prova::scriviStrumentoFinto(f / "usr/bin/resolvectl", "echo \"$@\" > \"" + segno + "\"");
    EXPECT_EQ(f.aiutante().svuotaCacheDNS().errore, std::nullopt);
    EXPECT_EQ(prova::leggiFile(segno), "flush-caches\n");
    EXPECT_EQ(f.registro().back(), "svuotata la cache DNS");
    const std::string resolvectl = (f / "usr/bin/resolvectl").string();
    // The same name now fails. The flush must report that exit status, with the tool's path under
    // the fixture root, instead of passing for done.
    prova::scriviStrumentoFinto(f / "usr/bin/resolvectl", "exit 1");
    EXPECT_EQ(f.aiutante().svuotaCacheDNS().errore, resolvectl + " è uscito con 1");
}

TEST(SistemaAiutante, VersioneSenzaRegistro) {
    prova::AiutanteDiProva f;
    EXPECT_EQ(f.aiutante().versione().testo, "4");
    EXPECT_TRUE(f.registro().empty());
}

TEST(RegistroAiutante, UnaRigaPerMessaggioConGliACapoVisibili) {
    // 1765000000 seconds after the epoch is 2025-12-06T05:46:40Z, so whole lines can be compared.
    // Both \n and \r turn into ⏎, which leaves the final line break as the only real one: a
    // message cannot pass for two lines.
    const auto quando = std::chrono::system_clock::time_point(std::chrono::seconds(1765000000));
    EXPECT_EQ(rigaRegistro(quando, "tolto /a\nb\r: 3 byte"), "2025-12-06T05:46:40Z tolto /a⏎b⏎: 3 byte\n");

    prova::LuoghiDiProva luoghi;
    // Only var/log exists beforehand. The velto folder has to come from the first line written,
    // and its mode is checked below along with the file's.
    fs::create_directories(luoghi.radice() / "var/log");
    impostaOrologio(std::make_shared<OrologioFinto>(quando));
    annotaRegistro("prima\nriga");
    annotaRegistro("seconda");
    // The clock is set through a function, not handed to the log, so the system's clock goes back
    // as soon as the two lines are written; otherwise later users of the clock in this process
    // would still get the fixed time.
    impostaOrologio(std::make_shared<OrologioDiSistema>());
    const fs::path file = luoghi.radice() / "var/log/velto/aiutante.log";
    EXPECT_EQ(prova::leggiFile(file), "2025-12-06T05:46:40Z prima⏎riga\n2025-12-06T05:46:40Z seconda\n");
    EXPECT_EQ(fs::status(file).permissions(), static_cast<fs::perms>(0644));
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), static_cast<fs::perms>(0755));

    // A link put in the log's place is never written through.
    fs::remove(file);
    prova::scriviFile(luoghi.radice() / "bersaglio", "intatto");
    fs::create_symlink(luoghi.radice() / "bersaglio", file);
    annotaRegistro("niente");
    EXPECT_EQ(prova::leggiFile(luoghi.radice() / "bersaglio"), "intatto");
}

TEST(RegistroAiutante, TieneLeRighePiuNuoveEntroIlSuoLimite) {
    prova::CartellaTemporanea t;
    const fs::path cartella = t / "velto", file = cartella / "aiutante.log", vecchio = cartella / "aiutante.log.1";
    std::vector<std::string> righe;
    for (int i = 0; i < 60; ++i) {
        righe.push_back("riga numero " + std::to_string(i) + " con qualcosa da dire\n");
        // A line takes 35 or 36 bytes, so the sixty make 2150 bytes, about seven times the limit
        // of 300. The log therefore fills up repeatedly, and older lines must be dropped along the
        // way.
        annotaRigaIn(file.string(), righe.back(), 300);
    }
    const std::string nuovo = prova::leggiFile(file), prima = prova::leggiFile(vecchio);
    EXPECT_LE(nuovo.size(), 300u);
    EXPECT_LE(prima.size(), 300u);
    EXPECT_GT(prima.size(), 150u) << "the older half is kept whole";
    // Together they are the newest lines, in order, none cut.
    std::string coda;
    // Goes back from the newest line, putting whole lines in front until the text is as long as
    // both files together. A line lost, cut, repeated or out of order in the files makes the two
    // texts differ.
    for (auto it = righe.rbegin(); it != righe.rend() && coda.size() < (prima + nuovo).size(); ++it) coda = *it + coda;
    EXPECT_EQ(prima + nuovo, coda);

    // A link in the place of either name is never written through, nor followed by the move aside.
    prova::scriviFile(t / "bersaglio", "intatto");
    fs::remove(vecchio);
    fs::create_symlink(t / "bersaglio", vecchio);
    // Twenty lines are 710 bytes, more than two files of 300 can hold, so the log must be moved
    // aside at least once while the link occupies the older name.
    for (int i = 0; i < 20; ++i) annotaRigaIn(file.string(), righe[static_cast<std::size_t>(i)], 300);
    EXPECT_EQ(prova::leggiFile(t / "bersaglio"), "intatto");
    EXPECT_FALSE(fs::is_symlink(vecchio)) << "the older half took the name";
    fs::remove(file);
    fs::create_symlink(t / "bersaglio", file);
    annotaRigaIn(file.string(), "niente\n", 300);
    EXPECT_EQ(prova::leggiFile(t / "bersaglio"), "intatto");
    // Nor in a folder that a link stands for.
    const fs::path altrove = t / "altrove";
    fs::create_directories(altrove);
    fs::create_directory_symlink(altrove, t / "collegata");
    annotaRigaIn((t / "collegata/aiutante.log").string(), "niente\n", 300);
    EXPECT_TRUE(fs::is_empty(altrove));
}


// A caller's text costs a log line at most, cut at a character; and the
// actions are kept apart from the lines any caller can make.
TEST(RegistroAiutante, OgniRigaHaUnLimiteELeAzioniUnFileLoro) {
    const auto quando = std::chrono::system_clock::time_point(std::chrono::seconds(1765000000));
    // The three texts strain the limit differently: one byte per character, line breaks that grow
    // to three bytes each as ⏎ (300000 become 900000), and the two-byte è, which a cut at an
    // arbitrary byte could split. The limit has to hold after the replacement and count the time,
    // the ellipsis and the final line break.
    for (const std::string& lungo : {std::string(900000, 'x'), std::string(300000, '\n'), [] {
             std::string s;
             for (int i = 0; i < 200000; ++i) s += "è";
             return s;
         }()}) {
        const std::string riga = rigaRegistro(quando, "NON fatto: " + lungo);
        EXPECT_LE(riga.size(), massimoByteRiga);
        EXPECT_TRUE(riga.ends_with("…\n")) << riga;
        EXPECT_TRUE(eUtf8Valido(riga));
    }
    EXPECT_EQ(rigaRegistro(quando, "breve"), "2025-12-06T05:46:40Z breve\n");

    prova::LuoghiDiProva luoghi;
    fs::create_directories(luoghi.radice() / "var/log");
    annotaAzione("in quarantena: «/opt/x» → 1-0000ABCD");
    const fs::path azioni = luoghi.radice() / "var/log/velto" / std::string(NomiAiutante::fileAzioni);
    // The clock is the real one here, so only the end of the line can be compared.
    EXPECT_TRUE(prova::leggiFile(azioni).ends_with(" in quarantena: «/opt/x» → 1-0000ABCD\n"));
    EXPECT_FALSE(fs::exists(luoghi.radice() / "var/log/velto/aiutante.log"));
}

}  // namespace
}  // namespace velto
