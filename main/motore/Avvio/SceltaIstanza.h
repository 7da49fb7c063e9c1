#pragma once
// The single-instance rule as a choice among the running copies: the copy that
// launched first stays; with equal launch times the lower process number stays.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/Istanze.h"

namespace velto {

struct QuestaCopia {
    std::int32_t pid = 0;
    std::uint64_t avvio = 0;
    std::filesystem::path installato;           // the only path the rule applies to
    std::optional<std::int32_t> daIgnorare;     // the old copy of a hand-over
};

// Whether an older copy is one the person uses (a child mode, such as a scan
// a crashed copy left running, never is).
using CopiaInterattiva = std::function<bool(const CopiaInCorso&)>;

// The first copy, in the given order, that this copy must leave to: another
// process, readable and not a zombie, running the installed executable, launched
// before this one (or at the same tick with a lower number), and interactive.
// `interattiva` is asked last, only of the copies that would otherwise count;
// without it every such copy is interactive.
std::optional<CopiaInCorso> copiaChePrecede(const QuestaCopia& io, const std::vector<CopiaInCorso>& copie,
                                            const CopiaInterattiva& interattiva = {});

// The screen and runtime folder a copy was started with, read from its
// environment (NAME=value entries).
struct SchermoCopia {
    std::string display;                 // DISPLAY without its screen number (":0.0" → ":0")
    std::filesystem::path wayland;       // the Wayland socket, made absolute with the runtime folder
    std::filesystem::path runtime;       // XDG_RUNTIME_DIR when absolute
    bool operator==(const SchermoCopia&) const = default;
};
SchermoCopia schermoDaAmbiente(const std::vector<std::string>& ambiente);

// Two copies show their windows on the same screen: same X display and same
// Wayland socket. A window asked of a copy on another screen would open where
// the person who asked cannot see it.
bool stessoSchermo(const SchermoCopia& a, const SchermoCopia& b);

}  // namespace velto
