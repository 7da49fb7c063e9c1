#pragma once
// One finding of the space analysis: something on the disk the user may
// remove, what removing it means, how many bytes it frees and what may hold
// it back. Plain values, copied freely and compared field by field.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "motore/Analisi/Momento.h"

namespace velto {

// One clone group as seen from an item or a measured path.
struct Gemella {
    std::uint32_t dentro = 0;     // copies inside the item's paths
    std::uint32_t totale = 0;     // copies on the volume
    std::int64_t condiviso = 0;   // bytes the copies share: freed only when every copy goes
    bool operator==(const Gemella&) const = default;
};

// Clone identifier (the whole unsigned 64-bit range) → group.
using MappaGemelle = std::map<std::uint64_t, Gemella>;

struct VoceSpazio {
    // What cleaning does with the paths.
    struct Azione {
        enum class Caso { comando, elimina, svuota, cestino, alleggerisci };
        Caso caso = Caso::elimina;
        std::string comando;   // only for `comando`: the command to run

        static Azione comandoDi(std::string testo) { return {Caso::comando, std::move(testo)}; }
        static Azione elimina() { return {Caso::elimina, {}}; }
        static Azione svuota() { return {Caso::svuota, {}}; }
        static Azione cestino() { return {Caso::cestino, {}}; }
        static Azione alleggerisci() { return {Caso::alleggerisci, {}}; }

        bool operator==(const Azione& altra) const {
            return caso == altra.caso && (caso != Caso::comando || comando == altra.comando);
        }
    };

    std::string id;                       // unique within one analysis
    std::int64_t grado = 1;               // 1, 2 or 3
    std::string gruppo;
    std::string titolo;
    std::vector<std::string> percorsi;    // absolute paths the action applies to
    std::int64_t byte = 0;                // bytes that removing the item frees
    std::string spiegazione;
    std::string cosaPerdi;
    Azione azione;
    bool consigliato = false;
    bool password = false;                // needs administrator rights
    std::optional<Momento> data;
    std::optional<std::string> app;
    bool appChiusa = false;               // only while `app` is not running
    bool esclusa = false;                 // found in use: skipped and left out of totals
    std::optional<std::string> tengo;     // the copy that stays
    std::int64_t contato = 0;             // bytes taken on disk, never less than `byte`
    MappaGemelle gemelle;                 // clone groups with copies outside the item
    std::vector<std::string> inUsoDa;
    std::optional<std::string> bloccata;
    bool daPesare = false;                // `byte` is a lower bound

    // The size text of the item's row and of the cleaning steps.
    std::string testoByte() const;

    bool operator==(const VoceSpazio&) const = default;
};

// Soglia under which an item that could not be weighed says "da pesare".
inline constexpr std::int64_t sogliaDaPesareByte = 1048576;

// Bytes that removing all the items frees, clones counted once.
std::int64_t sommaByteVoci(const std::vector<VoceSpazio>& voci);

// The JSON form of one item (keys in field order, optional fields left out
// when absent). Reading throws ErroreDecodifica on a missing required key, a
// value of the wrong kind or a malformed action.
nlohmann::ordered_json voceInJson(const VoceSpazio& voce);
VoceSpazio voceDaJson(const nlohmann::ordered_json& json);
nlohmann::ordered_json azioneInJson(const VoceSpazio::Azione& azione);
VoceSpazio::Azione azioneDaJson(const nlohmann::ordered_json& json);

}  // namespace velto
