#pragma once
// What this run of Velto knows of its rules from a compile it made: the
// preparation child compiles the installed texts and the download's, tells
// the figures on its output, and writes the download's compiled set into an
// anonymous file of this run, which the parent seals and keeps in memory
// only (InsiemeInMemoria). Velto's processes cannot be inspected by the
// user's programs, so a set kept so is reachable by Velto's own processes
// alone; it is handed to each arrival check and scan child, which read it in
// a couple of seconds where compiling a large download takes minutes.
//
// Every figure here is of the rule files as they were at that compile: a
// change of any of them (their identity moves on) makes them unknown again,
// and the set is not handed on, until the next preparation.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/Descrittore.h"
#include "piattaforma/Processo.h"

namespace velto {

// The figures a compile of this run gave.
struct CompilazioneRegole {
    std::int64_t installate = 0;           // public rules of the installed set
    std::int64_t scaricate = 0;            // the download's rules in use
    std::int64_t lasciate = 0;             // the download's rules named like an installed one, left out
    std::vector<std::string> rotte;        // rule files that do not compile, left out
    std::vector<std::string> senzaRegole;  // installed sources with no rule at all
    bool conScaricate = false;             // a download's rules were compiled
    // The set written for the parent: its SHA-256 and length.
    std::string improntaInsieme;
    std::uint64_t byteInsieme = 0;
    // The download's text was given up (an earlier preparation of it did not
    // end within its limits) and not compiled.
    bool abbandonate = false;
    // Never told by the child: the download's rules that alone ran out of
    // time on an arrival, as this run found them or the record of this very
    // set says; switched off in every child that reads the set.
    std::vector<std::string> regoleLente;
    bool operator==(const CompilazioneRegole&) const = default;
};
// One line of JSON, as the child writes it; nothing when it is not one.
std::string compilazioneInJson(const CompilazioneRegole& f);
std::optional<CompilazioneRegole> compilazioneDaJson(std::string_view testo);

// The download's rules as the watchdog and the scans can use them now.
enum class StatoScaricate {
    nessuna,       // no download, or one that does not compile: the installed rules are all there is
    daPreparare,   // a download whose set this run has not prepared (yet) for the files as they are
    pronte,        // its set, prepared for the files as they are
};
struct ScaricatePerIFigli {
    StatoScaricate stato = StatoScaricate::nessuna;
    std::shared_ptr<const Descrittore> insieme;   // the sealed set, when ready
    std::string impronta;                         // its SHA-256, as this run computed it on the sealed bytes
    std::shared_ptr<const Descrittore> improntaSigillata;   // that SHA-256, sealed by this run
};
// The set ready for the children, with its SHA-256 sealed beside it;
// nothing ready when that cannot be made.
ScaricatePerIFigli scaricatePronte(std::shared_ptr<const Descrittore> insieme, const std::string& impronta);
// Hands the set to a child: its descriptor 3, and its SHA-256 as its
// descriptor 4, without which the child reads no set at all.
void consegnaAlFiglio(const ScaricatePerIFigli& scaricate, RichiestaProcesso& richiesta);

class RegolePreparate {
public:
    static RegolePreparate& condivise();

    // The files whose identity the figures stand for: the installed rule
    // files, the downloaded one and the updater's record of it.
    static std::string chiaveAttuale();

    // Takes a preparation's answer for the files of `chiave`: the child's
    // figures and, when they say a set was written, the anonymous file it
    // filled, which is sealed here before it is hashed (sealing fails while
    // anyone still maps it for writing) and kept only when its bytes are the
    // ones the child wrote: nothing written after the hash can reach a
    // child. False when the answer cannot be taken.
    bool ricevi(const std::string& chiave, const CompilazioneRegole& fatti, Descrittore insieme);

    // The figures of the last preparation, while the files are as they were then.
    std::optional<CompilazioneRegole> fatti() const;
    ScaricatePerIFigli scaricate() const;
    // Records the download's rule that alone ran out of time on a file,
    // when the set prepared now is still the one of that SHA-256.
    void segnaLenta(const std::string& improntaInsieme, const std::string& regola);
    // Forgets every preparation (tests).
    void dimentica();

private:
    mutable std::mutex lucchetto_;
    std::string chiave_;
    std::optional<CompilazioneRegole> fatti_;
    std::shared_ptr<const Descrittore> insieme_;
    std::shared_ptr<const Descrittore> improntaSigillata_;
    std::string impronta_;
};

}  // namespace velto
