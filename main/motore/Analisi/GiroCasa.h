#pragma once
// One walk of the home for the whole analysis: every folder is read once,
// with many folders in flight at once (a cold disk stays busy), and each
// reader gets its part. The folders of the tour hand their files to the
// tour; the trees to weigh (the hidden folders, the places named inside
// them, the build outputs the tour meets) get their allocated bytes, as
// `du -sxB1` counts them: links never followed, hard links once within a
// tree, nothing on another file system. No recursion; one descriptor per
// folder whose subfolders still wait.
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velto {

// A regular file of a tour folder: its name and what lstat says of it.
struct FileDelGiro {
    std::string nome;
    struct stat st {};
};

struct RegoleGiroCasa {
    // Folders whose files go to the tour, in the order their progress is told.
    std::vector<std::string> radiciGiro;
    // Trees weighed whole.
    std::vector<std::string> radiciPesate;
    // Paths inside the weighed trees that are weighed on their own as well.
    std::set<std::string> dichiarati;
    // Folders inside the weighed trees whose every entry is weighed on its own.
    std::set<std::string> conFigliPesati;

    enum class Cartella { entra, salta, pesa };
    // What the tour does with one of its subfolders (its path, its name
    // lowercased); `pesa`: a tree of its own, never toured. Called from several threads.
    std::function<Cartella(const std::string& percorso, const std::string& nomeMinuscolo)> cartellaDelGiro;
    // The regular files of one tour folder; called from several threads.
    std::function<void(const std::string& cartella, std::vector<FileDelGiro>& file)> fileDelGiro;
    // Told once per tour root, in order, when the walk enters it.
    std::function<void(std::size_t radice)> radiceIniziata;
};

struct EsitoGiroCasa {
    // Allocated bytes of every weighed tree that could be examined (a root or
    // declared path, an entry of a folder with weighed children, a build output).
    std::map<std::string, std::int64_t> pesi;
    // The own blocks of every tour folder (its files are the tour's), as `du` counts them.
    std::int64_t byteCartelleGiro = 0;
    // Tour folders that could not be opened, in path order: their contents are not counted.
    std::vector<std::string> nonLette;
};

EsitoGiroCasa percorriCasa(const RegoleGiroCasa& regole);

}  // namespace velto
