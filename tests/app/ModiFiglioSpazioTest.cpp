// The two space children run as processes of the product's entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/NodoMappa.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"
#include "supporto/ParoleNonVere.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// Runs `du` on one folder and returns its total in bytes: -s gives a single total, -x stays on one
// file system, -P follows no link and -B1 counts allocated bytes. The output is the number, a tab
// and the path, and stoll stops at the tab. If `du` prints no number, stoll throws and the test
// fails there.
std::int64_t du(const fs::path& p) {
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/du";
    r.argomenti = {"-sxPB1", "--", p.string()};
    return std::stoll(eseguiProcesso(r).uscita);
}

// The blocks of the entry itself, without anything inside it. st_blocks counts units of 512 bytes
// whatever the block size of the file system, so 8 blocks give 4096. lstat measures a link and not
// its target; a failure gives -1, which no real size can equal.
std::int64_t blocchiPropri(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

// Splits a child's standard error into its lines. A final newline adds no empty line at the end,
// while a blank line in the middle is kept and would show up in the comparisons.
std::vector<std::string> testiDelleRighe(const std::string& errore) {
    std::vector<std::string> righe;
    std::istringstream in(errore);
    for (std::string r; std::getline(in, r);) righe.push_back(r);
    return righe;
}

// Gives each test a temporary home and a temporary system root, so the children measure a small
// known tree instead of the machine's own.
class ModiFiglioSpazio : public ::testing::Test {
protected:
    // Must stay the first field: the two paths below are built from it, and fields are initialised
    // in the order of their declaration.
    CartellaTemporanea cartella;
    fs::path casa = cartella / "casa";
    fs::path radice = cartella / "radice";
    void SetUp() override {
        fs::create_directories(casa / "Library/Caches");
        fs::create_directories(radice / "Applications");
        scriviFile(casa / "Library/Caches/app/x", std::string(5000, 'x'));
    }
    // Runs the test build with this home and root. The tests read the result from `uscita` and the
    // progress lines or the reason of a refusal from `errore`.
    EsitoEseguibile esegui(const std::vector<std::string>& argomenti) {
        return eseguiVeltoDiProva(argomenti, casa, radice);
    }
};

// Compares the deep and the light run on the same home. Each progress line on standard error is a
// fraction, a tab and a text, while standard output holds only the encoded analysis.
TEST_F(ModiFiglioSpazio, analisiProfondaELeggera) {
    const auto profonda = esegui({"--analisi-figlio", "--grado", "profondo"});
    EXPECT_EQ(profonda.stato, 0);
    const auto a = decodificaAnalisi(profonda.uscita);
    ASSERT_TRUE(a) << profonda.uscita.substr(0, 200);
    EXPECT_EQ(a->grado, "profondo");
    EXPECT_FALSE(a->misure.empty());
    const std::vector<std::string> attese{
        "0.03\tGuardo le app installate", "0.08\tGuardo le cache delle app", "0.16\tGuardo i dati delle app",
        "0.19\tGuardo le cache di sistema", "0.22\tGuardo Claude", "0.25\tLeggo i log",
        "0.34\tSi guarda il Cestino",
        "0.38\tGuardo le cartelle nascoste", "0.74\tGuardo le compilazioni dei progetti",
        "0.77\tSi raggruppano i pacchetti e gli installer", "0.79\tCerco le generazioni nelle prove", "0.81\tGuardo i Download",
        "0.83\tCerco i doppioni", "0.845\tCerco le foto simili", "0.86\tCerco le app poco usate", "0.9\tAspetto Homebrew",
        "0.93\tMisuro le grandi cartelle"};
    // The deep run must start with the 17 lines above and end with the 3 below; what comes between
    // them is left free.
    auto righe = testiDelleRighe(profonda.errore);
    // Guards the iterator arithmetic below: with fewer than 17 + 3 = 20 lines, `begin() + 17` or
    // `end() - 3` could leave the vector, or the two ranges could overlap.
    ASSERT_GE(righe.size(), attese.size() + 3);
    EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + static_cast<long>(attese.size())), attese);
    const std::vector<std::string> fine{"0.966\tGuardo dentro le app", "0.968\tCerco i file grandi che non apri da un anno",
                                        "0.97\tUltimi conti"};
    EXPECT_EQ(std::vector<std::string>(righe.end() - 3, righe.end()), fine);

    const auto leggera = esegui({"--analisi-figlio", "--grado", "leggero"});
    EXPECT_EQ(leggera.stato, 0);
    const auto l = decodificaAnalisi(leggera.uscita);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->grado, "leggero");
    // The light depth takes no measures and reports nothing seen, where the deep one must have at
    // least one measure.
    EXPECT_TRUE(l->misure.empty());
    EXPECT_EQ(l->visto, 0);
    // Compared whole, unlike the deep run: these nine fractions and no others. Steps such as 0.16,
    // 0.38 or 0.74 belong to the deep run and must not appear here.
    const std::vector<std::string> breve{"0.03", "0.08", "0.19", "0.22", "0.25",
                                         "0.34", "0.9",  "0.93", "0.97"};
    std::vector<std::string> frazioni;
    // Keeps what comes before the tab. A line without a tab is kept whole, since find gives npos,
    // and so breaks the comparison instead of passing unseen.
    for (const auto& r : testiDelleRighe(leggera.errore)) frazioni.push_back(r.substr(0, r.find('\t')));
    EXPECT_EQ(frazioni, breve);
}

