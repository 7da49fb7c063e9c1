#pragma once
// The whole-disk list of a `totale` scan: one walk of the data file systems
// counts every file, picks what the rules read, and reads the first four
// bytes of the rest to find programs hiding behind a harmless name.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "motore/Antivirus/ScansioneAntivirus.h"

namespace velto {

// The figures of the walk, for the report.
struct ConteggiDisco {
    std::int64_t file = 0;
    std::int64_t byte = 0;
    std::int64_t testeLette = 0;   // files whose first bytes were read
    std::int64_t archivi = 0;      // of those, the archives
};

struct DiscoIntero {
    std::vector<std::string> daEsaminare;        // for the rules, in the order met
    std::vector<std::string> programmiTrovati;   // programs behind a harmless name (also in daEsaminare)
    ConteggiDisco conteggi;
};

// Walks the data volume (the home's own folders are placed from `casa`); no
// first bytes are read inside the `sigillate` bundles. A stop ends the walk and
// skips the first bytes.
DiscoIntero percorriDiscoIntero(const std::string& casa, const std::set<std::string>& sigillate,
                                const std::function<bool()>& ferma, const AvanzamentoScansione& avanzamento);

}  // namespace velto
