#pragma once
// One thing an app left outside its bundle, and an app together with all of
// them: the values the leftover search hands to the removal plan and the panel.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Disinstalla/AppDaTogliere.h"
#include "motore/NomiApp/NomiDaiFile.h"
#include "motore/Disinstalla/TestiResti.h"

namespace velto {

struct Resto {
    std::string percorso;                  // absolute path of the leftover
    std::string categoria;                 // one of the category texts below
    std::int64_t byte = 0;                 // what deleting it frees; always 0 for a receipt
    bool root = false;                     // the user cannot delete it: the helper must
    bool personale = false;                // holds the user's own data (documents, settings)
    std::optional<std::string> label;      // a launch service's label
    bool sistema = false;                  // a service of the whole system (its daemons' folder)
    std::optional<std::string> pacchetto;  // an installer receipt's package identifier
    bool soloNome = false;                 // matched by the app's name alone, never pre-chosen
    std::optional<std::string> usatoDa;    // another installed app that matches it too
    bool operator==(const Resto&) const = default;
    const std::string& id() const { return percorso; }
    // A service its manager runs, stopped before its file goes; an autostart entry has a label
    // too, but nothing of it runs to be stopped.
    bool servizioDaFermare() const { return label && categoria == categorieResto::servizioAvvio; }
};

struct Disinstallazione {
    AppDaTogliere app;
    std::vector<Resto> resti;   // by category, then by path
    bool operator==(const Disinstallazione&) const = default;
    const std::string& id() const { return app.percorso; }
    // The app's bytes plus its leftovers'; an overflow is a programming error
    // and stops the process rather than show a wrapped total.
    std::int64_t byteTotali() const;
};

namespace Disinstalla {

// An installed app that may own a leftover: its identifiers decide whether
// a leftover found for another app is shared with it.
struct Pretendente {
    std::string percorso;
    std::string nome;
    std::vector<std::string> id;   // own identifier first, then its nested ones; all lowercase
    bool operator==(const Pretendente&) const = default;
};

}  // namespace Disinstalla

// The user's Library folder: the home followed by "/Library". Read from the
// process's places on every call so that tests that move the home see it move.
std::filesystem::path cartellaLibreria();

// The App Management pane of the privacy settings, which the done and
// confirmation screens open when the system keeps the app from removing
// other developers' apps. The desktop has no such pane here: the opener finds no
// handler and the screens' own failure path applies.
inline constexpr std::string_view indirizzoGestioneApp =
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_AppBundles";

}  // namespace velto

template <>
struct std::hash<velto::AppDaTogliere> {
    std::size_t operator()(const velto::AppDaTogliere& a) const noexcept;
};
template <>
struct std::hash<velto::Resto> {
    std::size_t operator()(const velto::Resto& r) const noexcept;
};