// A deep analysis of a Linux home that holds no data of the other system:
// no step it names and nothing it finds tells of that system's apps, places
// or tools, as the words check reads them.
TEST_F(ModiFiglioSpazio, SuLinuxDiceSoloCoseVere) {
    scriviFile(casa / ".cache/editor/x", std::string(5000, 'x'));
    scriviFile(casa / ".local/share/Trash/files/vecchio.txt", std::string(5000, 'x'));
    scriviFile(casa / "Downloads/installa.deb", std::string(5000, 'x'));
    const auto profonda = esegui({"--analisi-figlio", "--grado", "profondo"});
    ASSERT_EQ(profonda.stato, 0);
    const auto a = decodificaAnalisi(profonda.uscita);
    ASSERT_TRUE(a);
    // Gathers the texts the run produced into one list: progress lines, warnings, the four texts
    // of each entry, and the name and advice of each app's data. A new text field of the analysis
    // has to be added here to be checked.
    std::vector<std::string> testi = testiDelleRighe(profonda.errore);
    testi.insert(testi.end(), a->avvisi.begin(), a->avvisi.end());
    for (const VoceSpazio& v : a->voci)
        testi.push_back(v.gruppo + " · " + v.titolo + " — " + v.spiegazione + " / " + v.cosaPerdi);
    for (const auto& d : a->datiApp) testi.push_back(d.nome + " — " + d.comeFare);
    // Each wrong word is its own failure, with the sentence that holds it, so one run lists them
    // all.
    for (const std::string& t : testi)
        for (const std::string& parola : paroleNonVere(t)) ADD_FAILURE() << "«" << parola << "» in: " << t;
}

