#pragma once
// Malware patterns in YARA's language: rule texts compiled into one set and
// files or byte ranges scanned with it. The rule library lives in a module of
// its own (lib/velto/libvelto-yara.so), loaded by the first compiler a
// process asks for: a process that looks at no file never maps it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// A rule that matched, with its "description" meta (else its "threat_name"),
// and the namespace it was compiled in.
struct CorrispondenzaYara {
    std::string regola;
    std::string descrizione;
    std::string spazio;
};

// A public rule of a compiled set and the namespace it was compiled in.
struct RegolaYara {
    std::string nome;
    std::string spazio;
};

enum class EsitoEsameYara { completo, tempoScaduto, errore };

// One scanner over a set of rules, made once and used for many files; by one
// thread at a time, never past the life of its rules. A scan that errs or
// times out leaves in `trovate` what it matched so far.
class EsaminatoreYara {
public:
    virtual ~EsaminatoreYara() = default;
    virtual EsitoEsameYara esaminaMemoria(const std::uint8_t* inizio, std::size_t byte,
                                          std::vector<CorrispondenzaYara>& trovate) = 0;
    virtual EsitoEsameYara esaminaDescrittore(int descrittore, std::vector<CorrispondenzaYara>& trovate) = 0;
};

class RegoleYara {
public:
    virtual ~RegoleYara() = default;
    virtual std::vector<RegolaYara> regolePubbliche() const = 0;
    // Stops at the first match of each rule, and cuts a file's scan short after
    // `attesaSecondi`; nothing when the library cannot make one.
    virtual std::unique_ptr<EsaminatoreYara> esaminatore(int attesaSecondi) const = 0;
    // The compiled set in the library's own format, for caricaRegoleYara;
    // nothing when the library could not write it.
    virtual std::optional<std::string> inByte() const = 0;
    // The one rule that alone outlasts `attesaSecondi` on these bytes, among
    // the rules switched on: the set is cut into `gruppi` parts, the one part
    // that alone runs out of time is cut again, and so on (a try per part,
    // each given the whole wait, so the tries that time out are about
    // log(rules) / log(gruppi)); empty when no part alone is slow (the set is
    // slow only as a whole, or not at all). The rules are switched on and off
    // meanwhile and left as they were: no other scan with the set may run.
    virtual std::string regolaLenta(const std::uint8_t* inizio, std::size_t byte, int attesaSecondi,
                                    std::size_t gruppi) const = 0;
    // Switches off, for every scan made afterwards, the rules of this set
    // named in `nomi` (in any of its namespaces); the count switched off. A
    // name the set does not hold changes nothing.
    virtual std::size_t spegni(const std::vector<std::string>& nomi) = 0;
};

class CompilatoreYara {
public:
    virtual ~CompilatoreYara() = default;
    // Adds a rule text in the namespace `spazio` (empty: the default one); false
    // when it does not compile, and then the compiler takes nothing more. Rule
    // text comes from outside: an "include" never reaches another file, and
    // the library's messages are not printed.
    virtual bool aggiungi(const std::string& testo, const std::string& spazio) = 0;
    // The set of every text added; nothing when a text failed or the library
    // cannot build it. Called once.
    virtual std::unique_ptr<RegoleYara> regole() = 0;
};

// Nothing when the module cannot be loaded or the library does not start.
std::unique_ptr<CompilatoreYara> nuovoCompilatoreYara();
// Gives the next bytes of a saved set into `dove`, at most `quanti`: the
// count given, 0 at the end or on a failure.
using LetturaRegoleYara = std::function<std::size_t(void* dove, std::size_t quanti)>;
// A set given by RegoleYara::inByte, read back without compiling: far faster
// than compiling its texts again. The library takes the bytes as `leggi`
// gives them, so no copy of the whole set is held beside the library's own;
// it stops where its format says the set ends. Nothing when the bytes are
// not one (cut short, another format) or the module cannot be loaded.
std::unique_ptr<RegoleYara> caricaRegoleYara(const LetturaRegoleYara& leggi);
// The library's version and the version of its compiled format, as the
// module was built with them ("4.2.3 19"); empty when the module cannot be
// loaded. A set compiled by another version is never read as this one's.
std::string versioneLibreriaYara();

}  // namespace velto
