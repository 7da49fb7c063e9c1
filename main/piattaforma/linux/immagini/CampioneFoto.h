#pragma once
// The one entry of the image module (lib/velto/libvelto-immagini.so): the
// image library and the fifty libraries it brings are mapped only by the
// process that looks at photos, not by the resting window.
#include <cstdint>

namespace velto {

// The grey square a photo fingerprint is taken from: `lato` × `lato` values,
// row by row, written into `valori`; 1 when done, 0 when the file is no photo
// the module reads, is larger than the limits, or fails to decode.
using FunzioneCampioneFoto = int (*)(const char* percorso, int lato, double* valori);
inline constexpr const char* nomeCampioneFoto = "velto_campione_foto";
inline constexpr const char* fileModuloImmagini = "libvelto-immagini.so";

}  // namespace velto