// The same of a Linux home whose ~/Library, full of the other system's
// folders, cannot be read: the run is no run without access, names no place
// it could not see, and leaves that folder out in silence (under root the
// child drops to an unprivileged user, as root reads everything).
TEST_F(ModiFiglioSpazio, SuLinuxConUnaLibreriaIllegibileDiceSoloCoseVere) {
    scriviFile(casa / ".cache/editor/x", std::string(5000, 'x'));
    scriviFile(casa / ".local/share/Trash/files/vecchio.txt", std::string(5000, 'x'));
    scriviFile(casa / "Documenti/nota.txt", std::string(5000, 'x'));
    for (const char* dentro : {"Application Support/MobileSync/Backup/00008030/Manifest.db", "Application Support/x/y",
                               "Mail/V10/posta", "Messages/chat.db", "Safari/History.db", "Mobile Documents/a/b",
                               "Group Containers/group.net.whatsapp.WhatsApp.shared/Message/Media/1@s.whatsapp.net/x",
                               "Containers/com.apple.Notes/Data/x", "Developer/Xcode/DerivedData/App-a/x",
                               "Logs/app/vecchio.log"})
        scriviFile(casa / "Library" / dentro, std::string(5000, 'x'));
    // Must come after the files are written, as the folder can then no longer be entered by an
    // ordinary user.
    fs::permissions(casa / "Library", fs::perms::none);
    // Does the whole check and also returns its outcome, because under root it runs through
    // comeNessuno and the EXPECT_TRUE outside sees only that bool. Each wrong word both adds a
    // failure and turns the result false.
    const auto controlla = [this] {
        const auto e = esegui({"--analisi-figlio", "--grado", "profondo"});
        const auto a = decodificaAnalisi(e.uscita);
        if (e.stato != 0 || !a) return false;
        // The unreadable folder must neither lower the access flag nor be listed among the places
        // that could not be seen.
        bool vero = a->accessoCompleto && a->nonVisibili.empty();
        std::vector<std::string> testi = testiDelleRighe(e.errore);
        testi.insert(testi.end(), a->avvisi.begin(), a->avvisi.end());
        for (const VoceSpazio& v : a->voci)
            testi.push_back(v.gruppo + " · " + v.titolo + " — " + v.spiegazione + " / " + v.cosaPerdi);
        for (const auto& d : a->datiApp) testi.push_back(d.nome + " — " + d.comeFare);
        // The names of the measures are checked here too, since a measure could carry the name of
        // a folder inside Library.
        for (const auto& m : a->misure) testi.push_back(m.nome);
        for (const std::string& t : testi) {
            for (const std::string& parola : paroleNonVere(t)) {
                ADD_FAILURE() << "«" << parola << "» in: " << t;
                vero = false;
            }
        }
        return vero;
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(controlla());
    } else {
        // Opens the home and each folder above it to reading and crossing by others, stopping
        // before the temporary folder or at the root. For /tmp/a/casa it changes casa and a, then
        // stops at /tmp. Otherwise the unprivileged user might not reach the home at all. Library
        // is not on this path and stays closed.
        for (fs::path p = casa; p != p.parent_path(); p = p.parent_path()) {
            if (p == fs::temp_directory_path()) break;
            fs::permissions(p, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                   fs::perms::group_read | fs::perms::others_read);
        }
        EXPECT_TRUE(comeNessuno(controlla));
    }
    // Gives the owner access again, so that the temporary folder can be emptied when the fixture
    // ends. The checks above are EXPECT and not ASSERT, so a failed one still reaches this line.
    fs::permissions(casa / "Library", fs::perms::owner_all);
}

