#pragma once
// Why a property list gave no value, for the readers that tell it: no file at
// the path, something there that is not a regular file of at most
// byteMassimiFilePlist (or cannot be opened), a structure that does not parse,
// one of the reading limits passed (nesting, values, bytes once shared objects
// are followed: LimitiLettura.h), a NUL byte inside a text, or more than what
// remains of the budget of the pass that reads it (`passata`).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "piattaforma/Impostazioni.h"
#include "piattaforma/LimitiLettura.h"

namespace velto {

enum class PlistIllegibile { assente, file, forma, annidamento, valori, byte, nul, passata };

// What a property list holds once read: its values, and the bytes of its texts and data.
struct MisuraPlist {
    std::size_t valori = 0;
    std::size_t byte = 0;
};

// The budget of one pass over many lists: what each list read holds is taken
// from it, and a list that would need more than remains (or than one list may
// hold) is not read. One pass, one thread.
class BilancioLettura {
public:
    explicit BilancioLettura(MisuraPlist totale = {nodiMassimiPassata, byteEspansiMassimiPassata}) : resto_(totale) {}
    // What one more list may hold: the smaller of the rest and one list's limits.
    MisuraPlist quota() const;
    void spendi(const MisuraPlist& letta);

private:
    MisuraPlist resto_;
};

// leggiPlist and leggiPlistDaByte, with the reason in `motivo` when nothing is read.
std::optional<ValoreImpostazione> leggiPlist(const std::filesystem::path& file, std::optional<PlistIllegibile>* motivo);
std::optional<ValoreImpostazione> leggiPlistDaByte(const std::string& byte, std::optional<PlistIllegibile>* motivo);
// leggiPlist within a pass's budget, which it spends: a list over the
// budget's share gives `passata` when the list's own limits would take it.
std::optional<ValoreImpostazione> leggiPlist(const std::filesystem::path& file, std::optional<PlistIllegibile>* motivo,
                                             BilancioLettura& bilancio);

}  // namespace velto
