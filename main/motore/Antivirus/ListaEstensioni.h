#pragma once
// The list of malicious browser extensions: a CSV in a public GitHub
// repository, kept here as "estensioni-malevole.tsv" with only the rows of
// the categories that count.
#include <string>
#include <string_view>
#include <vector>

#include "motore/Antivirus/CartellaRegole.h"

namespace velto::RegoleAggiornate {

// The fields of one CSV line; quoted parts may hold commas and doubled quotes.
std::vector<std::string> campiCSV(std::string_view riga);

// The TSV text (every line ended by a line feed) of the rows that count, or an
// Errore ("non è testo", "il file ha cambiato forma", "solo <n> estensioni gravi").
struct ListaConvertita {
    std::string tsv;
    std::size_t righe = 0;
};
ListaConvertita convertiLista(std::string_view csv);

// Downloads the list and, when it changed or the TSV is missing, writes the
// TSV and updates the state; the sentence for the log. Throws Errore.
std::string aggiornaEstensioni(Stato& stato);

}  // namespace velto::RegoleAggiornate