// Without "--grado" the depth is the middle one; a "--grado" without one of
// the three depths, or a map of a folder that is no absolute one-line UTF-8
// path, is refused with the reason and exit 2, in both programs of the
// children, before anything is measured or written in the cache.
TEST_F(ModiFiglioSpazio, argomentiSbagliatiRifiutati) {
    // No `--grado` at all and an explicit `intermedio` must report the same depth.
    for (const auto& argomenti : std::vector<std::vector<std::string>>{{"--analisi-figlio"},
                                                                      {"--analisi-figlio", "--grado", "intermedio"}}) {
        const auto e = esegui(argomenti);
        EXPECT_EQ(e.stato, 0);
        const auto a = decodificaAnalisi(e.uscita);
        ASSERT_TRUE(a) << argomenti.back();
        EXPECT_EQ(a->grado, "intermedio") << argomenti.back();
    }
    const fs::path cache = casa / ".cache/velto";
    // The accepted runs above may have filled the cache; it is removed so that the check at the
    // end of the test speaks only of the refused ones.
    fs::remove_all(cache);
    struct Caso {
        std::vector<std::string> argomenti;
        const char* perche;
    };
    // The depth is matched exactly, so capitals are refused like an unknown word. An empty path is
    // refused, as are a relative one, one with a line break and one with the bytes FF FE, which
    // cannot occur in UTF-8.
    const Caso casi[] = {
        {{"--analisi-figlio", "--grado", "pippo"}, "--grado vuole"},
        {{"--analisi-figlio", "--grado", ""}, "--grado vuole"},
        {{"--analisi-figlio", "--grado", "PROFONDO"}, "--grado vuole"},
        {{"--analisi-figlio", "--grado"}, "--grado vuole"},
        {{"--mappa-figlio", ""}, "percorso assoluto"},
        {{"--mappa-figlio", "casa"}, "percorso assoluto"},
        {{"--mappa-figlio", casa.string() + "\n/etc"}, "percorso assoluto"},
        {{"--mappa-figlio", casa.string() + "/\xff\xfe"}, "percorso assoluto"},
    };
    for (const char* programma : {VELTO_ESEGUIBILE_PROVA, VELTO_PROGRAMMA_ANALISI}) {
        for (const Caso& c : casi) {
            RichiestaProcesso r = richiestaVeltoDiProva(c.argomenti, casa, radice);
            r.eseguibile = programma;
            // Keeps the two streams apart: the reason is looked for in `errore`, while `uscita`
            // must stay empty so that no caller can take a refusal for a result.
            r.erroreInUscita = false;
            const EsitoProcesso e = eseguiProcesso(r);
            EXPECT_EQ(e.stato, 2) << programma << " " << c.argomenti.back();
            EXPECT_EQ(e.uscita, "") << c.argomenti.back();
            EXPECT_NE(e.errore.find(c.perche), std::string::npos) << c.argomenti.back() << ": " << e.errore;
        }
    }
    EXPECT_FALSE(fs::exists(cache)) << "a refused child wrote its cache";
}

TEST_F(ModiFiglioSpazio, mappaDiUnaCartella) {
    // Three kinds of row come out of this folder: the file of 200 MB gets its own, the one of 50
    // MB falls under "File sciolti", and the subfolder has its own however small. The rows run
    // from the largest to the smallest.
    const fs::path c = casa / "Mappa";
    fileAllocato(c / "cinquanta", 50'000'000);
    fileAllocato(c / "duecento", 200'000'000);
    fs::create_directories(c / "sotto");
    scriviFile(c / "sotto/poco", "x");
    scriviFile(c / ".DS_Store", std::string(8192, 'd'));
    const auto e = esegui({"--mappa-figlio", c.string()});
    EXPECT_EQ(e.stato, 0);
    const auto nodi = decodificaNodiMappa(e.uscita);
    ASSERT_TRUE(nodi) << e.uscita;
    ASSERT_EQ(nodi->size(), 3u);
    EXPECT_EQ((*nodi)[0].nome, "duecento");
    EXPECT_FALSE((*nodi)[0].cartella);
    EXPECT_EQ((*nodi)[1].nome, "File sciolti");
    // The row of the loose files has no single path of its own: it carries the folder's path with
    // a slash at the end, which tells it apart from the folder itself.
    EXPECT_EQ((*nodi)[1].percorso, c.string() + "/");
    EXPECT_GE((*nodi)[1].byte, 50'000'000);
    EXPECT_LT((*nodi)[1].byte, 50'100'000);   // .DS_Store is not counted
    EXPECT_EQ((*nodi)[2].nome, "sotto");
    EXPECT_TRUE((*nodi)[2].cartella);
    // Looks at the raw text, not the decoded nodes: the output is an array whose first object
    // opens with the key `nome`. The expected text is exactly 9 characters long.
    EXPECT_EQ(e.uscita.substr(0, 9), "[{\"nome\":");
}

