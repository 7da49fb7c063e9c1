#pragma once
// One file worker's own rules scanner over an engine's rules, made once and
// used for every file the worker reads: a scanner made and freed per file
// costs, on a list of small files, a good part of the scan itself. Small
// files are read once into the worker's own buffer, which is kept for the
// next. Used by one thread at a time; it must not outlive its engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "piattaforma/RegoleYara.h"

namespace velto {

class MotoreAntivirus;

class EsaminatoreAntivirus {
public:
    // `quali` picks the engine's sets it reads with: a pass of the installed
    // rules alone is never slowed by the download's, and the download's own
    // pass has its own time per file.
    explicit EsaminatoreAntivirus(const MotoreAntivirus& motore, QualiRegole quali = QualiRegole::tutte);
    ~EsaminatoreAntivirus();
    EsaminatoreAntivirus(const EsaminatoreAntivirus&) = delete;
    EsaminatoreAntivirus& operator=(const EsaminatoreAntivirus&) = delete;

    // As the engine's own: rule files that do not begin like a program are
    // not scanned; a scan that errs or times out gives what it matched so
    // far, and a time-out says so in `interrotto`. A file the rules could not
    // read (not opened, a read or the library failing, no scanner) says so in
    // `nonLetto`: its empty answer is no proof of anything. Without
    // `seguiCollegamenti` a link in the file's place is not opened (not read).
    std::vector<RegolaTrovata> esaminaFile(const std::string& percorso, bool* interrotto = nullptr,
                                           bool* nonLetto = nullptr, bool seguiCollegamenti = true);
    std::vector<RegolaTrovata> esaminaMemoria(const std::uint8_t* inizio, const std::uint8_t* fine);
    // On the last file: the downloaded rules ran out of their time while the
    // installed ones read it whole (its `interrotto` is then the download's alone).
    bool soloLeScaricateNonHannoFinito() const { return soloScaricateScadute_; }
    // The same for a file already open (read from its start, as `percorso`
    // names it): a file opened before a sandbox is read within it.
    std::vector<RegolaTrovata> esaminaDescrittore(int fd, const std::string& percorso, bool* interrotto = nullptr,
                                                  bool* nonLetto = nullptr);

private:
    // Reads up to `byte` bytes of `fd` into the buffer; the count read, or -1 when the read fails.
    std::int64_t leggiNelBuffer(int fd, std::size_t byte);
    // Every scanner's answer on the same bytes (the descriptor's when not
    // negative), the matches of all of them; the worst of their ends.
    EsitoEsameYara esaminaTutti(const std::uint8_t* inizio, std::size_t byte, int fd,
                                std::vector<CorrispondenzaYara>& trovate);
    // Velto's own rules, then the downloaded ones when the engine has them.
    std::vector<std::unique_ptr<EsaminatoreYara>> scanner_;
    const std::set<std::string>& lasciate_;   // the engine's downloaded rules left out
    std::size_t primaScaricata_ = static_cast<std::size_t>(-1);   // the download's scanner, when there is one
    int fuoriTempoScaricate_ = 0;   // files the download's rules ran out of time on
    bool soloScaricateScadute_ = false;
    bool senzaScanner_ = false;   // a set of the engine gave no scanner: its files are not read
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capienza_ = 0;
};

}  // namespace velto
