/*
 * Builds a large, repeatable home once and lets later runs reuse it through a marker file. The
 * constructor does all the work: it either reads the entry count back from the marker or wipes the
 * folder, runs the generators one after another and writes the marker last. The generators share
 * the running count `voci`, which also picks the fill letter of plain files, so changing their
 * order changes file contents.
 */
#pragma once
// A generated home of a developer's kind: source trees with node_modules
// chains and .git, photos with near copies, Downloads with large files,
// caches, tool folders, duplicates. At `parti` = 4 it holds about 1,000,000
// entries, at 1 about 250,000. Made once under the temporary folder (TMPDIR)
// and kept; `voci` is how many entries it holds.
#include <vips/vips.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AiutiBench.h"

namespace velto::bench {

// A name must stay tied to one value of `parti`: a finished home is reused by name alone, without
// checking the size it was built for.
class CasaProgetti {
public:
    fs::path base;
    fs::path casa;
    fs::path radice;
    long voci = 0;

    CasaProgetti(const std::string& nome, int parti)
        : base(fs::temp_directory_path() / nome), casa(base / "casa"), radice(base / "radice"), parti_(parti) {
        const fs::path fatto = base / "completa";
        if (fs::exists(fatto)) {
            // Nothing is generated on this path, so the count has to come from the marker.
            std::ifstream(fatto) >> voci;
            return;
        }
        fs::remove_all(base);
        fs::create_directories(radice / "Applications");
        // One project makes 3,013 counted entries, so the 268 projects of `parti` = 4 give 807,484
        // of the total.
        for (int p = 0; p < progettiPerParte * parti_; ++p) progetto(casa / "Progetti" / ("p" + std::to_string(p)), p);
        // With `parti` = 4 this is 50 * 20 folders of 100 files, or 101,000 entries counting the
        // second-level folders.
        cartelle(casa / ".cache", 50, 5 * parti_, 100, 700);
        cartelle(casa / ".npm/_cacache", 30, 5 * parti_, 50, 1500);
        cartelle(casa / ".cargo/registry", 10, 5 * parti_, 50, 3000);
        cartelle(casa / "Documenti", 20, 5 * parti_, 100, 5000);
        foto();
        doppioni();
        scaricati();
        // Must stay the last step: an aborted build leaves no marker, and the next run starts from
        // nothing.
        scrivi(fatto, std::to_string(voci));
    }

private:
    static constexpr int progettiPerParte = 67;   // 270 in the whole million, rounded down
    static constexpr int pacchettiPerProgetto = 40;

