// The analysis child on homes with projects, installers, downloads, frames,
// duplicates and photos: the tour of the user's files end to end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <set>

#include "motore/Analisi/AnalisiSpazio.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
constexpr long long MiB = 1048576;

void invecchia(const fs::path& p, std::chrono::hours eta) {
    const auto t = std::chrono::system_clock::now() - eta;
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    timespec tempi[2] = {{static_cast<time_t>(s), 0}, {static_cast<time_t>(s), 0}};
    ::utimensat(AT_FDCWD, p.c_str(), tempi, AT_SYMLINK_NOFOLLOW);
}
constexpr std::chrono::hours giorni(int g) { return std::chrono::hours(24 * g); }

void vecchio(const fs::path& p, long long byte, int eta = 40) {
    fileAllocato(p, byte);
    invecchia(p, giorni(eta));
}

// A build output left alone for `eta` days, its folders included.
void compilazioneFerma(const fs::path& cartella, int eta = 40) {
    for (const auto& e : fs::recursive_directory_iterator(cartella)) invecchia(e.path(), giorni(eta));
    invecchia(cartella, giorni(eta));
}

// A photo of the test data, padded after its end so that it weighs `byte`.
void foto(const fs::path& p, const char* nome, std::size_t byte) {
    std::string dati = leggiFile(fs::path(VELTO_CARTELLA_DATI_PROVE) / "Foto" / nome);
    dati.resize(byte, '\0');
    scriviFile(p, dati);
}

class FileUtenteFiglio : public ::testing::Test {
protected:
    CartellaTemporanea cartella;
    fs::path casa = cartella / "casa";
    fs::path radice = cartella / "radice";

    struct Esito {
        AnalisiSpazio analisi;
        std::string avanzamento;
    };
    Esito analizza(const std::string& grado) {
        fs::create_directories(radice / "Applications");
        const auto esito = eseguiVeltoDiProva({"--analisi-figlio", "--grado", grado}, casa, radice);
        EXPECT_EQ(esito.stato, 0) << esito.errore;
        auto a = decodificaAnalisi(esito.uscita);
        EXPECT_TRUE(a) << esito.uscita.substr(0, 300);
        return {a ? *a : AnalisiSpazio{}, esito.errore};
    }
    static const VoceSpazio* voce(const AnalisiSpazio& a, const std::string& titolo) {
        for (const auto& v : a.voci)
            if (v.titolo == titolo) return &v;
        return nullptr;
    }
    static std::string titoli(const AnalisiSpazio& a) {
        std::string t;
        for (const auto& v : a.voci) t += v.titolo + "\n";
        return t;
    }
};

TEST_F(FileUtenteFiglio, casaGenerataAlGradoProfondo) {
    scriviFile(casa / "Progetti/sito/package.json", "{}");
    scriviFile(casa / "Progetti/sito/yarn.lock", "");
    invecchia(casa / "Progetti/sito/package.json", giorni(30));
    invecchia(casa / "Progetti/sito/yarn.lock", giorni(30));
    vecchio(casa / "Progetti/sito/node_modules/lib/index.js", 30 * MiB);
    compilazioneFerma(casa / "Progetti/sito/node_modules");
    vecchio(casa / "Desktop/Setup/Tool-1.2.AppImage", 2 * MiB, 90);
    vecchio(casa / "Desktop/Setup/Tool-1.3.AppImage", 2 * MiB, 30);
    vecchio(casa / "Downloads/nota.pdf", 3 * MiB);
    // Frames of different sizes, so that none is a duplicate of another.
    for (int i = 1; i <= 60; ++i)
        vecchio(casa / ("Video/viaggio/frames/f" + std::to_string(i) + ".png"), 1 * MiB + i * 4096, 20);
    vecchio(casa / "Video/intero.mov", 160 * MiB);
    vecchio(casa / "Video/Copie/intero.mov", 160 * MiB, 10);   // newer: the older copy stays
    vecchio(casa / "Archivio/vecchio.iso", 110 * MiB, 800);
    foto(casa / "Immagini/gita/scatto.jpg", "scatto.jpg", 1200 * 1024);
    foto(casa / "Immagini/gita/scatto-copia.jpg", "scatto-ricompresso.jpg", 1100 * 1024);
    foto(casa / "Immagini/gita/altra.jpg", "altra.jpg", 1100 * 1024);
    foto(casa / "Immagini/gita/finta.jpg", "finta.jpg", 400 * 1024);

    const auto [a, avanzamento] = analizza("profondo");
    for (const char* titolo : {"librerie JavaScript scaricate di Progetti/sito", "1 versione vecchia in Desktop/Setup",
                               "Download piccoli: altro (1)", "Fotogrammi intermedi in Video/viaggio",
                               "Doppione di intero.mov (1 copia in più)", "2 foto quasi uguali in Immagini/gita",
                               "vecchio.iso"})
        EXPECT_TRUE(voce(a, titolo)) << titolo << "\n" << titoli(a);
    const auto* simili = voce(a, "2 foto quasi uguali in Immagini/gita");
    ASSERT_TRUE(simili);
    EXPECT_EQ(simili->tengo, (casa / "Immagini/gita/scatto.jpg").string());

    bool personali = false;
    for (const auto& m : a.misure) personali = personali || (m.nome == "File personali" && m.byte >= 500 * MiB);
    EXPECT_TRUE(personali);
    EXPECT_LE(a.grandi.size(), 25u);
    EXPECT_LE(a.cartelle.size(), 80u);
    ASSERT_FALSE(a.cartelle.empty());
    EXPECT_EQ(a.cartelle[0].percorso, (casa / "Video").string());
    // The copy offered as a duplicate is no longer a large file of the list.
    for (const auto& g : a.grandi) EXPECT_NE(g.percorso, (casa / "Video/Copie/intero.mov").string());
    for (const char* riga : {"Giro dei tuoi file: Archivio", "Guardo le compilazioni dei progetti", "Cerco i doppioni",
                             "Cerco le foto simili", "Cerco i file grandi che non apri da un anno"})
        EXPECT_NE(avanzamento.find(riga), std::string::npos) << riga;
}

TEST_F(FileUtenteFiglio, casaLinuxQualunque) {
    scriviFile(casa / "src/pagina/package.json", "{}");
    invecchia(casa / "src/pagina/package.json", giorni(20));
    vecchio(casa / "src/pagina/node_modules/.bin/strumento", 25 * MiB);
    scriviFile(casa / "src/motore/Cargo.toml", "[package]\nname = \"motore\"\n");
    invecchia(casa / "src/motore/Cargo.toml", giorni(20));
    vecchio(casa / "src/motore/target/release/motore", 40 * MiB);
    compilazioneFerma(casa / "src/pagina/node_modules");
    compilazioneFerma(casa / "src/motore/target");
    vecchio(casa / "Downloads/editor_1.4_amd64.deb", 120 * MiB, 200);
    vecchio(casa / "Videos/concerto.mkv", 400 * MiB);
    vecchio(casa / "Videos/backup/concerto.mkv", 400 * MiB);

    const auto [a, avanzamento] = analizza("intermedio");
    for (const char* titolo : {"librerie JavaScript scaricate di src/pagina", "compilazione Rust di src/motore",
                               "editor_1.4_amd64.deb", "Doppione di concerto.mkv (1 copia in più)"})
        EXPECT_TRUE(voce(a, titolo)) << titolo << "\n" << titoli(a);
    EXPECT_EQ(avanzamento.find("Cerco le foto simili"), std::string::npos);
}

}  // namespace
}  // namespace velto::prova