// A name that is not UTF-8 is a row like any other, with its exact bytes,
// and the rows with the folder's own blocks are what `du` counts.
TEST_F(ModiFiglioSpazio, mappaConOgniNomeFaLaSommaDiDu) {
    const fs::path c = casa / "Pesanti";
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the c
    // and a of "cattiva" would be read as part of the number.
    const std::string cattiva = "Pesante\xFF" "cattiva";
    fileAllocato(c / cattiva / "dati", 60'000'000);
    fileAllocato(c / "Pesante-buona" / "dati", 60'000'000);
    // Empty folders hold no file data but can occupy blocks of their own, which `du` counts; a map
    // that summed only files could miss them.
    for (int i = 0; i < 50; ++i) fs::create_directories(c / "Pesante-buona" / "vuote" / std::to_string(i));
    scriviFile(c / ("sciolto\xFE"), "x");
    const auto e = esegui({"--mappa-figlio", c.string()});
    EXPECT_EQ(e.stato, 0);
    const auto nodi = decodificaNodiMappa(e.uscita);
    ASSERT_TRUE(nodi) << e.uscita;
    // Starts from the blocks of the folder itself, which belong to no row but are part of the
    // total of `du`.
    std::int64_t somma = blocchiPropri(c);
    std::set<std::string> nomi;
    for (const auto& n : *nodi) {
        somma += n.byte;
        nomi.insert(n.nome);
        EXPECT_FALSE(n.nonLetta) << n.percorso;
        // Only folder rows are compared one by one: the path of "File sciolti" is the whole
        // folder, so `du` on it would count the other rows too.
        if (n.cartella) {
            EXPECT_EQ(n.byte, du(n.percorso)) << n.percorso;
        }
    }
    EXPECT_EQ(nomi, (std::set<std::string>{cattiva, "Pesante-buona", "File sciolti"}));
    EXPECT_TRUE(std::any_of(nodi->begin(), nodi->end(), [&](const NodoMappa& n) { return n.percorso == (c / cattiva).string(); }));
    EXPECT_EQ(somma, du(c));
}

TEST_F(ModiFiglioSpazio, mappaSenzaCartellaLeggibile) {
    scriviFile(casa / "unfile", "x");
    // A missing path and a plain file are well-formed arguments, so they are not refused with exit
    // 2: the child ends with 0 and an empty list, the same output as for an empty folder.
    for (const auto& p : {(casa / "non-c-e").string(), (casa / "unfile").string()}) {
        const auto e = esegui({"--mappa-figlio", p});
        EXPECT_EQ(e.stato, 0);
        EXPECT_EQ(e.uscita, "[]");
    }
    fs::create_directories(casa / "vuota");
    EXPECT_EQ(esegui({"--mappa-figlio", (casa / "vuota").string()}).uscita, "[]");
    // Without a path the switch is no mode: the process goes on to the interface (no display here).
    const auto senza = esegui({"--mappa-figlio"});
    EXPECT_NE(senza.stato, 0);
    EXPECT_EQ(senza.uscita, "");
}

// The product runs both children in a program of their own: the same entry for
// those two modes, and nothing else.
TEST_F(ModiFiglioSpazio, ilProgrammaDelleAnalisiDaLoStessoEsito) {
    const fs::path c = casa / "Mappa";
    fileAllocato(c / "grande", 20'000'000);
    scriviFile(c / "sotto/poco", "x");
    RichiestaProcesso r = richiestaVeltoDiProva({"--mappa-figlio", c.string()}, casa, radice);
    const EsitoProcesso entrata = eseguiProcesso(r);
    // Only the program changes; arguments, home and root stay those of the first run, so the two
    // outputs can be compared byte for byte.
    r.eseguibile = VELTO_PROGRAMMA_ANALISI;
    const EsitoProcesso proprio = eseguiProcesso(r);
    EXPECT_EQ(proprio.stato, 0);
    // Decoding comes before the comparison, because two equal but broken outputs would otherwise
    // pass.
    ASSERT_TRUE(decodificaNodiMappa(proprio.uscita)) << proprio.uscita;
    EXPECT_EQ(proprio.uscita, entrata.uscita);

    r.argomenti = {"--analisi-figlio", "--grado", "leggero"};
    const EsitoProcesso analisi = eseguiProcesso(r);
    EXPECT_EQ(analisi.stato, 0);
    const auto a = decodificaAnalisi(analisi.uscita);
    ASSERT_TRUE(a) << analisi.uscita.substr(0, 200);
    EXPECT_EQ(a->grado, "leggero");

    // Another mode, or one word more than the mode takes, is refused before anything runs.
    for (const auto& altri : std::vector<std::vector<std::string>>{
             {},
             {"--scansione-antivirus", "veloce"},
             {"--mappa-figlio"},
             {"--mappa-figlio", c.string(), "/etc"},
             {"--analisi-figlio", "--grado", "intermedio", "extra"}}) {
        r.argomenti = altri;
        const EsitoProcesso e = eseguiProcesso(r);
        // The first case has no arguments, and back() on an empty vector is undefined, hence the
        // check.
        EXPECT_EQ(e.stato, 2) << (altri.empty() ? "" : altri.back());
        EXPECT_EQ(e.uscita, "");
    }
}