    void file(const fs::path& p, std::size_t byte) {
        // Files of equal size whose counts differ by a multiple of 26 have identical contents, so
        // duplicates also arise outside doppioni().
        scrivi(p, std::string(byte, static_cast<char>('a' + voci % 26)));
        ++voci;
    }
    void cartella(const fs::path& p) {
        fs::create_directories(p);
        // Counts one entry a call, even when parent folders are created on the way.
        ++voci;
    }
    void cartelle(const fs::path& dove, int prime, int seconde, int file, std::size_t byte) {
        for (int a = 0; a < prime; ++a)
            for (int b = 0; b < seconde; ++b) {
                const fs::path c = dove / ("c" + std::to_string(a)) / ("d" + std::to_string(b));
                cartella(c);
                // The parameter `file` hides the method, hence `this->`. Sizes step through byte
                // to byte + 400 as f % 5 goes from 0 to 4.
                for (int f = 0; f < file; ++f) this->file(c / ("f" + std::to_string(f)), byte + f % 5 * 100);
            }
    }
    // A chain of `livelli` folders with `file` files at each level.
    void catena(fs::path c, int livelli, int file) {
        for (int l = 0; l < livelli; ++l) {
            // The path grows at every turn, so folders nest as l0/l1/l2 instead of lying side by
            // side; it is a copy, and the caller's path stays unchanged.
            c /= "l" + std::to_string(l);
            cartella(c);
            for (int f = 0; f < file; ++f) this->file(c / ("m" + std::to_string(f) + ".js"), 400 + f * 50);
        }
    }
    void progetto(const fs::path& p, int n) {
        for (int d = 0; d < 5; ++d) {
            cartella(p / "src" / ("m" + std::to_string(d)));
            for (int f = 0; f < 20; ++f) file(p / "src" / ("m" + std::to_string(d)) / ("s" + std::to_string(f) + ".ts"), 2000);
        }
        file(p / "package.json", 300);
        for (int k = 0; k < pacchettiPerProgetto; ++k) {
            const fs::path pk = p / "node_modules" / ("pacchetto" + std::to_string(k));
            cartella(pk);
            file(pk / "package.json", 500);
            file(pk / "index.js", 3000);
            catena(pk / "lib", 4, 8);
            catena(pk / "node_modules" / "dipendenza", 3, 5);
        }
        for (int o = 0; o < 64; ++o) {
            const fs::path c = p / ".git/objects" / std::to_string(o);
            cartella(c);
            for (int f = 0; f < 8; ++f) file(c / ("o" + std::to_string(f)), 1500);
        }
        // Odd projects get dist and even ones target, so both kinds of build output occur.
        const fs::path uscita = p / (n % 2 ? "dist" : "target");
        cartella(uscita);
        for (int f = 0; f < 50; ++f) file(uscita / ("b" + std::to_string(f) + ".o"), 30000);
    }
    // 150 photos a part, in folders of 60; every third a recompressed copy of the one before.
    void foto() {
        // If libvips does not start, the home gets no photos and the other generators still run.
        if (VIPS_INIT("bench")) return;
        for (int i = 0; i < 150 * parti_; ++i) {
            const fs::path c = casa / "Immagini" / ("viaggio" + std::to_string(i / 60));
            fs::create_directories(c);
            // The seed fixes the picture: i = 5 takes seed 4 and repeats IMG_4, saved at quality
            // 80 instead of 95. As 60 is a multiple of 3, both land in the same folder.
            const int seme = i % 3 == 2 ? i - 1 : i;
            VipsImage *rumore = nullptr, *morbido = nullptr, *u8 = nullptr;
            vips_gaussnoise(&rumore, 200, 150, "sigma", 60.0, "mean", 128.0, "seed", seme, nullptr);
            // Enlarging the 200 x 150 noise eight times gives smooth blotches at 1600 x 1200.
            vips_resize(rumore, &morbido, 8.0, nullptr);
            vips_cast_uchar(morbido, &u8, nullptr);
            const std::string p = (c / ("IMG_" + std::to_string(i) + ".jpg")).string();
            vips_jpegsave(u8, p.c_str(), "Q", i % 3 == 2 ? 80 : 95, nullptr);
            // Each vips call above hands over a reference that has to be released here.
            for (VipsImage* im : {rumore, morbido, u8}) g_object_unref(im);
            ++voci;
        }
    }
    // 150 files of one size a part: each content in three places.
    void doppioni() {
        constexpr std::size_t byte = 1258291;
        const int contenuti = 50 * parti_;
        for (int i = 0; i < 3 * contenuti; ++i) {
            std::string dati(byte, 'd');
            const std::string segno = std::to_string(i % contenuti);
            // Overwrites as many bytes as the number has digits, so all files keep one size and
            // differ only in the middle; their beginnings and ends are alike.
            dati.replace(byte / 2, segno.size(), segno);
            // With 200 contents, i = 7, 207 and 407 write the same doc7.pdf into copie0, copie1
            // and copie2.
            const fs::path c = casa / "Documenti" / ("copie" + std::to_string(i / contenuti));
            if (i % contenuti == 0) cartella(c);
            scrivi(c / ("doc" + std::to_string(i % contenuti) + ".pdf"), dati);
            ++voci;
        }
    }
    // Large downloads, allocated but not written; two of each size.
    void scaricati() {
        cartella(casa / "Downloads");
        for (int i = 0; i < 2 * parti_; ++i) {
            const fs::path p = casa / "Downloads" / ("grande" + std::to_string(i) + ".iso");
            const int fd = ::open(p.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) {
                // Integer division pairs the sizes: i = 0 and 1 give 120 MiB, 2 and 3 give 130.
                // Aborting when space runs out leaves the home unmarked.
                if (::posix_fallocate(fd, 0, (120 + i / 2 * 10) * 1048576LL) != 0) std::abort();
                ::close(fd);
            }
            ++voci;
        }
    }

    int parti_;
};

}  // namespace velto::bench
