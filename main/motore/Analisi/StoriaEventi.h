#pragma once
// The file-system event history: which paths changed since a given event.
// Linux keeps no lasting history, so the answer comes from a provider that
// the program can be given; without one, every "changed since" is unknown
// and the remembered sizes are measured again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto {

// One delivered event: a path and its flags.
struct EventoFile {
    std::string percorso;
    std::uint32_t flag = 0;
};

// Flags of the history that matter here.
inline constexpr std::uint32_t flagStoriaFinita = 0x10;
// Sub-folders to scan again, events dropped by the user or the kernel,
// identifiers wrapped, a watched root changed: the history is incomplete.
inline constexpr std::uint32_t flagStoriaPersa = 0x2f;

class StoriaEventi {
public:
    virtual ~StoriaEventi() = default;
    // The identifier of the latest event.
    virtual std::uint64_t idAttuale() const = 0;
    // The events since `id` under `radici`, ending with the "history done" event
    // when the whole history was delivered in time; nothing when it cannot be read.
    virtual std::optional<std::vector<EventoFile>> eventiDa(std::uint64_t id,
                                                            const std::vector<std::string>& radici) const = 0;
};

void impostaStoriaEventi(std::shared_ptr<const StoriaEventi> storia);
std::shared_ptr<const StoriaEventi> storiaEventi();

// The collector of one history read.
struct Raccolta {
    std::vector<std::string> percorsi;
    bool persa = false;
    bool finita = false;
};
void raccogliEventi(Raccolta& raccolta, const std::vector<EventoFile>& eventi);

// The identifier of the latest event; 0 when there is no history.
std::uint64_t idEventoAttuale();
// The paths changed since `id` under the watched roots; nothing when the
// history is missing, incomplete or was not delivered to its end.
std::optional<std::vector<std::string>> percorsiCambiatiDa(std::uint64_t id);
// The watched roots, in order.
std::vector<std::string> radiciOsservate();

}  // namespace velto
