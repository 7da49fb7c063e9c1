#pragma once
// The fixed sentences of the login items and background services pages, kept
// together so that a wording change is made here once.

namespace velto {

inline constexpr const char* motivoServizioConCopione =
    "fa girare un copione come amministratore: lo schema tipico dei malware";
inline constexpr const char* introServizi =
    "Programmi delle app che partono da soli e restano in sottofondo. Quelli del sistema non si toccano. "
    "Spegnerli non cancella niente: si riaccendono da qui.";
inline constexpr const char* confermaTogliDallAccesso =
    ". Non si apriranno più da sole quando accendi il computer; restano installate e le apri quando vuoi.";
inline constexpr const char* introAccesso =
    "Le app che si aprono da sole quando accendi il computer. Toglierle da qui non cancella niente: restano "
    "installate e le apri quando vuoi.";
inline constexpr const char* accessoSenzaPermesso =
    "Velto non ha il permesso di leggerle: controlla i permessi della cartella ~/.config/autostart.";
inline constexpr const char* didascaliaAccesso =
    "Le app che si registrano da sole, come Velto, si spengono dalle loro impostazioni.";

}  // namespace velto
