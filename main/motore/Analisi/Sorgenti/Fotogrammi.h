#pragma once
// Folders full of numbered images that a tool made from videos or in trial
// passes (extracted frames, rendered sequences, runs kept in a "prove"
// folder): tallied while the tour walks, offered to the Trash afterwards,
// leaving the videos, scripts and notes where they are.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velto {

struct CorsaDelGiro;
struct ConteggioFotogrammi;

// A tallied folder that holds enough numbered images to be offered.
struct CartellaFotogrammi {
    std::string percorso;
    std::int64_t byteImmagini = 0;
    double recente = 0;
    bool pura = false;   // nothing but the images: the folder itself goes
    std::int64_t immagini = 0;
};

// True for a numbered image of a frame kind (".png", ".exr", ".tif", ".tiff", ".dpx").
bool eFotogrammaNumerato(const std::string& nome);
// Adds one file of a folder that looks like a frame folder to its tally.
void contaFotogramma(ConteggioFotogrammi& conto, const std::string& nome, std::int64_t byte, double tempo);
// The tallied folders with at least 60 numbered images and 50 MiB of them.
std::vector<CartellaFotogrammi> valutaCartelleFotogrammi(const std::map<std::string, ConteggioFotogrammi>& conti);
// One item per group of frame folders (the folders below one "prove" run, or of one parent).
void guardaFotogrammi(const CorsaDelGiro& corsa, const std::vector<CartellaFotogrammi>& cartelle);

}  // namespace velto
