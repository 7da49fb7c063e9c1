#include "motore/Analisi/CartellaInLettura.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "motore/Analisi/Parallelo.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::scriviFile;

struct Vista {
    ino_t inode;
    off_t byte;
    bool cartella;
};

// Every entry `perOgniVoce` hands over, by name; a name seen twice fails.
std::map<std::string, Vista> vociDi(const fs::path& cartella, std::vector<ino_t>* ordine = nullptr) {
    const int fd = ::open(cartella.c_str(), cartelle::aperturaCartella);
    EXPECT_GE(fd, 0);
    struct stat propria {};
    ::fstat(fd, &propria);
    std::vector<char> buffer(limiti::bufferElencoByte);
    std::map<std::string, Vista> viste;
    cartelle::perOgniVoce(fd, buffer, propria.st_dev, [&](const char* nome, const struct stat& st) {
        EXPECT_TRUE(viste.emplace(nome, Vista{st.st_ino, st.st_size, S_ISDIR(st.st_mode)}).second) << nome;
        if (ordine) ordine->push_back(st.st_ino);
    });
    ::close(fd);
    return viste;
}

// Folders short and long: a long listing is stated on several threads, and
// must still give each entry once, with its own status (a link's, not its
// target's), in the order of the inodes of each batch, whether the walk runs
// on a thread of its own or among the runs of a parallel call.
TEST(CartellaInLettura, OgniVoceUnaVoltaColSuoStatoCortaOLunga) {
    for (const int quante : {3, 600, 5000}) {
        CartellaTemporanea t;
        for (int i = 0; i < quante; ++i) scriviFile(t / ("f" + std::to_string(i)), std::string(i % 7, 'x'));
        fs::create_directory(t / "sotto");
        fs::create_symlink(t / "f1", t / "collegamento");
        const auto attese = [&] {
            std::map<std::string, Vista> m;
            for (const auto& e : fs::directory_iterator(t.percorso())) {
                struct stat st {};
                ::lstat(e.path().c_str(), &st);
                m.emplace(e.path().filename().string(), Vista{st.st_ino, st.st_size, S_ISDIR(st.st_mode)});
            }
            return m;
        }();

        std::vector<ino_t> ordine;
        for (const bool inParallelo : {false, true}) {
            std::map<std::string, Vista> viste;
            std::atomic<bool> presa{false};   // the first run reads the folder, the others find it taken
            if (inParallelo)
                suPiuFili(4, [&] {
                    if (!presa.exchange(true)) viste = vociDi(t.percorso());
                });
            else
                viste = vociDi(t.percorso(), &ordine);
            ASSERT_EQ(viste.size(), attese.size()) << quante;
            for (const auto& [nome, a] : attese) {
                const auto v = viste.find(nome);
                ASSERT_NE(v, viste.end()) << nome;
                EXPECT_EQ(v->second.inode, a.inode) << nome;
                EXPECT_EQ(v->second.byte, a.byte) << nome;
                EXPECT_EQ(v->second.cartella, a.cartella) << nome;
            }
        }
        // One batch of the small listings; the long one is read in several, each in inode order.
        if (quante <= 600) {
            EXPECT_TRUE(std::is_sorted(ordine.begin(), ordine.end())) << quante;
        }
    }
}

}  // namespace
}  // namespace velto
