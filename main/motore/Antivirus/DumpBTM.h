#pragma once
// The background-item dump of the system read, split into items.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// One item of the background-item dump.
struct ElementoBTM {
    std::string nome;
    std::string tipo;
    bool attivo = false;
    std::optional<std::string> programma;
    bool operator==(const ElementoBTM&) const = default;
};

// The fields of one record of the dump, as read.
using RecordBTM = std::map<std::string, std::string>;

// Appends at most one item for the record and always empties it.
void chiudiElemento(RecordBTM& record, std::vector<ElementoBTM>& elementi);

// The items of a background-item dump, in dump order.
std::vector<ElementoBTM> leggiDumpBTM(std::string_view testo);

}  // namespace velto
