#pragma once
// The whole result of one space analysis: the state of the data volume, the
// named measures of the big places, the items that can be freed, large files,
// heavy folders and app data. Written by the analysis child as one JSON
// document on its standard output and read back by the parent.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Analisi/Momento.h"
#include "motore/Analisi/VoceSpazio.h"

namespace velto {

struct Misura {
    std::string nome;
    std::int64_t byte = 0;
    bool operator==(const Misura&) const = default;
};

struct FileGrande {
    std::string percorso;
    std::int64_t byte = 0;
    std::optional<Momento> ultimo;   // last use
    bool operator==(const FileGrande&) const = default;
};

struct CartellaPesante {
    std::string percorso;
    std::int64_t byte = 0;
    std::int64_t file = 0;                        // files inside
    std::optional<Momento> recente;               // most recent change inside
    std::map<std::string, std::int64_t> tipi;     // bytes per kind of file
    bool operator==(const CartellaPesante&) const = default;
};

struct DatoApp {
    std::string nome;
    std::int64_t byte = 0;
    std::string percorso;
    std::string comeFare;                 // how to reduce it from inside the app
    std::optional<std::string> bundle;
    bool operator==(const DatoApp&) const = default;
};

struct AnalisiSpazio {
    Momento data;                         // when the analysis ended
    double durata = 0;                    // seconds
    std::int64_t totale = 0;              // size of the data volume
    std::int64_t libero = 0;              // available when the analysis began
    std::int64_t usato = 0;               // as df counts it: the total less every free block (`spazioUsato`)
    std::int64_t visto = 0;               // sum of the measures
    std::vector<Misura> misure;
    std::vector<std::string> nonVisibili; // protected places left unseen without full access
    bool accessoCompleto = false;
    std::vector<std::string> avvisi;
    std::vector<VoceSpazio> voci;
    std::vector<FileGrande> grandi;
    std::vector<CartellaPesante> cartelle;
    std::int64_t eliminabileDaMacOS = 0;
    std::int64_t istantanee = 0;
    std::vector<DatoApp> datiApp;
    std::string grado = "intermedio";     // raw value of the run's depth
    std::optional<Momento> misureDel;     // set only for measures taken over from an earlier run
    std::int64_t lingueNelleApp = 0;
    std::int64_t intelNelleApp = 0;

    // The empty result: dated now, everything else zero or empty.
    static AnalisiSpazio vuota();
    // The empty result of a run whose children all ended without an answer:
    // nothing was measured, which is no verdict on the disk.
    bool nonRiuscita() const;

    // "Dove va il disco: …", or nothing when no measure reaches 1 GiB.
    std::optional<std::string> rigaDoveVaIlDisco() const;
    // A light run takes over the measures of the previous one.
    AnalisiSpazio riprendiMisure(const AnalisiSpazio* precedente) const;

    bool operator==(const AnalisiSpazio&) const = default;
};

// Measures under this size are left out of the summary line.
inline constexpr std::int64_t sogliaRigaDiscoByte = 1073741824;
inline constexpr std::size_t massimoMisureInRiga = 4;

// The JSON document of a result: compact, keys in field order. Names that are
// not valid UTF-8 are passed over (a path that cannot be written is left out,
// and an item or file left without its path goes with it) so they can never
// break the document. Throws ErroreCodifica when a floating value is not finite.
std::string codificaAnalisi(const AnalisiSpazio& analisi);
// The same, as the child writes it: nothing when the encoding fails.
std::optional<std::string> codificaAnalisiSeSiPuo(const AnalisiSpazio& analisi, std::string* errore = nullptr);
// Reads a document; nothing when it is not JSON, a required key is missing or
// null, a value has the wrong kind, or an action is malformed.
std::optional<AnalisiSpazio> decodificaAnalisi(std::string_view json, std::string* errore = nullptr);

}  // namespace velto
