#pragma once
// The sizes of the big folders measured by the last analysis, reused for a
// day in every folder where nothing changed since, as the file-system event
// history tells. Without a complete history nothing is reused.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Analisi/Momento.h"
#include "motore/Analisi/PesoPercorso.h"

namespace velto {

// A path reached through the data volume's mount point shares its key with
// the same path without that prefix.
std::string chiaveMisura(const std::string& percorso);

class MisureRicordate {
public:
    struct Salvate {
        std::uint64_t id = 0;                          // event identifier when the saving run began
        Momento data;                                  // when the file was written
        std::map<std::string, std::int64_t> misure;    // key → bytes
        bool operator==(const Salvate&) const = default;
    };

    // The process's instance, on luoghi().cacheApp() / "misure-spazio.json".
    static MisureRicordate& condivise();
    explicit MisureRicordate(std::filesystem::path file);

    // Starts a remembering run: reads the file and, when it is young enough
    // and the history since it is complete, makes its sizes reusable.
    void carica();
    // The counted bytes of the folder, remembered or measured; 0 for a folder
    // that cannot be read, which is then not remembered.
    std::int64_t misura(const std::string& percorso, const InsiemePercorsi& esclusi = {});
    // `misura` of each folder, in the same order; the ones not remembered are
    // measured side by side (pesaPercorsiInsieme), so a big tree is read by
    // many workers at once rather than one folder at a time.
    std::vector<std::int64_t> misuraInsieme(const std::vector<std::string>& percorsi);
    // A size another walk of this run measured, kept as `misura` keeps its own.
    void annota(const std::string& percorso, std::int64_t byte);
    // Writes the sizes of this run (nothing when there are none).
    void salva();

    int riusate() const;
    int misurate() const;

    // The saved form: {"id":…,"data":…,"misure":{…}}. Paths that are not
    // valid UTF-8 are left out.
    static std::string codifica(const Salvate& s);
    static std::optional<Salvate> decodifica(std::string_view json);

private:
    std::optional<std::int64_t> ricordata(const std::string& chiave) const;  // with lucchetto_ held
    void applica(Salvate salvate, const std::vector<std::string>& cambiati);  // with lucchetto_ held

    std::filesystem::path file_;
    mutable std::mutex lucchetto_;
    std::map<std::string, std::int64_t> vecchie_;
    std::map<std::string, std::int64_t> nuove_;
    std::vector<std::string> cambiate_;
    bool valide_ = false;
    std::uint64_t idInizio_ = 0;
    int riusate_ = 0;
    int misurate_ = 0;
};

}  // namespace velto
