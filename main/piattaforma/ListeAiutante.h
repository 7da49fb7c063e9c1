#pragma once
// The helper's fixed folder lists, part of its protocol (ProtocolloAiutante):
// only indexes cross the connection, so the app and the helper read the rows
// from here, in this order. Folders are written as this system names them,
// from "/"; the app finds them under its system root (luoghi().diSistema).
// The other system's caches, installer leftovers and document versions have
// no place here: their lists are empty, and root refuses every index of them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct ListeAiutante {
    static constexpr std::array<std::string_view, 0> cacheDiSistema{};
    // The system's crash reports and its logs.
    static constexpr std::array<std::string_view, 2> cartelleRapporti{
        "/var/crash",
        "/var/log",
    };
    // What Velto offers in each report folder, and all that root deletes there:
    // files not changed for this long (a crash report from a day, an archived
    // system log from a week) and, under "/var/log", only archived logs
    // outside the helper's own log folder (`logArchiviato`).
    static constexpr std::array<long long, 2> etaRapportiSecondi{86400, 7 * 86400};
    static constexpr std::size_t indiceLogDiSistema = 1;
    static constexpr std::array<std::string_view, 3> finaliLogArchiviati{".gz", ".bz2", ".old"};
    static constexpr std::string_view cartellaLogAiutante = "velto";   // inside "/var/log"
    // `nome` is the file's path inside "/var/log" ("apt/history.log.1.gz").
    static bool logArchiviato(std::string_view nome) {
        if (nome == cartellaLogAiutante ||
            (nome.starts_with(cartellaLogAiutante) && nome.substr(cartellaLogAiutante.size()).starts_with('/')))
            return false;
        std::string basso(nome);
        for (char& c : basso)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        for (const auto finale : finaliLogArchiviati)
            if (std::string_view(basso).ends_with(finale)) return true;
        return false;
    }
    static std::vector<std::string> finaliLogArchiviatiComeTesti() {
        return {finaliLogArchiviati.begin(), finaliLogArchiviati.end()};
    }

    // The trees of the operating system here: never cleaned nor moved, by
    // Velto or by root, whatever is found in them (every top folder whose name
    // begins with "lib" too: "/lib", "/lib64" …).
    static constexpr std::array<std::string_view, 9> alberiDiSistema{"/usr",     "/etc",  "/boot", "/bin", "/sbin",
                                                                     "/var/lib", "/proc", "/sys",  "/dev"};

    static constexpr std::array<std::string_view, 0> residuiInstallazione{};
    static constexpr std::array<std::string_view, 0> versioniDocumenti{};
    // The folders whose sizes the weighing returns, in this order: none that
    // the app could not weigh itself on this system.
    static constexpr std::array<std::string_view, 0> cartelleDaPesare{};
    // The folders under which root moves an item into its own quarantine:
    // only paths strictly inside one of them.
    static constexpr std::array<std::string_view, 3> radiciQuarantena{"/usr/local/", "/opt/", "/tmp/"};
    // The folders under which the helper removes an uninstalled app's
    // leftovers, or moves them to the person's Trash: only paths strictly
    // inside one of them. What an app leaves here lies in the person's own
    // home, which Velto clears as the person: root takes no leftover at all.
    static constexpr std::array<std::string_view, 0> radiciResti{};
};

// Whether root's quarantine takes the item at `percorso` (as the root program
// names it, from the system root): the one check root makes and the one Velto
// makes before asking for any password, so that the person is never asked
// for what root will refuse.
bool quarantenaDellaRadiceAmmette(const std::string& percorso);
// Only whether it lies strictly inside one of the listed folders, written
// without a "." or ".." on the way: root tells the trees it never moves
// apart, each with its own words.
bool dentroLeRadiciDellaQuarantena(const std::string& percorso);
// No component of the path is "." or "..", nor holds a NUL: the text names
// the place it seems to name.
bool senzaPuntini(std::string_view percorso);

}  // namespace velto
