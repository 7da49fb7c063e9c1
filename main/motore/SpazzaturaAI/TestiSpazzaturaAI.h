#pragma once
// The fixed words of the AI-junk page, kept together so that a wording change
// is made here once.

namespace velto {

inline constexpr const char* introSpazzaturaAI =
    "Quello che gli strumenti di AI lasciano sul computer. Le tue chat, le memorie e gli accessi non si toccano.";
inline constexpr const char* nessunoStrumentoAI = "Sul computer non ci sono strumenti di AI da alleggerire.";
inline constexpr const char* perdiTemporaneiDelleChat =
    "Niente che serva: sono temporanei, e il sistema li toglie comunque quando riavvii. Quelli delle chat "
    "accese restano.";

}  // namespace velto
