#pragma once
// The fixed sentences of the arrival watchdog's verdicts, kept together so that
// a wording change is made here once.

namespace velto {

inline constexpr const char* notaNonNotarizzata =
    " ma Apple non l'ha notarizzata: aprila solo se ti fidi di chi l'ha fatta.";
inline constexpr const char* notaAppSuImmagineDisco =
    "È dentro un'immagine disco e non ha la firma di uno sviluppatore. È il trucco dei ladri di "
    "password: ti chiedono di aprirla col tasto destro. Non farlo se non sai chi l'ha fatta.";
inline constexpr const char* notaCopioneScaricato =
    "Un copione può fare qualunque cosa sul computer appena lo apri. I truffatori chiedono di aprirlo "
    "o di incollarlo nel Terminale: fallo solo se sai cos'è.";
inline constexpr const char* notaNonLettoInTempo =
    "Velto non è riuscita a leggerlo in tempo. Forse manca un permesso per leggerlo: apri Velto e "
    "riprova con «Controlla».";
// Why an app's Info.plist was left unread; the app still gets its verdict.
inline constexpr const char* notaInfoPlistRotto = " Il suo Info.plist è rotto, quindi non è stato letto.";
inline constexpr const char* notaInfoPlistAnnidato =
    " Il suo Info.plist è annidato più a fondo di quanto Velto accetti, quindi non è stato letto.";
inline constexpr const char* notaInfoPlistTroppiValori =
    " Il suo Info.plist, una volta letto, avrebbe troppi valori, quindi non è stato letto.";
inline constexpr const char* notaInfoPlistTroppiByte =
    " Il suo Info.plist, una volta letto, diventerebbe enorme (rimanda moltissime volte agli stessi dati), quindi "
    "non è stato letto.";
inline constexpr const char* notaInfoPlistNul =
    " Il suo Info.plist ha un carattere nullo dentro un testo, quindi non è stato letto.";
inline constexpr const char* notaServizioConCopione =
    "Fa girare un copione come amministratore a ogni accensione: lo schema tipico dei malware.";

}  // namespace velto