// A folder that cannot be opened is no empty level of 0 B: its row says it
// was not read, whether the whole folder or one inside it, and its own blocks count.
TEST_F(ModiFiglioSpazio, mappaDiUnaCartellaIllegibile) {
    // Root is needed to make folders that another user cannot open and then to run the children as
    // that user.
    if (::geteuid() != 0) GTEST_SKIP() << "serve root per cambiare utente";
    const fs::path c = casa / "chiusa";
    fs::create_directories(c / "dentro");
    fs::permissions(c, fs::perms::owner_all);
    const fs::path livello = casa / "Livello";
    fs::create_directories(livello / "chiusa/dentro");
    fileAllocato(livello / "socchiusa/aperto", 1'000'000);
    fs::create_directories(livello / "socchiusa/serrata/dentro");
    fs::create_directories(livello / "aperta");
    fs::permissions(livello / "chiusa", fs::perms::owner_all);
    fs::permissions(livello / "socchiusa/serrata", fs::perms::owner_all);
    // Opens only the folders that must be crossed or read. The two named `chiusa` and `serrata`
    // keep owner-only rights, so exactly three folders stay shut to the other user.
    for (const fs::path& p : {cartella.percorso(), casa, livello, livello / "socchiusa", livello / "aperta"})
        fs::permissions(p, fs::perms::all);
    // The size expected for a folder that cannot be opened: its own blocks alone, without those of
    // `dentro`. lstat needs no right to open the folder itself.
    const std::int64_t propriChiusa = blocchiPropri(livello / "chiusa");
    EXPECT_TRUE(comeNessuno([&] {
        const auto e = eseguiVeltoDiProva({"--mappa-figlio", c.string()}, casa, radice);
        if (e.stato != 0 || e.uscita != "[]") return false;
        const auto nodi = decodificaNodiMappa(eseguiVeltoDiProva({"--mappa-figlio", livello.string()}, casa, radice).uscita);
        // Checked before the map is used, since `per[...]` would silently create a default node
        // for a missing name. There are no loose files in this folder, so three subfolders make
        // three rows.
        if (!nodi || nodi->size() != 3) return false;
        std::map<std::string, NodoMappa> per;
        for (const auto& n : *nodi) per[n.nome] = n;
        // `socchiusa` is marked as not read because of `serrata` inside it, yet it still counts
        // the 1,000,000 bytes of `aperto`; `aperta`, empty but readable, must not be marked.
        const bool righe = per["chiusa"].nonLetta && per["chiusa"].byte == propriChiusa && per["socchiusa"].nonLetta &&
                           per["socchiusa"].byte > 1'000'000 && !per["aperta"].nonLetta &&
                           testoPesoNodo(per["chiusa"]) == testoByte(propriChiusa) + ", non letta per intero";
        // The analysis says the same of the folders its walk of the home could not open.
        const auto a = decodificaAnalisi(eseguiVeltoDiProva({"--analisi-figlio"}, casa, radice).uscita);
        // The warning must match to the letter: the count, the home written as ~, and the capital
        // L of Livello before the small c of chiusa. The `dentro` folders are not named, as their
        // closed parents hide them. `a` is tested before its warnings are read.
        return righe && a &&
               std::find(a->avvisi.begin(), a->avvisi.end(),
                         "Non si sono potute leggere 3 cartelle, non sono contate: ~/Livello/chiusa, "
                         "~/Livello/socchiusa/serrata, ~/chiusa.") != a->avvisi.end();
    }));
}

}  // namespace
}  // namespace velto::prova
