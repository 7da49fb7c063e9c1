#pragma once
// Which files a scan of the modes `arrivi`, `veloce` and `profonda` reads
// with the rules: the places where malware settles and where new files
// arrive, program folders only for what can run. The whole-disk scan builds
// its own list (Profondo) and adds the arrival folders read as here, so a
// deeper scan reads at least what a lighter one reads.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/ModoAntivirus.h"

namespace velto {

// The 13 lower-case extensions that mark a script.
const std::set<std::string>& estensioniCopioni();
// The name's extension (after its last dot), lower-cased, is a script's.
bool haEstensioneCopione(const std::string& nome);

// An ordered list of paths without repeats.
struct ListaFile {
    std::vector<std::string> percorsi;
    std::set<std::string> visti;
    // Folders of the home the walks met and could not open: their files went unread.
    std::set<std::string> chiuse;
    void aggiungi(const std::string& percorso);
};

// Walks `radice` (no links, no other volume; the app's quarantine and the
// folders under `esclusi` are not entered, nor anything once a stop is asked)
// and adds its regular files (and, of a link, the file it leads to inside the
// places Velto reads): not older than `piuVecchio` (seconds since
// 1970) when given; with a `soglia`, files of at least that size only when
// they can run. A missing root adds nothing.
void raccogliDaCartella(const std::string& radice, std::optional<double> piuVecchio,
                        std::optional<std::int64_t> soglia, ListaFile& lista,
                        const std::vector<std::string>& esclusi = {});

// The arrival folders, read alike in every mode: the downloads and the shared
// folder (files under 10 MiB, or that can run, at any depth), the desktop's
// top level by the same rule, and the temporary folders; not older than
// `piuVecchio` when given. A walk of the temporary folders cut short adds its
// row to `righe`.
void raccogliArrivi(std::optional<double> piuVecchio, ListaFile& lista, std::vector<ControlloMac>* righe);

// Keeps each file once, at its first place in the list, when two ways reach
// it (a link to a folder, two names for one folder); the hard links of a
// file stay, each under its own real name. Paths that cannot be examined stay.
void togliDoppioni(std::vector<std::string>& percorsi);

// The list of the mode, in the order first met; cut short by `fermataRichiesta`.
// The folders of the home that could not be opened go into `chiuse`.
// A walk of the temporary folders cut short adds its row to `righe`. The
// running programs come from `inEsecuzione` when given, else from the scan's
// own checks.
std::vector<std::string> fileDaControllare(ModoAntivirus modo, std::vector<ControlloMac>* righe = nullptr,
                                           const std::function<std::vector<std::string>()>& inEsecuzione = {},
                                           std::set<std::string>* chiuse = nullptr);

// Velto's own programs (the running one, those of the installation) are not
// malware candidates: reading the app's large executable would cost most of a scan.
void togliProgrammiDiVelto(std::vector<std::string>& percorsi);

}  // namespace velto
